/*
 * Keeps the rows of all shops in one SQLite file and reads the condition texts that pick rows from
 * it. defineTables has to run first: it creates the tables and fills tables_, the list against
 * which later calls check table and column names before putting them into SQL, while row values
 * are bound to "?" marks. The calls that read or change rows take mutex_ themselves and then use
 * run, query, insertRow and storedId, which do not lock and expect it to be held. Changes of
 * several steps go through inTransaction, so an exception anywhere undoes them all.
 */
#include "devserver/row_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "common/json_parse.h"
#include "devserver/codec.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::devserver {
namespace {

constexpr const char* kConditionRefused = "Kondisi Data Tidak Valid";
constexpr const char* kChangeRefused = "Data Tidak Valid";

// Written by the app besides the definition's fields.
const char* const kBookkeeping[] = {"active", "id_checkin", "created_by", "created_at", "updated_by", "updated_at"};

// Names cannot be bound like values and go into the SQL text itself, so only letters, digits and
// "_" pass, with no digit in front: "_harga1" is a name, "1harga" and "a-b" are not.
bool isName(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// These kinds get a NUMERIC column in defineTables.
bool isNumberKind(const std::string& tipe) {
  return tipe == "number" || tipe == "relasi" || tipe == "relasi_berjenjang" || tipe == "bool";
}

// Kinds that make a column (label and the screen-only kinds make none).
bool makesColumn(const std::string& tipe) {
  static const std::set<std::string> kinds = {"number", "relasi", "relasi_berjenjang", "bool", "date", "varchar",
                                              "text",   "json",   "file",              "enum"};
  return kinds.count(tipe) > 0;
}

}  // namespace

// On entry p stands on the opening quote, on success just past the closing one. A doubled quote
// inside stands for one: 'it''s' gives it's. When the text ends before the quote closes, there is
// no value.
std::optional<std::string> quotedText(const std::string& t, size_t& p) {
  std::string text;
  for (++p; p < t.size(); ++p) {
    if (t[p] != '\'') {
      text += t[p];
    } else if (p + 1 < t.size() && t[p + 1] == '\'') {
      text += '\'';
      ++p;
    } else {
      ++p;
      return text;
    }
  }
  return std::nullopt;
}

// Reads clauses joined by "and": "column=value", "column<number", "column>number" or "column
// between low and high". Any deviation refuses the whole text, and an empty text is refused too
// because a column name must come first. The columns are not checked against a table here; whereOf
// and removeWhere do that.
std::optional<std::vector<Condition>> parseCondition(const std::string& t) {
  std::vector<Condition> out;
  size_t p = 0;
  auto skip = [&] {
    while (p < t.size() && isSpace(t[p])) ++p;
  };
  // A word of the grammar, in any case, with a blank after it.
  auto word = [&](const char* w) {
    const size_t n = std::char_traits<char>::length(w);
    // One more character must follow the word, so a text that ends in "and" is refused. The
    // required blank also keeps "android" from being read as "and". On a mismatch p does not move.
    if (t.size() - p <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(t[p + i])) != w[i]) return false;
    if (!isSpace(t[p + n])) return false;
    p += n;
    return true;
  };
  auto value = [&]() -> std::optional<Json> {
    skip();
    if (p >= t.size()) return std::nullopt;
    if (t[p] == '\'') {
      auto text = quotedText(t, p);
      if (!text) return std::nullopt;
      return Json(std::move(*text));
    }
    size_t n = p;
    if (t[p] == '-') ++p;
    // There must be digits on each side that is written: "-" alone, ".5" and "5." are all refused.
    size_t digits = p;
    while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
    if (p == digits) return std::nullopt;
    bool fraction = p < t.size() && t[p] == '.';
    if (fraction) {
      size_t f = ++p;
      while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
      if (p == f) return std::nullopt;
    }
    // A number ends at a blank or at the end of the text, so "12abc" is refused and not cut to 12.
    if (p < t.size() && !isSpace(t[p])) return std::nullopt;
    try {
      if (fraction) return Json(std::stod(t.substr(n, p - n)));
      // A number too large for its type makes the conversion throw, which refuses the condition
      // instead of changing the value.
      return Json(std::stoll(t.substr(n, p - n)));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  skip();
  while (true) {
    size_t start = p;
    if (p >= t.size() || !(std::isalpha(static_cast<unsigned char>(t[p])) || t[p] == '_')) return std::nullopt;
    while (p < t.size() && (std::isalnum(static_cast<unsigned char>(t[p])) || t[p] == '_')) ++p;
    Condition c{t.substr(start, p - start), nullptr, std::nullopt};
    skip();
    if (p < t.size() && t[p] == '=') {
      ++p;
      auto v = value();
      if (!v) return std::nullopt;
      c.value = std::move(*v);
    } else if (p < t.size() && (t[p] == '<' || t[p] == '>')) {
      // Only against a number: "total<0" picks a line's discount rows.
      c.op = std::string(1, t[p]);
      ++p;
      auto v = value();
      if (!v || !v->is_number()) return std::nullopt;
      c.value = std::move(*v);
    } else if (p > start && isSpace(t[p - 1]) && word("between")) {
      // "between" needs both bounds; the upper one in upTo is what marks a condition as a range
      // for the callers.
      auto low = value();
      if (!low) return std::nullopt;
      skip();
      if (!word("and")) return std::nullopt;
      auto high = value();
      if (!high) return std::nullopt;
      c.value = std::move(*low);
      c.upTo = std::move(*high);
    } else {
      return std::nullopt;
    }
    out.push_back(std::move(c));
    // Remembers where the clause ended. A blank must separate it from the next "and", so a='x'and
    // b=1 is refused; blanks at the end of the text are fine.
    size_t before = p;
    skip();
    if (p == t.size()) return out;
    if (p == before || !word("and")) return std::nullopt;
    skip();
  }
}

RowStore::RowStore(const std::string& path) {
  // FULLMUTEX makes SQLite serialize the use of this connection. mutex_ is still needed, since a
  // call here often takes several statements that belong together.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and the message must be read
    // before it is closed. The destructor does not run after a throwing constructor, so the
    // closing has to happen here.
    std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("devserver store: " + msg);
  }
  exec("PRAGMA journal_mode=WAL");
  // Links the hash of a change already stored to the id its row got; insertChanges uses it to
  // recognise a repeated request.
  exec("CREATE TABLE IF NOT EXISTS resubmit_keys (id_toko INTEGER, tabel TEXT, kunci TEXT, id INTEGER, "
       "PRIMARY KEY (id_toko, tabel, kunci))");
  exec("CREATE TABLE IF NOT EXISTS sesi (token_hash TEXT PRIMARY KEY, id_toko INTEGER, word TEXT, id_akun INTEGER)");
  exec("CREATE TABLE IF NOT EXISTS akun_password (id_akun INTEGER PRIMARY KEY, password_hash TEXT NOT NULL)");
}

RowStore::~RowStore() {
  if (db_) sqlite3_close_v2(db_);
}

// For statements without values to bind. SQLite allocates the message, so it is copied before it
// is freed and only then thrown.
void RowStore::exec(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw std::runtime_error("devserver store: " + msg);
  }
}

