#include "devserver/row_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace lumora::devserver {
namespace {

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  // True while there is a row.
  bool step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db_));
    return false;
  }
  void reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  int64_t integer(int col) { return sqlite3_column_int64(st_, col); }
  std::string text(int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace

RowStore::RowStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("devserver store " + path + ": " + msg);
  }
  exec("CREATE TABLE IF NOT EXISTS baris (tabel TEXT NOT NULL, id INTEGER NOT NULL, id_toko INTEGER NOT NULL,"
       " isi TEXT NOT NULL, PRIMARY KEY (tabel, id))");
  exec("CREATE INDEX IF NOT EXISTS baris_toko ON baris (tabel, id_toko, id)");
}

RowStore::~RowStore() { sqlite3_close(db_); }

void RowStore::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw std::runtime_error("devserver store: " + msg);
  }
}

RowStore::Json RowStore::add(const std::string& table, int64_t idToko, const Json& rows) {
  if (!rows.is_array()) throw std::invalid_argument("rows must be a list");
  std::lock_guard lock(mutex_);
  Json stored = Json::array();
  exec("BEGIN IMMEDIATE");
  try {
    Statement maxId(db_, "SELECT coalesce(max(id), 0) FROM baris WHERE tabel = ?");
    maxId.bind(1, table).step();
    int64_t next = maxId.integer(0) + 1;
    Statement taken(db_, "SELECT 1 FROM baris WHERE tabel = ? AND id = ?");
    Statement insert(db_, "INSERT INTO baris (tabel, id, id_toko, isi) VALUES (?, ?, ?, ?)");
    for (const auto& row : rows) {
      if (!row.is_object()) throw std::invalid_argument("a row is not an object");
      Json r = row;
      int64_t id = r.contains("id") && r["id"].is_number_integer() ? r["id"].get<int64_t>() : next;
      taken.reset();
      if (taken.bind(1, table).bind(2, id).step()) throw std::invalid_argument("id " + std::to_string(id) + " of " + table + " is taken");
      next = std::max(next, id + 1);
      r["id"] = id;
      r["id_toko"] = idToko;
      insert.reset();
      insert.bind(1, table).bind(2, id).bind(3, idToko).bind(4, r.dump()).step();
      stored.push_back(std::move(r));
    }
    exec("COMMIT");
  } catch (...) {
    exec("ROLLBACK");
    throw;
  }
  return stored;
}

std::string RowStore::listJson(const std::string& table, int64_t idToko) {
  std::lock_guard lock(mutex_);
  Statement q(db_, "SELECT isi FROM baris WHERE tabel = ? AND id_toko = ? ORDER BY id");
  q.bind(1, table).bind(2, idToko);
  // The stored texts are joined as they are: no parse and dump per row.
  std::string out = "[";
  for (bool first = true; q.step(); first = false) {
    if (!first) out += ',';
    out += q.text(0);
  }
  return out + "]";
}

RowStore::Json RowStore::list(const std::string& table, int64_t idToko) { return Json::parse(listJson(table, idToko)); }

int64_t RowStore::count(const std::string& table, int64_t idToko) {
  std::lock_guard lock(mutex_);
  Statement q(db_, "SELECT count(*) FROM baris WHERE tabel = ? AND id_toko = ?");
  q.bind(1, table).bind(2, idToko).step();
  return q.integer(0);
}

std::optional<RowStore::Json> RowStore::update(const std::string& table, int64_t idToko, int64_t id, const Json& changes) {
  std::lock_guard lock(mutex_);
  Statement q(db_, "SELECT isi FROM baris WHERE tabel = ? AND id_toko = ? AND id = ?");
  if (!q.bind(1, table).bind(2, idToko).bind(3, id).step()) return std::nullopt;
  Json row = Json::parse(q.text(0));
  if (changes.is_object())
    for (auto it = changes.begin(); it != changes.end(); ++it)
      if (it.key() != "id" && it.key() != "id_toko") row[it.key()] = it.value();
  Statement u(db_, "UPDATE baris SET isi = ? WHERE tabel = ? AND id_toko = ? AND id = ?");
  u.bind(1, row.dump()).bind(2, table).bind(3, idToko).bind(4, id).step();
  return row;
}

}  // namespace lumora::devserver
