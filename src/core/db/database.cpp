#include "db/database.h"
#include "db/wal_checkpointer.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string_view>

namespace lumora::db {
namespace fs = std::filesystem;

namespace {

struct FixedTable {
  const char* name;
  const char* sql;
};

const FixedTable kFixedTables[] = {
    {"m_mobile_menu",
     "CREATE TABLE m_mobile_menu (id_mobile_menu INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER, nama TEXT, "
     "id_mobile_sqlite TEXT, role TEXT, posisi_menu TEXT, urutan INTEGER, class TEXT, status TEXT, icon TEXT, "
     "flag_add TEXT, flag_edit TEXT, flag_delete TEXT, flag_search TEXT, flag_active TEXT, total_data INTEGER)"},
    {"m_mobile_sqlite",
     "CREATE TABLE m_mobile_sqlite (id_mobile_sqlite INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER, nama TEXT, "
     "url_get TEXT, url_post TEXT, url_update TEXT, url_delete TEXT, isi_tabel TEXT, isi_search TEXT, "
     "isi_menu_include TEXT, isi_menu_layanan TEXT, isi_menu_tampil TEXT, status TEXT, total_data INTEGER, "
     "status_sync INTEGER, jum_sync INTEGER)"},
    {"m_mobile_widget",
     "CREATE TABLE m_mobile_widget (id_mobile_widget INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER, nama TEXT, "
     "judul TEXT, isi_widget TEXT)"},
    {"m_gambar",
     "CREATE TABLE m_gambar (id INTEGER PRIMARY KEY AUTOINCREMENT, id_m_gambar INTEGER, kode_gambar TEXT, "
     "gambar TEXT)"},
    {"m_resubmit",
     "CREATE TABLE m_resubmit (id INTEGER PRIMARY KEY AUTOINCREMENT, nama_tabel TEXT, status TEXT, isi_data TEXT, "
     "id_toko TEXT, ditolak TEXT)"},
    // The counters' local-only work kept through a forced logout for the shop's next login.
    {"m_kerja_counter",
     "CREATE TABLE m_kerja_counter (id INTEGER PRIMARY KEY AUTOINCREMENT, id_toko TEXT, "
     "nama_tabel TEXT, isi_data TEXT)"},
    {"m_warna_aplikasi",
     "CREATE TABLE m_warna_aplikasi (id INTEGER PRIMARY KEY AUTOINCREMENT, nama_warna TEXT, color TEXT, "
     "color_background TEXT, ukuran_tulisan DOUBLE, ukuran_kertas TEXT)"},
    {"m_kunci_aplikasi",
     "CREATE TABLE m_kunci_aplikasi (id INTEGER PRIMARY KEY AUTOINCREMENT, nama_menu TEXT, password TEXT, "
     "kunci INTEGER)"},
    {"m_settingan_aplikasi",
     "CREATE TABLE m_settingan_aplikasi (id INTEGER PRIMARY KEY AUTOINCREMENT, nama_fild TEXT, kategori TEXT, "
     "status INTEGER)"},
    // The receipt printer chosen on this till, so a restart prints on it.
    {"m_printer",
     "CREATE TABLE m_printer (id INTEGER PRIMARY KEY AUTOINCREMENT, tipe TEXT, nama TEXT, alamat TEXT, port TEXT, "
     "ip_address TEXT, terhubung INTEGER)"},
};

constexpr size_t kStatementCacheLimit = 256;

}  // namespace

bool isIdentifier(const std::string& name) {
  if (name.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(name[0])) return false;
  for (char c : name)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

const std::string& checkIdentifier(const std::string& name) {
  if (!isIdentifier(name)) throw IdentifierError("not a valid SQL name: " + name);
  return name;
}

fs::path databasePath(const fs::path& documentsDir) {
  fs::path docs = documentsDir;
  // A trailing separator would make the folder itself the "last component".
  if (!docs.has_filename()) docs = docs.parent_path();
  return docs.parent_path() / "AppData" / "Local" / "Google" / "Script" / "script.db";
}

const std::vector<std::string>& fixedTableNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& t : kFixedTables) n.emplace_back(t.name);
    return n;
  }();
  return names;
}

