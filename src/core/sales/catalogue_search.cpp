#include "sales/catalogue_search.h"

#include <fmt/format.h>

#include <algorithm>

#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

std::string joined(const std::vector<std::string>& items, const std::string& before, const std::string& sep) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : sep) + before + i;
  return out;
}

bool hasTrigger(db::Database& db, const std::string& name) {
  return !db.query("select 1 from sqlite_master where type = 'trigger' and name = ?", {name}).empty();
}

}  // namespace

std::string catalogueSearchTable(const std::string& table) { return db::checkIdentifier(table) + "_cari"; }

bool hasCatalogueSearch(db::Database& db, const std::string& table) {
  return !db.query("select 1 from sqlite_master where type = 'table' and name = ?", {catalogueSearchTable(table)})
              .empty();
}

bool searchCovers(db::Database& db, const std::string& table, const std::vector<std::string>& columns) {
  const std::string fts = catalogueSearchTable(table);
  if (!hasTrigger(db, fts + "_ai")) return false;
  auto indexed = db.query("select name from pragma_table_info(?)", {fts});
  for (const auto& c : columns) {
    bool found = false;
    for (const auto& i : indexed) found = found || i["name"] == c;
    if (!found) return false;
  }
  return true;
}

void createTextSearch(db::Database& db, const std::string& table, const std::vector<std::string>& columns,
                      bool compact) {
  auto present = db.query("select name from pragma_table_info(?)", {table});
  for (const auto& c : columns) {
    db::checkIdentifier(c);
    bool found = false;
    for (const auto& p : present) found = found || p["name"] == c;
    if (!found) return;
  }
  const std::string fts = catalogueSearchTable(table);
  const std::string key = localKey(table);
  const std::string names = joined(columns, "", ", ");
  const std::string fresh = joined(columns, "new.", ", ");
  const std::string stale = joined(columns, "old.", ", ");
  // An index made with other settings by an earlier version is made again.
  auto made = db.query("select sql from sqlite_master where type = 'table' and name = ?", {fts});
  if (!made.empty() && (made[0]["sql"].get<std::string>().find("detail=none") != std::string::npos) != compact)
    db.exec(fmt::format("DROP TRIGGER IF EXISTS {0}_ai; DROP TRIGGER IF EXISTS {0}_ad; DROP TRIGGER IF EXISTS {0}_au; "
                        "DROP TABLE {0};",
                        fts));
  // Triggers go with their table: a table made anew has none, and its index is filled again.
  const bool rebuild = !hasTrigger(db, fts + "_ai");
  db.exec(fmt::format(
      "CREATE VIRTUAL TABLE IF NOT EXISTS {0} USING fts5({3}, content='{1}', content_rowid='{2}', "
      "tokenize='trigram'{6});"
      "CREATE TRIGGER IF NOT EXISTS {0}_ai AFTER INSERT ON {1} BEGIN "
      "INSERT INTO {0}(rowid, {3}) VALUES (new.{2}, {4}); END;"
      "CREATE TRIGGER IF NOT EXISTS {0}_ad AFTER DELETE ON {1} BEGIN "
      "INSERT INTO {0}({0}, rowid, {3}) VALUES ('delete', old.{2}, {5}); END;"
      "CREATE TRIGGER IF NOT EXISTS {0}_au AFTER UPDATE OF {3} ON {1} BEGIN "
      "INSERT INTO {0}({0}, rowid, {3}) VALUES ('delete', old.{2}, {5}); "
      "INSERT INTO {0}(rowid, {3}) VALUES (new.{2}, {4}); END;",
      fts, table, key, names, fresh, stale, compact ? ", detail=none" : ""));
  if (rebuild) db.exec(fmt::format("INSERT INTO {0}({0}) VALUES ('rebuild')", fts));
}

void createCatalogueSearch(db::Database& db, const std::string& table) {
  // Without positions: every downloaded or changed product writes less, and the pieces of a search
  // are looked up together (the like still decides what matches).
  createTextSearch(db, table, {"kode_produk", "nama"}, true);
}

void dropCatalogueSearch(db::Database& db, const std::string& table) {
  db.exec("DROP TABLE IF EXISTS " + catalogueSearchTable(table));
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
