/*
 * Turns changes to a shop's local transaction rows into records for the sync queue. A Condition
 * keeps a list of tests and gives them in two forms: placeholders with bound values for the local
 * query, and plain text with literals for the server. Bodies are JSON built from the rows that a
 * condition finds, and changeRecord wraps one with its table and operation. saveThenQueue runs the
 * local writes and queues their records in one transaction. Records of a delete have to be built
 * while the rows are still in the table, because both the body and the naming of a line are read
 * from them.
 */
#include "sales/change_records.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "backoffice/produk_controller.h"
#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"
#include "sync/change_queue.h"
#include "sync/where_condition.h"

namespace lumora::sales {
namespace {

using Json = nlohmann::ordered_json;

// ---- fragments of the server's metadata -------------------------------------------------------

struct Lexer {
  // Held by reference, so the text must outlive the lexer.
  const std::string& s;
  size_t i = 0;

  void space() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool done() {
    space();
    return i >= s.size();
  }
  [[noreturn]] void fail() const { throw std::invalid_argument("condition is not a plain conjunction"); }

  std::string word() {
    space();
    size_t start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    if (start == i) fail();
    return s.substr(start, i - start);
  }
  // Matches a whole word in any case; kw itself must be lower case, as only the text's letters are
  // folded. A letter, digit or underscore right after it refuses the match, so "and" is not found
  // in "android". Without a match only leading spaces are consumed, and the caller can try another
  // word.
  bool keyword(const char* kw) {
    space();
    size_t n = std::char_traits<char>::length(kw);
    if (s.size() - i < n) return false;
    for (size_t k = 0; k < n; ++k)
      if (std::tolower(static_cast<unsigned char>(s[i + k])) != kw[k]) return false;
    if (i + n < s.size() && (std::isalnum(static_cast<unsigned char>(s[i + n])) || s[i + n] == '_')) return false;
    i += n;
    return true;
  }
  std::string op() {
    space();
    // The two-character operators come first: with "<" ahead of "<=", the text "<= 5" would leave
    // "= 5" for literal(), which fails on it.
    for (const char* o : {"<=", ">=", "<>", "!=", "=", "<", ">"}) {
      size_t n = std::char_traits<char>::length(o);
      if (s.compare(i, n, o) == 0) {
        i += n;
        return o;
      }
    }
    if (keyword("like")) return "like";
    if (keyword("between")) return "between";
    fail();
  }
  // Reads a quoted text or a bare number. Inside quotes a doubled quote stands for one, so 'it''s'
  // gives it's.
  db::SqlValue literal() {
    space();
    if (i < s.size() && s[i] == '\'') {
      std::string out;
      for (++i; i < s.size(); ++i) {
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            out += '\'';
            ++i;
          } else {
            ++i;
            return out;
          }
        } else {
          out += s[i];
        }
      }
      // The text ended before the closing quote.
      fail();
    }
    size_t start = i;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    std::string num = s.substr(start, i - start);
    // Tried first, so that a whole number stays an integer instead of becoming a double.
    if (auto v = parseInt64(num)) return *v;
    try {
      size_t used = 0;
      double d = std::stod(num, &used);
      // The number must use up the whole text: in "1.2.3" stod stops after 3 of 5 characters, so
      // it falls through to fail(). An empty text makes stod throw and ends there too.
      if (used == num.size()) return d;
    } catch (...) {
    }
    fail();
  }
};

// Writes one test as the server reads it, with its values as literals. The operators =, > and <
// stand without spaces, the others have one on each side; "is" has no value to read.
std::string renderTest(const std::string& column, const std::string& op, const db::SqlValues& values) {
  if (op == "between") return column + " between " + sqlLiteral(values[0]) + " and " + sqlLiteral(values[1]);
  if (op == "is") return column + " is null";
  if (op == "=" || op == ">" || op == "<") return column + op + sqlLiteral(values[0]);
  return column + " " + op + " " + sqlLiteral(values[0]);
}

// ---- the body builder -------------------------------------------------------------------------

std::vector<std::string> splitKeys(const std::string& keyList) {
  // "a_!_b" gives a and b. A list without the separator gives one name, and an empty list gives
  // one empty name.
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = keyList.find("_!_", start);
    out.push_back(keyList.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 3;
  }
  return out;
}

