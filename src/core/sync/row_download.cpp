#include "sync/row_download.h"

#include <simdjson.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "sales/catalogue_search.h"
#include "sync/change_queue.h"

namespace lumora::sync {
namespace {

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

std::string compactJson(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A value as text: a text as it is, anything else but null as its JSON text.
std::string textForm(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return compactJson(v);
}

// Numbers, flags and null as they came; true and false are 1 and 0.
db::SqlValue rawValue(const Json& v) {
  if (v.is_null()) return db::sqlNull();
  if (v.is_boolean()) return int64_t{v.get<bool>() ? 1 : 0};
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return v.get<double>();
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return compactJson(v);
}

// A value as text, so a number and its digits compare equal.
std::string comparable(const db::SqlValue& v) {
  if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) {
    if (*d == static_cast<double>(static_cast<int64_t>(*d))) return std::to_string(static_cast<int64_t>(*d));
    return std::to_string(*d);
  }
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return "";
}

// Whether an id fits a 64-bit whole number as the server meant it (a larger one is never stored).
bool idFits(const db::SqlValue& id) {
  if (auto d = std::get_if<double>(&id)) return *d > -9.2e18 && *d < 9.2e18;
  return true;
}

const Json& member(const Json& row, const std::string& name) {
  static const Json kNull;
  auto it = row.find(name);
  return it == row.end() ? kNull : *it;
}

}  // namespace

Json parseAnswer(const std::string& body) {
  try {
    return parseJson(body);
  } catch (const JsonTooDeep&) {
    throw RowDownloadError("the answer is nested too deeply");
  } catch (const Json::parse_error&) {
  }
  try {
    // Some answers arrive without their closing brace.
    return parseJson(body + "}");
  } catch (const std::exception&) {
    throw RowDownloadError("the answer is not JSON");
  }
}

namespace {

// The states in which a row is work at the counter or held for later: the cart, a held sale or
// booking, a parked table order, a deposit, a waiting examination.
constexpr const char* kOpenStates = "('Keranjang', 'Draft', 'Deposit', 'Baru', 'Proses')";

// The shop's tables whose rows make up one transaction: by its code, and by the id of a line group.
constexpr const char* kByKode[] = {"", "_log", "_detail", "_pemeriksaan"};  // after "t_<word>_transaksi"
constexpr const char* kByGroup[] = {"_log", "_detail", "_teknisi"};

void tempKeys(db::Database& db, const char* name) {
  // Asked first: a schema statement would let go of every prepared statement, page after page.
  if (db.query("select 1 from temp.sqlite_master where name = ?", {std::string(name)}).empty())
    db.exec(std::string("CREATE TEMP TABLE IF NOT EXISTS ") + name + " (k PRIMARY KEY) WITHOUT ROWID");
  db.exec(std::string("DELETE FROM temp.") + name);
}

bool among(const std::string& table, const std::string& prefix, const auto& suffixes) {
  for (const char* s : suffixes)
    if (table == prefix + s) return true;
  return false;
}

// Fills temp.keep_kode and temp.keep_group with the codes and line groups of the shop's transactions
// that stay whole: any of their rows the server has never had, or in an open or held state. Answers
// whether table is one of those transactions' tables.
bool keptTransactions(db::Database& db, const std::string& table) {
  const auto at = table.find("_transaksi");
  if (table.rfind("t_", 0) != 0 || at == std::string::npos) return false;
  const std::string prefix = table.substr(0, at + 10);  // "t_<word>_transaksi"
  if (!among(table, prefix, kByKode) && !among(table, prefix, kByGroup)) return false;
  std::vector<std::pair<std::string, std::set<std::string>>> present;
  for (const char* suffix : {"", "_log", "_detail", "_pemeriksaan", "_teknisi"})
    if (auto columns = db::tableColumnNames(db, prefix + suffix); !columns.empty())
      present.emplace_back(prefix + suffix, std::move(columns));
  tempKeys(db, "keep_kode");
  tempKeys(db, "keep_group");
  const std::string kodeOf = " kode_transaksi FROM ", kodeSet = " and kode_transaksi is not null and kode_transaksi != ''";
  const std::string groupOf = " id_transaksi FROM ", groupSet = " and id_transaksi is not null and id_transaksi != 0";
  for (const auto& [t, columns] : present) {
    std::string own = kNeverSent;
    if (columns.count("status_transaksi")) own += std::string(" or status_transaksi in ") + kOpenStates;
    if (among(t, prefix, kByKode))
      db.run("INSERT OR IGNORE INTO temp.keep_kode SELECT" + kodeOf + t + " where (" + own + ")" + kodeSet);
    if (among(t, prefix, kByGroup))
      db.run("INSERT OR IGNORE INTO temp.keep_group SELECT" + groupOf + t + " where (" + own + ")" + groupSet);
  }
  // A line group brings its transaction along, and a transaction every line group of it.
  for (int round = 0; round < 2; ++round)
    for (const auto& [t, columns] : present) {
      if (!columns.count("kode_transaksi") || !columns.count("id_transaksi")) continue;
      db.run("INSERT OR IGNORE INTO temp.keep_kode SELECT" + kodeOf + t +
             " where id_transaksi in (select k from temp.keep_group)" + kodeSet);
      db.run("INSERT OR IGNORE INTO temp.keep_group SELECT" + groupOf + t +
             " where kode_transaksi in (select k from temp.keep_kode)" + groupSet);
    }
  return true;
}

}  // namespace

LocalChanges localChanges(Context& ctx, const std::string& table) {
  LocalChanges out;
  auto& db = ctx.db();
  db::checkIdentifier(table);
  const std::string key = "id_" + table;
  auto keepRows = [&](const std::string& where, const db::SqlValues& values) {
    for (const auto& r : db.query("select " + key + " k, id from " + table + " where " + where, values)) {
      out.keepKeys.insert(r["k"].get<int64_t>());
      if (r["id"].is_number_integer() && r["id"].get<int64_t>() != 0) out.serverIds.insert(r["id"].get<int64_t>());
    }
  };
  const auto columns = db::tableColumnNames(db, table);
  keepRows(kNeverSent, {});
  if (columns.count("status_transaksi")) keepRows(std::string("status_transaksi in ") + kOpenStates, {});
  // A transaction stays whole: its header, lines, examination, booking and worker rows.
  if (keptTransactions(db, table)) {
    if (columns.count("kode_transaksi")) keepRows("kode_transaksi in (select k from temp.keep_kode)", {});
    if (columns.count("id_transaksi")) keepRows("id_transaksi in (select k from temp.keep_group)", {});
  }

  db::SqlValues values{table};
  for (auto& v : shopValues(ctx)) values.push_back(v);
  auto queued = db::selectSqlite(db, "m_resubmit", "status, isi_data",
                                 "where nama_tabel = ? and status in ('insert', 'update', 'delete') and " + shopCondition(),
                                 "order by id", values);
  for (const auto& q : queued) {
    Json objects;
    try {
      objects = changeObjects(layout::textOf(q["isi_data"]));
    } catch (const std::exception&) {
      continue;
    }
    const bool isDelete = q["status"] == "delete";
    if (q["status"] == "insert") {
      // An insert names its row by the local key: a row not yet on the server.
      for (const auto& o : objects)
        if (auto k = o.find(key); k != o.end() && k->is_number_integer()) keepRows(key + " = ?", {k->get<int64_t>()});
      continue;
    }
    for (const auto& o : objects) {
      if (!o.contains("where") || !o["where"].is_string()) continue;
      auto comparisons = parseWhere(o["where"].get<std::string>());
      if (!comparisons || comparisons->empty()) continue;
      if (isDelete) {
        out.deleted.push_back(*comparisons);
        continue;
      }
      std::string where;
      db::SqlValues bound;
      for (const auto& c : *comparisons) {
        where += (where.empty() ? "" : " and ") + c.column + " = ?";
        bound.push_back(c.value);
      }
      try {
        keepRows(where, bound);
      } catch (const std::exception&) {
        // A condition over columns this table lacks names none of its rows.
      }
    }
  }
  return out;
}

namespace {

std::string lowestUrlGet(Context& ctx, const std::string& table) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "url_get", "where nama = ?", "order by id asc limit 1",
                               {table});
  if (rows.empty()) throw net::NoDefinitionError("no definition of table " + table);
  return layout::textOf(rows[0]["url_get"]);
}

