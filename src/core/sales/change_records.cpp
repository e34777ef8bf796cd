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
      fail();
    }
    size_t start = i;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    std::string num = s.substr(start, i - start);
    if (auto v = parseInt64(num)) return *v;
    try {
      size_t used = 0;
      double d = std::stod(num, &used);
      if (used == num.size()) return d;
    } catch (...) {
    }
    fail();
  }
};

std::string renderTest(const std::string& column, const std::string& op, const db::SqlValues& values) {
  if (op == "between") return column + " between " + sqlLiteral(values[0]) + " and " + sqlLiteral(values[1]);
  if (op == "is") return column + " is null";
  if (op == "=" || op == ">" || op == "<") return column + op + sqlLiteral(values[0]);
  return column + " " + op + " " + sqlLiteral(values[0]);
}

// ---- the body builder -------------------------------------------------------------------------

std::vector<std::string> splitKeys(const std::string& keyList) {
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

Json byKind(const Json& v, const std::string& tipe) {
  if (tipe == "number" || tipe == "relasi") {
    if (v.is_null()) return nullptr;
    if (v.is_number()) return v;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return nullptr;
    if (auto i = parseInt64(s)) return *i;
    try {
      size_t used = 0;
      double d = std::stod(s, &used);
      if (used == s.size()) return d;
    } catch (...) {
    }
    return s;  // not a number: still valid JSON
  }
  if (v.is_null()) return nullptr;  // what the till holds as NULL the server holds as null
  if (v.is_string()) return v;
  return v.dump();
}

Json keyText(const Json& v) {
  if (v.is_null()) return nullptr;
  if (v.is_string()) return v;
  return v.dump();
}

Json numberOrNull(const std::string& text) {
  if (auto v = parseInt64(text)) return *v;
  return nullptr;
}

db::SqlValue numberOrNullValue(const std::string& text) {
  if (auto v = parseInt64(text)) return *v;
  return db::sqlNull();
}

std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// ---- Condition --------------------------------------------------------------------------------

Condition& Condition::add(Test t) {
  db::checkIdentifier(t.column);
  tests_.push_back(std::move(t));
  return *this;
}

Condition& Condition::eq(const std::string& column, db::SqlValue value) {
  if (std::holds_alternative<std::monostate>(value)) return add({column, "is", {}, ""});
  return add({column, "=", {std::move(value)}, ""});
}

Condition& Condition::gt(const std::string& column, db::SqlValue value) {
  return add({column, ">", {std::move(value)}, ""});
}

Condition& Condition::lt(const std::string& column, db::SqlValue value) {
  return add({column, "<", {std::move(value)}, ""});
}

Condition& Condition::between(const std::string& column, db::SqlValue low, db::SqlValue high) {
  return add({column, "between", {std::move(low), std::move(high)}, ""});
}

Condition& Condition::fragment(const std::string& sqlText) {
  Lexer lx{sqlText};
  std::vector<Test> parsed;
  do {
    Test t;
    t.column = db::checkIdentifier(lx.word());
    t.op = lx.op();
    t.values.push_back(lx.literal());
    if (t.op == "between") {
      if (!lx.keyword("and")) lx.fail();
      t.values.push_back(lx.literal());
    }
    parsed.push_back(std::move(t));
  } while (lx.keyword("and"));
  if (!lx.done()) lx.fail();
  // The server gets its own text back once; the parsed tests only run locally.
  std::string trimmed = sqlText;
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
  trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
  parsed.front().serverText = trimmed;
  for (size_t k = 1; k < parsed.size(); ++k) parsed[k].serverText = "\x01";
  for (auto& t : parsed) tests_.push_back(std::move(t));
  return *this;
}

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

db::SqlValues Condition::values() const {
  db::SqlValues out;
  for (const auto& t : tests_) out.insert(out.end(), t.values.begin(), t.values.end());
  return out;
}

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
  if (table != shopTable(ctx, "_transaksi") && table != shopTable(ctx, "_transaksi_log")) return;
  db::SqlValues values{now, numberOrNullValue(ctx.akun.id_checking)};
  for (auto& v : condition.values()) values.push_back(std::move(v));
  ctx.db().run("UPDATE " + table + " SET created_at = ?, id_checkin = ? " + condition.whereSql(), values);
}

}  // namespace

