/*
 * Fills a paged transaction list from the local database, steered by a JSON record of parameters.
 * open() keeps the parameters and takes the status from the first menu entry; ongetData then
 * builds the filter controls from the table's layout and reads the first page. Search text,
 * filters and offset are shared state: the methods that change a filter or the page end in
 * httpgetData, which turns that state into one query, adds the page to rows and tells the
 * listeners. Names given by the metadata are checked before they enter the SQL, and values are
 * bound.
 */
#include "sales/transaksi_provider.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "db/sql_condition.h"
#include "layout/layout_records.h"
#include "net/send_api.h"
#include "sales/catalogue_search.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

using Json = nlohmann::ordered_json;

// A list parameter the metadata gets wrong (an unknown column, a condition outside the grammar).
class ListParameterError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

std::string param(const Json& isi, const char* key) {
  if (!isi.is_object()) return "";
  return asText(field(isi, key));
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The columns of the listed table as the metadata names them, checked against the table.
struct ListColumns {
  std::string table, localKey;
  std::set<std::string> known;  // lower-cased

  // The identifier test goes with the lookup because a name that passes is written into the SQL
  // text itself, where no placeholder can stand for a column.
  bool has(const std::string& c) const { return db::isIdentifier(c) && known.count(lower(c)) > 0; }
  // A named column, or the empty text for an empty name.
  std::string expr(const std::string& name) const {
    // A list may leave a part of its tile unnamed. The column is still selected, as empty text, so
    // every row has the same fields.
    if (name.empty()) return "''";
    if (!has(name)) throw ListParameterError("the list names a column its table lacks");
    return name;
  }
};

ListColumns columnsOf(Context& ctx, const std::string& table, const std::string& localKey) {
  // Relation tables are named by the metadata.
  return {db::checkIdentifier(table), localKey, db::tableColumnNames(ctx.db(), table)};
}

// "select id, <key>, <judul> judul, ..." of the list's parameters.
std::string selectList(const ListColumns& cols, const Json& isi) {
  // The local key is part of every row because setDataProdukWhere finds the row to replace by it,
  // and rowOf reads it from the tile.
  return "id, " + cols.localKey + ", " + cols.expr(param(isi, "fild_judul")) + " judul, " +
         cols.expr(param(isi, "fild_isi")) + " isi, " + cols.expr(param(isi, "fild_kanan")) + " kanan, " +
         cols.expr(param(isi, "fild_icon")) + " icon";
}

// A condition of the metadata as bound SQL over the table's own columns ("" for an empty text).
db::BoundCondition boundCondition(const ListColumns& cols, const std::string& text) {
  // The result then has an empty sql, which callers test before adding it; Where would otherwise
  // write "where ()".
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  auto parsed = db::parseCondition(text);
  if (!parsed) throw ListParameterError("the list's condition is outside the grammar");
  auto bound = db::bindCondition(*parsed, [&](const std::string& c) { return cols.has(c); });
  if (!bound) throw ListParameterError("the list's condition names a column its table lacks");
  return *bound;
}

// Collects tests and their values side by side. Values must be added in the order in which their
// placeholders appear in the finished text.
struct Where {
  std::string sql;
  db::SqlValues values;
  void add(const std::string& test, const db::SqlValues& v = {}) {
    // Each test gets its own parentheses, so an "or" inside one cannot reach into the next: the
    // tests "a" and "b or c" give "where (a) and (b or c)".
    sql += (sql.empty() ? "where (" : " and (") + test + ")";
    values.insert(values.end(), v.begin(), v.end());
  }
};

}  // namespace

bool TransaksiProvider::open(Context& ctx, const Json& parameters) {
  if (!parameters.is_object()) return false;
  auto menu = parameters.find("menu");
  // All checks come before the first assignment, so a refused call leaves the list as it was.
  if (menu == parameters.end() || !menu->is_array() || menu->empty() || !menu->front().is_string()) return false;
  ctx.formSlots.setResetdata();
  status = menu->front().get<std::string>();
  isi = parameters;
  offset = 0;
  rows = Json::array();
  filterControls.clear();
  shown_rows = 0;
  filter_open = false;
  tinggi_filter = 30;
  icon_filter = "arrow_down";
  return true;
}

