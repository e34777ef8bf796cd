#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lumora::db {

class WalCheckpointer;

// A row list as selectSqlite answers it: an array of row objects, keys in select order.
using SqliteJson = nlohmann::ordered_json;

// A value bound to one "?" placeholder.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlValues = std::vector<SqlValue>;

inline SqlValue sqlNull() { return std::monostate{}; }

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table or column name that does not match ^[A-Za-z_][A-Za-z0-9_]*$.
class IdentifierError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

bool isIdentifier(const std::string& name);
// Answers the name unchanged, or throws IdentifierError.
const std::string& checkIdentifier(const std::string& name);

// <documents folder's parent>/AppData/Local/Google/Script/script.db, with the platform's separator.
std::filesystem::path databasePath(const std::filesystem::path& documentsDir);

// The store's version (user_version): 2 holds a server null as NULL in every downloaded column.
inline constexpr int kStoreVersion = 2;

// The one connection of the process. Opening a new file creates its folders (owner-only),
// the file (owner-only) and the nine fixed tables, and sets user_version kStoreVersion; opening a
// file of an earlier version brings its rows up to this one.
class Database {
 public:
  explicit Database(std::filesystem::path path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool isOpen() const { return db_ != nullptr; }
  // Opens (or re-gets) the connection; throws SqlError when the file cannot be opened.
  void open();
  void close();

  // Runs one or more statements without values or result (CREATE TABLE, DROP TABLE ...).
  void exec(const std::string& sql);
  // Runs one statement with bound values; answers the number of changed rows.
  int run(const std::string& sql, const SqlValues& values = {});
  // Runs one statement whose placeholders take the values of several rows, one row after the other
  // (an insert of many rows); answers the number of changed rows.
  int runRows(const std::string& sql, const std::vector<const SqlValues*>& rows);
  // Runs one statement and answers its rows as a SqliteJson array.
  SqliteJson query(const std::string& sql, const SqlValues& values = {});
  // query, given up once SQLite has run about steps steps of its program: nothing then, and nothing
  // at once for 0 (a read that may take long, tried before a way that costs more up front).
  std::optional<SqliteJson> queryWithin(const std::string& sql, const SqlValues& values, int64_t steps);
  // One row of each(), read in place: valid only inside the callback.
  class RowReader {
   public:
    explicit RowReader(sqlite3_stmt* st) : st_(st) {}
    enum class Type { integer, real, text, blob, null };
    bool isNull(int column) const;
    Type type(int column) const;
    int64_t integer(int column) const;
    double real(int column) const;
    // The column as text (a number as SQLite writes it); empty for NULL.
    std::string_view text(int column) const;
    // The column as query() gives it: a whole number, a real, a text or null.
    SqliteJson value(int column) const;
    int columnCount() const;
    std::string_view name(int column) const;

   private:
    sqlite3_stmt* st_;
  };
  // Runs one statement and hands each row to fn as it is stepped, without building a row list: for
  // reads of many rows whose columns are used at once.
  void each(const std::string& sql, const SqlValues& values, const std::function<void(const RowReader&)>& fn);

  int64_t lastInsertRowId() const;
  int userVersion();
  // Whether the main schema holds a table, index or trigger (type) of that name. Kept until the
  // schema changes: a cart edit asks for its triggers on every tap.
  bool hasSchemaObject(const char* type, const std::string& name);

  bool inTransaction() const { return txDepth_ > 0; }

  // Runs fn once the outermost open transaction has committed, or at once when none is open; a
  // transaction that rolls back drops it. What is sent to the server waits for its rows this way.
  // fn must not throw.
  void afterCommit(std::function<void()> fn);
  // A number that tells the outermost transactions apart (it grows with each one begun).
  uint64_t transactionSerial() const { return txSerial_; }

  // Called before each statement runs (a test hook for crash-safety tests).
  void setStatementHook(std::function<void(const std::string&)> hook) { hook_ = std::move(hook); }

  // How an outermost group commits: durable waits until the disk has it; relaxed (cart edits, work
  // in progress) does not wait. In WAL a relaxed commit never corrupts the file; a power cut may
  // lose the last relaxed commits, never a durable one. A durable group nested in a relaxed one
  // makes the whole group durable.
  enum class Commit { durable, relaxed };

  // All-or-nothing group of writes. Nested groups join the outer one.
  class Transaction {
   public:
    explicit Transaction(Database& db, Commit commit = Commit::durable);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    Database& db_;
    bool done_ = false;
    bool outer_ = false;
  };

  // Runs fn inside one transaction; rolls back and rethrows when it throws.
  template <typename F>
  auto transaction(F&& fn, Commit commit = Commit::durable) {
    Transaction tx(*this, commit);
    if constexpr (std::is_void_v<decltype(fn())>) {
      fn();
      tx.commit();
    } else {
      auto result = fn();
      tx.commit();
      return result;
    }
  }

 private:
  sqlite3_stmt* prepare(const std::string& sql);
  void bind(sqlite3_stmt* st, const SqlValues& values, const std::string& sql);
  // Binds values to the placeholders from number first on. Texts are copied, unless borrowed is
  // set: then they are read in place, and the caller clears the bindings before the values go.
  void bindFrom(sqlite3_stmt* st, const SqlValues& values, int first, bool borrowed = false);
  // Steps a bound statement to its end and resets it; answers the number of changed rows.
  int step(sqlite3_stmt* st, const std::string& sql);
  // Steps a bound statement to its end and answers its rows.
  SqliteJson rowsOf(sqlite3_stmt* st, const std::string& sql);
  void finalizeAll();
  void createFixedTables();
  void addMissingFixedTables();
  void addQueueColumns();
  void addQueueIndexes();
  void mendNullTexts();
  // Pragmas of the connection itself, outside the statement hook.
  void pragma(const char* sql);
  void endGroup();
  // Before each statement (st null: a script): outside a relaxed group, a connection left not
  // waiting for the disk waits again, unless the statement only reads.
  void durableFor(sqlite3_stmt* st, const std::string& sql);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
  std::function<void(const std::string&)> hook_;
  int txDepth_ = 0;
  bool relaxed_ = false;   // the open group began without waiting for the disk
  bool syncOwed_ = false;  // ... and a durable group joined it
  // The connection was left not waiting for the disk by the last relaxed group. It waits again
  // before the next statement that may write; reads between two cart edits leave it so, and the
  // safety level (its pragma is compiled afresh on every run) is not set twice per edit.
  bool eased_ = false;
  uint64_t txSerial_ = 0;
  std::vector<std::function<void()>> afterCommit_;
  // What hasSchemaObject found, at the schema version it was found in.
  int64_t schemaSeen_ = -1;
  std::unordered_map<std::string, bool> schemaFacts_;
};

// The nine fixed tables, in creation order.
const std::vector<std::string>& fixedTableNames();
// The CREATE TABLE statement of one fixed table (empty for any other name).
std::string fixedTableStatement(const std::string& table);

}  // namespace lumora::db
