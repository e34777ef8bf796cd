#include "sales/catalogue_search.h"

#include <fmt/format.h>

#include <algorithm>

#include "db/db_helper.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

std::string joined(const std::vector<std::string>& items, const std::string& before, const std::string& sep) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : sep) + before + i;
  return out;
}

// "old.a IS NOT new.a OR old.b IS NOT new.b": some indexed text changed.
std::string changedTest(const std::vector<std::string>& columns, const std::string& before, const std::string& after) {
  std::string out;
  for (const auto& c : columns) out += (out.empty() ? "" : " OR ") + (before + c + " IS NOT " + after + c);
  return out;
}

bool hasTrigger(db::Database& db, const std::string& name) { return db.hasSchemaObject("trigger", name); }

// The rows of an index's pause table (its triggers stand aside while it holds any): a batch of
// writes that keeps the index itself, and an index set aside until it is built again.
constexpr int64_t kPaused = 1;
constexpr int64_t kSetAside = 2;

// A sale list's index leaves the cart's lines out: a tap rewrites its line's total, and each write
// to the index costs the tap a flush of it. The cart is found by its own index instead.
constexpr char kCartLine[] = "status_transaksi IS 'Keranjang'";

std::string cartOutWhen(const char* row) { return std::string("NOT ") + row + "." + kCartLine; }

// Only an index whose triggers can stand aside, on a table without other triggers: anything else
// keeps writing row by row. An index that leaves the cart out is always kept by its triggers.
bool canStandAside(db::Database& db, const std::string& table, const std::string& fts) {
  auto parts = db.query(
      "select (select count(*) from sqlite_master where type = 'trigger' and tbl_name = ?1 and name not in "
      "(?2 || '_ai', ?2 || '_ad', ?2 || '_au')) others, "
      "(select sql from sqlite_master where type = 'trigger' and name = ?2 || '_ai') ai",
      {table, fts});
  if (parts[0]["others"] != 0 || !parts[0]["ai"].is_string()) return false;
  const auto ai = parts[0]["ai"].get<std::string>();
  return ai.find(fts + "_jeda") != std::string::npos && ai.find(kCartLine) == std::string::npos;
}

bool isSetAside(db::Database& db, const std::string& fts) {
  try {
    return !db.query("select 1 from " + fts + "_jeda where jeda = ?", {kSetAside}).empty();
  } catch (const db::SqlError&) {
    return false;  // an index an earlier version made has no pause table
  }
}

}  // namespace

std::string catalogueSearchTable(const std::string& table) { return db::checkIdentifier(table) + "_cari"; }

bool hasCatalogueSearch(db::Database& db, const std::string& table) {
  return !db.query("select 1 from sqlite_master where type = 'table' and name = ?", {catalogueSearchTable(table)})
              .empty();
}

bool searchCovers(db::Database& db, const std::string& table, const std::vector<std::string>& columns) {
  const std::string fts = catalogueSearchTable(table);
  if (!hasTrigger(db, fts + "_ai") || isSetAside(db, fts)) return false;
  auto indexed = db.query("select name from pragma_table_info(?)", {fts});
  for (const auto& c : columns) {
    bool found = false;
    for (const auto& i : indexed) found = found || i["name"] == c;
    if (!found) return false;
  }
  return true;
}