std::string fixedTableStatement(const std::string& table) {
  for (const auto& t : kFixedTables)
    if (table == t.name) return t.sql;
  return {};
}

Database::Database(fs::path path) : path_(std::move(path)) {}

Database::~Database() { close(); }

void Database::open() {
  if (db_) return;
  bool fresh = !fs::exists(path_);
  if (fresh) {
    std::error_code ec;
    fs::path dir = path_.parent_path();
    // Create each missing folder owner-only; it will hold the login token and shop data.
    std::vector<fs::path> missing;
    for (fs::path p = dir; !p.empty() && !fs::exists(p); p = p.parent_path()) {
      missing.push_back(p);
      if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) ::mkdir(it->c_str(), 0700);
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    throw SqlError("cannot open database: " + msg);
  }
  db_ = handle;
  ::chmod(path_.c_str(), 0600);
  sqlite3_busy_timeout(db_, 5000);
  try {
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;");
    // The log is copied back into the file off this thread, not inside the commit that fills it.
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    sqlite3_wal_hook(db_, &WalCheckpointer::afterCommit, checkpointer_.get());
    const int version = userVersion();
    if (version == 0) {
      // A new file: the fixed tables, all at once.
      Transaction tx(*this);
      createFixedTables();
      exec("PRAGMA user_version = " + std::to_string(kStoreVersion));
      tx.commit();
    } else if (version < 2) {
      Transaction tx(*this);
      mendNullTexts();
      exec("PRAGMA user_version = 2");
      tx.commit();
    }
    addQueueColumns();
    addQueueIndexes();
    addMissingFixedTables();
  } catch (...) {
    close();
    throw;
  }
}

void Database::addQueueColumns() {
  // Each queued change records its shop and, once the server refused its form, the reason; a file
  // made before that gets the columns (its rows stay NULL).
  auto cols = query("select name from pragma_table_info('m_resubmit')");
  if (cols.empty()) return;
  for (const char* column : {"id_toko", "ditolak"}) {
    bool has = false;
    for (const auto& c : cols) has = has || c["name"] == column;
    if (!has) exec(std::string("ALTER TABLE m_resubmit ADD COLUMN ") + column + " TEXT");
  }
}

void Database::mendNullTexts() {
  // Earlier versions stored a server null of a text column as the text "null", which SQLite orders
  // above every number: NULL again, as the server holds it.
  for (const auto& t : query("select distinct s.nama n from m_mobile_sqlite s join sqlite_master m "
                             "on m.type = 'table' and m.name = s.nama")) {
    const std::string table = t["n"].is_string() ? t["n"].get<std::string>() : "";
    if (!isIdentifier(table)) continue;
    std::string sets, any;
    for (const auto& c : query("select name from pragma_table_info(?)", {table})) {
      const std::string column = c["name"].get<std::string>();
      if (column == "id" || column == "id_" + table || !isIdentifier(column)) continue;
      sets += (sets.empty() ? "" : ", ") + column + " = nullif(" + column + ", 'null')";
      any += (any.empty() ? "" : " or ") + column + " = 'null'";
    }
    if (!sets.empty()) run("UPDATE " + table + " SET " + sets + " where " + any);
  }
}

void Database::afterCommit(std::function<void()> fn) {
  if (txDepth_ == 0) {
    fn();
    return;
  }
  afterCommit_.push_back(std::move(fn));
}

void Database::addQueueIndexes() {
  // A resend reads the queue a table and operation at a time, in id order, and after each batch
  // clears that table's rows without a change: both find their rows without reading the queue.
  exec("CREATE INDEX IF NOT EXISTS m_resubmit_antrian ON m_resubmit (nama_tabel, status, id);"
       "CREATE INDEX IF NOT EXISTS m_resubmit_kosong ON m_resubmit (nama_tabel, status) "
       "WHERE isi_data is null or isi_data = ''");
}