namespace {

// Finalizes the statement however the scope is left, including when binding or stepping throws; a
// null statement is accepted by SQLite. A copy would finalize the same statement twice.
struct Statement {
  sqlite3_stmt* st = nullptr;
  ~Statement() { sqlite3_finalize(st); }
};

void bindAll(sqlite3* db, sqlite3_stmt* st, const std::vector<Json>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const Json& v = values[i];
    // SQLite counts its parameters from 1, the list from 0.
    int at = static_cast<int>(i + 1);
    int rc;
    if (v.is_null()) rc = sqlite3_bind_null(st, at);
    else if (v.is_boolean()) rc = sqlite3_bind_int64(st, at, v.get<bool>() ? 1 : 0);
    else if (v.is_number_integer()) rc = sqlite3_bind_int64(st, at, v.get<int64_t>());
    else if (v.is_number()) rc = sqlite3_bind_double(st, at, v.get<double>());
    else {
      // Objects and arrays are stored as their JSON text. The string ends with this block, so
      // SQLITE_TRANSIENT makes SQLite take its own copy.
      std::string text = v.is_string() ? v.get<std::string>() : v.dump();
      rc = sqlite3_bind_text(st, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db));
  }
}

}  // namespace

// Runs one statement with its values and answers how many rows it changed. Rows it may return are
// stepped over, since the statement is complete only at SQLITE_DONE.
int64_t RowStore::run(const std::string& sql, const std::vector<Json>& values) {
  Statement s;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db_));
  bindAll(db_, s.st, values);
  int rc;
  while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db_));
  return sqlite3_changes(db_);
}