// Shapes a value by the field's tipe_data. For "number" and "relasi" an empty text becomes null,
// true becomes 1 and a numeric text becomes a number; for the other types a number becomes text,
// so 5 goes out as "5".
Json byKind(const Json& v, const std::string& tipe) {
  if (tipe == "number" || tipe == "relasi") {
    if (v.is_null()) return nullptr;
    if (v.is_number()) return v;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    // Only a string may be left here: get_ref throws for an array or object.
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return nullptr;
    if (auto i = parseInt64(s)) return *i;
    try {
      size_t used = 0;
      double d = std::stod(s, &used);
      // Only a text that is a number to its end counts: "12.5kg" stops after 4 of 6 characters and
      // goes out as text.
      if (used == s.size()) return d;
    } catch (...) {
    }
    return s;  // not a number: still valid JSON
  }
  if (v.is_null()) return nullptr;  // what the till holds as NULL the server holds as null
  if (v.is_string()) return v;
  return v.dump();
}

// Key values go out as text whatever their column's type, so 7 becomes "7", but null stays null.
Json keyText(const Json& v) {
  if (v.is_null()) return nullptr;
  if (v.is_string()) return v;
  return v.dump();
}

Json numberOrNull(const std::string& text) {
  if (auto v = parseInt64(text)) return *v;
  return nullptr;
}

// Reads the id as numberOrNull does, so the id_checkin stamped on a local row agrees with the one
// in its body.
db::SqlValue numberOrNullValue(const std::string& text) {
  if (auto v = parseInt64(text)) return *v;
  return db::sqlNull();
}

// Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw, and one
// bad name would stop the whole record.
std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// ---- Condition --------------------------------------------------------------------------------

Condition& Condition::add(Test t) {
  // whereSql() joins the column name into the statement as it stands, while values are bound, so
  // the name is checked before it is kept.
  db::checkIdentifier(t.column);
  tests_.push_back(std::move(t));
  return *this;
}

Condition& Condition::eq(const std::string& column, db::SqlValue value) {
  // In SQL "= null" is true for no row, so a null is tested with "is null" and carries no value.
  if (std::holds_alternative<std::monostate>(value)) return add({column, "is", {}, ""});
  return add({column, "=", {std::move(value)}, ""});
}

// Unlike eq, this has no form for null: a null bound here makes the test match no row.
Condition& Condition::gt(const std::string& column, db::SqlValue value) {
  return add({column, ">", {std::move(value)}, ""});
}

Condition& Condition::lt(const std::string& column, db::SqlValue value) {
  return add({column, "<", {std::move(value)}, ""});
}

// Both ends are included. The two values fill the two placeholders that whereSql() writes for this
// test.
Condition& Condition::between(const std::string& column, db::SqlValue low, db::SqlValue high) {
  return add({column, "between", {std::move(low), std::move(high)}, ""});
}

// Accepts only tests of the form column, operator, literal, joined by "and"; "or", brackets and
// dotted names are refused with an exception. Everything is parsed before tests_ is touched, so a
// refused text leaves the condition as it was.
Condition& Condition::fragment(const std::string& sqlText) {
  Lexer lx{sqlText};
  std::vector<Test> parsed;
  do {
    Test t;
    t.column = db::checkIdentifier(lx.word());
    t.op = lx.op();
    t.values.push_back(lx.literal());
    // The "and" between the two bounds is taken here, so the loop sees only those that join tests:
    // "total between 1 and 5 and active = 1" gives two tests, not three.
    if (t.op == "between") {
      if (!lx.keyword("and")) lx.fail();
      t.values.push_back(lx.literal());
    }
    parsed.push_back(std::move(t));
  } while (lx.keyword("and"));
  if (!lx.done()) lx.fail();
  // The server gets its own text back once; the parsed tests only run locally.
  std::string trimmed = sqlText;
  // At least one test was parsed by now, so the text is not blank and both searches find a
  // character.
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
  trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
  parsed.front().serverText = trimmed;
  // The mark says that the first test's serverText already holds this one's words: text() skips
  // it, while whereSql() and values() still use it. An empty serverText would not do, as that
  // means the test is rendered from its parts.
  for (size_t k = 1; k < parsed.size(); ++k) parsed[k].serverText = "\x01";
  for (auto& t : parsed) tests_.push_back(std::move(t));
  return *this;
}

