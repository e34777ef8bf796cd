/*
 * Brings the local layout tables into step with the server and builds the tables they define. A
 * count check compares row counts table by table; a difference leads to a download, after which
 * detectjumlah has setmanajemen rewrite the lists that still differ. Writing the definitions also
 * clears the decoded field lists in the context and runs createTabelSqlite, which creates or
 * widens the defined tables and their sale indexes. Names must pass the identifier check before
 * they are joined into SQL, since a table or column name cannot be bound as a parameter.
 */
#include "layout/manajemen.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "backoffice/produk_controller.h"
#include "common/business.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "reports/ledger_months.h"
#include "sales/catalogue_search.h"
#include "sales/item_totals.h"
#include "sales/transaksi_tables.h"
#include "shell/dashboard_totals.h"

namespace lumora::layout {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// count(*) without grouping gives one row even for an empty table, so at(0) holds and the text is
// then "0".
std::string localCountText(Context& ctx, const std::string& table) {
  auto rows = db::selectSqlite(ctx.db(), table, "count(*) AS jumlah");
  return std::to_string(rows.at(0).at("jumlah").get<int64_t>());
}

// A count may come as a number or as a text of digits; a missing one reads "null" and always differs.
std::string serverCountText(const Json& counts, const std::string& table) {
  if (!counts.is_object()) throw LayoutError("the count answer is not an object");
  auto it = counts.find(table);
  if (it == counts.end()) return "null";
  // Both sides are compared as text: 12 and "12" both match a local count of 12, while 12.0 dumps
  // as "12.0" and counts as a difference.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

bool differs(Context& ctx, const Json& counts, const std::string& table) {
  return localCountText(ctx, table) != serverCountText(counts, table);
}

db::SqlValue bindValue(const Json& v) {
  if (v.is_null()) return db::sqlNull();
  if (v.is_boolean()) return int64_t{v.get<bool>() ? 1 : 0};
  // Tested before is_number, which is also true for integers and would bind them as doubles.
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  // Objects and arrays are stored as their JSON text.
  return v.dump();
}

// The name and the typed fields go into the SQL as they are, so createTableStatement must have
// checked the same definition first.
void addMissingColumns(db::Database& db, const std::string& name, const std::vector<FieldTabel>& fields) {
  std::set<std::string> have;
  for (const auto& col : db.query("PRAGMA table_info(" + name + ")")) have.insert(lower(col.at("name").get<std::string>()));
  for (const auto& f : fields) {
    auto type = columnType(f.tipe_data);
    // The insert both tests and records the name, ignoring case as SQLite does. With columns id
    // and Nama, a definition of nama, harga, harga adds harga once.
    if (!type || !have.insert(lower(f.field)).second) continue;
    db.exec("ALTER TABLE " + name + " ADD COLUMN " + f.field + " " + *type);
  }
}

}  // namespace

bool isProtectedTable(const std::string& name) {
  const auto& fixed = db::fixedTableNames();
  std::string n = lower(name);
  // The prefix test matches at position 0 only; the rest compares the lower-cased name with the
  // fixed names as they are written.
  return n.rfind("sqlite_", 0) == 0 || std::find(fixed.begin(), fixed.end(), n) != fixed.end();
}

std::string createTableStatement(const std::string& name, const std::vector<FieldTabel>& fields) {
  db::checkIdentifier(name);
  // Joined from a list, so a definition without columns leaves no stray separator.
  std::vector<std::string> parts = {"id_" + name + "  INTEGER PRIMARY KEY AUTOINCREMENT", "id INTEGER"};
  for (const auto& f : fields)
    if (auto type = columnType(f.tipe_data)) parts.push_back(db::checkIdentifier(f.field) + " " + *type);
  std::string sql = "CREATE TABLE IF NOT EXISTS " + name + " (";
  for (size_t i = 0; i < parts.size(); ++i) sql += (i ? "," : "") + parts[i];
  return sql + ")";
}

// The local count is read afresh for each table, so a download made for the first one normally
// settles the others too. A table whose count still differs afterwards causes another download.
bool httpSendjumlahmanajemen(Context& ctx) {
  auto answer = net::sendApiGet(ctx, ctx.options().apiBase + "jumlah-manajemen");
  if (!answer) return true;
  Json counts;
  try {
    counts = parseJson(answer->body);
  } catch (const std::exception& e) {
    logLine(std::string("layout count answer unreadable: ") + errorText(e));
    return false;
  }
  try {
    for (const char* table : kLayoutTables)
      if (differs(ctx, counts, table)) httpSendmanajemen(ctx, counts);
  } catch (const std::exception& e) {
    logLine(std::string("layout download failed, trying once more: ") + errorText(e));
    try {
      // The second try goes through detectjumlah again, so tables that the first try brought to
      // the right count are not rewritten.
      httpSendmanajemen(ctx, counts);
    } catch (const std::exception& again) {
      logLine(std::string("layout download failed: ") + errorText(again));
      return false;
    }
  }
  return true;
}

void httpSendmanajemen(Context& ctx, const Json& counts) {
  auto answer = net::sendApiGet(ctx, ctx.options().apiBase + "manajemen-widget");
  // Without an answer the local rows stay, and the count check still reports true.
  if (!answer) return;
  detectjumlah(ctx, counts, parseJson(answer->body));
}

// Only the counts are compared: a list of equal length is left alone whatever its contents. Each
// table is rewritten in its own transaction, so a failure in a later one keeps the earlier ones.
void detectjumlah(Context& ctx, const Json& counts, const Json& layout) {
  for (const char* table : kLayoutTables)
    if (differs(ctx, counts, table)) setmanajemen(ctx, table, layout);
}

void setmanajemen(Context& ctx, const std::string& table, const Json& layout) {
  // A name without keys is refused here, before it can reach the SQL.
  const auto& keys = layoutKeys(table);
  if (keys.empty()) throw LayoutError(table + " is not a layout table");
  if (!layout.is_object() || !layout.contains(table) || !layout.at(table).is_array())
    throw LayoutError("the layout has no list " + table);
  const bool definitions = table == "m_mobile_sqlite";

  std::string columns;
  for (const auto& key : keys) columns += std::string(columns.empty() ? "" : ", ") + key.name;
  size_t count = keys.size();
  // These three columns are not taken from the layout; each row gets 0 for them below. Names,
  // count and bound values must stay in step: 4 keys give 7 placeholders and 7 values.
  if (definitions) {
    columns += ", total_data, status_sync, jum_sync";
    count += 3;
  }
  const std::string valueList = db::placeholders(count);

  // All or nothing: a malformed element leaves the table as it was.
  ctx.db().transaction([&] {
    db::deleteSqlite(ctx.db(), table);
    for (const auto& element : layout.at(table)) {
      if (!element.is_object()) throw LayoutError("an element of " + table + " is not an object");
      db::SqlValues values;
      values.reserve(count);
      for (const auto& key : keys) {
        auto it = element.find(key.name);
        // The conditional yields a temporary that the reference keeps alive for this pass. A
        // missing key becomes null, passes the text check and is stored as NULL.
        const Json& v = it == element.end() ? Json() : *it;
        if (key.form == KeyForm::text && !v.is_string() && !v.is_null())
          throw LayoutError(table + "." + key.name + " is not a text");
        values.push_back(bindValue(v));
      }
      if (definitions)
        for (int i = 0; i < 3; ++i) values.emplace_back(int64_t{0});
      db::insertSqlite(ctx.db(), table, columns, valueList, values);
    }
  });
  if (definitions) {
    // The decoded lists belong to the old rows, so they are dropped before the tables are built
    // from the new ones.
    ctx.tableFields.clear();
    createTabelSqlite(ctx);
  }
}

void replaceLayout(Context& ctx, const Json& layout) {
  // setmanajemen opens its own transaction inside this one, so db.transaction has to allow
  // nesting. No counts are consulted: each list is replaced.
  ctx.db().transaction([&] {
    for (const char* table : kLayoutTables) setmanajemen(ctx, table, layout);
  });
}

void createTabelSqlite(Context& ctx) {
  auto& db = ctx.db();
  try {
    // Two rows with the same name are no conflict: the first creates the table and the second only
    // adds the columns it lacks.
    auto rows = db::selectSqlite(db, "m_mobile_sqlite", "nama, isi_tabel", "", "order by id_mobile_sqlite");
    db.transaction([&] {
      for (const auto& row : rows) {
        std::string name = textOf(row.at("nama"));
        try {
          // Must come before the SQL: for an existing local table the CREATE would do nothing, and
          // the column step would then alter that table.
          if (isProtectedTable(name)) throw LayoutError("the name belongs to a local table");
          auto fields = decodeFieldTabel(textOf(row.at("isi_tabel")));
          db.exec(createTableStatement(name, fields));
          // A table made by an earlier layout gets the columns its definition has gained.
          addMissingColumns(db, name, fields);
        } catch (const std::exception& e) {
          logLine("table " + name + " not created: " + errorText(e));
        }
      }
      // The cart and the totals filter the sale tables by these columns on every tap.
      for (int kode = 10001; kode <= 10008; ++kode) {
        const std::string word = setTabelKode(std::to_string(kode));
        // Caught per code, so a failure costs only the remaining indexes of that one and the loop
        // goes on to the next.
        try {
          sales::createSaleIndexes(db, word);
          shell::createDashboardIndexes(db, word);
          backoffice::createBackofficeIndexes(db, word);
        } catch (const std::exception& e) {
          logLine("sale indexes of " + word + " not created: " + errorText(e));
        }
      }
    });
  } catch (const std::exception& e) {
    logLine(std::string("table creation stopped: ") + errorText(e));
  }
}

void deleteTableLain(Context& ctx, const std::string& name) {
  // The name is joined into the DROP below, so it must be a plain identifier and not one of the
  // local tables.
  if (!db::isIdentifier(name) || isProtectedTable(name)) {
    logLine("table " + name + " not dropped: not a layout table");
    return;
  }
  try {
    // Comes first: if the drop throws, the three calls after it do not run and what they would
    // remove stays with the table.
    ctx.db().exec("DROP TABLE IF EXISTS " + name);
    sales::dropCatalogueSearch(ctx.db(), name);
    sales::dropItemTotals(ctx.db(), name);
    reports::dropLedgerMonths(ctx.db(), name);
  } catch (const std::exception& e) {
    logLine("table " + name + " not dropped: " + errorText(e));
  }
}

void deleteTableLayout(Context& ctx) {
  auto& db = ctx.db();
  // Read before the definitions are deleted, as these rows are the list of tables to drop. A table
  // that cannot be dropped is logged by deleteTableLain and does not stop the emptying.
  auto rows = db::selectSqlite(db, "m_mobile_sqlite", "nama", "", "order by id_mobile_sqlite");
  db.transaction([&] {
    for (const auto& row : rows)
      if (row.at("nama").is_string()) deleteTableLain(ctx, row.at("nama").get<std::string>());
    db::deleteSqlite(db, "m_mobile_widget");
    db::deleteSqlite(db, "m_mobile_menu");
    db::deleteSqlite(db, "m_mobile_sqlite");
  });
  // Done after the transaction, so a failure that throws leaves the decoded lists in place along
  // with their definitions.
  ctx.tableFields.clear();
}

}  // namespace lumora::layout
