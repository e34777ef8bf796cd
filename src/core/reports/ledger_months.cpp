/*
 * Keeps running totals of a lines table by month and by four grouping columns, so that a sum need
 * not read every line. createLedgerMonths makes the sums table and its triggers and counts the
 * existing lines when the triggers were not there yet. ledgerSum asks monthlySum first and goes
 * back to the lines through linesSum when the kept sums cannot give an exact answer.
 * monthlyCondition decides whether a stored condition means the same on the sums table as on the
 * lines. The insert trigger's presence is the shared sign that the sums can be used.
 */
#include "reports/ledger_months.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "db/db_helper.h"

namespace lumora::reports {
namespace {

// The grouping columns, each as it is read from a line row called row.
constexpr const char* kKeys[] = {"id_jenis_transaksi", "status", "status_transaksi", "jenis_pembayaran"};

// Takes the month from the front of the date: "2024-05-17" gives "2024-05".
std::string bulanOf(const std::string& row) { return "substr(" + row + ".tgl, 1, 7)"; }

// One text that tells every combination of the grouping values apart, NULLs and types included.
std::string keyOf(const std::string& row) {
  // quote() writes NULL as a bare word and puts text in quotes, so 1 and '1' differ and a "|"
  // inside a text cannot be mistaken for the separator. Kind 7 with 'A', NULL and 'B' in May 2024
  // reads '2024-05'|7|'A'|NULL|'B'. One text key lets ON CONFLICT find groups that hold NULLs.
  std::string k = "quote(" + bulanOf(row) + ")";
  for (const char* c : kKeys) k += fmt::format(" || '|' || quote({}.{})", row, c);
  return k;
}

// Adds (sign "") or takes away (sign "-") one line's share.
std::string applyLine(const std::string& sums, const std::string& row, const char* sign) {
  std::string columns = "k, bulan", values = keyOf(row) + ", " + bulanOf(row);
  for (const char* c : kKeys) {
    columns += std::string(", ") + c;
    values += fmt::format(", {}.{}", row, c);
  }
  // One upsert serves both directions: taking away a line of 500 adds -500 to total and -1 to n.
  // n_total counts totals that are not NULL, and tak_bulat those that are neither integer nor
  // NULL. A group whose lines are all taken away stays as a row of zeros.
  return fmt::format(
      "INSERT INTO {0} ({1}, total, n_total, n, tak_bulat) SELECT {2}, {3}ifnull({4}.total, 0), "
      "{3}({4}.total IS NOT NULL), {3}1, {3}(typeof({4}.total) NOT IN ('integer', 'null')) "
      "ON CONFLICT (k) DO UPDATE SET total = total + excluded.total, n_total = n_total + excluded.n_total, "
      "n = n + excluded.n, tak_bulat = tak_bulat + excluded.tak_bulat;",
      sums, columns, values, sign, row);
}

// SQLite's affinity of a declared column type.
enum class Affinity { integer, text, blob, real, numeric };

Affinity affinityOf(std::string type) {
  for (auto& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
  // The order of the tests matters, because the first match wins as in SQLite: "FLOATING POINT"
  // contains "INT" and so is integer. "DECIMAL(10,2)" matches none and ends as numeric.
  if (has("INT")) return Affinity::integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::text;
  if (has("BLOB") || type.empty()) return Affinity::blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::real;
  return Affinity::numeric;
}

std::string lowered(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Whether each leaf names a grouping column and compares values the column's affinity leaves as they
// are (a LIKE reads text either way; IS NULL compares nothing).
bool sumsAnswer(const db::ConditionNode& c, const std::vector<std::pair<std::string, Affinity>>& columns) {
  using Kind = db::ConditionNode::Kind;
  if (c.kind == Kind::all || c.kind == Kind::any) {
    // Every branch has to qualify, under "or" as much as under "and", because the condition runs
    // as a whole on the sums table.
    for (const auto& child : c.children)
      if (!sumsAnswer(child, columns)) return false;
    return true;
  }
  const std::string name = lowered(c.column);
  if (std::find(std::begin(kKeys), std::end(kKeys), name) == std::end(kKeys)) return false;
  const auto column = std::find_if(columns.begin(), columns.end(), [&](const auto& k) { return k.first == name; });
  if (column == columns.end()) return false;
  if (c.kind == Kind::like || c.kind == Kind::isNull || column->second == Affinity::blob) return true;
  // The sums table declares no types for these columns, so it converts nothing when comparing. A
  // text column of the lines would turn 7 into '7' and match, while the sums table would not; such
  // a condition must go to the lines.
  const bool text = column->second == Affinity::text;
  for (const auto& v : c.values)
    if (text ? !std::holds_alternative<std::string>(v)
             : !(std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v)))
      return false;
  return true;
}

}  // namespace

std::string ledgerMonthsTable(const std::string& linesTable) {
  return db::checkIdentifier(linesTable) + "_rekap_bulan";
}

void createLedgerMonths(db::Database& db, const std::string& linesTable) {
  const std::string sums = ledgerMonthsTable(linesTable);
  auto info = db.query("select name from pragma_table_info(?)", {linesTable});
  auto has = [&](const char* column) {
    for (const auto& c : info)
      if (c["name"] == column) return true;
    return false;
  };
  // Without these columns no sums or triggers are made here, and ledgerSum reads the lines as long
  // as no trigger exists.
  if (!has("tgl") || !has("total")) return;
  for (const char* c : kKeys)
    if (!has(c)) return;
  // Has to be asked before keepSumTriggers runs, since this trigger is what tells kept sums from
  // ones that need a new count.
  const bool fresh = !db.hasSchemaObject("trigger", sums + "_ai");
  // The grouping columns and total have no declared type, so values keep the type they come with.
  // sumsAnswer and the typeof test in monthlySum rely on that.
  db.exec(fmt::format(
      "CREATE TABLE IF NOT EXISTS {0} (k TEXT PRIMARY KEY, bulan, id_jenis_transaksi, status, status_transaksi, "
      "jenis_pembayaran, total NOT NULL, n_total INTEGER NOT NULL, n INTEGER NOT NULL, tak_bulat INTEGER NOT NULL) "
      "WITHOUT ROWID;"
      "CREATE INDEX IF NOT EXISTS {0}_bulan ON {0} (bulan);",
      sums));
  // An older file's triggers (IN lists) are made again; the sums they kept are the same.
  db::keepSumTriggers(db, sums, linesTable, "tgl, id_jenis_transaksi, status, status_transaksi, jenis_pembayaran, total",
                      applyLine(sums, "new", ""), applyLine(sums, "old", "-"));
  if (!fresh) return;
  // Triggers go with their table: a table made anew, or loaded without them, is counted again.
  db.exec("DELETE FROM " + sums);
  // Key and month come from the same helpers as in applyLine, so later trigger writes land on the
  // rows counted here.
  std::string columns = "k, bulan", values = keyOf(linesTable) + ", " + bulanOf(linesTable), group = "bulan";
  for (const char* c : kKeys) {
    columns += std::string(", ") + c;
    values += std::string(", ") + c;
    group += std::string(", ") + c;
  }
  // The counts follow the rules of applyLine: totals of 100, NULL and 2.5 in one group give n 3,
  // n_total 2 and tak_bulat 1.
  db.exec(fmt::format(
      "INSERT INTO {0} ({1}, total, n_total, n, tak_bulat) SELECT {2}, ifnull({5}, 0), count(total), "
      "count(*), sum(typeof(total) NOT IN ('integer', 'null')) FROM {3} GROUP BY {4}",
      sums, columns, values, linesTable, "substr(tgl, 1, 7), id_jenis_transaksi, status, status_transaksi, jenis_pembayaran",
      db::wholeSum("total")));
}

void dropLedgerMonths(db::Database& db, const std::string& linesTable) {
  db.exec("DROP TABLE IF EXISTS " + ledgerMonthsTable(linesTable));
}

// Looks for the trigger and not the table, because a sums table can outlive the triggers and then
// no longer follows the lines.
bool ledgerMonthsKept(db::Database& db, const std::string& linesTable) {
  return db.hasSchemaObject("trigger", ledgerMonthsTable(linesTable) + "_ai");
}

namespace {

// hi * split + lo of wholeSumParts, read from row.
MoneySum partsOf(const nlohmann::ordered_json& row, const std::string& name) {
  const auto& hi = row[name + "_hi"];
  const auto& lo = row[name + "_lo"];
  // Widened before multiplying, as the product may not fit 64 bits. A NULL high part, as a sum
  // over no rows gives, counts as 0.
  MoneySum sum = static_cast<MoneySum>(hi.is_number_integer() ? hi.get<int64_t>() : 0) * db::kWholeSumSplit;
  if (lo.is_number_integer()) return sum + lo.get<int64_t>();
  const double rest = lo.is_number() ? lo.get<double>() : 0;
  if (!std::isfinite(rest) || std::fabs(rest) > 9e18) throw std::runtime_error("a sum of amounts out of range");
  return sum + static_cast<int64_t>(std::llround(rest));
}

}  // namespace

// An empty result means the kept sums cannot answer and is not the same as 0. The condition runs
// on the sums table, so it may name bulan and the grouping columns but not tgl.
std::optional<MoneySum> monthlySum(db::Database& db, const std::string& linesTable, const std::string& condition,
                                   const db::SqlValues& values) {
  if (!ledgerMonthsKept(db, linesTable)) return std::nullopt;
  // A month whose sum went past 64 bits holds a real too large to be exact: the lines are read
  // instead. (A smaller real is a fraction that came and went, whole again.)
  auto rows = db.query("select " + db::wholeSumParts("total", "s") +
                           ", ifnull(sum(tak_bulat), 0) tak_bulat, ifnull(sum(n_total), 0) n, "
                           "ifnull(sum(typeof(total) = 'real' and abs(total) >= 9007199254740992), 0) lebar from " +
                           ledgerMonthsTable(linesTable) + (condition.empty() ? "" : " where " + condition),
                       values);
  // An aggregate without GROUP BY gives one row even when nothing matches, so at(0) holds.
  const auto& r = rows.at(0);
  // One amount that is not an integer in the matching groups is enough to send the caller to the
  // lines; other groups do not matter.
  if (r["tak_bulat"].get<int64_t>() != 0 || r["lebar"].get<int64_t>() != 0) return std::nullopt;
  if (r["n"].get<int64_t>() == 0) return 0;
  return partsOf(r, "s");
}

MoneySum linesSum(db::Database& db, const std::string& fromWhere, const db::SqlValues& values) {
  return partsOf(db.query("select " + db::wholeSumParts("total", "s") + " " + fromWhere, values).at(0), "s");
}

// The same condition text may run on either table, so it must use columns both have, such as the
// four grouping columns.
MoneySum ledgerSum(db::Database& db, const std::string& linesTable, const std::string& condition,
                   const db::SqlValues& values) {
  if (auto kept = monthlySum(db, linesTable, condition, values)) return *kept;
  return linesSum(db, "from " + linesTable + (condition.empty() ? "" : " where " + condition), values);
}

// Without a result the caller has to apply the condition to the lines themselves.
std::optional<db::BoundCondition> monthlyCondition(db::Database& db, const std::string& linesTable,
                                                   const std::string& condition) {
  const auto parsed = db::parseCondition(condition);
  if (!parsed) return std::nullopt;
  std::vector<std::pair<std::string, Affinity>> columns;
  for (const auto& c : db.query("select name, type from pragma_table_info(?)", {linesTable}))
    columns.emplace_back(lowered(c["name"].get<std::string>()),
                         affinityOf(c["type"].is_string() ? c["type"].get<std::string>() : ""));
  if (!sumsAnswer(*parsed, columns)) return std::nullopt;
  // Accepts every name because sumsAnswer has already checked each leaf against the grouping
  // columns.
  auto bound = db::bindCondition(*parsed, [](const std::string&) { return true; });
  if (!bound) return std::nullopt;
  bound->sql = "(" + bound->sql + ")";
  return bound;
}

}  // namespace lumora::reports
