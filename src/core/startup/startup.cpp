#include "startup/startup.h"

#include "account/akun.h"
#include "common/business.h"
#include "common/context.h"
#include "common/hex_color.h"
#include "common/location.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "qris/scanner_qris.h"
#include "sync/sync_download.h"

namespace lumora::startup {

void setWarnaApp(Context& ctx) {
  try {
    auto rows = db::selectSqlite(ctx.db(), "m_warna_aplikasi", "*");
    if (rows.empty()) return;
    const auto& row = rows[0];
    if (!row["color"].is_null()) {
      ctx.setting.color = colorFromAppearanceText(row["color"].get<std::string>());
      ctx.setting.color_background = colorFromAppearanceText(row["color_background"].get<std::string>());
    }
    if (!row["ukuran_tulisan"].is_null()) {
      const auto& v = row["ukuran_tulisan"];
      ctx.setting.ukuran_tulisan = v.is_string() ? std::stod(v.get<std::string>()) : v.get<double>();
    }
  } catch (const std::exception&) {
    // The theme keeps what was set so far.
  }
}

std::optional<std::string> setLoading(Context& ctx) {
  // The position lookup runs without holding up start-up.
  ctx.ui().later(0, [&ctx] { getalamat(ctx); });
  try {
    account::setToken(ctx);
  } catch (const std::exception&) {
  }
  try {
    ctx.db().open();
  } catch (const std::exception& e) {
    // A file that cannot be opened is moved aside and a new one started.
    logLine(std::string("database cannot be opened: ") + errorText(e));
    account::repairDatabase(ctx);
  }
  // A layout answer that cannot be read keeps the splash, and says so.
  try {
    ctx.db().open();
    if (!layout::httpSendjumlahmanajemen(ctx)) {
      ctx.ui().toast("Terjadi Kesalahan");
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    logLine(std::string("start-up stopped: ") + errorText(e));
    ctx.ui().toast("Terjadi Kesalahan");
    return std::nullopt;
  }
  return ModulLoading(ctx);
}

std::optional<std::string> ModulLoading(Context& ctx) {
  ctx.akun.status_work = "OFF";
  std::string target = "login";
  bool goAhead = true;
  bool hasAccount = false;
  try {
    hasAccount = !db::selectSqlite(ctx.db(), "m_akun", "*").empty();
  } catch (const std::exception&) {
    hasAccount = false;  // no account table yet: nobody has logged in
  }
  if (hasAccount) {
    target = "halamanutama";
    // A loader that fails leaves its values as they were; the others still run.
    auto load = [](const char* what, auto&& fn) {
      try {
        fn();
      } catch (const std::exception& e) {
        logLine(std::string(what) + " not loaded: " + errorText(e));
      }
    };
    load("token and shift", [&] { account::setToken(ctx); });
    goAhead = account::deteksiToken(ctx);
    load("user", [&] { account::setUsers(ctx); });
    load("shop", [&] { account::setToko(ctx); });
    load("agent", [&] { account::setAgen(ctx); });
    try {
      auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "id", "where status_sync > 0");
      for (const auto& row : rows) {
        std::string id = row["id"].is_number() ? std::to_string(row["id"].get<int64_t>()) : row["id"].dump();
        ctx.ui().later(0, [&ctx, id] { sync::getDownloadData(ctx, id); });
      }
    } catch (const std::exception&) {
    }
    ctx.pos.tabel_kode = setTabelKode(ctx.akun.kode_jenis_usaha);
    ctx.ui().later(0, [&ctx] { qris::getMerchantKode(ctx); });
    load("receipt flags", [&] { account::setGetNota(ctx); });
  }
  if (!goAhead) return std::nullopt;
  return target;
}

bool isCurrentVersion(const Context& ctx) { return ctx.akun.versi == kAppVersion; }

}  // namespace lumora::startup