Json RowStore::query(const std::string& sql, const std::vector<Json>& values) {
  Statement s;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db_));
  bindAll(db_, s.st, values);
  Json rows = Json::array();
  int cols = sqlite3_column_count(s.st);
  // Each row's members in column order, a repeated name keeping the place of its first and the value
  // of its last: the names are found once, not for every row.
  std::vector<std::string> names;
  std::vector<size_t> place(static_cast<size_t>(cols));
  for (int i = 0; i < cols; ++i) {
    const char* name = sqlite3_column_name(s.st, i);
    const auto at = std::find(names.begin(), names.end(), name ? name : "");
    place[static_cast<size_t>(i)] = static_cast<size_t>(at - names.begin());
    if (at == names.end()) names.emplace_back(name ? name : "");
  }
  int rc;
  while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
    Json row = Json::object();
    // Writes straight into the object's member list and so bypasses the search for an equal key.
    // That holds only because names has no duplicates.
    auto& members = row.get_ref<Json::object_t&>();
    members.reserve(names.size());
    for (int i = 0; i < cols; ++i) {
      Json v;
      switch (sqlite3_column_type(s.st, i)) {
        case SQLITE_INTEGER: v = static_cast<int64_t>(sqlite3_column_int64(s.st, i)); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(s.st, i); break;
        case SQLITE_NULL: v = nullptr; break;
        default: {
          // The text is asked for before its length, because the call may convert the value and
          // the length then belongs to the converted form. Taking the length from SQLite also
          // keeps a zero byte inside the text.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.st, i));
          v = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.st, i)));
        }
      }
      const size_t at = place[static_cast<size_t>(i)];
      // Places are handed out in rising order, so a name's first column always lands at the
      // current end. For the columns id, nama, id the places are 0, 1, 0: two members are
      // appended, and the third value replaces the first.
      if (at == members.size()) members.emplace_back(names[at], std::move(v));
      else (members.begin() + static_cast<std::ptrdiff_t>(at))->second = std::move(v);
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string("devserver store: ") + sqlite3_errmsg(db_));
  return rows;
}

// Takes the write lock at the start, so what fn reads cannot be changed by another connection
// before it writes. The caller must hold mutex_ and must not be inside another transaction, as
// SQLite does not nest BEGIN. fn has to return a value, which is why some callers return 0. A
// failing COMMIT is rolled back like a failing fn.
template <typename F>
auto RowStore::inTransaction(F&& fn) {
  exec("BEGIN IMMEDIATE");
  try {
    auto result = fn();
    exec("COMMIT");
    return result;
  } catch (...) {
    exec("ROLLBACK");
    throw;
  }
}

// Builds the tables from the app's own layout, where each entry has a name and its fields as
// Base64 of a JSON list. It only ever adds: existing columns are neither removed nor given another
// type.
void RowStore::defineTables(const Json& layout) {
  std::lock_guard lock(mutex_);
  if (!layout.is_object() || !layout.contains("m_mobile_sqlite")) return;
  for (const auto& def : layout["m_mobile_sqlite"]) {
    // The store's own three tables cannot be redefined, and of two entries with the same name the
    // first one counts.
    std::string table = def.value("nama", "");
    if (!isName(table) || tables_.count(table) || table == "resubmit_keys" || table == "sesi" ||
        table == "akun_password")
      continue;
    // Fields that are no readable JSON become null; the table is then made with its fixed columns
    // alone.
    Json fields = tryParseJson(base64Decode(def.value("isi_tabel", ""))).value_or(Json());
    // These two always come first, and the loops that write column SQL start at index 2 for that
    // reason. An empty tipe marks a column the definition does not list, which page leaves out,
    // except for id.
    std::vector<Column> columns = {{"id", ""}, {"id_toko", ""}};
    std::set<std::string> seen = {"id", "id_toko"};
    if (fields.is_array())
      for (const auto& f : fields) {
        std::string name = f.value("field", "");
        std::string tipe = f.value("tipe_data", "");
        if (!isName(name) || !makesColumn(tipe)) continue;
        // A repeated field keeps its first kind. A definition that lists id_toko only gives the
        // fixed column its kind, and with it a place in what page returns.
        if (seen.insert(name).second) columns.push_back({name, tipe});
        else if (name == "id_toko") columns[1].tipe = tipe;
      }
    for (const char* b : kBookkeeping)
      if (seen.insert(b).second) columns.push_back({b, ""});
    // AUTOINCREMENT keeps SQLite from giving a deleted row's id to a new row, and it maintains
    // sqlite_sequence, which storedId reads.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (id INTEGER PRIMARY KEY AUTOINCREMENT, id_toko INTEGER";
    // Number columns hold numbers, also when the app sends them as text (key fields always are).
    for (size_t i = 2; i < columns.size(); ++i) sql += ", " + columns[i].name + (isNumberKind(columns[i].tipe) ? " NUMERIC" : "");
    exec(sql + ")");
    // A store file made before a definition gained a column gets the column.
    std::set<std::string> stored;
    for (const auto& c : query("PRAGMA table_info(" + table + ")", {})) stored.insert(c["name"].get<std::string>());
    for (size_t i = 2; i < columns.size(); ++i)
      if (!stored.count(columns[i].name))
        exec("ALTER TABLE " + table + " ADD COLUMN " + columns[i].name + (isNumberKind(columns[i].tipe) ? " NUMERIC" : ""));
    // Matches the way page reads: one shop's rows in id order, starting after a known id.
    exec("CREATE INDEX IF NOT EXISTS " + table + "_toko ON " + table + " (id_toko, id)");
    // Entered only after all statements succeeded, so a table that could not be made stays unknown
    // to the other calls.
    tables_[table] = std::move(columns);
  }
}