bool download(Context& ctx, const std::string& table, const std::string& url, bool clear) {
  auto answer = net::sendApiGet(ctx, url);
  if (!answer) return false;
  RowMapper mapper = RowMapper::forTable(ctx, table);
  const LocalChanges keep = localChanges(ctx, table);
  mapper.write(ctx.db(), mapper.pageValues(answer->body), clear, &keep);
  return true;
}



// A value of a page as the JSON value it stands for; nested lists and objects go through the same
// encoder as everything else, so their stored text is the same whichever way they were read.
Json jsonOf(simdjson::dom::element e) {
  using T = simdjson::dom::element_type;
  switch (e.type()) {
    case T::INT64: return int64_t(e);
    case T::UINT64: return uint64_t(e);
    case T::DOUBLE: return double(e);
    case T::STRING: return std::string(std::string_view(e));
    case T::BOOL: return bool(e);
    case T::NULL_VALUE: return nullptr;
    default: return Json::parse(simdjson::minify(e));
  }
}

// How ambilValue stores a column of a kind: as the value came, as Base64 JSON, or as text.
enum class Stored { raw, json, text };

Stored storedAs(const std::string& tipeData) {
  if (tipeData == "number" || tipeData == "spinner" || tipeData == "bool") return Stored::raw;
  return tipeData == "json" ? Stored::json : Stored::text;
}