std::string TransaksiProvider::listedTable(const Context& ctx) const {
  return shopTable(ctx.pos.tabel_kode, param(isi, "add") == "add_transaksi_lainnya" ? "_transaksi_log" : "_transaksi");
}

std::string TransaksiProvider::localKeyColumn(const Context& ctx) const { return localKey(listedTable(ctx)); }

void TransaksiProvider::ongetData(Context& ctx) {
  offset = 0;
  filterControls.clear();
  rows = Json::array();
  setSearchData(ctx);
  httpgetData(ctx);
}

void TransaksiProvider::onSearchTextChanged(Context& ctx) {
  // An offset into the old result means nothing in the new one, so reading starts over at the
  // first page.
  offset = 0;
  rows = Json::array();
  httpgetData(ctx);
}

void TransaksiProvider::setPageCount(Context& ctx) {
  // offset counts rows, not pages. It moves on even after a short last page; the next read then
  // finds nothing and rows stays as it is.
  offset += kTransaksiPage;
  httpgetData(ctx);
}

void TransaksiProvider::httpgetData(Context& ctx) {
  if (offset < 1) rows = Json::array();
  Json page = Json::array();
  try {
    const std::string table = listedTable(ctx);
    // A table the layout does not define lists nothing.
    if (!net::getSqliteJson(ctx, table).empty()) {
      const ListColumns cols = columnsOf(ctx, table, localKey(table));
      Where where;
      auto base = boundCondition(cols, param(isi, "where"));
      if (!base.sql.empty()) where.add(base.sql, base.values);
      where.add("status_transaksi = ?", {status});
      std::vector<std::string> searched;
      // The columns are alternatives: a row is kept when the text occurs in one of them. They form
      // a single test with one value for each like. When the parameters name none of the three,
      // the search text has no effect.
      if (!editetxt.empty()) {
        std::string any;
        db::SqlValues like;
        for (const char* key : {"fild_judul", "fild_isi", "fild_kanan"}) {
          const std::string column = param(isi, key);
          if (column.empty()) continue;
          any += (any.empty() ? "" : " or ") + cols.expr(column) + " like ?" + db::kLikeEscape;
          like.push_back(db::likeContains(editetxt));
          searched.push_back(column);
        }
        if (!any.empty()) where.add(any, like);
      }
      for (const auto& f : filters) where.add(f.data, f.values);
      where.values.push_back(int64_t{offset});
      where.values.push_back(int64_t{kTransaksiPage});
      // Newest first; rows of one date in the order they were written, newest first, so pages never overlap.
      auto pageFrom = [&](const std::string& from) {
        return "select " + selectList(cols, isi) + " from " + from + " " + where.sql + " order by tgl desc, " +
               cols.localKey + " desc LIMIT ?, ?";
      };
      // A text met often fills the page soon down the date order; a rarer one, which that order would
      // read to the end for, is looked up through the list's search index. The like above still
      // decides either way, so the page is the one the plain query gives.
      if (!searched.empty() && indexableSearch(editetxt) && searchCovers(ctx.db(), table, searched)) {
        // No result here means that the plain query was given up after plainSearchSteps, and the
        // search index takes over. A query that finished without finding rows still counts as an
        // answer.
        if (auto quick = ctx.db().queryWithin(pageFrom(table), where.values, plainSearchSteps)) {
          page = std::move(*quick);
        } else {
          where.add(cols.localKey + " = cari_id");
          where.values.insert(where.values.begin(), ftsTrigrams(editetxt));
          // The candidates stand in "from", ahead of every test, so the trigrams went to the front
          // of the values. SQLite keeps the order of a cross join: the candidates are read first,
          // and each leads to its row by the key.
          page = ctx.db().query(pageFrom("(" + searchCandidates(ctx.db(), table) + ") cari cross join " + table),
                                where.values);
        }
      } else {
        page = ctx.db().query(pageFrom(table), where.values);
      }
    }
  } catch (const std::exception& e) {
    // page stays empty after a failure, so rows keeps what earlier pages brought, and the
    // listeners are told all the same.
    logLine(std::string("transaction list not read: ") + errorText(e));
  }
  for (auto& r : page) rows.push_back(std::move(r));
  notifyListeners();
}

