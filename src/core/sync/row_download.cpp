#include "sync/row_download.h"

#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "net/send_api.h"

namespace lumora::sync {
namespace {

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

std::string compactJson(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A value as text: a text as it is, null as "null", anything else as its JSON text.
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

const Json& member(const Json& row, const std::string& name) {
  static const Json kNull;
  auto it = row.find(name);
  return it == row.end() ? kNull : *it;
}

}  // namespace

Json parseAnswer(const std::string& body) {
  try {
    return Json::parse(body);
  } catch (const Json::parse_error&) {
  }
  try {
    // Some answers arrive without their closing brace.
    return Json::parse(body + "}");
  } catch (const Json::parse_error&) {
    throw RowDownloadError("the answer is not JSON");
  }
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
  Json parsed = parseAnswer(answer->body);
  if (!parsed.is_object() || !parsed.contains("data")) throw RowDownloadError("the row answer has no \"data\"");
  RowMapper::forTable(ctx, table).upsertAll(ctx.db(), parsed["data"], clear);
  return true;
}

}  // namespace

db::SqlValue ambilValue(const std::string& table, const std::string& field, const std::string& tipeData,
                        const Json& value) {
  if (tipeData == "number" || tipeData == "spinner" || tipeData == "bool") return rawValue(value);
  if (tipeData == "json") return base64encode(compactJson(value));
  std::string text = textForm(value);
  if (table != "m_po") {
    text = replaceAll(std::move(text), "\r\n", ", ");
    text = replaceAll(std::move(text), "\n", ", ");
    text = replaceAll(std::move(text), "\r", ", ");
    if (field == "created_at" || field == "waktu_start" || field == "waktu_stop") text = replaceAll(std::move(text), "+00", "");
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

void RowMapper::upsert(db::Database& db, const Json& row) const {
  db::SqlValues all = values(row);
  if (!updateSql_.empty()) {
    // The id goes last, after the assigned values.
    db::SqlValues byId(all.begin() + 1, all.end());
    byId.push_back(all.front());
    if (db.run(updateSql_, byId) > 0) return;
  } else if (!db.query("select 1 from " + table_ + " where id = ? limit 1", {all.front()}).empty()) {
    return;
  }
  db.run(insertSql_, all);
}

void RowMapper::upsertAll(db::Database& db, const Json& rows, bool clear) const {
  if (!rows.is_array()) throw RowDownloadError("\"data\" of " + table_ + " is not a list");
  for (const auto& row : rows)
    if (!row.is_object()) throw RowDownloadError("a row of " + table_ + " is not an object");
  db.transaction([&] {
    // Rows are matched by server id; without an index every match would read the whole table.
    db.exec("CREATE INDEX IF NOT EXISTS ix_" + table_ + "_id ON " + table_ + " (id)");
    if (clear) db::deleteSqlite(db, table_);
    for (const auto& row : rows) upsert(db, row);
  });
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

bool AmbilDataJsonPage(Context& ctx, const std::string& table, const std::string& page, bool clear) {
  std::string path = resolveUrlGet(lowestUrlGet(ctx, table), getDate(ctx.clock()));
  return download(ctx, table, ctx.options().apiBase + "page-" + path + "?page=" + page, clear);
}

}  // namespace lumora::sync
