#pragma once
// Search indexes: an FTS5 trigram index over the searched text columns of a table (the catalogue's
// kode_produk and nama; the transaction lists' code, name and total), kept in step with the table
// by triggers, so a search text finds its rows without reading the whole table. Callers keep their
// `like '%…%'` condition beside the index: the index only narrows the rows, so what is found and
// its order are exactly what the plain query gives.
#include <set>
#include <string>
#include <vector>

#include "db/database.h"

namespace lumora::sales {

// "<table>_cari".
std::string catalogueSearchTable(const std::string& table);

// Makes the index over columns, and its triggers, for a table that has them all (nothing
// otherwise); an index whose triggers were missing (a new table), or made with the other setting,
// is built again from the table. Safe to run again.
// A compact index keeps no positions (far smaller over a long ledger) nor row lengths, and is
// searched with ftsTrigrams instead of a phrase.
// An index that leaves the cart out holds no line whose status_transaksi is "Keranjang" (its triggers
// index a line when it leaves the cart); searchCandidates adds the cart's lines back.
void createTextSearch(db::Database& db, const std::string& table, const std::vector<std::string>& columns,
                      bool compact = false, bool leaveCartOut = false);
// The catalogue's: kode_produk and nama, compact.
void createCatalogueSearch(db::Database& db, const std::string& table);
// Drops the index of a table (the table itself is dropped by its caller).
void dropCatalogueSearch(db::Database& db, const std::string& table);
bool hasCatalogueSearch(db::Database& db, const std::string& table);
// True when the table's index is in step and covers every one of columns.
bool searchCovers(db::Database& db, const std::string& table, const std::vector<std::string>& columns);

// The rows of the table a search may find, as a subquery of one column, cari_id, whose one value is
// the index's match text: the index's rows and, for an index that leaves the cart out, the cart's.
std::string searchCandidates(db::Database& db, const std::string& table);

// A download that replaces a table sets its index aside and builds it once at the end, instead of
// page by page: meanwhile the triggers stand aside and searches read the table itself (searchCovers
// is false). The mark is a row of the index's pause table, so it commits or rolls back with the
// caller's group; one a crash left behind is cleared by the next rebuild (createTextSearch at the
// next start, or the resumed download's last page). False when the table has no index that can
// stand aside (nothing is set aside then).
bool setSearchAside(db::Database& db, const std::string& table);
// Builds an index that was set aside again from the table, and lets its triggers take over; nothing
// for an index in step.
void rebuildSearchSetAside(db::Database& db, const std::string& table);
// Empties a table whose index is set aside, its triggers doing nothing meanwhile: they step away for
// the delete (in the caller's group), so SQLite lets the table's pages go whole instead of deleting
// row by row. False, and nothing done, for a table whose index is not set aside or that has other
// triggers (the caller deletes as usual).
bool clearSetAside(db::Database& db, const std::string& table);
// The same for every index left set aside, but those of the given tables (their downloads resume,
// and their last page builds it); each in its own group.
void rebuildSearchesSetAside(db::Database& db, const std::set<std::string>& resuming);

// A table's search index kept by hand through a batch of writes to the table (a downloaded page),
// a few statements for the whole batch instead of the triggers' work row by row; the triggers stand
// aside meanwhile. Lives inside the caller's transaction: before it commits, finish() puts the index
// in step with the table again (a rollback undoes both). A table without an index, or with other
// triggers, is left to its triggers (active() is false and every call does nothing).
class IndexBatch {
 public:
  IndexBatch(db::Database& db, const std::string& table);
  ~IndexBatch();
  IndexBatch(const IndexBatch&) = delete;
  IndexBatch& operator=(const IndexBatch&) = delete;
  bool active() const { return !fts_.empty(); }
  // Before the rows that match where ("where …" with its values) are deleted.
  void removing(const std::string& where, const db::SqlValues& values = {});
  // After every row was deleted.
  void removedAll();
  // Before the rows with these server ids are updated.
  void updating(const db::SqlValues& ids);
  // After the writes: the rows inserted since, and the updated rows whose texts changed, indexed.
  void finish();

 private:
  db::Database& db_;
  std::string table_, fts_, key_, names_;
  std::vector<std::string> columns_;
  int64_t firstNew_ = 0;  // rows with a key above it are new
  bool snapshot_ = false;
};

// A search text the index can answer as `like` would: three characters or more, plain ASCII (like
// folds the case of ASCII letters only) and no `%` or `_` (wildcards to like, letters to the index).
bool indexableSearch(const std::string& text);
// The text as one FTS5 phrase, matched as it stands: quotes doubled, operators and signs literal.
std::string ftsPhrase(const std::string& text);
// For a compact index: every row holding all the text's three-letter pieces (a wider set than the
// phrase; the caller's like narrows it).
std::string ftsTrigrams(const std::string& text);

}  // namespace lumora::sales