void Database::addMissingFixedTables() {
  // A file made before a fixed table was added (the counters' kept work, the chosen printer) gets it.
  std::set<std::string> have;
  for (const auto& row : query("select name from sqlite_master where type = 'table'"))
    have.insert(row["name"].get<std::string>());
  for (const auto& t : kFixedTables)
    if (!have.count(t.name)) exec(t.sql);
}

void Database::createFixedTables() {
  for (const auto& t : kFixedTables) exec(t.sql);
}

void Database::finalizeAll() {
  for (auto& [sql, st] : cache_) sqlite3_finalize(st);
  cache_.clear();
}

void Database::close() {
  if (!db_) return;
  finalizeAll();
  // A copy under way ends first; the last connection to close copies what is left.
  sqlite3_wal_hook(db_, nullptr, nullptr);
  checkpointer_.reset();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  txDepth_ = 0;
  relaxed_ = syncOwed_ = eased_ = false;
  schemaFacts_.clear();
  schemaSeen_ = -1;
}

void Database::exec(const std::string& sql) {
  open();
  durableFor(nullptr, sql);  // a script: it may write
  if (hook_) hook_(sql);
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw SqlError(msg);
  }
  // A schema change invalidates nothing we keep, but cached statements over dropped tables must go.
  finalizeAll();
}

sqlite3_stmt* Database::prepare(const std::string& sql) {
  open();
  sqlite3_stmt* st = nullptr;
  if (auto it = cache_.find(sql); it != cache_.end()) {
    st = it->second;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  } else {
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
      throw SqlError(sqlite3_errmsg(db_));
    if (!st) throw SqlError("empty statement");
    if (cache_.size() >= kStatementCacheLimit) finalizeAll();
    cache_.emplace(sql, st);
  }
  durableFor(st, sql);
  return st;
}

void Database::durableFor(sqlite3_stmt* st, const std::string& sql) {
  if (!eased_ || relaxed_) return;
  // A read leaves the level as it is; a group begun by hand (BEGIN, SAVEPOINT) counts as reading
  // to SQLite, but its level cannot change once it is open.
  if (st && sqlite3_stmt_readonly(st)) {
    const auto start = sql.find_first_not_of(" \t\r\n");
    auto opens = [&](std::string_view word) {
      return start != std::string::npos && sql.size() - start >= word.size() &&
             std::equal(word.begin(), word.end(), sql.begin() + static_cast<std::ptrdiff_t>(start),
                        [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); });
    };
    if (!opens("BEGIN") && !opens("SAVEPOINT")) return;
  }
  eased_ = false;
  pragma("PRAGMA synchronous=FULL");
}

void Database::bind(sqlite3_stmt* st, const SqlValues& values, const std::string&) {
  int expected = sqlite3_bind_parameter_count(st);
  if (expected != static_cast<int>(values.size()))
    throw SqlError("statement has " + std::to_string(expected) + " placeholders but " +
                   std::to_string(values.size()) + " values were given");
  bindFrom(st, values, 1);
}

void Database::bindFrom(sqlite3_stmt* st, const SqlValues& values, int first, bool borrowed) {
  for (size_t i = 0; i < values.size(); ++i) {
    const SqlValue& v = values[i];
    const int at = first + static_cast<int>(i);
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v)) rc = sqlite3_bind_null(st, at);
    else if (auto p = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(st, at, *p);
    else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(st, at, *d);
    else {
      const auto& s = std::get<std::string>(v);
      rc = sqlite3_bind_text(st, at, s.data(), static_cast<int>(s.size()), borrowed ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
  }
}

int Database::runRows(const std::string& sql, const std::vector<const SqlValues*>& rows) {
  sqlite3_stmt* st = prepare(sql);
  int given = 0;
  for (const auto* row : rows) given += static_cast<int>(row->size());
  if (sqlite3_bind_parameter_count(st) != given)
    throw SqlError("statement has " + std::to_string(sqlite3_bind_parameter_count(st)) + " placeholders but " +
                   std::to_string(given) + " values were given");
  // The rows' texts are read in place (thousands in a page of rows, each otherwise copied before it
  // is written); the bindings go before the rows can, whatever happens.
  struct Unbind {
    sqlite3_stmt* st;
    ~Unbind() { sqlite3_clear_bindings(st); }
  } unbind{st};
  int next = 1;
  for (const auto* row : rows) {
    bindFrom(st, *row, next, true);
    next += static_cast<int>(row->size());
  }
  return step(st, sql);
}

int Database::step(sqlite3_stmt* st, const std::string& sql) {
  if (hook_) hook_(sql);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) throw SqlError(sqlite3_errmsg(db_));
  return sqlite3_changes(db_);
}

