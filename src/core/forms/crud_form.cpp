/*
 * Builds the entry form of a table from its column definitions, as JSON text of widget nodes, and
 * turns the filled form back into the JSON body of a save. Each input node carries its column's
 * name in "fild" and a number in "no"; what the user enters lives in ctx.formSlots under that
 * number, and the nodes are the way back from a column to its slot. getDataForm runs the return
 * path in order: column definitions, required fields, then the body. Both getDataFormCrud and
 * getDataForm answer with empty text when they have no result.
 */
#include "forms/crud_form.h"

#include <set>

#include "common/base64.h"
#include "common/codes.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_parse.h"
#include "common/json_values.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "forms/option_query.h"
#include "forms/option_text.h"
#include "net/send_api.h"

namespace lumora::forms {
namespace {

// A missing key reads as empty text, so callers can compare the result without first asking
// whether the key is there.
std::string textAt(const Json& node, const char* key) {
  auto it = node.find(key);
  return it == node.end() ? std::string() : layout::textOf(*it);
}

// A stored value as the form starts it: NULL and the text "null" start empty.
std::string startValue(const Json& row, const std::string& field) {
  // A new form passes an empty row, so each of its columns starts empty here.
  auto it = row.find(field);
  if (it == row.end()) return "";
  std::string v = valueText(*it);
  return v == "null" ? "" : v;
}

// An id given as text, bound as the number it is when it is one.
db::SqlValue idValue(const std::string& id) {
  // At most 18 digits are taken as a number, which fits in 64 bits; a longer run could make stoll
  // throw. Signs, blanks and letters leave the id as text.
  if (!id.empty() && id.size() < 19 && id.find_first_not_of("0123456789") == std::string::npos)
    return static_cast<int64_t>(std::stoll(id));
  return id;
}

// The choices of an enum column: its isi.tabel_relasi holds JSON texts separated by commas.
std::string enumData(const layout::FieldTabel& c) {
  const std::string inner = c.isi.contains("tabel_relasi") ? layout::textOf(c.isi["tabel_relasi"]) : "";
  // The brackets make the list one JSON array: "A","B" becomes ["A","B"]. When that does not
  // parse, as with A,"B", the text is split at the commas and the quotes are dropped, which gives
  // A and B as well.
  Json list = tryParseJson("[" + inner + "]").value_or(Json());
  std::vector<std::string> choices;
  if (list.is_array()) {
    for (const auto& v : list) choices.push_back(valueText(v));
  } else {
    choices = splitText(inner, ",");
    for (auto& s : choices) std::erase(s, '"');
  }
  return joinText(choices, kChoiceSeparator);
}

// The label a relasi column's stored value stands for; the value itself when no row has it.
std::string relatedLabel(Context& ctx, const layout::FieldTabel& c, const std::string& value) {
  try {
    // Table and column names cannot be bound as values, so each one is checked before it becomes
    // part of the SQL text; the stored value itself is bound. An exception here is logged and the
    // raw value shown, so the form still opens.
    const std::string table = db::checkIdentifier(textAt(c.isi, "tabel_relasi"));
    const std::string label = db::checkIdentifier(textAt(c.isi, "label"));
    const std::string key = db::checkIdentifier(textAt(c.isi, "value"));
    auto rows = db::selectSqlite(ctx.db(), table, label + " as label", "where " + key + " = ?", "limit 1",
                                 {idValue(value)});
    if (!rows.empty()) return valueText(rows[0]["label"]);
  } catch (const std::exception& e) {
    logLine(std::string("related label not read: ") + errorText(e));
  }
  return value;
}

Json node(std::initializer_list<std::pair<const char*, Json>> members) {
  Json n = Json::object();
  for (const auto& [k, v] : members) n[k] = v;
  return n;
}

// Visits a node before its children. A "child" may be a list or a single object, which is wrapped
// in a list of one; entries that are not objects are passed over.
void visitNodes(const Json& nodes, const std::function<bool(const Json&)>& fn) {
  if (!nodes.is_array()) return;
  for (const auto& n : nodes) {
    if (!n.is_object()) continue;
    if (!fn(n)) return;
    if (auto it = n.find("child"); it != n.end()) {
      if (it->is_array()) visitNodes(*it, fn);
      else if (it->is_object()) visitNodes(Json::array({*it}), fn);
    }
  }
}

// The suffix of an empty required field, or nothing when the node is filled (or never validated).
std::optional<const char*> missingSuffix(Context& ctx, const Json& n) {
  // The suffix follows the field's label in the message. Picture and file nodes are checked
  // against slots shared by the whole form, the others against the slot of their "no". A class not
  // named here counts as filled.
  const std::string cls = textAt(n, "class");
  const SlotKey no(textAt(n, "no"));
  auto& slots = ctx.formSlots;
  if (cls == "EditText" || cls == "LatLng" || cls == "ScanBarcode") {
    if (slots.EditTextku(no).empty()) return " Tidak Boleh Kosong";
  } else if (cls == "Date") {
    if (slots.getDateku(no).empty()) return " Tidak Boleh Kosong";
  } else if (cls == "Spinner" || cls == "Enum") {
    if (slots.getSpinnertxt(no).empty()) return " Belum Dipilih";
  } else if (cls == "CheckBox") {
    if (slots.getCheckBox(no).empty()) return " Belum Dipilih";
  } else if (cls == "FileAll") {
    if (slots.imageadd.empty()) return " Belum Dimasukkan";
  } else if (cls == "AddImage") {
    // A row that already has its picture keeps it when none is picked.
    if (slots.gambar_upload.empty() && slots.gambar_sebelumnya.empty()) return " Belum Dipilih";
  }
  return std::nullopt;
}

// The "url" of the account's menus row of the table; nothing when there is none.
std::optional<std::string> menuUrl(Context& ctx, const std::string& table) {
  // A failed read is logged and then looks the same to the caller as a table without a menus row.
  try {
    auto rows = db::selectSqlite(ctx.db(), "menus", "url", "where table_name = ?", "limit 1", {table});
    if (!rows.empty() && !rows[0]["url"].is_null()) return valueText(rows[0]["url"]);
  } catch (const std::exception& e) {
    logLine(std::string("menus not read: ") + errorText(e));
  }
  return std::nullopt;
}

}  // namespace

// These number columns are kept out of both the form and the saved body, so getDataFormCrud and
// ambilDataForm must both ask here. The same name with another tipe_data is an ordinary column.
bool isStockColumn(const layout::FieldTabel& c) {
  static const std::set<std::string> stock = {"total_masuk", "total_keluar", "total_expired", "total_harga_masuk",
                                              "total_harga_keluar"};
  return c.tipe_data == "number" && stock.count(c.field) > 0;
}

// Nothing means the table has no definition row, which ends both building and reading the form.
// Only the first row found is used.
std::optional<std::vector<layout::FieldTabel>> columnList(Context& ctx, const std::string& table) {
  auto rows = net::getSqliteJson(ctx, table);
  if (rows.empty()) return std::nullopt;
  return layout::decodeFieldTabel(textAt(rows[0], "isi_tabel"));
}

std::string getDataFormCrud(Context& ctx, const std::string& table, const std::string& prefix, const std::string& id) {
  auto columns = columnList(ctx, table);
  if (!columns) return "";
  Json row = Json::object();
  // Without an id, or when no row has it, the row stays empty and the form opens blank.
  if (!id.empty()) {
    auto rows = db::selectSqlite(ctx.db(), db::checkIdentifier(table), "*", "where id = ?", "limit 1", {idValue(id)});
    if (!rows.empty()) row = rows[0];
  }
  auto& slots = ctx.formSlots;
  Json nodes = Json::array();
  nodes.push_back(node({{"class", "Margin"}, {"jum_margin", 20.0}}));
  for (size_t i = 0; i < columns->size(); ++i) {
    const auto& c = (*columns)[i];
    // The number is the column's position in the definition, counting columns that get no field.
    // If the second of three columns is id_toko, the fields are numbered 1 and 3.
    const std::string no = std::to_string(i + 1);
    const std::string label = c.wajib == "1" ? "* " + c.label : c.label;
    const std::string v = startValue(row, c.field);
    if (c.field == "id_toko") continue;
    auto field = [&](const char* cls, const char* type) {
      nodes.push_back(node({{"class", cls}, {"judul", label}, {"no", no}, {"fild", c.field}, {"value", v},
                            {"type", type}, {"wajib", c.wajib}}));
    };
    // The name is tested before the type, so this column gets the scan field whatever its
    // tipe_data.
    if (c.field == "kode_produk") {
      field("ScanBarcode", "varchar");
    } else if (c.tipe_data == "varchar" || c.tipe_data == "text") {
      field("EditText", c.tipe_data.c_str());
    } else if (c.tipe_data == "number") {
      if (!isStockColumn(c)) field("EditText", "number");
    } else if (c.tipe_data == "date") {
      field("Date", "date");
    } else if (c.tipe_data == "enum") {
      nodes.push_back(node({{"class", "Enum"}, {"judul", label}, {"no", no}, {"fild", c.field}, {"value", v},
                            {"data", enumData(c)}, {"wajib", c.wajib}}));
    } else if (c.tipe_data == "relasi") {
      // The user sees the label while the slot holds the id: a stored 7 whose row is labelled
      // Minuman gives the node the value "Minuman" and the slot "7". The slot is filled only while
      // it has no chosen text, so building the form again does not replace a choice already made.
      const std::string shown = v.empty() ? "" : relatedLabel(ctx, c, v);
      // The drop-down keeps the stored row's id with its label, as a choice made by the user would.
      if (!v.empty() && slots.getSpinnertxt(SlotKey(no)).empty()) slots.setSpinnerId(SlotKey(no), v);
      nodes.push_back(node({{"class", "Spinner"}, {"judul", c.label}, {"no", no}, {"fild", c.field}, {"value", shown},
                            {"tabel", textAt(c.isi, "tabel_relasi")}, {"fild_value", textAt(c.isi, "value")},
                            {"fild_label", textAt(c.isi, "label")}, {"where", c.where}, {"tipe", "search"},
                            {"wajib", c.wajib}}));
    } else if (c.tipe_data == "latlng") {
      nodes.push_back(node(
          {{"class", "LatLng"}, {"judul", label}, {"no", no}, {"fild", c.field}, {"value", v}, {"wajib", c.wajib}}));
    } else if (c.tipe_data == "file") {
      // The stored picture is remembered apart from the nodes, since the AddImage node carries
      // neither "no" nor "value". The required check and the body both fall back on it when no new
      // picture is picked.
      slots.gambar_sebelumnya = v;
      nodes.push_back(node({{"class", "Margin"}, {"jum_margin", 10.0}}));
      // Required pictures are checked like every other required field.
      nodes.push_back(node({{"class", "AddImage"}, {"judul", label}, {"wajib", c.wajib}}));
    }
  }
  // The action joins prefix and table, so "edit" and "produk" give "edit_produk"; "isi" carries
  // the row id and is empty for a new row.
  nodes.push_back(node({{"class", "Button"}, {"judul", "Simpan"}, {"status", "proses"}, {"action", prefix + "_" + table},
                        {"isi", id}}));
  return nodes.dump();
}

// True means a required field is still empty and the user has been told, so the caller must not go
// on to save.
bool deteksiForm(Context& ctx, const Json& nodes) {
  bool gap = false;
  visitNodes(nodes, [&](const Json& n) {
    if (textAt(n, "wajib") != "1") return true;
    auto suffix = missingSuffix(ctx, n);
    if (!suffix) return true;
    ctx.ui().toast(textAt(n, "judul") + *suffix);
    gap = true;
    return false;
  });
  return gap;
}

// Returns the entered value of the column called name, or empty text when no node has it. "Lat"
// and "Lng" are not looked up as columns: they are the two halves of a LatLng field, so
// "-6.2,106.8" gives "-6.2" and "106.8". When several nodes match, the last one decides.
std::string setDataForm(Context& ctx, const Json& nodes, const std::string& name) {
  auto& slots = ctx.formSlots;
  std::string value;
  if (name == "Lat" || name == "Lng") {
    visitNodes(nodes, [&](const Json& n) {
      if (textAt(n, "class") != "LatLng") return true;
      auto parts = splitText(slots.EditTextku(SlotKey(textAt(n, "no"))), ",");
      value = name == "Lat" ? parts[0] : (parts.size() > 1 ? parts[1] : "");
      return true;
    });
    return value;
  }
  visitNodes(nodes, [&](const Json& n) {
    // textAt reads a missing "fild" as empty text, so the second test keeps such nodes from
    // matching an empty name.
    if (textAt(n, "fild") != name || !n.contains("fild")) return true;
    const std::string cls = textAt(n, "class");
    const SlotKey no(textAt(n, "no"));
    if (cls == "EditText" || cls == "LatLng" || cls == "ScanBarcode") value = slots.EditTextku(no);
    else if (cls == "Date") value = slots.getDateku(no);
    else if (cls == "Enum") value = slots.getSpinnertxt(no);
    else if (cls == "CheckBox") value = slots.getCheckBox(no);
    // The id of the row the user chose (or the stored one), never a row looked up by its label.
    else if (cls == "Spinner") value = slots.getSpinnerId(no);
    else value.clear();
    return true;
  });
  return value;
}

// Goes by the column definitions rather than the nodes, so a column without a field is still sent,
// mostly as empty text. It does not check required fields; getDataForm does that first. Empty text
// means the save has to be given up, after a message.
std::string ambilDataForm(Context& ctx, const Json& nodes, const std::vector<layout::FieldTabel>& columns,
                          const std::string& table) {
  auto& slots = ctx.formSlots;
  Json data = Json::object();
  std::string newPath;
  for (const auto& c : columns) {
    if (isStockColumn(c)) continue;
    if (c.field == "id_toko") {
      // The shop comes from the logged-in account, as the form has no field for it.
      data[c.field] = ctx.akun.id_toko;
    } else if (c.tipe_data == "enum") {
      data[c.field] = enumStoredValue(setDataForm(ctx, nodes, c.field));
    } else if (c.tipe_data == "json") {
      data[c.field] = "$" + c.field;
    } else if (c.tipe_data == "file") {
      // With no new picture the row keeps the path it had, and newPath stays empty.
      if (slots.gambar_upload.empty()) {
        data[c.field] = slots.gambar_sebelumnya;
        continue;
      }
      // The menu's url is part of the picture's path, so it is needed only once a picture has been
      // picked.
      auto url = menuUrl(ctx, table);
      if (!url) {
        ctx.ui().toast("Data Menu " + table + " Tidak Di Temukan, Silahkan Sikronkan Data");
        return "";
      }
      // With shop code T1, url produk and file name a, the path is
      // gambar_master_toko/T1/gambar_produk/a.jpg. The row stores it with "dokumen-file/" in
      // front, while the body's file_upload_gambar_path carries it without.
      newPath = "gambar_master_toko/" + ctx.akun.kode_toko + "/gambar_" + *url + "/" + getnamafilefoto(ctx) + ".jpg";
      data[c.field] = "dokumen-file/" + newPath;
    } else {
      data[c.field] = setDataForm(ctx, nodes, c.field);
    }
  }
  // Set after the loop, so these three replace whatever the form gave for columns of the same
  // names.
  data["active"] = "1";
  data["created_by"] = intOf(Json(ctx.akun.id_users));
  data["created_at"] = getDateTime(ctx.clock());
  auto def = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "total_data", "where nama = ?", "limit 1", {table});
  Json body = Json::object();
  body["data"] = std::move(data);
  // A table without a row in m_mobile_sqlite is sent with a count of 0.
  body["total_data"] = def.empty() ? 0 : intOf(def[0]["total_data"]);
  body["file_upload_gambar_path"] = newPath;
  body["file_upload_gambar_sebelumnya"] = slots.gambar_sebelumnya;
  body["file_upload_gambar"] = slots.gambar_upload;
  return body.dump();
}

// The required fields are checked before the body is built. Empty text stands for a table without
// a definition, a required field left empty, or a picture whose menu was not found.
std::string getDataForm(Context& ctx, const std::string& table, const Json& nodes) {
  auto columns = columnList(ctx, table);
  if (!columns) return "";
  if (deteksiForm(ctx, nodes)) return "";
  return ambilDataForm(ctx, nodes, *columns, table);
}

// The nodes travel as Base64 text inside a list of one object, not as nested JSON.
Json formDescription(std::string_view nodesText) {
  return Json::array({Json{{"isi_widget", base64encode(nodesText)}}});
}

}  // namespace lumora::forms