bool RowStore::hasTable(const std::string& table) const { return tables_.count(table) > 0; }

// Throws for an unknown table. Several calls use it just for that and drop the result, so that no
// unchecked name reaches the SQL.
const std::vector<RowStore::Column>& RowStore::columnsOf(const std::string& table) const {
  auto it = tables_.find(table);
  if (it == tables_.end()) throw Refused("Tabel Tidak Ditemukan");
  return it->second;
}

bool RowStore::hasColumn(const std::string& table, const std::string& column) const {
  for (const auto& c : columnsOf(table))
    if (c.name == column) return true;
  return false;
}

// Changes the rows in place. A text that does not parse is left as the string it is.
void RowStore::parseJsonColumns(const std::string& table, Json& rows) const {
  for (auto& row : rows)
    for (const auto& c : columnsOf(table))
      if (c.tipe == "json" && row.contains(c.name) && row[c.name].is_string()) {
        // Stored as the shop sent it: read with the bound like every outside text.
        if (auto parsed = tryParseJson(row[c.name].get<std::string>())) row[c.name] = std::move(*parsed);
      }
}

// Pages count from 1. When the page before was read with the same size and nothing has been
// written since, the query starts after that page's last id; otherwise it falls back to an offset,
// which makes SQLite walk over all skipped rows.
Json RowStore::page(int64_t idToko, const std::string& table, int64_t page, int64_t pageSize) {
  std::lock_guard lock(mutex_);
  const auto& columns = columnsOf(table);
  std::string select;
  // Leaves out the bookkeeping columns, unless the definition lists them itself.
  for (const auto& c : columns)
    if (c.name == "id" || !c.tipe.empty()) select += (select.empty() ? "" : ", ") + c.name;
  // Counts all rows changed through this connection and so serves as a version of the data: a
  // remembered page end is used only while the number is the same.
  const int64_t changes = sqlite3_total_changes64(db_);
  std::optional<int64_t> after;
  for (const auto& e : pageEnds_)
    if (e.idToko == idToko && e.table == table && e.page == page - 1 && e.pageSize == pageSize && e.changes == changes)
      after = e.lastId;
  // For page 3 of size 100, a remembered last id of 240 gives "id > 240 limit 100"; without it the
  // offset is 200. Both give the same rows.
  Json rows = after ? query("select " + select + " from " + table + " where id_toko = ? and id > ? order by id limit ?",
                            {idToko, *after, pageSize})
                    : query("select " + select + " from " + table + " where id_toko = ? order by id limit ? offset ?",
                            {idToko, pageSize, (page - 1) * pageSize});
  // Only a full page can have a next one, so the end of a short page is not remembered.
  if (static_cast<int64_t>(rows.size()) == pageSize) {
    const Json& last = rows.back();
    if (auto id = last.find("id"); id != last.end() && id->is_number_integer()) {
      constexpr size_t kKept = 8;
      // At most eight ends are kept; the oldest goes first.
      if (pageEnds_.size() >= kKept) pageEnds_.erase(pageEnds_.begin());
      pageEnds_.push_back({idToko, table, page, pageSize, id->get<int64_t>(), changes});
    }
  }
  parseJsonColumns(table, rows);
  return rows;
}

Json RowStore::list(int64_t idToko, const std::string& table, const std::vector<Condition>& conditions) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  std::vector<Json> values;
  std::string where = whereOf(table, conditions, values);
  // The "?" marks are filled in order, and the shop's mark stands after those of the conditions,
  // so its value must be added last.
  values.push_back(idToko);
  Json rows = query("select * from " + table + " where " + where + "id_toko = ? order by id", values);
  parseJsonColumns(table, rows);
  return rows;
}

