#pragma once
// The one place where a server row becomes a local row: the column list and values of an insert or
// update built from the table's column definitions, and the downloads that upsert rows by server id.
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/database.h"
#include "layout/layout_records.h"
#include "net/send_api.h"
#include "sync/where_condition.h"

namespace lumora {
class Context;
}

namespace lumora::sync {

using Json = nlohmann::ordered_json;

// A row answer that cannot be stored (not JSON even with "}" appended, no list of row objects in
// "data", or refused by the database), or a page that did not arrive; nothing of it was written.
class RowDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The assignments of an update ("a = ?, b = ?") and their values, in definition order.
struct Assignments {
  std::string text;
  db::SqlValues values;
};

// An answer body as JSON, read once more with "}" appended when it does not parse (some answers
// arrive without their closing brace). Throws RowDownloadError when neither reads.
Json parseAnswer(const std::string& body);

// One server value as it is stored in a column of the given kind; null is NULL in every kind but "json".
db::SqlValue ambilValue(const std::string& table, const std::string& field, const std::string& tipeData,
                        const Json& value);

// What a download must not delete or write over: rows the server has never had (no server id), rows
// of an open or held state (cart, held sale or booking, table order, deposit, waiting examination),
// every row of the shop's transactions that hold such a row (header, lines, examination, booking and
// worker rows stay together), and the rows whose queued insert, update or delete has not reached the
// server yet. Downloaded rows replace the server's rows only.
struct LocalChanges {
  std::set<int64_t> keepKeys;   // local keys of the rows that stay when the table is emptied
  std::set<int64_t> serverIds;  // server rows that are not written over the local ones
  std::vector<std::vector<Comparison>> deleted;  // conditions of queued deletes: those rows do not come back
};
// Reads them for one table from its rows and the logged-in shop's queue.
LocalChanges localChanges(Context& ctx, const std::string& table);

// The parser a download keeps for all its pages, with the memory it grew to.
class PageParser;

// How the server rows of one table become local rows, from one read of its definition.
class RowMapper {
 public:
  // Reads the table's newest definition row; throws net::NoDefinitionError without one.
  static RowMapper forTable(Context& ctx, const std::string& table);
  RowMapper(std::string table, const std::vector<layout::FieldTabel>& fields);

  const std::string& table() const { return table_; }
  // "id" followed by every column a definition entry makes, in definition order.
  const std::vector<std::string>& columns() const { return columns_; }
  std::string columnList() const;
  // The values for columns(): the row's id unchanged, then one converted value per column.
  db::SqlValues values(const Json& row) const;
  Assignments assignments(const Json& row) const;

  void insert(db::Database& db, const Json& row) const;
  // Updates the rows that match condition (without "where"; empty: every row) with row's assignments.
  void update(db::Database& db, const Json& row, const std::string& condition, const db::SqlValues& values) const;
  // Upserts a list of rows in one transaction, after emptying the table when clear is set.
  // Throws RowDownloadError, before anything is written, when rows is not a list of objects.
  void upsertAll(db::Database& db, const Json& rows, bool clear) const;
  // The values of every row under "data" of a download answer, read straight from its text (with
  // one "}" appended when it does not read as it is). Throws RowDownloadError when the answer is not
  // JSON or holds no list of row objects in "data".
  std::vector<db::SqlValues> pageValues(const std::string& body) const;
  // The same into out, through a parser and rows kept from earlier pages (their memory is reused).
  void pageValues(PageParser& parser, std::string& body, std::vector<db::SqlValues>& out) const;
  // Writes rows made by values() or pageValues() in one transaction: each updates the local rows with
  // its server id, or is inserted when there is none; clear empties the table first. With keep, what
  // it names is neither emptied nor written over. Rows whose id does not fit 64 bits are left out.
  void write(db::Database& db, const std::vector<db::SqlValues>& rows, bool clear,
             const LocalChanges* keep = nullptr) const;

 private:
  bool keeps(const db::SqlValues& row, const LocalChanges& keep) const;
  // Inserts rows by statements of many rows each.
  void insertMany(db::Database& db, const std::vector<const db::SqlValues*>& rows) const;

  std::string table_;
  std::vector<std::string> columns_;  // "id" first
  std::vector<std::string> kinds_;    // the kind of each column after "id"
  std::string insertSql_, updateSql_;
};

// The column list of an insert ("id, a, b").
std::string getFild(Context& ctx, const std::string& table);
// The values of an insert, matching getFild.
db::SqlValues setAmbilData(Context& ctx, const std::string& table, const Json& row);
// The assignments of an update; id is not among them.
Assignments setAmbilDataUpdate(Context& ctx, const std::string& table, const Json& row);

// A stored read address made requestable: every "/$where", "$tahun" and "$bulan" removed, every
// "$tglskrng" replaced by today ("yyyy-MM-dd").
std::string resolveUrlGet(const std::string& urlGet, const std::string& today);

// Downloads every row the table's read address gives and upserts them by server id. Answers false when
// no answer came (the API client has shown what is due); throws when the answer cannot be stored.
bool AmbilDataJson(Context& ctx, const std::string& table);
// The pages of one table's download ("page-" + its read address + "?page=" + N), read with one
// parser and one row buffer for every page.
class PageDownload {
 public:
  // Reads the table's definition and read address once; throws net::NoDefinitionError without one.
  PageDownload(Context& ctx, const std::string& table);
  ~PageDownload();
  PageDownload(const PageDownload&) = delete;
  PageDownload& operator=(const PageDownload&) = delete;

  std::string pageUrl(const std::string& page) const;

  // A page's rows read from its answer where the answer arrives.
  struct Ahead;
  // A page's request under way: its rows are read where its answer arrives (the request's own
  // thread, for a transport that runs it on one), so the next page is read while the current one
  // is written.
  struct Started {
    net::PendingGet get;
    std::shared_ptr<Ahead> rows;
  };
  // Starts a page's request. Two pages take turns with their readers: a page is stored before the
  // page after next is started.
  Started start(int64_t page);
  // Upserts a page's rows by server id in one transaction (or the one open around it), after
  // emptying the table when clear is set; what waits for the server stays. The rows are those read
  // already for the started page, or read from body now. Throws RowDownloadError when the answer
  // cannot be stored; then nothing of it is written. Answers the number of rows the page held.
  size_t store(std::string body, bool clear, const std::shared_ptr<Ahead>& read = nullptr);

 private:
  Context& ctx_;
  std::shared_ptr<const RowMapper> mapper_;
  std::string address_;
  std::unique_ptr<PageParser> parser_;
  std::vector<db::SqlValues> rows_;
  std::shared_ptr<Ahead> turns_[2];
  size_t turn_ = 0;
};

// Downloads one page (500 rows) of the table from "page-" + its read address + "?page=" + page and
// upserts its rows by server id in one transaction; with clear the table is emptied first, in the same
// transaction. Throws RowDownloadError when the page did not arrive (no answer, or a status other than
// 200: the API client has shown what is due) or could not be stored; either way the table is as it was.
void AmbilDataJsonPage(Context& ctx, const std::string& table, const std::string& page, bool clear);

}  // namespace lumora::sync