// Without tests this is an empty string, and a query it is added to covers the whole table. The
// placeholders follow the order of tests_, which values() must keep as well.
std::string Condition::whereSql() const {
  std::string out;
  for (const auto& t : tests_) {
    out += out.empty() ? "where " : " and ";
    if (t.op == "between") out += t.column + " between ? and ?";
    else if (t.op == "is") out += t.column + " is null";
    else out += t.column + " " + t.op + " ?";
  }
  return out;
}

// One value for each placeholder of whereSql(): two for "between", none for "is".
db::SqlValues Condition::values() const {
  db::SqlValues out;
  for (const auto& t : tests_) out.insert(out.end(), t.values.begin(), t.values.end());
  return out;
}

// The server's form, without the word "where". Tests added by eq, gt, lt and between are rendered
// with literals; a fragment appears once, in its own words.
std::string Condition::text() const {
  std::string out;
  for (const auto& t : tests_) {
    if (t.serverText == "\x01") continue;
    if (!out.empty()) out += " and ";
    out += t.serverText.empty() ? renderTest(t.column, t.op, t.values) : t.serverText;
  }
  return out;
}

std::string sqlLiteral(const db::SqlValue& value) { return sync::sqlLiteral(value); }

// ---- bodies and records -------------------------------------------------------------------------

namespace {

// The body of an insert or update of rows, read by condition in key order.
std::string rowsBody(Context& ctx, const std::string& table, const Json& rows, const Condition& condition,
                     const std::string& operation, const std::string& keyList, const std::string& now) {
  // Gives one JSON object per row, joined by commas with no brackets around them, and an empty
  // string for no rows. An update object holds "where" and "data"; an insert object holds the
  // row's local key and, in "data", an array of two objects: the key columns, then the remaining
  // fields with the stamps.
  const std::string key = localKey(table);
  const auto& fields = ctx.tableFields.of(ctx.db(), table);
  const auto keys = splitKeys(keyList);
  const Json idUser = numberOrNull(ctx.akun.id_users);
  const Json idCheckin = numberOrNull(ctx.akun.id_checking);

  std::string out;
  for (const auto& row : rows) {
    Json obj = Json::object();
    if (operation == "update") {
      obj["where"] = condition.text();
      Json data = Json::object();
      for (const auto& f : fields) data[f.field] = byKind(field(row, f.field.c_str()), f.tipe_data);
      // Erased before they are set again, because ordered_json leaves an existing key in its old
      // place on assignment; this way the two stamps come last.
      data.erase("updated_by");
      data.erase("updated_at");
      data["updated_by"] = idUser;
      data["updated_at"] = now;
      obj["data"] = std::move(data);
    } else {
      obj[key] = field(row, key.c_str());
      Json first = Json::object();
      for (const auto& k : keys) first[k] = keyText(field(row, k.c_str()));
      Json second = Json::object();
      for (const auto& f : fields) {
        bool isKey = false;
        for (const auto& k : keys) isKey = isKey || k == f.field;
        // A key column goes into the first object only.
        if (!isKey) second[f.field] = byKind(field(row, f.field.c_str()), f.tipe_data);
      }
      // The builder's own values come last and win over columns of the same name.
      for (const char* fixed : {"active", "id_checkin", "created_by", "created_at"}) second.erase(fixed);
      second["active"] = true;
      second["id_checkin"] = idCheckin;
      second["created_by"] = idUser;
      second["created_at"] = now;
      obj["data"] = Json::array({std::move(first), std::move(second)});
    }
    if (!out.empty()) out += ",";
    out += dumpJson(obj);
  }
  return out;
}

// An insert of the shop's own transaction rows stamps the rows it describes as its body does.
void stampInserted(Context& ctx, const std::string& table, const Condition& condition, const std::string& now) {
  // Rows of other tables, such as those of another shop, keep their own values.
  if (table != shopTable(ctx, "_transaksi") && table != shopTable(ctx, "_transaksi_log")) return;
  // The order follows the statement: the two SET placeholders first, then those of the condition.
  db::SqlValues values{now, numberOrNullValue(ctx.akun.id_checking)};
  for (auto& v : condition.values()) values.push_back(std::move(v));
  ctx.db().run("UPDATE " + table + " SET created_at = ?, id_checkin = ? " + condition.whereSql(), values);
}

}  // namespace

