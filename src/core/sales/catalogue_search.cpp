#include "sales/catalogue_search.h"

#include <fmt/format.h>

#include "sales/transaksi_tables.h"

namespace lumora::sales {

std::string catalogueSearchTable(const std::string& table) { return db::checkIdentifier(table) + "_cari"; }

bool hasCatalogueSearch(db::Database& db, const std::string& table) {
  return !db.query("select 1 from sqlite_master where type = 'table' and name = ?", {catalogueSearchTable(table)})
              .empty();
}

void createCatalogueSearch(db::Database& db, const std::string& table) {
  auto columns = db.query("select name from pragma_table_info(?)", {table});
  bool kode = false, nama = false;
  for (const auto& c : columns) {
    kode = kode || c["name"] == "kode_produk";
    nama = nama || c["name"] == "nama";
  }
  if (!kode || !nama) return;
  const std::string fts = catalogueSearchTable(table);
  const std::string key = localKey(table);
  // Triggers go with their table: a table made anew has none, and its index is filled again.
  const bool fresh =
      db.query("select 1 from sqlite_master where type = 'trigger' and name = ?", {fts + "_ai"}).empty();
  db.exec(fmt::format(
      "CREATE VIRTUAL TABLE IF NOT EXISTS {0} USING fts5(kode_produk, nama, content='{1}', content_rowid='{2}', "
      "tokenize='trigram');"
      "CREATE TRIGGER IF NOT EXISTS {0}_ai AFTER INSERT ON {1} BEGIN "
      "INSERT INTO {0}(rowid, kode_produk, nama) VALUES (new.{2}, new.kode_produk, new.nama); END;"
      "CREATE TRIGGER IF NOT EXISTS {0}_ad AFTER DELETE ON {1} BEGIN "
      "INSERT INTO {0}({0}, rowid, kode_produk, nama) VALUES ('delete', old.{2}, old.kode_produk, old.nama); END;"
      "CREATE TRIGGER IF NOT EXISTS {0}_au AFTER UPDATE OF kode_produk, nama ON {1} BEGIN "
      "INSERT INTO {0}({0}, rowid, kode_produk, nama) VALUES ('delete', old.{2}, old.kode_produk, old.nama); "
      "INSERT INTO {0}(rowid, kode_produk, nama) VALUES (new.{2}, new.kode_produk, new.nama); END;",
      fts, table, key));
  if (fresh) db.exec(fmt::format("INSERT INTO {0}({0}) VALUES ('rebuild')", fts));
}

void dropCatalogueSearch(db::Database& db, const std::string& table) {
  db.exec("DROP TABLE IF EXISTS " + catalogueSearchTable(table));
}

bool indexableSearch(const std::string& text) {
  size_t characters = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++characters;
  return characters >= 3;
}

std::string ftsPhrase(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace lumora::sales