int Database::run(const std::string& sql, const SqlValues& values) {
  sqlite3_stmt* st = prepare(sql);
  bind(st, values, sql);
  return step(st, sql);
}

SqliteJson Database::query(const std::string& sql, const SqlValues& values) {
  sqlite3_stmt* st = prepare(sql);
  bind(st, values, sql);
  return rowsOf(st, sql);
}

std::optional<SqliteJson> Database::queryWithin(const std::string& sql, const SqlValues& values, int64_t steps) {
  if (steps <= 0) return std::nullopt;
  sqlite3_stmt* st = prepare(sql);
  bind(st, values, sql);
  struct Budget {
    int64_t left;
    bool spent = false;
  } budget{steps};
  constexpr int kEvery = 1000;
  sqlite3_progress_handler(
      db_, kEvery,
      [](void* p) {
        auto* b = static_cast<Budget*>(p);
        b->left -= kEvery;
        b->spent = b->left < 0;
        return b->spent ? 1 : 0;
      },
      &budget);
  struct Off {
    sqlite3* db;
    ~Off() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
  } off{db_};
  try {
    return rowsOf(st, sql);
  } catch (const SqlError&) {
    if (budget.spent) return std::nullopt;
    throw;
  }
}

SqliteJson Database::rowsOf(sqlite3_stmt* st, const std::string& sql) {
  if (hook_) hook_(sql);
  SqliteJson rows = SqliteJson::array();
  const int cols = sqlite3_column_count(st);
  // Every row has the same members: they are placed once, and each column's value goes to its
  // member's place. A repeated name keeps the place of its first occurrence and the value of its last.
  SqliteJson blank = SqliteJson::object();
  auto& members = blank.get_ref<SqliteJson::object_t&>();
  std::vector<size_t> place(static_cast<size_t>(cols));
  for (int i = 0; i < cols; ++i) {
    const char* text = sqlite3_column_name(st, i);
    if (!text) throw SqlError("column name unreadable");
    std::string name(text);
    auto it = members.find(name);
    place[static_cast<size_t>(i)] = it == members.end() ? members.size() : static_cast<size_t>(it - members.begin());
    if (it == members.end()) members.emplace(std::move(name), nullptr);
  }
  const RowReader reader(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    SqliteJson row = blank;
    auto at = row.get_ref<SqliteJson::object_t&>().begin();
    for (int i = 0; i < cols; ++i) {
      SqliteJson& value = (at + static_cast<std::ptrdiff_t>(place[static_cast<size_t>(i)]))->second;
      value = reader.value(i);
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) throw SqlError(sqlite3_errmsg(db_));
  return rows;
}

bool Database::RowReader::isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

Database::RowReader::Type Database::RowReader::type(int column) const {
  switch (sqlite3_column_type(st_, column)) {
    case SQLITE_INTEGER: return Type::integer;
    case SQLITE_FLOAT: return Type::real;
    case SQLITE_NULL: return Type::null;
    case SQLITE_BLOB: return Type::blob;
    default: return Type::text;
  }
}

int64_t Database::RowReader::integer(int column) const { return sqlite3_column_int64(st_, column); }

double Database::RowReader::real(int column) const { return sqlite3_column_double(st_, column); }

std::string_view Database::RowReader::text(int column) const {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
  return t ? std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(st_, column))) : std::string_view();
}