bool stampColumn(const std::string& field) {
  return field == "created_at" || field == "waktu_start" || field == "waktu_stop";
}

// The common values of a page straight from its text, exactly as ambilValue stores them; nothing
// for the rest, which go through ambilValue.
std::optional<db::SqlValue> directValue(const std::string& table, const std::string& field, Stored stored,
                                        simdjson::dom::element e) {
  using T = simdjson::dom::element_type;
  if (stored == Stored::json) return std::nullopt;
  switch (e.type()) {
    case T::INT64: {
      const int64_t n = int64_t(e);
      if (stored == Stored::raw) return n;
      return std::to_string(n);
    }
    case T::NULL_VALUE:
      return db::sqlNull();
    case T::BOOL:
      if (stored == Stored::raw) return int64_t{bool(e) ? 1 : 0};
      return std::nullopt;
    case T::STRING: {
      const std::string_view text(e);
      // Two scans for one character each: far quicker than one for either of two.
      if (stored == Stored::text && table != "m_po" &&
          (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos ||
           (stampColumn(field) && text.find("+00") != std::string_view::npos)))
        return std::nullopt;
      return std::string(text);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

class PageParser {
 public:
  // The answer's document; body gains padding (and once a "}") in place, so no copy is made.
  simdjson::dom::element parse(std::string& body) {
    // Nested values of a row are turned into trees and encoded again: their depth is bounded first.
    if (!jsonDepthWithin(body)) throw RowDownloadError("the row answer is nested too deeply");
    simdjson::dom::element doc;
    if (read(body).get(doc) == simdjson::SUCCESS) return doc;
    // Some answers arrive without their closing brace.
    body += '}';
    if (read(body).get(doc) == simdjson::SUCCESS) return doc;
    throw RowDownloadError("the row answer is not JSON");
  }

 private:
  simdjson::simdjson_result<simdjson::dom::element> read(std::string& body) {
    body.reserve(body.size() + simdjson::SIMDJSON_PADDING);
    return parser_.parse(body.data(), body.size(), false);
  }

  simdjson::dom::parser parser_;
};

db::SqlValue ambilValue(const std::string& table, const std::string& field, const std::string& tipeData,
                        const Json& value) {
  const Stored stored = storedAs(tipeData);
  if (stored == Stored::raw) return rawValue(value);
  if (stored == Stored::json) return base64encode(compactJson(value));
  // The server's null stays NULL: the text "null" would pass every "id_x > 0" of the reports.
  if (value.is_null()) return db::sqlNull();
  std::string text = textForm(value);
  if (table != "m_po") {
    text = replaceAll(std::move(text), "\r\n", ", ");
    text = replaceAll(std::move(text), "\n", ", ");
    text = replaceAll(std::move(text), "\r", ", ");
    if (stampColumn(field)) text = replaceAll(std::move(text), "+00", "");
  }
  // Quotes stay: every value is bound, and names such as O'Neil must reach the server unchanged.
  return text;
}

RowMapper RowMapper::forTable(Context& ctx, const std::string& table) {
  auto rows = net::getSqliteJson(ctx, table);
  if (rows.empty()) throw net::NoDefinitionError("no definition of table " + table);
  return RowMapper(table, layout::decodeFieldTabel(layout::textOf(rows[0]["isi_tabel"])));
}

RowMapper::RowMapper(std::string table, const std::vector<layout::FieldTabel>& fields) : table_(std::move(table)) {
  db::checkIdentifier(table_);
  columns_.push_back("id");
  for (const auto& f : fields) {
    if (f.tipe_data == "label" || !layout::columnType(f.tipe_data)) continue;
    columns_.push_back(db::checkIdentifier(f.field));
    kinds_.push_back(f.tipe_data);
  }
  insertSql_ = "INSERT INTO " + table_ + "(" + columnList() + ") VALUES(" + db::placeholders(columns_.size()) + ")";
  std::string sets;
  for (size_t i = 1; i < columns_.size(); ++i) sets += (i > 1 ? ", " : "") + columns_[i] + " = ?";
  if (!sets.empty()) updateSql_ = "UPDATE " + table_ + " SET " + sets + " where id = ?";
}

std::string RowMapper::columnList() const {
  std::string out;
  for (size_t i = 0; i < columns_.size(); ++i) out += (i ? ", " : "") + columns_[i];
  return out;
}

db::SqlValues RowMapper::values(const Json& row) const {
  db::SqlValues out;
  out.reserve(columns_.size());
  out.push_back(rawValue(member(row, "id")));
  for (size_t i = 1; i < columns_.size(); ++i)
    out.push_back(ambilValue(table_, columns_[i], kinds_[i - 1], member(row, columns_[i])));
  return out;
}

Assignments RowMapper::assignments(const Json& row) const {
  Assignments a;
  for (size_t i = 1; i < columns_.size(); ++i) {
    a.text += (i > 1 ? ", " : "") + columns_[i] + " = ?";
    a.values.push_back(ambilValue(table_, columns_[i], kinds_[i - 1], member(row, columns_[i])));
  }
  return a;
}

void RowMapper::insert(db::Database& db, const Json& row) const { db.run(insertSql_, values(row)); }

void RowMapper::update(db::Database& db, const Json& row, const std::string& condition,
                       const db::SqlValues& values) const {
  Assignments a = assignments(row);
  if (a.text.empty()) return;
  a.values.insert(a.values.end(), values.begin(), values.end());
  if (condition.empty()) db::updateSqliteAll(db, table_, a.text, a.values);
  else db::updateSqlite(db, table_, a.text, condition, a.values);
}

void RowMapper::upsertAll(db::Database& db, const Json& rows, bool clear) const {
  if (!rows.is_array()) throw RowDownloadError("\"data\" of " + table_ + " is not a list");
  for (const auto& row : rows)
    if (!row.is_object()) throw RowDownloadError("a row of " + table_ + " is not an object");
  std::vector<db::SqlValues> all;
  all.reserve(rows.size());
  for (const auto& row : rows) all.push_back(values(row));
  write(db, all, clear);
}

std::vector<db::SqlValues> RowMapper::pageValues(const std::string& body) const {
  PageParser parser;
  std::string text = body;
  std::vector<db::SqlValues> out;
  pageValues(parser, text, out);
  return out;
}

void RowMapper::pageValues(PageParser& parser, std::string& body, std::vector<db::SqlValues>& out) const {
  simdjson::dom::element doc = parser.parse(body);
  simdjson::dom::array rows;
  if (!doc.is_object() || doc["data"].get_array().get(rows) != simdjson::SUCCESS)
    throw RowDownloadError("the row answer of " + table_ + " has no list \"data\"");
  std::vector<Stored> stored;
  for (const auto& kind : kinds_) stored.push_back(storedAs(kind));
  out.resize(rows.size());
  size_t at = 0;
  for (simdjson::dom::element row : rows) {
    simdjson::dom::object fields;
    if (row.get_object().get(fields) != simdjson::SUCCESS) throw RowDownloadError("a row of " + table_ + " is not an object");
    db::SqlValues& vals = out[at++];
    vals.clear();
    vals.reserve(columns_.size());
    simdjson::dom::element v;
    vals.push_back(rawValue(fields["id"].get(v) == simdjson::SUCCESS ? jsonOf(v) : Json()));
    for (size_t i = 1; i < columns_.size(); ++i) {
      if (fields[columns_[i]].get(v) != simdjson::SUCCESS) {
        vals.push_back(ambilValue(table_, columns_[i], kinds_[i - 1], Json()));
      } else if (auto direct = directValue(table_, columns_[i], stored[i - 1], v)) {
        vals.push_back(std::move(*direct));
      } else {
        vals.push_back(ambilValue(table_, columns_[i], kinds_[i - 1], jsonOf(v)));
      }
    }
  }
}

bool RowMapper::keeps(const db::SqlValues& row, const LocalChanges& keep) const {
  if (auto id = std::get_if<int64_t>(&row.front()); id && keep.serverIds.count(*id)) return true;
  for (const auto& condition : keep.deleted) {
    bool all = true;
    for (const auto& c : condition) {
      auto at = std::find(columns_.begin(), columns_.end(), c.column);
      if (at == columns_.end() || comparable(row[static_cast<size_t>(at - columns_.begin())]) != comparable(c.value)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

void RowMapper::write(db::Database& db, const std::vector<db::SqlValues>& given, bool clear,
                      const LocalChanges* keep) const {
  std::vector<db::SqlValues> kept;
  const std::vector<db::SqlValues>* chosen = &given;
  bool dropAny = false;
  for (const auto& r : given) dropAny = dropAny || !idFits(r.front()) || (keep && keeps(r, *keep));
  if (dropAny) {
    for (const auto& r : given)
      if (idFits(r.front()) && !(keep && keeps(r, *keep))) kept.push_back(r);
    chosen = &kept;
  }
  const auto& rows = *chosen;
  db.transaction([&] {
    // Rows are matched by server id; without an index every match would read the whole table.
    // The same name as the sale tables' index on id, so a table never gets two of them; an older
    // file's second one goes.
    // Asked first: a schema statement would let go of every prepared statement, page after page.
    auto indexes = db.query("select name from sqlite_master where type = 'index' and name in (?, ?)",
                            {"ix_" + table_ + "_id", "idx_" + table_ + "_id"});
    if (indexes.size() != 1 || indexes[0]["name"] != "idx_" + table_ + "_id")
      db.exec("DROP INDEX IF EXISTS ix_" + table_ + "_id; CREATE INDEX IF NOT EXISTS idx_" + table_ + "_id ON " +
              table_ + " (id)");
    // The search index is filled once for the page, not row by row.
    sales::IndexBatch index(db, table_);
    if (clear) {
      // The server's rows go; the rows that exist only here, or wait for the server, stay.
      if (!keep || keep->keepKeys.empty()) {
        if (!sales::clearSetAside(db, table_)) db::deleteSqlite(db, table_);
        index.removedAll();
      } else {
        if (db.query("select 1 from temp.sqlite_master where name = 'keep_local'").empty())
          db.exec("CREATE TEMP TABLE IF NOT EXISTS keep_local (k INTEGER PRIMARY KEY)");
        db.run("DELETE FROM temp.keep_local");
        for (int64_t k : keep->keepKeys) db.run("INSERT INTO temp.keep_local (k) VALUES (?)", {k});
        const std::string others = "where id_" + table_ + " not in (select k from temp.keep_local)";
        index.removing(others);
        db::deleteSqlite(db, table_, others);
        db.run("DELETE FROM temp.keep_local");
      }
    }
    // The whole-number ids of the page that the table already holds, found in one query, so a new
    // row costs one statement instead of a missed update and an insert.
    std::unordered_set<int64_t> present;
    db::SqlValues ids;
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (const auto& r : rows)
      if (const auto* id = std::get_if<int64_t>(&r.front())) {
        ids.push_back(*id);
        low = std::min(low, *id);
        high = std::max(high, *id);
      }
    if (!clear && !ids.empty()) {
      // A page's ids mostly follow one another: one look at their range, not one per id.
      const bool near = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) < 4 * ids.size();
      const auto found = near ? db.query("select id from " + table_ + " where id between ? and ?", {low, high})
                              : db.query("select id from " + table_ + " where id in (" +
                                             db::placeholders(ids.size()) + ")",
                                         ids);
      for (const auto& f : found)
        if (f["id"].is_number_integer()) present.insert(f["id"].get<int64_t>());
    }
    if (index.active()) {
      // The rows the page may update: those it names by a known id, and by an id not a whole number.
      db::SqlValues updated;
      for (const auto& r : rows) {
        const auto* id = std::get_if<int64_t>(&r.front());
        if (id ? present.count(*id) > 0 : !std::holds_alternative<std::monostate>(r.front())) updated.push_back(r.front());
      }
      index.updating(updated);
    }
    db::SqlValues byId;
    // New rows wait to go in together, in their order, until a row that may touch them comes.
    std::vector<const db::SqlValues*> fresh;
    for (const auto& r : rows) {
      const auto* id = std::get_if<int64_t>(&r.front());
      if (id && !present.count(*id)) {
        fresh.push_back(&r);
        present.insert(*id);
        continue;
      }
      if (std::holds_alternative<std::monostate>(r.front())) {
        fresh.push_back(&r);  // no id: never matched
        continue;
      }
      insertMany(db, fresh);
      fresh.clear();
      // A known id, or one that is not a whole number: update, and insert when nothing matched.
      if (!updateSql_.empty()) {
        byId.assign(r.begin() + 1, r.end());
        byId.push_back(r.front());
        if (db.run(updateSql_, byId) > 0) continue;
      } else if (!db.query("select 1 from " + table_ + " where id = ? limit 1", {r.front()}).empty()) {
        continue;
      }
      db.run(insertSql_, r);
    }
    insertMany(db, fresh);
    index.finish();
  });
}

void RowMapper::insertMany(db::Database& db, const std::vector<const db::SqlValues*>& rows) const {
  // One statement per many rows: a table with a text-search index writes its index once per
  // statement, so row by row would cost a write of the index for every row.
  constexpr size_t kMostRows = 500, kMostValues = 30000;  // well inside SQLite's bound variables
  const size_t perStatement = std::max<size_t>(1, std::min(kMostRows, kMostValues / columns_.size()));
  const std::string one = "(" + db::placeholders(columns_.size()) + ")";
  std::vector<const db::SqlValues*> part;
  for (size_t at = 0; at < rows.size(); at += perStatement) {
    const size_t n = std::min(perStatement, rows.size() - at);
    if (n == 1) {
      db.run(insertSql_, *rows[at]);
      continue;
    }
    std::string sql = "INSERT INTO " + table_ + "(" + columnList() + ") VALUES ";
    sql.reserve(sql.size() + n * (one.size() + 1));
    for (size_t i = 0; i < n; ++i) sql += (i ? "," : "") + one;
    part.assign(rows.begin() + static_cast<std::ptrdiff_t>(at), rows.begin() + static_cast<std::ptrdiff_t>(at + n));
    db.runRows(sql, part);
  }
}

std::string getFild(Context& ctx, const std::string& table) { return RowMapper::forTable(ctx, table).columnList(); }

db::SqlValues setAmbilData(Context& ctx, const std::string& table, const Json& row) {
  return RowMapper::forTable(ctx, table).values(row);
}

Assignments setAmbilDataUpdate(Context& ctx, const std::string& table, const Json& row) {
  return RowMapper::forTable(ctx, table).assignments(row);
}

std::string resolveUrlGet(const std::string& urlGet, const std::string& today) {
  std::string path = replaceAll(urlGet, "/$where", "");
  path = replaceAll(std::move(path), "$tahun", "");
  path = replaceAll(std::move(path), "$bulan", "");
  return replaceAll(std::move(path), "$tglskrng", today);
}

bool AmbilDataJson(Context& ctx, const std::string& table) {
  std::string path = resolveUrlGet(lowestUrlGet(ctx, table), getDate(ctx.clock()));
  return download(ctx, table, ctx.options().apiBase + path, false);
}

struct PageDownload::Ahead {
  std::shared_ptr<const RowMapper> mapper;
  PageParser parser;
  std::vector<db::SqlValues> rows;
  std::exception_ptr error;
  bool read = false;
};

PageDownload::PageDownload(Context& ctx, const std::string& table)
    : ctx_(ctx),
      mapper_(std::make_shared<const RowMapper>(RowMapper::forTable(ctx, table))),
      address_(ctx.options().apiBase + "page-" + resolveUrlGet(lowestUrlGet(ctx, table), getDate(ctx.clock()))),
      parser_(std::make_unique<PageParser>()) {}

PageDownload::~PageDownload() = default;

std::string PageDownload::pageUrl(const std::string& page) const { return address_ + "?page=" + page; }

PageDownload::Started PageDownload::start(int64_t page) {
  auto& ahead = turns_[turn_++ % 2];
  if (!ahead) {
    ahead = std::make_shared<Ahead>();
    ahead->mapper = mapper_;
  }
  ahead->read = false;
  ahead->error = nullptr;
  // Reads nothing but the answer, into what it holds: the download may be gone when it runs.
  auto read = [ahead](const net::HttpResponse& res) {
    if (res.status != 200) return;
    try {
      auto type = res.headers.find("content-type");
      std::string body = net::decodeBody(type == res.headers.end() ? "" : type->second, res.body);
      ahead->mapper->pageValues(ahead->parser, body, ahead->rows);
    } catch (...) {
      ahead->error = std::current_exception();
    }
    ahead->read = true;
  };
  return Started{net::startApiGet(ctx_, pageUrl(std::to_string(page)), std::move(read)), ahead};
}

size_t PageDownload::store(std::string body, bool clear, const std::shared_ptr<Ahead>& read) {
  const std::vector<db::SqlValues>* rows = &rows_;
  if (read && read->read) {
    read->read = false;
    if (auto error = std::exchange(read->error, nullptr)) std::rethrow_exception(error);
    rows = &read->rows;
  } else {
    mapper_->pageValues(*parser_, body, rows_);
  }
  const LocalChanges keep = localChanges(ctx_, mapper_->table());
  mapper_->write(ctx_.db(), *rows, clear, &keep);
  return rows->size();
}

void AmbilDataJsonPage(Context& ctx, const std::string& table, const std::string& page, bool clear) {
  const std::string which = "page " + page + " of " + table;
  try {
    PageDownload pages(ctx, table);
    auto answer = net::sendApiGet(ctx, pages.pageUrl(page));
    if (!answer) throw RowDownloadError(which + " did not arrive");
    pages.store(std::move(answer->body), clear);
  } catch (const RowDownloadError&) {
    throw;
  } catch (const std::exception& e) {
    throw RowDownloadError(which + " not stored: " + errorText(e));
  }
}

}  // namespace lumora::sync