void createTextSearch(db::Database& db, const std::string& table, const std::vector<std::string>& columns,
                      bool compact, bool leaveCartOut) {
  auto present = db.query("select name from pragma_table_info(?)", {table});
  auto has = [&](const std::string& c) {
    for (const auto& p : present)
      if (p["name"] == c) return true;
    return false;
  };
  for (const auto& c : columns)
    if (!has(db::checkIdentifier(c))) return;
  leaveCartOut = leaveCartOut && has("status_transaksi");
  const std::string fts = catalogueSearchTable(table);
  const std::string key = localKey(table);
  const std::string names = joined(columns, "", ", ");
  const std::string fresh = joined(columns, "new.", ", ");
  const std::string stale = joined(columns, "old.", ", ");
  // A compact index keeps neither positions nor each row's length (nothing here ranks by them): a
  // download's rebuild writes a quarter less.
  const std::string settings = compact ? ", detail=none, columnsize=0" : "";
  // An index made with other settings by an earlier version is made again.
  auto made = db.query("select sql from sqlite_master where type = 'table' and name = ?", {fts});
  auto madeWith = [&](const char* setting) { return made[0]["sql"].get<std::string>().find(setting) != std::string::npos; };
  if (!made.empty() && (madeWith("detail=none") != compact || madeWith("columnsize=0") != compact))
    db.exec(fmt::format("DROP TRIGGER IF EXISTS {0}_ai; DROP TRIGGER IF EXISTS {0}_ad; DROP TRIGGER IF EXISTS {0}_au; "
                        "DROP TABLE {0};",
                        fts));
  // Triggers go with their table: a table made anew has none, and its index is filled again.
  const bool rebuild = !hasTrigger(db, fts + "_ai");
  // Every trigger stands aside while its table's pause holds a row (a downloaded page fills the
  // index itself, IndexBatch), and an update that leaves the indexed texts as they were (a product
  // downloaded again) costs the index nothing. An older file's triggers did neither, or kept the
  // cart's lines that are now left out: made again.
  const std::string idle = "NOT EXISTS (SELECT 1 FROM " + fts + "_jeda)";
  auto ai = db.query("select sql from sqlite_master where type = 'trigger' and name = ?", {fts + "_ai"});
  auto au = db.query("select sql from sqlite_master where type = 'trigger' and name = ?", {fts + "_au"});
  const bool cartWasOut = !ai.empty() && ai[0]["sql"].get<std::string>().find(kCartLine) != std::string::npos;
  if ((!au.empty() && au[0]["sql"].get<std::string>().find(fts + "_jeda") == std::string::npos) ||
      (!rebuild && cartWasOut != leaveCartOut))
    db.exec(fmt::format("DROP TRIGGER IF EXISTS {0}_ai; DROP TRIGGER IF EXISTS {0}_ad; DROP TRIGGER IF EXISTS {0}_au;",
                        fts));
  // An index that leaves the cart out also follows a line's status: a cart line that becomes a sale
  // is indexed then, and an update within the cart does not enter the trigger.
  const std::string newIn = leaveCartOut ? " AND " + cartOutWhen("new") : "";
  const std::string oldIn = leaveCartOut ? " AND " + cartOutWhen("old") : "";
  const std::string watched = names + (leaveCartOut ? ", status_transaksi" : "");
  const std::string changed = changedTest(columns, "old.", "new.") +
                              (leaveCartOut ? fmt::format(" OR (old.{0}) IS NOT (new.{0})", kCartLine) : "");
  const std::string either = leaveCartOut ? fmt::format(" AND ({} OR {})", cartOutWhen("new"), cartOutWhen("old")) : "";
  const std::string triggers = fmt::format(
      "CREATE TRIGGER IF NOT EXISTS {0}_ai AFTER INSERT ON {1} WHEN {6}{7} BEGIN "
      "INSERT INTO {0}(rowid, {3}) VALUES (new.{2}, {4}); END;"
      "CREATE TRIGGER IF NOT EXISTS {0}_ad AFTER DELETE ON {1} WHEN {6}{8} BEGIN "
      "INSERT INTO {0}({0}, rowid, {3}) VALUES ('delete', old.{2}, {5}); END;"
      "CREATE TRIGGER IF NOT EXISTS {0}_au AFTER UPDATE OF {9} ON {1} WHEN {6} AND ({10}){11} BEGIN "
      "INSERT INTO {0}({0}, rowid, {3}) SELECT 'delete', old.{2}, {5} WHERE 1{8}; "
      "INSERT INTO {0}(rowid, {3}) SELECT new.{2}, {4} WHERE 1{7}; END;",
      fts, table, key, names, fresh, stale, idle, newIn, oldIn, watched, changed, either);
  db.exec(fmt::format(
              "CREATE VIRTUAL TABLE IF NOT EXISTS {0} USING fts5({1}, content='{2}', content_rowid='{3}', "
              "tokenize='trigram'{4});"
              "CREATE TABLE IF NOT EXISTS {0}_jeda (jeda INTEGER PRIMARY KEY); DELETE FROM {0}_jeda WHERE jeda = {5};",
              fts, names, table, key, settings, kPaused) +
          triggers);
  // An index a download set aside and left so (it stopped, or the program ended) is built here.
  if (rebuild || isSetAside(db, fts) || (cartWasOut && !leaveCartOut)) {
    if (leaveCartOut)
      db.exec(fmt::format("INSERT INTO {0}({0}) VALUES ('delete-all'); INSERT INTO {0}(rowid, {1}) SELECT {2}, {1} "
                          "FROM {3} WHERE NOT {4}; DELETE FROM {0}_jeda;",
                          fts, names, key, table, kCartLine));
    else
      db.exec(fmt::format("INSERT INTO {0}({0}) VALUES ('rebuild'); DELETE FROM {0}_jeda;", fts));
  } else if (leaveCartOut && !cartWasOut) {
    // An index in step that held the cart: only the cart's entries go (found by the cart's index),
    // not a rebuild of a long ledger's.
    db.exec(fmt::format("INSERT INTO {0}({0}, rowid, {1}) SELECT 'delete', {2}, {1} FROM {3} WHERE {4}", fts, names,
                        key, table, kCartLine));
  }
}