SqliteJson Database::RowReader::value(int column) const {
  switch (sqlite3_column_type(st_, column)) {
    case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(st_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(st_, column);
    case SQLITE_NULL: return nullptr;
    default: return std::string(text(column));
  }
}

int Database::RowReader::columnCount() const { return sqlite3_column_count(st_); }

std::string_view Database::RowReader::name(int column) const {
  const char* n = sqlite3_column_name(st_, column);
  return n ? std::string_view(n) : std::string_view();
}

void Database::each(const std::string& sql, const SqlValues& values, const std::function<void(const RowReader&)>& fn) {
  sqlite3_stmt* st = prepare(sql);
  bind(st, values, sql);
  if (hook_) hook_(sql);
  // Reset whatever happens, so the cached statement is ready for its next run.
  struct Reset {
    sqlite3_stmt* st;
    ~Reset() { sqlite3_reset(st); }
  } reset{st};
  const RowReader row(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) fn(row);
  if (rc != SQLITE_DONE) throw SqlError(sqlite3_errmsg(db_));
}

int64_t Database::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

bool Database::hasSchemaObject(const char* type, const std::string& name) {
  // Read outside the statement hook: the version is the connection's own bookkeeping.
  sqlite3_stmt* version = prepare("PRAGMA schema_version");
  const int64_t seen = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int64(version, 0) : -1;
  sqlite3_reset(version);
  if (seen != schemaSeen_ || seen < 0) {
    schemaFacts_.clear();
    schemaSeen_ = seen;
  }
  std::string key = std::string(type) + '\n' + name;
  if (auto it = schemaFacts_.find(key); it != schemaFacts_.end()) return it->second;
  const bool found = !query("select 1 from sqlite_master where type = ? and name = ?", {std::string(type), name}).empty();
  schemaFacts_.emplace(std::move(key), found);
  return found;
}

int Database::userVersion() {
  auto rows = query("PRAGMA user_version");
  return rows.empty() ? 0 : rows[0].begin()->get<int>();
}

void Database::pragma(const char* sql) {
  if (!db_) return;
  // Kept prepared: every relaxed group sets the safety level twice.
  try {
    sqlite3_stmt* st = prepare(sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
  } catch (const SqlError&) {
  }
}

void Database::endGroup() {
  if (!relaxed_) return;
  relaxed_ = false;
  if (syncOwed_) {
    syncOwed_ = false;
    // The group held durable writes: a checkpoint syncs the log that holds them.
    eased_ = false;
    pragma("PRAGMA synchronous=FULL");
    pragma("PRAGMA wal_checkpoint(PASSIVE)");
  }
}

Database::Transaction::Transaction(Database& db, Commit commit) : db_(db) {
  db_.open();
  outer_ = db_.txDepth_ == 0;
  if (outer_) {
    // The safety level cannot change inside a transaction: it is set before it begins.
    if (commit == Commit::relaxed) {
      if (!db_.eased_) db_.pragma("PRAGMA synchronous=NORMAL");
      db_.eased_ = db_.relaxed_ = true;
    }
    try {
      db_.run("BEGIN IMMEDIATE");
    } catch (...) {
      db_.endGroup();
      throw;
    }
    ++db_.txSerial_;
  } else if (commit == Commit::durable && db_.relaxed_) {
    db_.syncOwed_ = true;
  }
  ++db_.txDepth_;
}

void Database::Transaction::commit() {
  if (done_) return;
  done_ = true;
  --db_.txDepth_;
  if (!outer_) return;
  try {
    db_.run("COMMIT");
  } catch (...) {
    // A commit that failed leaves the transaction open: end it, so the next one can begin.
    db_.afterCommit_.clear();
    db_.schemaFacts_.clear();
    try {
      db_.run("ROLLBACK");
    } catch (...) {
    }
    db_.endGroup();
    throw;
  }
  db_.endGroup();
  auto pending = std::move(db_.afterCommit_);
  db_.afterCommit_.clear();
  for (auto& fn : pending) fn();
}

Database::Transaction::~Transaction() {
  if (done_) return;
  --db_.txDepth_;
  if (outer_) db_.afterCommit_.clear();
  if (outer_ && db_.db_) {
    // A schema made and undone may leave the same version number behind: what was found goes.
    db_.schemaFacts_.clear();
    try {
      db_.run("ROLLBACK");
    } catch (...) {
    }
    db_.syncOwed_ = false;
    db_.endGroup();
  }
}

}  // namespace lumora::db
