#pragma once
// The devserver's own copy of the shops' tables: one SQLite table per server-defined table, every
// row stamped with its shop. Requests only ever reach the rows of their token's shop.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devserver/fixtures.h"

struct sqlite3;

namespace lumora::devserver {

// A request the store refuses; the text is the "status" answered with 400.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// column = value, column < number, column > number or column between value and value, joined by
// " and "; a value is a number or 'text' ('' is one quote). Nothing for anything else.
struct Condition {
  std::string column;
  Json value;  // a number or a text
  std::optional<Json> upTo;  // the upper bound of a "between" (inclusive)
  std::string op = "=";      // "=", "<" or ">"
};
std::optional<std::vector<Condition>> parseCondition(const std::string& text);
// The quoted text that starts at t[p] ("'" ... "'", '' standing for one quote); p moves past its closing
// quote. Nothing when it is not closed.
std::optional<std::string> quotedText(const std::string& t, size_t& p);

class RowStore {
 public:
  explicit RowStore(const std::string& path);
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Creates the table of every definition of the layout that the store does not have yet.
  void defineTables(const Json& layout);
  bool hasTable(const std::string& table) const;

  // One page of the shop's rows in id order: "id" and the definition's fields.
  Json page(int64_t idToko, const std::string& table, int64_t page, int64_t pageSize);
  // Every row of the shop in id order, with all stored columns and json-kind columns as JSON: what a
  // table's read address answers. With conditions, only the rows that meet them all (Refused when
  // one names a column the table does not have).
  Json list(int64_t idToko, const std::string& table, const std::vector<Condition>& conditions = {});
  // The number of the shop's rows; 0 for a table the store does not have.
  int64_t count(int64_t idToko, const std::string& table);
  // Every row of the shop, with all stored columns (for tests).
  Json rows(int64_t idToko, const std::string& table);
  // Stores rows for the shop, all or none: a whole-number "id" is kept, a row without one gets the
  // next free id, and "id_toko" is always the shop's. Answers the rows as stored (as rows() gives
  // them). Throws std::invalid_argument when a row is not an object or its id is taken.
  Json seed(int64_t idToko, const std::string& table, const Json& rows);
  // seed without answering the stored rows: the demo rows, written in bulk at start.
  void seedQuietly(int64_t idToko, const std::string& table, const Json& rows);
  // Sets the members of changes that are columns on the shop's row id ("id" and "id_toko" stay);
  // answers the row as it now is (as rows() gives it), or nothing when the shop has no such row.
  std::optional<Json> update(int64_t idToko, const std::string& table, int64_t id, const Json& changes);
  // A new row of the shop from the members of fields that are columns (never its "id" or "id_toko");
  // answers it as stored.
  Json insert(int64_t idToko, const std::string& table, const Json& fields);
  // Deletes the shop's row id; false when the shop has no such row.
  bool remove(int64_t idToko, const std::string& table, int64_t id);

  // A session of an issued token, kept by the token's SHA-256 (the file never holds a token).
  struct TokenRow {
    std::string tokenHash;
    int64_t idToko = 0;
    std::string word;
    int64_t idAkun = 0;
  };
  void saveToken(const TokenRow& row);
  std::vector<TokenRow> tokens();
  void clearTokens();

  // A password an account set on the server, as its PBKDF2 hash, kept over the fixture's own.
  std::optional<std::string> passwordHash(int64_t idAkun);
  void savePasswordHash(int64_t idAkun, const std::string& hash);

  // Sets the totals of the shop's items (t_<word>_produk, _menu, _service) to what its lines
  // (t_<word>_transaksi_log) give, by the till's own rules: sold, taken in and written off.
  void settleItemTotals(int64_t idToko, const std::string& word);

  // Deletes the shop's rows of each (table, condition) pair, all in one transaction; answers how
  // many went. Refused, deleting nothing, when a table or a condition's column is not the store's.
  int64_t removeWhere(int64_t idToko, const std::vector<std::pair<std::string, Condition>>& deletions);

  // The changes of one request, all or nothing. Throws Refused for a malformed change.
  // Inserts answer [{"id", "where"}] naming each local key; an insert the shop already sent, the
  // very same change to the byte, is answered with the stored id and not stored again (two tills may
  // send different changes with one local key: both are stored); one that carries the server id of a
  // row of the shop ("id") updates that row instead.
  Json insertChanges(int64_t idToko, const std::string& table, const Json& changes);
  int64_t updateChanges(int64_t idToko, const std::string& table, const Json& changes);
  int64_t deleteChanges(int64_t idToko, const std::string& table, const Json& changes);

 private:
  struct Column {
    std::string name;
    std::string tipe;  // the definition's kind; "" for the shop and bookkeeping columns
  };
  const std::vector<Column>& columnsOf(const std::string& table) const;
  bool hasColumn(const std::string& table, const std::string& column) const;
  std::string whereOf(const std::string& table, const Json& change, std::vector<Json>& values) const;
  // "a = ? and b between ? and ? and " for the conditions, their values appended to values.
  std::string whereOf(const std::string& table, const std::vector<Condition>& conditions,
                      std::vector<Json>& values) const;
  int64_t insertRow(int64_t idToko, const std::string& table, const Json& fields, bool keepId);
  // For an insert change that names the server id of a row: the shop's row of that id updated with the
  // change's fields, or stored again under that id when it is free and was given out by this server
  // before. Nothing otherwise (the change is then stored under an id the server chooses).
  std::optional<int64_t> storedId(int64_t idToko, const std::string& table, const Json& fields);
  // json-kind columns stored as text read back as the JSON they hold.
  void parseJsonColumns(const std::string& table, Json& rows) const;

  void exec(const std::string& sql);
  int64_t run(const std::string& sql, const std::vector<Json>& values);
  Json query(const std::string& sql, const std::vector<Json>& values);
  template <typename F>
  auto inTransaction(F&& fn);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::map<std::string, std::vector<Column>> tables_;
  // Where the last pages answered ended, while no row of the store has changed since: a download asks
  // for its pages in turn, and the next one then starts after that id instead of counting past every
  // row before it.
  struct PageEnd {
    int64_t idToko = 0;
    std::string table;
    int64_t page = 0, pageSize = 0, lastId = 0, changes = 0;
  };
  std::vector<PageEnd> pageEnds_;
};

}  // namespace lumora::devserver
