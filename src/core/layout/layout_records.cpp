/*
 * Converts the server's layout rows and Base64 column definitions into plain structs, and lists
 * the keys expected for each layout table. The fromRow methods go through textAt and intAt, which
 * replace absent keys with defaults, so a row lacking a column still gives a usable record. Column
 * definitions first pass through decodeBase64Json and then element by element through
 * FieldTabel::fromJson. Errors are raised for the encoded text as a whole, while a single odd
 * element becomes a blank definition.
 */
#include "layout/layout_records.h"

#include <stdexcept>

#include "common/base64.h"
#include "common/json_parse.h"
#include "common/json_values.h"

namespace lumora::layout {
namespace {

std::string textAt(const Json& row, const char* key) {
  auto it = row.find(key);
  // An absent key and a stored null both give the empty text, so callers cannot tell the two
  // apart.
  return it == row.end() ? std::string() : textOf(*it);
}

int64_t intAt(const Json& row, const char* key) {
  auto it = row.find(key);
  // An absent key counts as 0, the same default the struct fields have.
  return it == row.end() ? 0 : intOf(*it);
}

}  // namespace

std::string textOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  // Whatever is neither text nor null is written as JSON: 5 gives "5", true gives "true", and an
  // object gives its compact JSON text.
  return value.dump();
}

FieldTabel FieldTabel::fromJson(const Json& entry) {
  FieldTabel f;
  // A non-object element still yields an entry with empty fields, so the result of
  // decodeFieldTabel keeps the length and order of the list.
  if (!entry.is_object()) return f;
  f.field = textAt(entry, "field");
  f.label = textAt(entry, "label");
  f.tipe_data = textAt(entry, "tipe_data");
  f.wajib = textAt(entry, "wajib");
  // isi is copied only when it is an object; otherwise it keeps its default of an empty object, so
  // readers can look up keys in it without checking the type first.
  if (auto it = entry.find("isi"); it != entry.end() && it->is_object()) f.isi = *it;
  f.where = textAt(entry, "where");
  return f;
}

Json decodeBase64Json(const std::string& base64) { return parseJson(base64decode(base64)); }

std::vector<FieldTabel> decodeFieldTabel(const std::string& base64) {
  Json list = decodeBase64Json(base64);
  // Valid JSON of another shape, such as a single object, is refused here, because iterating over
  // an object would treat its member values as definitions.
  if (!list.is_array()) throw std::invalid_argument("column definitions are not a list");
  std::vector<FieldTabel> out;
  out.reserve(list.size());
  for (const auto& entry : list) out.push_back(FieldTabel::fromJson(entry));
  return out;
}

std::optional<std::string> columnType(const std::string& t) {
  // Relation columns are INTEGER like plain numbers. The comparison is exact, so "Number" or an
  // empty kind falls through to no type, and the caller has to handle that case.
  if (t == "number" || t == "relasi" || t == "relasi_berjenjang") return "INTEGER";
  if (t == "bool") return "BOOLEAN";
  if (t == "date") return "DATE";
  if (t == "varchar" || t == "text" || t == "json" || t == "file" || t == "enum") return "TEXT";
  return std::nullopt;
}

MobileMenu MobileMenu::fromRow(const Json& row) {
  MobileMenu m;
  // Only the row number is read as an integer. The other columns, total_data and urutan included,
  // are kept as text, so a number 3 and a text "3" give the same field.
  m.id_mobile_menu = intAt(row, "id_mobile_menu");
  m.id = textAt(row, "id");
  m.nama = textAt(row, "nama");
  m.id_mobile_sqlite = textAt(row, "id_mobile_sqlite");
  m.role = textAt(row, "role");
  m.posisi_menu = textAt(row, "posisi_menu");
  m.urutan = textAt(row, "urutan");
  m.class_ = textAt(row, "class");
  m.status = textAt(row, "status");
  m.icon = textAt(row, "icon");
  m.flag_add = textAt(row, "flag_add");
  m.flag_edit = textAt(row, "flag_edit");
  m.flag_delete = textAt(row, "flag_delete");
  m.flag_search = textAt(row, "flag_search");
  m.flag_active = textAt(row, "flag_active");
  m.total_data = textAt(row, "total_data");
  return m;
}

MobileSqlite MobileSqlite::fromRow(const Json& row) {
  MobileSqlite s;
  s.id_mobile_sqlite = intAt(row, "id_mobile_sqlite");
  s.id = textAt(row, "id");
  s.nama = textAt(row, "nama");
  s.url_get = textAt(row, "url_get");
  s.url_post = textAt(row, "url_post");
  s.url_update = textAt(row, "url_update");
  s.url_delete = textAt(row, "url_delete");
  s.isi_tabel = textAt(row, "isi_tabel");
  s.isi_search = textAt(row, "isi_search");
  s.isi_menu_include = textAt(row, "isi_menu_include");
  s.isi_menu_layanan = textAt(row, "isi_menu_layanan");
  s.isi_menu_tampil = textAt(row, "isi_menu_tampil");
  s.status = textAt(row, "status");
  // Unlike in MobileMenu, total_data is an integer here, as are the two sync columns; each is 0
  // when the row lacks it.
  s.total_data = intAt(row, "total_data");
  s.status_sync = intAt(row, "status_sync");
  s.jum_sync = intAt(row, "jum_sync");
  return s;
}

MobileWidget MobileWidget::fromRow(const Json& row) {
  MobileWidget w;
  w.id_mobile_widget = intAt(row, "id_mobile_widget");
  w.id = textAt(row, "id");
  w.nama = textAt(row, "nama");
  w.judul = textAt(row, "judul");
  w.isi_widget = textAt(row, "isi_widget");
  return w;
}

const std::vector<LayoutKey>& layoutKeys(const std::string& table) {
  using enum KeyForm;
  // The lists are static because references to them are returned; they are built once and stay
  // valid for the rest of the program. Each key has its own form, even among similar names:
  // flag_add may be a number or a text, flag_edit must be a text.
  static const std::vector<LayoutKey> menu = {
      {"id", value},           {"nama", text},        {"id_mobile_sqlite", value}, {"role", value},
      {"posisi_menu", text},   {"urutan", value},     {"class", text},             {"status", value},
      {"icon", text},          {"flag_add", value},   {"flag_edit", text},         {"flag_delete", value},
      {"flag_search", text},   {"flag_active", text}, {"total_data", value}};
  // id_mobile_sqlite, total_data, status_sync and jum_sync are read by MobileSqlite::fromRow but
  // are not among the keys listed here, so a new column has to be considered in both places.
  static const std::vector<LayoutKey> sqlite = {
      {"id", value},          {"nama", text},         {"url_get", text},          {"url_post", text},
      {"url_update", text},   {"url_delete", text},   {"isi_tabel", text},        {"isi_search", text},
      {"isi_menu_include", text}, {"isi_menu_layanan", text}, {"isi_menu_tampil", text}, {"status", text}};
  static const std::vector<LayoutKey> widget = {
      {"id", value}, {"nama", text}, {"judul", text}, {"isi_widget", text}};
  // An unknown table name needs a lasting empty list too, since a reference to a local one would
  // dangle.
  static const std::vector<LayoutKey> none;
  if (table == "m_mobile_menu") return menu;
  if (table == "m_mobile_sqlite") return sqlite;
  if (table == "m_mobile_widget") return widget;
  return none;
}

}  // namespace lumora::layout
