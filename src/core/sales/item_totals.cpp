#include "sales/item_totals.h"

#include <fmt/format.h>

#include <cmath>
#include <regex>
#include <vector>

#include "db/db_helper.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

constexpr const char* kIdColumns[] = {"id_produk", "id_menu", "id_jasa"};

// One of the two line conditions about the row called row ("new", "old" or the table).
std::string condition(const char* text, const std::string& row) {
  std::string c = text;
  if (c.rfind("and ", 0) == 0) c.erase(0, 4);
  static const std::regex column("(^|[^.'\\w])(status_transaksi|total)\\b");
  return "(" + std::regex_replace(c, column, "$1" + row + ".$2") + ")";
}

// The five values one line adds to its item's sums: quantity and its count, money and its count,
// and how many of its counted amounts are not whole numbers.
std::vector<std::string> contribution(const std::string& row) {
  const std::string q = condition(sql::status_jumlah, row), m = condition(sql::status_total, row);
  return {
      fmt::format("CASE WHEN {0} AND {1}.jumlah IS NOT NULL THEN {1}.jumlah ELSE 0 END", q, row),
      fmt::format("CASE WHEN {0} AND {1}.jumlah IS NOT NULL THEN 1 ELSE 0 END", q, row),
      fmt::format("CASE WHEN {0} AND {1}.total IS NOT NULL THEN {1}.total ELSE 0 END", m, row),
      fmt::format("CASE WHEN {0} AND {1}.total IS NOT NULL THEN 1 ELSE 0 END", m, row),
      fmt::format("(CASE WHEN {0} AND typeof({2}.jumlah) NOT IN ('integer', 'null') THEN 1 ELSE 0 END) + "
                  "(CASE WHEN {1} AND typeof({2}.total) NOT IN ('integer', 'null') THEN 1 ELSE 0 END)",
                  q, m, row),
  };
}

// Adds (sign "") or takes away (sign "-") the line row's share from its item's sums.
std::string applyLine(const std::string& sums, const std::string& idColumn, const std::string& row,
                      const char* sign) {
  const auto v = contribution(row);
  return fmt::format(
      "INSERT INTO {0} (kolom, item, jumlah, n_jumlah, total, n_total, tak_bulat) SELECT '{1}', {2}.{1}, "
      "{3}({4}), {3}({5}), {3}({6}), {3}({7}), {3}({8}) WHERE {2}.{1} IS NOT NULL AND {2}.id_jenis_transaksi = {9} "
      "ON CONFLICT (kolom, item) DO UPDATE SET jumlah = jumlah + excluded.jumlah, n_jumlah = n_jumlah + "
      "excluded.n_jumlah, total = total + excluded.total, n_total = n_total + excluded.n_total, tak_bulat = "
      "tak_bulat + excluded.tak_bulat;",
      sums, idColumn, row, sign, v[0], v[1], v[2], v[3], v[4], static_cast<int64_t>(kPenjualan));
}

}  // namespace

std::string itemTotalsTable(const std::string& linesTable) { return db::checkIdentifier(linesTable) + "_rekap"; }

void createItemTotals(db::Database& db, const std::string& linesTable) {
  const std::string sums = itemTotalsTable(linesTable);
  auto info = db.query("select name, type from pragma_table_info(?)", {linesTable});
  auto typeOf = [&](const char* column) -> std::optional<std::string> {
    for (const auto& c : info)
      if (c["name"] == column) return c["type"].get<std::string>();
    return std::nullopt;
  };
  for (const char* needed : {"id_jenis_transaksi", "jumlah", "total", "status_transaksi"})
    if (!typeOf(needed)) return;
  // One key column serves the three kinds of item, so their ids must compare alike.
  std::vector<std::string> ids;
  std::optional<std::string> idType;
  for (const char* c : kIdColumns) {
    auto t = typeOf(c);
    if (!t) continue;
    if (idType && *idType != *t) return;
    idType = t;
    ids.push_back(c);
  }
  if (ids.empty() || !db::isIdentifier(*idType)) return;

  const bool fresh = !db.hasSchemaObject("trigger", sums + "_ai");
  std::string onInsert, onDelete, watched = "id_jenis_transaksi, jumlah, total, status_transaksi";
  for (const auto& c : ids) {
    onInsert += applyLine(sums, c, "new", "");
    onDelete += applyLine(sums, c, "old", "-");
    watched += ", " + c;
  }
  db.exec(fmt::format(
      "CREATE TABLE IF NOT EXISTS {0} (kolom TEXT NOT NULL, item {1} NOT NULL, jumlah NOT NULL, n_jumlah INTEGER "
      "NOT NULL, total NOT NULL, n_total INTEGER NOT NULL, tak_bulat INTEGER NOT NULL, PRIMARY KEY (kolom, item)) "
      "WITHOUT ROWID;",
      sums, *idType));
  // An older file's triggers (IN lists) are made again; the sums they kept are the same.
  db::keepSumTriggers(db, sums, linesTable, watched, onInsert, onDelete);
  if (!fresh) return;
  // Triggers go with their table: a table made anew has none, and its sums are counted again.
  db.exec("DELETE FROM " + sums);
  const auto v = contribution(linesTable);
  for (const auto& c : ids)
    db.exec(fmt::format(
        "INSERT INTO {0} (kolom, item, jumlah, n_jumlah, total, n_total, tak_bulat) SELECT '{1}', {1}, {3}, "
        "sum({4}), {5}, sum({6}), sum({7}) FROM {2} WHERE {1} IS NOT NULL AND id_jenis_transaksi = {8} "
        "GROUP BY {1}",
        sums, c, linesTable, db::wholeSum(v[0]), v[1], db::wholeSum(v[2]), v[3], v[4], static_cast<int64_t>(kPenjualan)));
}

void dropItemTotals(db::Database& db, const std::string& linesTable) {
  db.exec("DROP TABLE IF EXISTS " + itemTotalsTable(linesTable));
}

std::optional<ItemSums> keptItemSums(db::Database& db, const std::string& linesTable, const std::string& idColumn,
                                     const db::SqlValue& id) {
  const std::string sums = itemTotalsTable(linesTable);
  if (!db.hasSchemaObject("trigger", sums + "_ai")) return std::nullopt;
  auto rows = db.query("select jumlah, n_jumlah, total, n_total, tak_bulat from " + sums +
                           " where kolom = ? and item = ?",
                       {idColumn, id});
  if (rows.empty()) return ItemSums{int64_t{0}, int64_t{0}};
  const auto& r = rows[0];
  if (r["tak_bulat"].get<int64_t>() != 0) return std::nullopt;
  // A sum that went past 64 bits is a real that no longer holds it exactly: the lines decide.
  for (const char* sum : {"jumlah", "total"})
    if (r[sum].is_number_float() && !(std::fabs(r[sum].get<double>()) < 9e18)) return std::nullopt;
  auto value = [&](const char* sum, const char* count) -> db::SqlValue {
    if (r[count].get<int64_t>() == 0) return int64_t{0};
    // Only whole numbers count now; a fraction that came and went may have left a real behind.
    if (r[sum].is_number_integer()) return r[sum].get<int64_t>();
    return static_cast<int64_t>(std::llround(r[sum].get<double>()));
  };
  return ItemSums{value("jumlah", "n_jumlah"), value("total", "n_total")};
}

}  // namespace lumora::sales