// Reads the rows that match and gives the body of their change. A delete gives "{}" when no row
// matches, so it must be called before the local delete. An insert also writes: it stamps the
// local rows with the same time its body carries. An insert or update that finds no rows gives an
// empty string.
std::string getdatajson(Context& ctx, const std::string& table, const Condition& condition,
                        const std::string& operation, const std::string& keyList) {
  // The name is joined into the SQL below, where it cannot be bound as a value.
  db::checkIdentifier(table);
  if (operation != "insert" && operation != "update" && operation != "delete")
    throw std::invalid_argument("unknown operation " + operation);
  const std::string key = localKey(table);
  auto rows = ctx.db().query("select * from " + table + " " + condition.whereSql() + " order by " + key,
                             condition.values());
  if (operation == "delete") {
    if (rows.empty()) return "{}";
    Json body = Json::object();
    body["where"] = condition.text();
    return dumpJson(body);
  }
  const std::string now = getDateTime(ctx.clock());
  std::string out = rowsBody(ctx, table, rows, condition, operation, keyList, now);
  if (operation == "insert" && !rows.empty()) stampInserted(ctx, table, condition, now);
  return out;
}

// Three quoted values separated by commas. The body is encoded because JSON may hold quotes, and
// base64 has none; table and operation go in as they are, so they must hold no quote.
std::string changeRecord(const std::string& table, const std::string& operation, const std::string& body) {
  return "'" + table + "', '" + operation + "', '" + base64encode(body) + "'";
}

namespace {

// An id column's value as a number when its text is one, as the server's number columns compare it.
db::SqlValue idValue(const Json& v) {
  // "15" is compared as the number 15, while a text such as "A1" stays text.
  if (v.is_string())
    if (auto i = parseInt64(v.get<std::string>())) return *i;
  return toSqlValue(v);
}

// The condition that names line, and the lines of those given that it names.
struct Naming {
  Condition condition;
  // Points into the lines given to nameAmong and owns nothing, so it is good only as long as they
  // live.
  std::vector<const Json*> named;
};

// Starts from code and name and adds a test only while more than one line still matches: the item
// id, then the sign of the total, then the row's key. For two lines with the same code, name and
// item and totals of 50000 and -5000, the sign settles it, and the first gets "total > 0" without
// its key. With no lines given, the condition stays at code and name.
Naming nameAmong(const Json& line, const Json& lines, const std::string& key) {
  auto text = [](const Json& r, const char* column) { return asText(field(r, column)); };
  auto sign = [](const Json& r) {
    const double t = asDouble(field(r, "total"));
    // Gives 1, 0 or -1.
    return (t > 0) - (t < 0);
  };
  Naming n;
  for (const auto& other : lines)
    if (text(other, "kode_transaksi") == text(line, "kode_transaksi") &&
        text(other, "nama_transaksi") == text(line, "nama_transaksi"))
      n.named.push_back(&other);
  n.condition.eq("kode_transaksi", toSqlValue(field(line, "kode_transaksi")))
      .eq("nama_transaksi", toSqlValue(field(line, "nama_transaksi")));
  // Applies to the list the same test that was just added to the condition, so that named keeps
  // showing what the condition would match.
  auto narrow = [&](const auto& alike) {
    std::vector<const Json*> kept;
    for (const Json* r : n.named)
      if (alike(*r)) kept.push_back(r);
    n.named = std::move(kept);
  };
  if (n.named.size() > 1) {
    n.condition.eq("id_transaksi", idValue(field(line, "id_transaksi")));
    narrow([&](const Json& r) { return text(r, "id_transaksi") == text(line, "id_transaksi"); });
  }
  // A service line and its discount line share name and item: the discount is the one below 0.
  if (n.named.size() > 1 && !field(line, "total").is_null()) {
    const int s = sign(line);
    if (s > 0) n.condition.gt("total", int64_t{0});
    else if (s < 0) n.condition.lt("total", int64_t{0});
    else n.condition.eq("total", int64_t{0});
    // Lines with a null total drop out, since no comparison with NULL is true in SQL and the test
    // just added would not match them.
    narrow([&](const Json& r) { return !field(r, "total").is_null() && sign(r) == s; });
  }
  // Alike in every field the server compares: the row's own key, which the queue sends as its server id.
  if (n.named.size() > 1 && !key.empty() && !field(line, key.c_str()).is_null()) {
    n.condition.eq(key, toSqlValue(field(line, key.c_str())));
    narrow([&](const Json& r) { return text(r, key.c_str()) == text(line, key.c_str()); });
  }
  return n;
}

}  // namespace