// An unknown table counts as empty here, where the other reads throw.
int64_t RowStore::count(int64_t idToko, const std::string& table) {
  std::lock_guard lock(mutex_);
  if (!hasTable(table)) return 0;
  return query("select count(*) n from " + table + " where id_toko = ?", {idToko})[0]["n"].get<int64_t>();
}

// Unlike page and list, this leaves JSON columns as the stored text.
Json RowStore::rows(int64_t idToko, const std::string& table) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return query("select * from " + table + " where id_toko = ? order by id", {idToko});
}

// Builds the statement from the fields that are columns of the table and drops the others without
// an error. With keepId a whole-number id is used as sent; otherwise SQLite chooses one. The new
// row's id is the result.
int64_t RowStore::insertRow(int64_t idToko, const std::string& table, const Json& fields, bool keepId) {
  std::string names = "id_toko";
  std::string marks = "?";
  std::vector<Json> values = {idToko};
  for (const auto& [key, value] : fields.items()) {
    // The shop always comes from the token; only a whole-number id is kept.
    if (key == "id_toko" || (key == "id" && (!keepId || !value.is_number_integer())) || !hasColumn(table, key))
      continue;
    names += ", " + key;
    marks += ", ?";
    values.push_back(value.is_object() || value.is_array() ? Json(value.dump()) : value);
  }
  run("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
  return sqlite3_last_insert_rowid(db_);
}

// Stores rows under the ids they bring and answers them as stored. All of it is one transaction,
// so a bad row in the middle leaves none of the earlier ones behind.
Json RowStore::seed(int64_t idToko, const std::string& table, const Json& rows) {
  if (!rows.is_array()) throw std::invalid_argument("rows must be a list");
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return inTransaction([&] {
    Json stored = Json::array();
    for (const auto& row : rows) {
      if (!row.is_object()) throw std::invalid_argument("a row of " + table + " is not an object");
      // An id is unique across all shops, so the search is not limited to this one. It turns a
      // clash into a message that names the id and the table.
      if (row.contains("id") && row["id"].is_number_integer() &&
          !query("select 1 from " + table + " where id = ?", {row["id"]}).empty())
        throw std::invalid_argument("id " + row["id"].dump() + " of " + table + " is taken");
      const int64_t id = insertRow(idToko, table, row, true);
      stored.push_back(query("select * from " + table + " where id = ?", {id}).at(0));
    }
    return stored;
  });
}

// Like seed, but it neither looks for taken ids nor reads the rows back. A taken id then shows up
// as the failure of the insert, which undoes the whole list.
void RowStore::seedQuietly(int64_t idToko, const std::string& table, const Json& rows) {
  if (!rows.is_array()) throw std::invalid_argument("rows must be a list");
  std::lock_guard lock(mutex_);
  columnsOf(table);
  inTransaction([&] {
    for (const auto& row : rows) {
      if (!row.is_object()) throw std::invalid_argument("a row of " + table + " is not an object");
      insertRow(idToko, table, row, true);
    }
    return 0;
  });
}

// Answers the row after the change, or no value when the shop has no row with that id. Unknown
// members and both ids are skipped; if nothing is left to set, the row comes back unchanged.
std::optional<Json> RowStore::update(int64_t idToko, const std::string& table, int64_t id, const Json& changes) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return inTransaction([&]() -> std::optional<Json> {
    const std::string where = " where id = ? and id_toko = ?";
    if (query("select 1 from " + table + where, {id, idToko}).empty()) return std::nullopt;
    std::string set;
    std::vector<Json> values;
    if (changes.is_object())
      for (const auto& [k, v] : changes.items()) {
        if (k == "id" || k == "id_toko" || !hasColumn(table, k)) continue;
        set += (set.empty() ? "" : ", ") + k + " = ?";
        values.push_back(v.is_object() || v.is_array() ? Json(v.dump()) : v);
      }
    // Both ids follow the new values, since their marks stand in the WHERE part behind SET.
    values.push_back(id);
    values.push_back(idToko);
    if (!set.empty()) run("UPDATE " + table + " SET " + set + where, values);
    return query("select * from " + table + where, {id, idToko}).at(0);
  });
}

