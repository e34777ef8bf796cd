#pragma once
// A second, plain connection to a benchmark's database file: the raw-SQLite cost of the same work,
// measured in the same run, for the figures beside it.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace bench {

class RawSqlite {
 public:
  using Value = std::variant<int64_t, std::string, double, std::monostate>;

  explicit RawSqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("raw open failed");
    exec("PRAGMA synchronous=FULL");  // as the app's connection commits
  }
  ~RawSqlite() {
    for (auto* st : cache_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  void exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // Prepares once; steps every row, reading each column as the app's reader would.
  int64_t run(sqlite3_stmt*& st, const std::string& sql, const std::vector<Value>& values) {
    if (!st) {
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("raw prepare: ") + sqlite3_errmsg(db_));
      cache_.push_back(st);
    }
    sqlite3_reset(st);
    for (size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      if (auto* n = std::get_if<int64_t>(&values[i])) sqlite3_bind_int64(st, at, *n);
      else if (auto* d = std::get_if<double>(&values[i])) sqlite3_bind_double(st, at, *d);
      else if (auto* s = std::get_if<std::string>(&values[i]))
        sqlite3_bind_text(st, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      else sqlite3_bind_null(st, at);
    }
    int64_t first = 0, rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const int n = sqlite3_column_count(st);
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
        else if (rows == 0 && c == 0) first = sqlite3_column_int64(st, c);
      }
      ++rows;
    }
    return rows == 0 ? -1 : first;
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> cache_;
};

}  // namespace bench