Condition lineNamed(const Json& line, const Json& lines, const std::string& key) {
  return nameAmong(line, lines, key).condition;
}

// May match several lines, for example a service and its discount. A null idTransaksi is tested
// with "is null", through eq.
Condition lineItemRows(const std::string& kode, const db::SqlValue& idTransaksi) {
  Condition c;
  c.eq("kode_transaksi", kode).eq("id_transaksi", idTransaksi);
  return c;
}

// Key order makes the records come out in the same order on every call.
Json transactionLines(Context& ctx, const std::string& table, const std::string& kode) {
  db::checkIdentifier(table);
  return ctx.db().query("select * from " + table + " where kode_transaksi = ? order by " + localKey(table), {kode});
}

// Makes one record per row after a change. before holds the transaction's lines as they were, and
// the condition is taken from there, while the data of an update is read from the table now: a
// line renamed from A to B is sought as A and sent with B. A row not found in before is named by
// its own values.
std::vector<std::string> lineRecords(Context& ctx, const std::string& table, const std::string& operation,
                                     const Json& rows, const Json& before) {
  if (operation != "update" && operation != "delete") throw std::invalid_argument("lineRecords: " + operation);
  const std::string key = localKey(table);
  const std::string now = getDateTime(ctx.clock());
  std::vector<std::string> out;
  for (const auto& row : rows) {
    // Named as the server holds it: as the row was.
    const Json* was = &row;
    for (const auto& b : before)
      if (field(b, key.c_str()) == field(row, key.c_str())) {
        was = &b;
        break;
      }
    const Condition named = lineNamed(*was, before, key);
    if (operation == "delete") {
      out.push_back(changeRecord(table, operation, dumpJson(Json{{"where", named.text()}})));
      continue;
    }
    const Json current =
        ctx.db().query("select * from " + table + " where " + key + " = ?", {toSqlValue(field(row, key.c_str()))});
    // The row is no longer in the table, so there is nothing to send as its update.
    if (current.empty()) continue;
    out.push_back(changeRecord(table, operation, rowsBody(ctx, table, current, named, operation, kKeyTransaksiLog, now)));
  }
  return out;
}

// Gives the header's record first, then one for each line of the sale. For an insert it also
// stamps the local rows, so it is more than a read.
std::vector<std::string> transaksiRecords(Context& ctx, const std::string& word, const std::string& operation,
                                          const std::string& kode) {
  const std::string header = shopTable(word, "_transaksi");
  const std::string log = shopTable(word, "_transaksi_log");
  auto& db = ctx.db();
  std::vector<std::string> records;
  // InsertToResubmit calls this inside the transaction of saveThenQueue, so this one has to work
  // nested in another.
  db.transaction([&] {
    records.push_back(changeRecord(header, operation,
                                   getdatajson(ctx, header, Condition().eq("kode_transaksi", kode), operation,
                                               kKeyTransaksi)));
    // The sale's lines are read once; each record describes its own line, named among them.
    const Json lines = transactionLines(ctx, log, kode);
    // One time for all the lines and for the stamp below, so each line's created_at equals the one
    // in its body.
    const std::string now = getDateTime(ctx.clock());
    const std::string key = localKey(log);
    for (const auto& line : lines) {
      const Condition c = lineNamed(line, lines, key);
      records.push_back(changeRecord(log, operation,
                                     operation == "delete" ? dumpJson(Json{{"where", c.text()}})
                                                           : rowsBody(ctx, log, Json::array({line}), c, operation,
                                                                      kKeyTransaksiLog, now)));
    }
    // Every line is in some line's body: the insert stamps them all at once.
    if (operation == "insert" && !lines.empty()) stampInserted(ctx, log, Condition().eq("kode_transaksi", kode), now);
  });
  return records;
}