void createCatalogueSearch(db::Database& db, const std::string& table) {
  // Without positions: every downloaded or changed product writes less, and the pieces of a search
  // are looked up together (the like still decides what matches).
  createTextSearch(db, table, {"kode_produk", "nama"}, true);
}

void dropCatalogueSearch(db::Database& db, const std::string& table) {
  db.exec("DROP TABLE IF EXISTS " + catalogueSearchTable(table) + "; DROP TABLE IF EXISTS " +
          catalogueSearchTable(table) + "_jeda");
}

std::string searchCandidates(db::Database& db, const std::string& table) {
  const std::string fts = catalogueSearchTable(table);
  std::string rows = "select rowid cari_id from " + fts + " where " + fts + " match ?";
  auto ai = db.query("select sql from sqlite_master where type = 'trigger' and name = ?", {fts + "_ai"});
  if (!ai.empty() && ai[0]["sql"].get<std::string>().find(kCartLine) != std::string::npos)
    rows += " union all select " + localKey(table) + " from " + table + " where " + kCartLine;
  return rows;
}

// ---- IndexBatch ---------------------------------------------------------------------------------

IndexBatch::IndexBatch(db::Database& db, const std::string& table) : db_(db), table_(table) {
  const std::string fts = catalogueSearchTable(table);
  // An index set aside is built whole later: the batch leaves it alone.
  if (!canStandAside(db, table, fts) || isSetAside(db, fts)) return;
  for (const auto& c : db.query("select name from pragma_table_info(?)", {fts})) columns_.push_back(c["name"].get<std::string>());
  if (columns_.empty()) return;
  fts_ = fts;
  key_ = localKey(table);
  names_ = joined(columns_, "", ", ");
  db_.run("INSERT OR REPLACE INTO " + fts_ + "_jeda (jeda) VALUES (?)", {kPaused});
  firstNew_ = db_.query("select ifnull(max(" + key_ + "), 0) k from " + table_)[0]["k"].get<int64_t>();
}

IndexBatch::~IndexBatch() {
  // Left unfinished (the writes threw): the triggers take over again, whatever becomes of the group.
  if (!active()) return;
  try {
    db_.run("DELETE FROM " + fts_ + "_jeda WHERE jeda = ?", {kPaused});
  } catch (const std::exception&) {
  }
}

void IndexBatch::removing(const std::string& where, const db::SqlValues& values) {
  if (!active()) return;
  db_.run(fmt::format("INSERT INTO {0}({0}, rowid, {1}) SELECT 'delete', {2}, {1} FROM {3} {4}", fts_, names_, key_,
                      table_, where),
          values);
}

void IndexBatch::removedAll() {
  if (!active()) return;
  db_.run(fmt::format("INSERT INTO {0}({0}) VALUES ('delete-all')", fts_));
  firstNew_ = 0;
}

void IndexBatch::updating(const db::SqlValues& ids) {
  if (!active() || ids.empty()) return;
  firstNew_ = db_.query("select ifnull(max(" + key_ + "), 0) k from " + table_)[0]["k"].get<int64_t>();
  if (db_.query("select 1 from temp.sqlite_master where name = ?", {fts_ + "_lama"}).empty())
    db_.exec(fmt::format("CREATE TEMP TABLE IF NOT EXISTS {0}_lama (k INTEGER PRIMARY KEY, {1})", fts_, names_));
  // What the rows say now: after the writes, only the rows whose texts changed are indexed again.
  db_.run(fmt::format("INSERT OR IGNORE INTO temp.{0}_lama (k, {1}) SELECT {2}, {1} FROM {3} WHERE id IN ({4})", fts_,
                      names_, key_, table_, db::placeholders(ids.size())),
          ids);
  snapshot_ = true;
}

