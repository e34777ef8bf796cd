#include "sync/change_queue.h"

#include <set>
#include <vector>

#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "net/send_api.h"
#include "sync/where_condition.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

std::set<std::string> tableColumns(db::Database& db, const std::string& table) {
  std::set<std::string> out;
  for (const auto& c : db.query("select name from pragma_table_info(?)", {table})) out.insert(c["name"].get<std::string>());
  return out;
}

db::SqlValue idValue(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return db::sqlNull();
}

void enqueue(Context& ctx, const DataResubmit& r) {
  std::string shop = queueShop(ctx);
  db::insertSqlite(ctx.db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                   {r.nama_tabel, r.status, r.isi_data, shop.empty() ? db::sqlNull() : db::SqlValue(shop)});
}

// Sends the record at once; true when the server accepted it.
bool sendNow(Context& ctx, const DataResubmit& r) {
  Json body = changeObjects(r.isi_data);
  std::string address = resubmitAddress(ctx, r.nama_tabel, r.status);
  if (address.empty()) {
    logLine("resubmit " + r.nama_tabel + " " + r.status + ": no server address, queued");
    return false;
  }
  auto answer = net::sendApiPOst(ctx, body.dump(), ctx.options().apiBase + "resubmit-" + address, net::Caller::none,
                                 false);
  // What and how many, never the body: it carries customers' and patients' data.
  logLine("resubmit " + r.nama_tabel + " " + r.status + ": " + std::to_string(body.size()) + " records, " +
          (answer ? "accepted" : "not accepted"));
  if (!answer) return false;
  if (r.status == "insert") {
    try {
      applyInsertAnswer(ctx, r.nama_tabel, Json::parse(answer->body));
    } catch (const std::exception& e) {
      // The server holds the rows; only the local ids stay as they were.
      logLine("resubmit " + r.nama_tabel + ": insert answer not applied: " + e.what());
    }
  }
  return true;
}

}  // namespace

DataResubmit parseDataResubmit(const std::string& record) {
  std::string clean;
  for (char c : record)
    if (c != '\'' && c != ' ') clean += c;
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = clean.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(clean.substr(start, comma - start));
  parts.push_back(clean.substr(start));
  parts.resize(3);
  return {parts[0], parts[1], parts[2]};
}

std::string getUrldata(Context& ctx, const std::string& table, const std::string& operation) {
  const char* column = operation == "insert"   ? "url_post"
                       : operation == "update" ? "url_update"
                       : operation == "delete" ? "url_delete"
                                               : nullptr;
  if (!column) return "";
  auto rows = net::getSqliteJson(ctx, table);
  if (rows.empty()) return "";
  return layout::textOf(rows[0][column]);
}

std::string resubmitAddress(Context& ctx, const std::string& table, const std::string& operation) {
  std::string address = getUrldata(ctx, table, operation);
  replaceAll(address, "/$where", "");
  replaceAll(address, "$tahun", "");
  replaceAll(address, "$bulan", "");
  replaceAll(address, "$tglskrng", getDate(ctx.clock()));
  return address;
}

Json changeObjects(const std::string& isiData) {
  std::string text = base64decode(isiData);
  size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return Json::array();
  Json list = Json::parse("[" + text + "]");
  for (const auto& o : list)
    if (!o.is_object()) throw std::invalid_argument("a change is not an object");
  return list;
}

bool isOnline(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild", "where kategori = ? and status = 1",
                               "limit 1", {std::string("Koneksi")});
  return !rows.empty() && rows[0]["nama_fild"] == "Online & Offline";
}

int applyInsertAnswer(Context& ctx, const std::string& table, const Json& answer) {
  if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array())
    throw std::invalid_argument("the insert answer has no data list");
  auto& db = ctx.db();
  db::checkIdentifier(table);
  const auto columns = tableColumns(db, table);
  int changed = 0;
  db.transaction([&] {
    for (const auto& entry : answer["data"]) {
      if (!entry.is_object() || !entry.contains("id") || !entry.contains("where") || !entry["where"].is_string())
        continue;
      auto comparisons = parseWhere(entry["where"].get<std::string>());
      if (!comparisons) continue;
      std::string condition;
      db::SqlValues values{idValue(entry["id"])};
      bool known = true;
      for (const auto& c : *comparisons) {
        if (!columns.count(c.column)) {
          known = false;
          break;
        }
        condition += (condition.empty() ? "" : " and ") + c.column + " = ?";
        values.push_back(c.value);
      }
      if (!known) continue;
      changed += db.run("UPDATE " + table + " SET id = ? where " + condition, values);
    }
  });
  return changed;
}

std::string queueShop(const Context& ctx) { return ctx.akun.id_toko; }

std::string shopCondition() { return "(id_toko = ? or id_toko is null)"; }

db::SqlValues shopValues(const Context& ctx) { return {queueShop(ctx)}; }

int64_t jumlahResubmit(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_resubmit", "count(*) n", "where " + shopCondition(), "", shopValues(ctx));
  return rows[0]["n"].get<int64_t>();
}

void setSimpanDataDraft(Context& ctx, const std::string& record) {
  DataResubmit r = parseDataResubmit(record);
  bool accepted = false;
  try {
    accepted = isOnline(ctx) && sendNow(ctx, r);
  } catch (const std::exception& e) {
    logLine("resubmit " + r.nama_tabel + " " + r.status + ": not sent (" + e.what() + "), queued");
  }
  if (!accepted) enqueue(ctx, r);
}

}  // namespace lumora::sync
