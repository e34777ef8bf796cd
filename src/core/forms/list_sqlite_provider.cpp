#include "forms/list_sqlite_provider.h"

#include <algorithm>

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "forms/option_query.h"
#include "layout/layout_records.h"

namespace lumora::forms {
namespace {

using Json = nlohmann::ordered_json;

std::string textAt(const Json& row, const char* key) {
  auto it = row.find(key);
  return it == row.end() ? std::string() : layout::textOf(*it);
}

// The table definition a list reads, by its id; null when there is none.
Json definitionById(Context& ctx, const std::string& id) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "*", "where id = ?", "order by id_mobile_sqlite limit 1",
                               {id});
  return rows.empty() ? Json() : rows[0];
}

// A display column of the definition ("fild_judul", ...): a checked name, or "" for none.
std::string displayColumn(const Json& tampil, const char* key) {
  std::string name = tampil.is_object() ? textAt(tampil, key) : "";
  if (name == "null") name.clear();
  if (!name.empty()) db::checkIdentifier(name);
  return name;
}

// A filter value as its column compares it: digits as a number, anything else as text.
db::SqlValue filterValue(const std::string& text) {
  if (!text.empty() && text.size() < 19 && text.find_first_not_of("0123456789") == std::string::npos)
    return static_cast<int64_t>(std::stoll(text));
  return text;
}

// The enum choices of a search entry: isi.tabel_relasi split at ",", every double quote removed.
std::vector<std::string> enumChoices(const layout::FieldTabel& f) {
  std::string all = f.isi.contains("tabel_relasi") ? layout::textOf(f.isi["tabel_relasi"]) : "";
  std::vector<std::string> out = splitText(all, ",");
  for (auto& c : out) std::erase(c, '"');
  return out;
}

}  // namespace

ListSqliteProvider::Query ListSqliteProvider::listQuery(Context& ctx) const {
  Json def = definitionById(ctx, textAt(menu, "id_mobile_sqlite"));
  if (def.is_null()) throw std::runtime_error("the open list names no table definition");
  Query q;
  q.table = db::checkIdentifier(textAt(def, "nama"));
  const std::string judul = displayColumn(tampil, "fild_judul");
  const std::string isi = displayColumn(tampil, "fild_isi");
  const std::string kanan = displayColumn(tampil, "fild_kanan");
  const std::string icon = displayColumn(tampil, "fild_icon");
  auto column = [](const std::string& name, const char* as) {
    return (name.empty() ? std::string("''") : name) + " as " + as;
  };
  q.columns = "id, " + column(judul, "judul") + "," + column(isi, "isi") + "," + column(kanan, "kanan") + "," +
              column(icon, "icon");

  if (!editetxt.empty()) {
    // LIKE already ignores the case of ASCII letters, and lower() folds only those: the two read the
    // same rows, and leaving lower() out spares a copy of every value the search looks at.
    std::string searched;
    for (const std::string* c : {&judul, &isi, &kanan}) {
      if (c->empty()) continue;
      searched += (searched.empty() ? "" : " or ") + *c + " like ?" + db::kLikeEscape;
      q.values.emplace_back(db::likeContains(editetxt));
    }
    if (!searched.empty()) q.condition = "where (" + searched + ")";
  }
  if (!filters.empty()) {
    q.condition += q.condition.empty() ? "where " : " and ";
    q.condition += joinFilters(filters, q.values);
  }
  q.tail = "LIMIT ?, " + std::to_string(kPageSize);
  q.values.emplace_back(static_cast<int64_t>(offset));
  return q;
}

void ListSqliteProvider::httpgetData(Context& ctx) {
  if (offset <= 0) rows = Json::array();
  changedFrom = rows.size();
  try {
    Query q = listQuery(ctx);
    Json page = db::selectSqlite(ctx.db(), q.table, q.columns, q.condition, q.tail, q.values);
    for (auto& row : page) rows.push_back(std::move(row));
  } catch (const std::exception& e) {
    // A display column the table lacks, a table not made yet: the list stays as it was.
    logLine(std::string("list not loaded: ") + errorText(e));
  }
  notifyListeners();
}

void ListSqliteProvider::ongetData(Context& ctx, const std::string& idMobileSqlite) {
  ++generation_;
  pagePending_ = false;
  offset = 0;
  filterControls.clear();
  rows = Json::array();
  setSearchData(ctx, idMobileSqlite);
  httpgetData(ctx);
}

void ListSqliteProvider::onSearchTextChanged(Context& ctx) {
  ++generation_;
  pagePending_ = false;
  offset = 0;
  rows = Json::array();
  httpgetData(ctx);
}

void ListSqliteProvider::setPageCount(Context& ctx) {
  if (pagePending_) return;
  pagePending_ = true;
  offset += kPageSize;
  const uint64_t asked = generation_;
  ctx.ui().later(0, [this, &ctx, asked] {
    // A reload since the request started the list again; its page would repeat rows.
    if (asked != generation_) return;
    pagePending_ = false;
    httpgetData(ctx);
  });
}