void IndexBatch::finish() {
  if (!active()) return;
  if (snapshot_) {
    const std::string changed = changedTest(columns_, "o.", "t.");
    const std::string join = fmt::format("FROM temp.{0}_lama o JOIN {1} t ON t.{2} = o.k WHERE {3}", fts_, table_, key_, changed);
    db_.run(fmt::format("INSERT INTO {0}({0}, rowid, {1}) SELECT 'delete', o.k, {2} {3}", fts_, names_,
                        joined(columns_, "o.", ", "), join));
    db_.run(fmt::format("INSERT INTO {0}(rowid, {1}) SELECT t.{2}, {3} {4}", fts_, names_, key_,
                        joined(columns_, "t.", ", "), join));
    db_.run("DELETE FROM temp." + fts_ + "_lama");
    snapshot_ = false;
  }
  db_.run(fmt::format("INSERT INTO {0}(rowid, {1}) SELECT {2}, {1} FROM {3} WHERE {2} > ?", fts_, names_, key_, table_),
          {firstNew_});
  db_.run("DELETE FROM " + fts_ + "_jeda WHERE jeda = ?", {kPaused});
  fts_.clear();
}

bool setSearchAside(db::Database& db, const std::string& table) {
  const std::string fts = catalogueSearchTable(table);
  if (!canStandAside(db, table, fts)) return false;
  db.run("INSERT OR REPLACE INTO " + fts + "_jeda (jeda) VALUES (?)", {kSetAside});
  return true;
}

void rebuildSearchSetAside(db::Database& db, const std::string& table) {
  const std::string fts = catalogueSearchTable(table);
  if (!isSetAside(db, fts)) return;
  // One pass over the table, the same entries the triggers would have written row by row.
  db.run(fmt::format("INSERT INTO {0}({0}) VALUES ('rebuild')", fts));
  db.run("DELETE FROM " + fts + "_jeda WHERE jeda = ?", {kSetAside});
}

bool clearSetAside(db::Database& db, const std::string& table) {
  const std::string fts = catalogueSearchTable(table);
  if (!canStandAside(db, table, fts) || !isSetAside(db, fts)) return false;
  // An empty table costs nothing to empty, and a schema change lets go of every prepared statement.
  if (db.query("select 1 from " + table + " limit 1").empty()) return true;
  std::string drop, make;
  for (const auto& t : db.query("select name, sql from sqlite_master where type = 'trigger' and tbl_name = ?", {table})) {
    drop += "DROP TRIGGER " + db::checkIdentifier(t["name"].get<std::string>()) + ";";
    make += t["sql"].get<std::string>() + ";";
  }
  // The triggers come back as they were stored, in the same group as the delete.
  db.transaction([&] { db.exec(drop + "DELETE FROM " + table + ";" + make); });
  return true;
}

void rebuildSearchesSetAside(db::Database& db, const std::set<std::string>& resuming) {
  const std::string suffix = "_cari_jeda";
  auto pauses = db.query("select name from sqlite_master where type = 'table' and name like ? escape '!'",
                         {std::string("%!_cari!_jeda")});
  for (const auto& p : pauses) {
    const std::string name = p["name"].get<std::string>();
    const std::string table = name.substr(0, name.size() - suffix.size());
    if (resuming.count(table) || !db::isIdentifier(table)) continue;
    db.transaction([&] { rebuildSearchSetAside(db, table); });
  }
}

bool indexableSearch(const std::string& text) {
  if (text.size() < 3) return false;
  for (unsigned char c : text)
    if (c >= 0x80 || c == '%' || c == '_') return false;
  return true;
}

std::string ftsPhrase(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string ftsTrigrams(const std::string& text) {
  // Pieces every three letters and the last three cover the text; more would only slow the lookup.
  std::string out;
  for (size_t at = 0;; at += 3) {
    const size_t start = std::min(at, text.size() - 3);
    out += (out.empty() ? "" : " AND ") + ftsPhrase(text.substr(start, 3));
    if (start == text.size() - 3) break;
  }
  return out;
}

}  // namespace lumora::sales