void TransaksiProvider::setSearchData(Context& ctx) {
  filterControls.clear();
  try {
    const auto def = net::getSqliteJson(ctx, listedTable(ctx));
    if (def.empty()) return;
    const std::string search = layout::textOf(def[0]["isi_search"]);
    if (search.empty()) return;
    const auto fields = layout::decodeFieldTabel(search);
    // Choices read from a relation table are offered in this list only; in the others a "relasi"
    // field gets no control.
    const bool relasi = param(isi, "add") == "add_produk_masuk";
    for (size_t i = 0; i < fields.size(); ++i) {
      const auto& f = fields[i];
      // The field later becomes a column name in a filter's SQL, so anything that is not an
      // identifier gets no control.
      if (f.field == "id_toko" || !db::isIdentifier(f.field)) continue;
      FilterControl c;
      c.field = f.field;
      c.label = f.label;
      // The slot is the position in the layout's list, not in filterControls: when field 0 is
      // skipped, field 1 becomes the first control and still has slot "1".
      c.slot = std::to_string(i);
      // Must stay the first entry: for an enum, chooseFilter takes choices.front() as the wish for
      // no filter.
      c.choices.push_back("Semua " + f.label);
      if (f.tipe_data == "enum") {
        c.kind = FilterControl::Kind::enumChoice;
        std::string list = asText(field(f.isi, "tabel_relasi"));
        list.erase(std::remove(list.begin(), list.end(), '"'), list.end());
        size_t start = 0;
        while (true) {
          size_t comma = list.find(',', start);
          c.choices.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      } else if (f.tipe_data == "relasi" && relasi) {
        c.kind = FilterControl::Kind::relasiChoice;
        c.tabelRelasi = asText(field(f.isi, "tabel_relasi"));
        c.labelColumn = asText(field(f.isi, "label"));
        c.valueColumn = asText(field(f.isi, "value"));
        c.where = f.where;
        try {
          // Has a try of its own, so a relation table that cannot be read costs this control its
          // choices and the remaining controls are still built.
          const ListColumns cols = columnsOf(ctx, c.tabelRelasi, "");
          Where where;
          auto restrict = boundCondition(cols, c.where);
          if (!restrict.sql.empty()) where.add(restrict.sql, restrict.values);
          const std::string label = cols.expr(c.labelColumn);
          for (const auto& r : ctx.db().query("select " + label + " v from " + c.tabelRelasi + " " + where.sql +
                                                  " order by " + label,
                                              where.values))
            c.choices.push_back(asText(r["v"]));
        } catch (const std::exception& e) {
          // A relation table this machine lacks offers only "Semua".
          logLine(std::string("filter choices not read: ") + errorText(e));
        }
      } else {
        continue;
      }
      // The controls are built anew after each choice, so the selection lives in chosen_ by field
      // and is put back here.
      auto it = chosen_.find(c.field);
      c.chosen = it != chosen_.end() ? it->second : c.choices.front();
      filterControls.push_back(std::move(c));
    }
  } catch (const std::exception& e) {
    logLine(std::string("filter controls not built: ") + errorText(e));
  }
}

void TransaksiProvider::setWhereSearch(const std::string& column) {
  forms::removeFilter(filters, column);
}

void TransaksiProvider::setFilter(SearchFilter filter) {
  forms::replaceFilter(filters, std::move(filter));
}

void TransaksiProvider::clearFilters() {
  // Both go together: a choice left in chosen_ would be shown again by setSearchData although its
  // filter is gone. The list is not read again here.
  filters.clear();
  chosen_.clear();
}

void TransaksiProvider::chooseFilter(Context& ctx, size_t index, const std::string& choice) {
  if (index >= filterControls.size()) return;
  const FilterControl c = filterControls[index];
  ctx.formSlots.setSpinnertxt(c.slot, choice);
  chosen_[c.field] = choice;
  if (c.kind == FilterControl::Kind::enumChoice) {
    // An entry such as "1=>Baru" filters on "1", the part before the arrow. Without an arrow find
    // gives npos and the whole entry is the value.
    if (choice == c.choices.front()) setWhereSearch(c.field);
    else setFilter(SearchFilter::equals(c.field, choice.substr(0, choice.find("=>"))));
  } else {
    // The control shows labels while the filter needs the value, so it is looked up by label. When
    // nothing is found, as for the "Semua" entry, or on a null or an error, it stays unset and the
    // filter is removed.
    std::optional<db::SqlValue> value;
    try {
      const ListColumns cols = columnsOf(ctx, c.tabelRelasi, "");
      auto found = ctx.db().query("select " + cols.expr(c.valueColumn) + " v from " + c.tabelRelasi + " where " +
                                      cols.expr(c.labelColumn) + " = ? limit 1",
                                  {choice});
      if (!found.empty() && !found[0]["v"].is_null()) value = toSqlValue(found[0]["v"]);
    } catch (const std::exception& e) {
      logLine(std::string("filter value not read: ") + errorText(e));
    }
    if (value) setFilter(SearchFilter::equals(c.field, *value));
    else setWhereSearch(c.field);
  }
  // Clears and refills filterControls, so references into it end here.
  setSearchData(ctx);
  onSearchTextChanged(ctx);
}

void TransaksiProvider::searchDates(Context& ctx) {
  // "between" matches only when its first value is not later than its second, so slot 18 has to
  // hold the earlier date.
  setFilter({"tgl between ? and ?", "dari_tanggal", {ctx.formSlots.getDateku("18"), ctx.formSlots.getDateku("19")}});
  setSearchData(ctx);
  onSearchTextChanged(ctx);
}

void TransaksiProvider::setDataProdukWhere(Context& ctx, const std::string& kode) {
  try {
    const std::string table = listedTable(ctx);
    const ListColumns cols = columnsOf(ctx, table, localKey(table));
    // Reads without the list's status or filters, so a row that no longer fits them is updated
    // where it stands and not taken out.
    auto found = ctx.db().query("select " + selectList(cols, isi) + " from " + table +
                                    " where kode_transaksi = ? order by " + cols.localKey + " limit 1",
                                {kode});
    if (found.empty()) return;
    // The change is made on a copy, so an exception on the way leaves rows intact. The row keeps
    // its place, and offset stays valid.
    Json copy = rows;
    for (auto& r : copy)
      if (r[cols.localKey] == found[0][cols.localKey]) r = found[0];
    rows = std::move(copy);
  } catch (const std::exception& e) {
    logLine(std::string("transaction row not read again: ") + errorText(e));
    return;
  }
  notifyListeners();
}

std::optional<Json> TransaksiProvider::rowOf(Context& ctx, const Json& tile) {
  const std::string table = listedTable(ctx);
  const std::string key = localKey(table);
  // A tile holds only the columns of selectList, so the full row is fetched by its local key. The
  // answer is empty when the row has since been deleted; a failing query throws to the caller.
  auto found = ctx.db().query("select * from " + table + " where " + key + " = ?", {toSqlValue(field(tile, key.c_str()))});
  if (found.empty()) return std::nullopt;
  return found[0];
}

}  // namespace lumora::sales