void RowStore::saveToken(const TokenRow& t) {
  std::lock_guard lock(mutex_);
  run("INSERT OR REPLACE INTO sesi (token_hash, id_toko, word, id_akun) VALUES (?, ?, ?, ?)",
      {t.tokenHash, t.idToko, t.word, t.idAkun});
}

std::vector<RowStore::TokenRow> RowStore::tokens() {
  std::lock_guard lock(mutex_);
  std::vector<TokenRow> out;
  // An account id stored as NULL is given back as 0.
  for (const auto& r : query("select token_hash, id_toko, word, id_akun from sesi", {}))
    out.push_back({r["token_hash"].get<std::string>(), r["id_toko"].get<int64_t>(), r["word"].get<std::string>(),
                   r["id_akun"].is_null() ? 0 : r["id_akun"].get<int64_t>()});
  return out;
}

void RowStore::clearTokens() {
  std::lock_guard lock(mutex_);
  exec("DELETE FROM sesi");
}

std::optional<std::string> RowStore::passwordHash(int64_t idAkun) {
  std::lock_guard lock(mutex_);
  auto rows = query("select password_hash from akun_password where id_akun = ?", {idAkun});
  if (rows.empty()) return std::nullopt;
  return rows[0]["password_hash"].get<std::string>();
}

void RowStore::savePasswordHash(int64_t idAkun, const std::string& hash) {
  std::lock_guard lock(mutex_);
  run("INSERT OR REPLACE INTO akun_password (id_akun, password_hash) VALUES (?, ?)", {idAkun, hash});
}

// Works the totals out anew from the log lines instead of adding to them, so running it twice
// gives the same result.
void RowStore::settleItemTotals(int64_t idToko, const std::string& word) {
  std::lock_guard lock(mutex_);
  const std::string t = "t_" + word, log = t + "_transaksi_log";
  // The word becomes part of table names in the SQL, so it has to form a plain name, and the
  // shop's log table must exist.
  if (!isName(t) || !hasTable(log)) return;
  // A sum over the shop's lines of one item, as the till sums them.
  auto sum = [&](const char* what, const std::string& itemColumn, const std::string& where) {
    // The inner query refers to "it", the alias of the item table in the UPDATE around it, so it
    // runs for each item. An item without lines would give NULL; ifnull makes that 0.
    return "(select ifnull(sum(" + std::string(what) + "), 0) from " + log + " l where l.id_toko = " + std::to_string(idToko) +
           " and l." + itemColumn + " = it.id " + where + ")";
  };
  const std::string sold = "and id_jenis_transaksi = " + std::to_string(sales::kPenjualan) + " ";
  std::vector<std::string> updates;
  for (auto [suffix, itemColumn] : {std::pair{"_produk", "id_produk"}, {"_menu", "id_menu"}, {"_service", "id_jasa"}}) {
    const std::string items = t + suffix;
    // Item kinds whose table or columns this layout does not have are passed over, and the others
    // are still settled.
    if (!hasTable(items) || !hasColumn(items, "total_keluar") || !hasColumn(log, itemColumn)) continue;
    std::string set = "total_keluar = " + sum("jumlah", itemColumn, sold + sales::sql::status_jumlah) +
                      ", total_harga_keluar = " + sum("total", itemColumn, sold + sales::sql::status_total);
    if (std::string(suffix) == "_produk") {
      // Stock-ins count once out of "Draft" (a discount row no unit, a bonus row one); write-offs always.
      const std::string in = "and id_jenis_transaksi = " + std::to_string(sales::kPembelianProduk) +
                             " and status = 'KELUAR' and status_transaksi <> 'Draft'";
      // Take three such lines: 10 units for 50000, 1 unit at -5000 and 2 units at 0. The case
      // gives NULL for the negative line, which sum ignores, so total_masuk is 12, while
      // total_harga_masuk counts all three and is 45000.
      set += ", total_masuk = " + sum("case when total >= 0 then jumlah end", itemColumn, in) +
             ", total_harga_masuk = " + sum("total", itemColumn, in) + ", total_expired = " +
             sum("jumlah", itemColumn, "and id_jenis_transaksi = " + std::to_string(sales::kBarangKeluar) +
                                           " and status = 'KELUAR'");
    }
    updates.push_back("UPDATE " + items + " AS it SET " + set + " where it.id_toko = " + std::to_string(idToko));
  }
  // All item tables change together, so a reader never sees products settled and services not.
  inTransaction([&] {
    for (const auto& u : updates) exec(u);
    return 0;
  });
}

