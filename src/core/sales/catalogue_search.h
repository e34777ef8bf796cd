#pragma once
// The catalogue's search index: an FTS5 trigram index over kode_produk and nama of the shop's
// product and menu tables, kept in step with the table by triggers, so a search text finds its rows
// without reading the whole table.
#include <string>

#include "db/database.h"

namespace lumora::sales {

// "<table>_cari".
std::string catalogueSearchTable(const std::string& table);

// Makes the index and its triggers for a table that has kode_produk and nama (nothing otherwise);
// an index whose triggers were missing (a new table) is rebuilt from the table. Safe to run again.
void createCatalogueSearch(db::Database& db, const std::string& table);
// Drops the index of a table (the table itself is dropped by its caller).
void dropCatalogueSearch(db::Database& db, const std::string& table);
bool hasCatalogueSearch(db::Database& db, const std::string& table);

// A search text the index can answer: three characters or more.
bool indexableSearch(const std::string& text);
// The text as one FTS5 phrase, matched as it stands: quotes doubled, operators and signs literal.
std::string ftsPhrase(const std::string& text);

}  // namespace lumora::sales
