#include "startup/startup.h"

#include <algorithm>
#include <set>
#include <vector>

#include "account/akun.h"
#include "backoffice/line_operations.h"
#include "account/counter_work.h"
#include "counters/counter_cart.h"
#include "common/business.h"
#include "common/context.h"
#include "common/hex_color.h"
#include "common/location.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "printing/printer_settings.h"
#include "qris/scanner_qris.h"
#include "sales/catalogue_search.h"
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

namespace {

// Every unfinished table download starts again, without holding up the caller.
void resumeDownloads(Context& ctx) {
  try {
    auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "id, nama", "where status_sync > 0");
    // A search index that a stopped download set aside is built again here, unless that download
    // resumes: its last page builds it.
    std::set<std::string> resuming;
    for (const auto& row : rows) resuming.insert(layout::textOf(row["nama"]));
    try {
      sales::rebuildSearchesSetAside(ctx.db(), resuming);
    } catch (const std::exception& e) {
      logLine(std::string("search index not rebuilt: ") + errorText(e));
    }
    for (const auto& row : rows) {
      std::string id = row["id"].is_number() ? std::to_string(row["id"].get<int64_t>()) : row["id"].dump();
      ctx.ui().later(0, [&ctx, id] { sync::getDownloadData(ctx, id); });
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

std::optional<std::string> ModulLoading(Context& ctx) {
  ctx.akun.status_work = "OFF";
  // The till's printer, whoever logs in: the first print after a restart needs no setup.
  try {
    printing::restorePrinter(ctx);
  } catch (const std::exception& e) {
    logLine(std::string("printer not restored: ") + errorText(e));
  }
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
    const auto check = account::cekToken(ctx);
    goAhead = check != account::TokenCheck::refused;
    ctx.connection.token_unchecked = check == account::TokenCheck::noAnswer;
    load("user", [&] { account::setUsers(ctx); });
    load("shop", [&] { account::setToko(ctx); });
    load("agent", [&] { account::setAgen(ctx); });
    resumeDownloads(ctx);
    ctx.pos.tabel_kode = setTabelKode(ctx.akun.kode_jenis_usaha);
    load("unsaved back-office lines", [&] { backoffice::hapusDraftTanpaHeader(ctx); });
    // A table order or visit left loaded at the till goes back to its counter, as leaving the till parks it.
    load("order left in the cart", [&] { counters::parkOrderInCart(ctx); });
    // What a forced logout kept of this shop's counters comes back once its tables are made.
    if (goAhead) load("counter work", [&] { account::restoreCounterWork(ctx, ctx.akun.id_toko); });
    // A refused token ends in the forced logout, and without an answer the tables are read once the
    // server is back (recheckToken): no use reading them now.
    if (check == account::TokenCheck::answered) ctx.ui().later(0, [&ctx] { qris::getMerchantKode(ctx); });
    load("receipt flags", [&] { account::setGetNota(ctx); });
  }
  if (!goAhead) return std::nullopt;
  return target;
}

bool recheckToken(Context& ctx) {
  if (!account::serverAnswers(ctx)) return false;
  if (account::cekToken(ctx) == account::TokenCheck::answered) {
    // What the offline start could not fetch: the downloads it resumed in vain, the QRIS code tables.
    resumeDownloads(ctx);
    ctx.ui().later(0, [&ctx] { qris::getMerchantKode(ctx); });
  }
  for (auto* load : {&account::setToko, &account::setAgen}) {
    try {
      load(ctx);
    } catch (const std::exception& e) {
      logLine(std::string("account not reloaded: ") + errorText(e));
    }
  }
  return true;
}

namespace {

std::optional<std::vector<long long>> versionParts(const std::string& text) {
  std::vector<long long> parts;
  size_t at = 0;
  while (true) {
    size_t end = text.find('.', at);
    std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    parts.push_back(std::stoll(part));
    if (end == std::string::npos) return parts;
    at = end + 1;
  }
}

}  // namespace

std::optional<int> compareVersions(const std::string& a, const std::string& b) {
  auto pa = versionParts(a), pb = versionParts(b);
  if (!pa || !pb) return std::nullopt;
  for (size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
    long long x = i < pa->size() ? (*pa)[i] : 0, y = i < pb->size() ? (*pb)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool serverVersionIsNewer(const Context& ctx) {
  auto order = compareVersions(ctx.akun.versi, kAppVersion);
  return order && *order > 0;
}

std::string updateQuestion(const Context& ctx) {
  return "Silahkan Anda Update Aplikasi ke Versi " + ctx.akun.versi +
         ", Jangan Lupa Untuk Resubmit Data Terlebih Dahulu";
}

}  // namespace lumora::startup