// Queues a stored transaction again under the given operation; its rows stay as they are, apart
// from the stamps of an insert.
void InsertToResubmit(Context& ctx, const std::string& word, const std::string& operation,
                      const std::string& kode) {
  saveThenQueue(ctx, [&] { return transaksiRecords(ctx, word, operation, kode); });
}

// write makes its local changes and returns the records that describe them. It runs first and
// inside the transaction, so whatever it throws leaves before anything is queued.
void saveThenQueue(Context& ctx, const std::function<std::vector<std::string>()>& write) {
  // The records are queued with the rows they describe; "Online & Offline" sends them after the commit.
  ctx.db().transaction([&] { sync::queueRecords(ctx, write()); });
}

// Deletes a transaction with its lines and, for two values of kind, corrects the stock. A
// std::exception on the way is logged and shown as a warning, and the result is false; reloadList
// is not called then.
bool deleteDataTransaksi(Context& ctx, const std::string& word, const std::string& kind,
                         const nlohmann::ordered_json& params, const std::string& kode,
                         const std::function<void()>& reloadList) {
  auto& ui = ctx.ui();
  ui.showWait();
  const std::string header = shopTable(word, "_transaksi");
  const std::string log = shopTable(word, "_transaksi_log");
  db::SqliteJson lines;
  try {
    // The deletes are queued with the local delete, so neither is kept without the other.
    saveThenQueue(ctx, [&] {
      Condition byKode;
      byKode.eq("kode_transaksi", kode);
      // Built before the deletes below: once the rows are gone, getdatajson would give "{}" and
      // the record would name nothing.
      std::vector<std::string> records{
          changeRecord(header, "delete", getdatajson(ctx, header, byKode, "delete", kKeyTransaksi)),
          changeRecord(log, "delete", getdatajson(ctx, log, byKode, "delete", kKeyTransaksiLog))};
      // Also read ahead of the deletes, because the stock functions need the lines afterwards.
      lines = ctx.db().query("select * from " + log + " where kode_transaksi = ? order by " + localKey(log), {kode});
      db::deleteSqlite(ctx.db(), header, "where kode_transaksi = ?", {kode});
      db::deleteSqlite(ctx.db(), log, "where kode_transaksi = ?", {kode});
      // The stock the lines moved goes back with them.
      if (kind == "add_produk_masuk") backoffice::SingkronProduk(ctx, lines, word, params);
      else if (kind == "inventroy") backoffice::SingkronProdukInventory(ctx, lines, word, params);
      return records;
    });
  } catch (const std::exception& e) {
    logLine(std::string("deleteDataTransaksi: ") + errorText(e));
    ui.closeWait();
    ui.toastWarning("Terjadi Kesalahan");
    return false;
  }
  // Called after the commit, so the list is loaded without the deleted rows. An empty kind skips
  // it.
  if (!kind.empty() && reloadList) reloadList();
  ui.closeWait();
  ui.toast("Data Berhasil Terhapus");
  return true;
}

// Removes a single line and leaves the header and the stock alone. Only mode "update" queues a
// delete for the server; in other modes the line goes locally and the list of records stays empty.
void deleteDataTransaksiDetail(Context& ctx, const nlohmann::ordered_json& row, const std::string& mode,
                               const std::string& word) {
  const std::string log = shopTable(word, "_transaksi_log");
  const std::string key = localKey(log);
  saveThenQueue(ctx, [&] {
    std::vector<std::string> records;
    // The one row that goes, named among its transaction's lines.
    const Json stored = ctx.db().query("select * from " + log + " where " + key + " = ?", {toSqlValue(field(row, key.c_str()))});
    // The line is still stored here, so it is among its transaction's lines and can be told apart
    // from others with the same code and name.
    if (mode == "update" && !stored.empty())
      records = lineRecords(ctx, log, "delete", stored,
                            transactionLines(ctx, log, asText(field(stored[0], "kode_transaksi"))));
    db::deleteSqlite(ctx.db(), log, "where " + key + " = ?", {toSqlValue(field(row, key.c_str()))});
    return records;
  });
}

}  // namespace lumora::sales