int64_t RowStore::removeWhere(int64_t idToko, const std::vector<std::pair<std::string, Condition>>& deletions) {
  std::lock_guard lock(mutex_);
  // Every deletion is checked before the first one runs. A range is refused because the statement
  // below binds a single value.
  for (const auto& [table, condition] : deletions)
    if (!hasTable(table) || !hasColumn(table, condition.column) || condition.upTo) throw Refused(kConditionRefused);
  return inTransaction([&] {
    int64_t removed = 0;
    for (const auto& [table, condition] : deletions)
      removed += run("DELETE FROM " + table + " WHERE id_toko = ? and " + condition.column + " = ?",
                     {idToko, condition.value});
    return removed;
  });
}

// An id among the fields is ignored; the row gets a new one and is read back, so the answer shows
// every column as stored.
Json RowStore::insert(int64_t idToko, const std::string& table, const Json& fields) {
  if (!fields.is_object()) throw Refused(kChangeRefused);
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return inTransaction([&] {
    const int64_t id = insertRow(idToko, table, fields, false);
    return query("select * from " + table + " where id = ?", {id}).at(0);
  });
}

// False means that the shop has no row with this id; a row of another shop is not touched.
bool RowStore::remove(int64_t idToko, const std::string& table, int64_t id) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return run("DELETE FROM " + table + " WHERE id = ? and id_toko = ?", {id, idToko}) > 0;
}

// Stores a list of new rows and answers, in the same order, the server's id for each along with
// the condition that finds the row on the till. A repeated request gets the ids of the first time.
// One malformed change refuses the whole list, and nothing of it is stored.
Json RowStore::insertChanges(int64_t idToko, const std::string& table, const Json& changes) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  const std::string localKey = "id_" + table;
  return inTransaction([&] {
    Json answer = Json::array();
    for (const auto& change : changes) {
      // A change needs its whole-number local key and a "data" list of one or two objects.
      if (!change.is_object() || !change.contains(localKey) || !change[localKey].is_number_integer() ||
          !change.contains("data") || !change["data"].is_array() || change["data"].empty() ||
          change["data"].size() > 2)
        throw Refused(kChangeRefused);
      const Json& data = change["data"];
      Json fields = Json::object();
      for (const auto& part : data) {
        if (!part.is_object()) throw Refused(kChangeRefused);
        // The parts are merged into one row; where both have a member, the later part's value
        // stays.
        for (const auto& [k, v] : part.items()) fields[k] = v;
      }
      const int64_t key = change[localKey].get<int64_t>();
      // For the table "m_produk" and the local key 7 this is "id_m_produk = 7".
      const std::string named = localKey + " = " + std::to_string(key);
      // A row the app sends again with the id this server gave it (a push of a date range) takes the
      // place of the stored row, so it is never stored twice.
      if (auto id = storedId(idToko, table, fields)) {
        answer.push_back({{"id", *id}, {"where", named}});
        continue;
      }
      // A retry after a lost answer is the very same change; a different one is stored, whatever
      // local key it carries (each till counts its own).
      const std::string kunci = sha256Hex(change.dump());
      // The hash covers the complete change, the local key included, and is looked up per shop and
      // table, so equal changes of two shops do not meet.
      Json known = query("select id from resubmit_keys where id_toko = ? and tabel = ? and kunci = ?",
                         {idToko, table, kunci});
      int64_t id;
      if (!known.empty()) {
        id = known[0]["id"].get<int64_t>();
      } else {
        id = insertRow(idToko, table, fields, false);
        // Written in the same transaction as the row, so there is never a row without its key or a
        // key without its row.
        run("INSERT INTO resubmit_keys (id_toko, tabel, kunci, id) VALUES (?, ?, ?, ?)", {idToko, table, kunci, id});
      }
      answer.push_back({{"id", id}, {"where", named}});
    }
    return answer;
  });
}