std::string getdatajson(Context& ctx, const std::string& table, const Condition& condition,
                        const std::string& operation, const std::string& keyList) {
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

std::string changeRecord(const std::string& table, const std::string& operation, const std::string& body) {
  return "'" + table + "', '" + operation + "', '" + base64encode(body) + "'";
}

std::vector<std::string> transaksiRecords(Context& ctx, const std::string& word, const std::string& operation,
                                          const std::string& kode) {
  const std::string header = shopTable(word, "_transaksi");
  const std::string log = shopTable(word, "_transaksi_log");
  const std::string key = localKey(log);
  auto& db = ctx.db();
  std::vector<std::string> records;
  db.transaction([&] {
    records.push_back(changeRecord(header, operation,
                                   getdatajson(ctx, header, Condition().eq("kode_transaksi", kode), operation,
                                               kKeyTransaksi)));
    // The sale's lines are read once: each line's body is made of the lines its condition holds, and how
    // many share a name, and an item, is counted among them.
    auto lines = db.query("select * from " + log + " where kode_transaksi = ? order by " + key, {kode});
    // As the condition tests them: "is null" for no value, "=" otherwise.
    auto same = [](const Json& other, const Json& value) { return value.is_null() ? other.is_null() : other == value; };
    auto alike = [&](const Json& other, const Json& line, bool byItem, bool byKey) {
      auto sameIn = [&](const char* column) { return same(field(other, column), field(line, column)); };
      return sameIn("nama_transaksi") && (!byItem || sameIn("id_transaksi")) && (!byKey || sameIn(key.c_str()));
    };
    auto sharing = [&](const Json& line, bool byItem) {
      return std::count_if(lines.begin(), lines.end(), [&](const Json& other) { return alike(other, line, byItem, false); });
    };
    const std::string now = getDateTime(ctx.clock());
    for (const auto& line : lines) {
      Condition c;
      c.eq("kode_transaksi", kode).eq("nama_transaksi", toSqlValue(field(line, "nama_transaksi")));
      // Lines that share a name are told apart by their item, then by their own key.
      const bool byItem = sharing(line, false) > 1;
      const bool byKey = byItem && sharing(line, true) > 1;
      if (byItem) c.eq("id_transaksi", toSqlValue(field(line, "id_transaksi")));
      if (byKey) c.eq(key, toSqlValue(field(line, key.c_str())));
      Json held = Json::array();
      for (const auto& other : lines)
        if (alike(other, line, byItem, byKey)) held.push_back(other);
      records.push_back(changeRecord(log, operation,
                                     operation == "delete" ? dumpJson(Json{{"where", c.text()}})
                                                           : rowsBody(ctx, log, held, c, operation, kKeyTransaksiLog, now)));
    }
    // Every line is in some line's body: the insert stamps them all at once.
    if (operation == "insert" && !lines.empty()) stampInserted(ctx, log, Condition().eq("kode_transaksi", kode), now);
  });
  return records;
}

void InsertToResubmit(Context& ctx, const std::string& word, const std::string& operation,
                      const std::string& kode) {
  saveThenQueue(ctx, [&] { return transaksiRecords(ctx, word, operation, kode); });
}

void saveThenQueue(Context& ctx, const std::function<std::vector<std::string>()>& write) {
  // The records are queued with the rows they describe; "Online & Offline" sends them after the commit.
  ctx.db().transaction([&] { sync::queueRecords(ctx, write()); });
}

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
      std::vector<std::string> records{
          changeRecord(header, "delete", getdatajson(ctx, header, byKode, "delete", kKeyTransaksi)),
          changeRecord(log, "delete", getdatajson(ctx, log, byKode, "delete", kKeyTransaksiLog))};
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
  if (!kind.empty() && reloadList) reloadList();
  ui.closeWait();
  ui.toast("Data Berhasil Terhapus");
  return true;
}

void deleteDataTransaksiDetail(Context& ctx, const nlohmann::ordered_json& row, const std::string& mode,
                               const std::string& word) {
  const std::string log = shopTable(word, "_transaksi_log");
  const std::string key = localKey(log);
  saveThenQueue(ctx, [&] {
    std::vector<std::string> records;
    if (mode == "update") {
      const auto& id = field(row, "id_transaksi");
      db::SqlValue idValue = toSqlValue(id);
      if (id.is_string())
        if (auto v = parseInt64(id.get<std::string>())) idValue = *v;
      records.push_back(changeRecord(
          log, "delete", getdatajson(ctx, log, Condition().eq("id_transaksi", idValue), "delete", kKeyTransaksiLog)));
    }
    db::deleteSqlite(ctx.db(), log, "where " + key + " = ?", {toSqlValue(field(row, key.c_str()))});
    return records;
  });
}

}  // namespace lumora::sales
