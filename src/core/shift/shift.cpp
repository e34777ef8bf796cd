#include "shift/shift.h"

#include <nlohmann/json.hpp>

#include "account/akun.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_values.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "sales/transaksi_tables.h"
#include "sync/change_queue.h"
#include "sync/sync_download.h"

namespace lumora::shift {
namespace {

using Json = nlohmann::ordered_json;

bool isDigits(const std::string& s) {
  return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The shift id as the number the rows hold (as text when it holds none).
db::SqlValue idValue(const std::string& id) {
  if (isDigits(id)) return static_cast<int64_t>(std::stoll(id));
  return id;
}

Json userId(Context& ctx) {
  return isDigits(ctx.akun.id_users) ? Json(std::stoll(ctx.akun.id_users)) : Json(nullptr);
}

Json latlngJson(Context& ctx) { return ctx.setting.latlng ? Json(*ctx.setting.latlng) : Json(nullptr); }
db::SqlValue latlngValue(Context& ctx) {
  return ctx.setting.latlng ? db::SqlValue(*ctx.setting.latlng) : db::sqlNull();
}

// The wait dialog and the token check before a server write; false (wait dialog closed) when the
// check got no answer or refused the token.
bool beginWrite(Context& ctx, bool checkToken) {
  ctx.ui().showWait();
  if (!checkToken) return true;
  account::TokenCheck check = account::TokenCheck::noAnswer;
  try {
    check = account::cekToken(ctx);
  } catch (const std::exception& e) {
    logLine(std::string("token check failed: ") + errorText(e));
  }
  if (check == account::TokenCheck::answered) return true;
  ctx.ui().closeWait();
  return false;
}

// Posts {"data": data} to the shift table's address; with closeLoader the wait dialog is closed on
// every outcome. Answers the shift row the server answered (the row of id for an update); nothing,
// after the message, when the server did not take it or its 200 was not such an answer.
std::optional<net::StoredRow> post(Context& ctx, const Json& data, const std::string& action, const std::string& id,
                                   bool closeLoader = true) {
  std::string url;
  try {
    url = net::getUrl(ctx, "t_checking", action);
  } catch (const std::exception&) {
    if (closeLoader) ctx.ui().closeWait();
    throw;
  }
  if (!id.empty()) url += "/" + id;
  auto answer = net::sendApiPOst(ctx, Json{{"data", data}}.dump(), url, net::Caller::screen, closeLoader);
  if (!answer) return std::nullopt;
  auto row = net::storedRow(*answer, isDigits(id) ? std::optional<int64_t>(std::stoll(id)) : std::nullopt);
  if (!row) net::notTheServersAnswer(ctx, "shift " + action);
  return row;
}

}  // namespace

std::vector<std::string> staffNames(Context& ctx) {
  std::vector<std::string> out;
  const std::string table = sales::shopTable(ctx, "_karyawan");
  if (db::tableColumnNames(ctx.db(), table).count("nama_karyawan") == 0) return out;
  for (const auto& r : db::selectSqlite(ctx.db(), table, "nama_karyawan", "", "order by " + sales::localKey(table))) {
    const auto& v = r["nama_karyawan"];
    if (v.is_string() && !v.get_ref<const std::string&>().empty()) out.push_back(v.get<std::string>());
  }
  return out;
}

Proses prosesStep(Context& ctx) {
  if (ctx.akun.status_work != "ON") return Proses::start;
  // Only what this shop can send: another shop's leftover changes wait for that shop's login.
  if (sync::jumlahResubmit(ctx) > 0) return Proses::resubmitFirst;
  return Proses::cashEntry;
}

std::optional<int64_t> cashAmount(const std::string& text) {
  if (!isDigits(text)) return std::nullopt;
  const int64_t amount = std::stoll(text);
  if (amount <= 100) return std::nullopt;
  return amount;
}

bool startWork(Context& ctx, const std::string& waktuStart, const std::string& namaKasir,
               const std::string& keterangan) {
  if (!beginWrite(ctx, true)) return false;
  const Json idToko = isDigits(ctx.akun.id_toko) ? Json(std::stoll(ctx.akun.id_toko)) : Json(ctx.akun.id_toko);
  const std::string tgl = getDate(ctx.clock());
  Json data = {{"id_toko", idToko},         {"nama_kasir", namaKasir}, {"keterangan", keterangan},
               {"waktu_start", waktuStart}, {"tgl", tgl},              {"latlng", latlngJson(ctx)},
               {"status", "Windows"},       {"active", "1"},           {"created_by", userId(ctx)},
               {"created_at", getDateTime(ctx.clock())}};
  // Without the id the server gave the shift no sale could carry it.
  auto answer = post(ctx, data, "insert", "");
  if (!answer) return false;
  const std::string id = std::to_string(answer->id);
  db::insertSqlite(ctx.db(), "t_checking", "id, id_toko, nama_kasir, keterangan, waktu_start, tgl, latlng, status",
                   db::placeholders(8),
                   {idValue(id), idValue(ctx.akun.id_toko), namaKasir, keterangan, waktuStart, tgl, latlngValue(ctx),
                    std::string("Windows")});
  sync::stepTotalData(ctx, "t_checking", 1);  // the server counts it from here on
  ctx.akun.status_work = "ON";
  ctx.akun.id_checking = id;
  return true;
}

bool stopWork(Context& ctx, bool checkToken, std::optional<int64_t> totalTunai) {
  if (!beginWrite(ctx, checkToken)) return false;
  return postShiftStop(ctx, true, totalTunai);
}

bool postShiftStop(Context& ctx, bool closeLoader, std::optional<int64_t> totalTunai) {
  const std::string stop = getDateTime(ctx.clock());
  // One update carries the count and the stop: the server never holds a count without its stop.
  Json data = Json::object();
  if (totalTunai) data["total_tunai"] = *totalTunai;
  data.update(Json{{"waktu_stop", stop},
                   {"latlng", latlngJson(ctx)},
                   {"status", "Windows"},
                   {"active", "1"},
                   {"updated_by", userId(ctx)},
                   {"updated_at", getDateTime(ctx.clock())}});
  if (!post(ctx, data, "update", ctx.akun.id_checking, closeLoader)) return false;
  std::string set = "waktu_stop = ?, latlng = ?";
  db::SqlValues values{stop, latlngValue(ctx)};
  if (totalTunai) {
    set += ", total_tunai = ?";
    values.emplace_back(*totalTunai);
  }
  values.push_back(idValue(ctx.akun.id_checking));
  db::updateSqlite(ctx.db(), "t_checking", set, "id = ?", values);
  ctx.akun.status_work = "OFF";
  return true;
}

SisaData getSisaDataAll(Context& ctx) {
  switch (account::cekToken(ctx)) {
    case account::TokenCheck::noAnswer: return SisaData::unchecked;
    case account::TokenCheck::refused: return SisaData::refused;
    case account::TokenCheck::answered: break;
  }
  bool differs = false;
  for (const auto& menu : ctx.akun.menus) {
    const auto table = menu.find("table_name");
    if (table == menu.end() || !table->is_string()) continue;
    // Only rows the server has seen carry its id: cart lines, held sales and rows still queued do not;
    // a table not made here yet holds nothing.
    const int64_t local = sync::serverRowCount(ctx, table->get<std::string>());
    if (intOf(menu.value("total_data", Json())) - local < 0) {
      logLine("row counts differ: " + table->get<std::string>());
      differs = true;
      break;
    }
  }
  if (!differs) return SisaData::ok;
  ctx.ui().toast(kSelisihData);
  if (ctx.akun.status_work == "ON" && isDigits(ctx.akun.id_checking)) stopWork(ctx, false);
  return SisaData::mismatch;
}

}  // namespace lumora::shift