// Handles a change that brings an id of its own. If the shop has that row, it is updated; if the
// id was given out before and is free now, the row is stored again under it. In both cases the id
// is returned. No value tells insertChanges to go on as with a new row.
std::optional<int64_t> RowStore::storedId(int64_t idToko, const std::string& table, const Json& fields) {
  auto it = fields.find("id");
  if (it == fields.end() || !it->is_number_integer() || it->get<int64_t>() <= 0) return std::nullopt;
  const int64_t id = it->get<int64_t>();
  if (!query("select 1 from " + table + " where id = ? and id_toko = ?", {id, idToko}).empty()) {
    std::string set;
    std::vector<Json> values;
    for (const auto& [k, v] : fields.items()) {
      if (k == "id" || k == "id_toko" || !hasColumn(table, k)) continue;
      set += (set.empty() ? "" : ", ") + k + " = ?";
      values.push_back(v.is_object() || v.is_array() ? Json(v.dump()) : v);
    }
    values.push_back(id);
    // The id alone is enough here, since the query above has shown that the row belongs to this
    // shop.
    if (!set.empty()) run("UPDATE " + table + " SET " + set + " where id = ?", values);
    return id;
  }
  // Gone from the shop's rows (a replacing push deleted it first): stored again under its id while no
  // row holds it and this server gave it out before, so the copies of every till stay linked. Any other
  // id is the server's to choose: the tables are shared by every shop, and an id past the last one
  // given would become the next id of all of them (a huge one leaves none).
  Json given = query("select seq from sqlite_sequence where name = ?", {table});
  // sqlite_sequence holds the highest id the table has given out. With 120 there, a free id 95 is
  // taken back, while 121 is not accepted from outside. The second query looks at all shops,
  // because a row of another shop blocks the id too.
  if (!given.empty() && given[0]["seq"].is_number_integer() && id <= given[0]["seq"].get<int64_t>() &&
      query("select 1 from " + table + " where id = ?", {id}).empty())
    return insertRow(idToko, table, fields, true);
  return std::nullopt;
}

// Takes the condition from a change's "where" text. A change without one is refused, so it can
// never reach all rows of the shop.
std::string RowStore::whereOf(const std::string& table, const Json& change, std::vector<Json>& values) const {
  if (!change.contains("where") || !change["where"].is_string()) throw Refused(kConditionRefused);
  auto conditions = parseCondition(change["where"].get<std::string>());
  if (!conditions) throw Refused(kConditionRefused);
  return whereOf(table, *conditions, values);
}

std::string RowStore::whereOf(const std::string& table, const std::vector<Condition>& conditions,
                              std::vector<Json>& values) const {
  // Each clause ends in "and ", so the callers must append their own test for the shop. "total<0
  // and id between 3 and 9" becomes "total < ? and id between ? and ? and " with the values 0, 3,
  // 9. Without conditions the result is empty and only the shop's test remains.
  std::string where;
  for (const auto& c : conditions) {
    // The column name goes into the SQL text, so it has to be one of the table's own.
    if (!hasColumn(table, c.column)) throw Refused(kConditionRefused);
    values.push_back(c.value);
    if (c.upTo) {
      where += c.column + " between ? and ? and ";
      values.push_back(*c.upTo);
    } else {
      where += c.column + " " + c.op + " ? and ";
    }
  }
  return where;
}

// Applies each change to all rows its condition finds in this shop and answers the sum of the rows
// changed. A row found by two changes counts twice.
int64_t RowStore::updateChanges(int64_t idToko, const std::string& table, const Json& changes) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return inTransaction([&] {
    int64_t changed = 0;
    for (const auto& change : changes) {
      if (!change.is_object() || !change.contains("data") || !change["data"].is_object())
        throw Refused(kChangeRefused);
      // Filled in the order of the marks: the new values, then those of the condition, then the
      // shop.
      std::vector<Json> values;
      std::string set;
      for (const auto& [k, v] : change["data"].items()) {
        if (k == "id" || k == "id_toko" || !hasColumn(table, k)) continue;
        set += (set.empty() ? "" : ", ") + k + " = ?";
        values.push_back(v.is_object() || v.is_array() ? Json(v.dump()) : v);
      }
      // Read even when there is nothing to set, so a bad condition refuses the request in that
      // case as well.
      std::string where = whereOf(table, change, values);
      values.push_back(idToko);
      if (!set.empty()) changed += run("UPDATE " + table + " SET " + set + " WHERE " + where + "id_toko = ?", values);
    }
    return changed;
  });
}

// The counterpart for deletes, again all or nothing: a refused condition late in the list also
// brings back the rows deleted before it.
int64_t RowStore::deleteChanges(int64_t idToko, const std::string& table, const Json& changes) {
  std::lock_guard lock(mutex_);
  columnsOf(table);
  return inTransaction([&] {
    int64_t changed = 0;
    for (const auto& change : changes) {
      if (!change.is_object()) throw Refused(kChangeRefused);
      if (change.empty()) continue;  // the change of a delete that matched no local row
      std::vector<Json> values;
      std::string where = whereOf(table, change, values);
      values.push_back(idToko);
      changed += run("DELETE FROM " + table + " WHERE " + where + "id_toko = ?", values);
    }
    return changed;
  });
}

}  // namespace lumora::devserver