void ListSqliteProvider::setWhereSearch(const std::string& column) { removeFilter(filters, column); }

void ListSqliteProvider::setSearchData(Context& ctx, const std::string& idMobileSqlite) {
  filterControls.clear();
  Json def = definitionById(ctx, idMobileSqlite);
  if (def.is_null()) return;
  const std::string search = textAt(def, "isi_search");
  if (search.empty() || search == "null") return;
  std::vector<layout::FieldTabel> entries;
  try {
    entries = layout::decodeFieldTabel(search);
  } catch (const std::exception& e) {
    logLine(std::string("search definition not read: ") + errorText(e));
    return;
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const auto& f = entries[k];
    if (f.field == "id_toko" || (f.tipe_data != "enum" && f.tipe_data != "relasi")) continue;
    FilterControl c{std::to_string(k), db::checkIdentifier(f.field), f.label, f.tipe_data, {}, "Semua " + f.label, {}};
    c.choices.push_back({c.value, ""});
    if (f.tipe_data == "enum") {
      for (auto& choice : enumChoices(f)) c.choices.push_back({std::move(choice), ""});
    } else {
      Json found = Json::array();
      try {
        const std::string table = layout::textOf(f.isi.value("tabel_relasi", Json("")));
        const std::string label = db::checkIdentifier(layout::textOf(f.isi.value("label", Json(""))));
        const std::string value = db::checkIdentifier(layout::textOf(f.isi.value("value", Json(""))));
        WhereClause where = metadataWhere(ctx.db(), table, f.where);
        found = db::selectSqlite(ctx.db(), table, "distinct " + value + " as id, " + label + " as label", where.sql,
                                 "order by label", where.values);
      } catch (const std::exception& e) {
        // A relation table not downloaded yet (or a condition the program does not read): no choices.
        logLine(std::string("filter choices not read: ") + errorText(e));
      }
      for (const auto& row : found) c.choices.push_back({valueText(row["label"]), valueText(row["id"])});
      // The prompt and the labels are joined by "_!_": an empty table leaves one empty choice.
      if (found.empty()) c.choices.push_back({"", ""});
    }
    c.chosen = c.choices.front();
    // The drop-down shows the filter the list runs, whatever the form slots were reset to meanwhile.
    auto active = std::find_if(filters.begin(), filters.end(),
                               [&](const SearchFilter& f) { return f.class_ == c.field && f.values.size() == 1; });
    if (active != filters.end()) {
      auto named = std::find_if(c.choices.begin() + 1, c.choices.end(), [&](const OptionChoice& choice) {
        const db::SqlValue v = c.tipe == "enum" ? db::SqlValue(enumStoredValue(choice.text)) : filterValue(choice.id);
        return !(c.tipe != "enum" && choice.id.empty()) && v == active->values[0];
      });
      if (named != c.choices.end()) c.chosen = *named;
      else removeFilter(filters, c.field);
    }
    filterControls.push_back(std::move(c));
  }
  // A filter reads only the rows of its value, and a search under it looks at those alone, however
  // large the table has grown. Made once; a layout that makes the table again makes it again.
  try {
    const std::string table = db::checkIdentifier(textAt(def, "nama"));
    for (const auto& c : filterControls)
      ctx.db().exec("CREATE INDEX IF NOT EXISTS ix_" + table + "_" + c.field + " ON " + table + " (" + c.field + ")");
  } catch (const std::exception& e) {
    logLine(std::string("filter index not made: ") + errorText(e));
  }
}

void ListSqliteProvider::chooseFilter(Context& ctx, size_t k, const OptionChoice& choice) {
  if (k >= filterControls.size()) return;
  const FilterControl c = filterControls[k];
  ctx.formSlots.setSpinnertxt(SlotKey(c.no), choice.text);
  ctx.formSlots.setSpinnerId(SlotKey(c.no), choice.id);
  if (c.tipe == "enum") {
    if (choice.text == c.value) removeFilter(filters, c.field);
    else replaceFilter(filters, SearchFilter::equals(c.field, enumStoredValue(choice.text)));
  } else {
    // The chosen row's own value, so two rows that share a label each filter on themselves.
    if (choice.id.empty()) removeFilter(filters, c.field);
    else replaceFilter(filters, SearchFilter::equals(c.field, filterValue(choice.id)));
  }
  setSearchData(ctx, textAt(menu, "id_mobile_sqlite"));
  onSearchTextChanged(ctx);
}

void ListSqliteProvider::setDataProdukWhere(Context& ctx, const std::string& id) {
  Query q = listQuery(ctx);
  auto found = db::selectSqlite(ctx.db(), q.table, q.columns, "where id = ?", "", {filterValue(id)});
  if (found.empty()) return;
  const Json& row = found[0];
  title = layout::textOf(row["judul"]);
  for (auto& r : rows)
    if (r["id"] == row["id"]) r = row;
}

}  // namespace lumora::forms
