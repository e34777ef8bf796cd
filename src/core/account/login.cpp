/*
 * Turns an e-mail and password into a stored account and later refreshes that account in place.
 * Request addresses come from the downloaded layout, so login makes sure of the m_akun definition
 * before it posts, and again after the old layout is dropped and the new one fetched. The account
 * rows are then stored in one transaction, followed by the token check and the default settings.
 * setgetDashboardupdate goes a gentler way: it swaps the layout and updates rows by id without
 * deleting account rows.
 */
#include "account/login.h"

#include <vector>

#include "account/akun.h"
#include "build_config.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "layout/manajemen.h"
#include "net/send_api.h"
#include "sync/row_download.h"

namespace lumora::account {
namespace {

constexpr const char* kTerjadiKesalahan = "Terjadi Kesalahan";

struct SeedRow {
  const char* nama_fild;
  int64_t status;
};

// Only the number of rows is compared, not their names. "Timeline" has three defaults: three
// stored rows are left alone, while none or two are deleted and the three written anew. A default
// renamed without changing the count therefore does not reach an existing install.
void seedKategori(Context& ctx, const std::string& kategori, const std::vector<SeedRow>& rows) {
  auto& db = ctx.db();
  auto count = db::selectSqlite(db, "m_settingan_aplikasi", "count(*) AS jumlah", "where kategori = ?", "", {kategori});
  // The right number of rows means the user's own choices: they stay.
  if (count.at(0).at("jumlah").get<int64_t>() == static_cast<int64_t>(rows.size())) return;
  db.transaction([&] {
    db::deleteSqlite(db, "m_settingan_aplikasi", "where kategori = ?", {kategori});
    for (const auto& r : rows)
      db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                       {std::string(r.nama_fild), kategori, r.status});
  });
}

bool hasDefinition(Context& ctx, const std::string& table) { return !net::getSqliteJson(ctx, table).empty(); }

// Returns a reference into answer, so answer must outlive it. The contains test has to come first,
// because operator[] on a const JSON object must not be given a missing key.
const Json& objectMember(const Json& answer, const char* name) {
  if (!answer.is_object() || !answer.contains(name) || !answer[name].is_object())
    throw std::invalid_argument(std::string("the account answer has no object \"") + name + "\"");
  return answer[name];
}

// A read says nothing when no answer came at all (a time-out included); the user who asked is told.
void sayWhenNoAnswer(Context& ctx) {
  // An unset last_answered counts as no answer. When the server did answer, nothing is shown here.
  if (!ctx.connection.last_answered.value_or(false)) ctx.ui().toast(kTidakTerhubung);
}

// The steps of setLogin between opening and closing the wait dialog.
bool login(Context& ctx, const std::string& email, const std::string& password) {
  // Without a server at the last start the login address is not known yet: fetch the layout now.
  if (!hasDefinition(ctx, "m_akun")) layout::httpSendjumlahmanajemen(ctx);
  // Tested again because the fetch above may have brought nothing.
  if (!hasDefinition(ctx, "m_akun")) {
    ctx.ui().toast(kTidakTerhubung);
    return false;
  }
  auto answer = net::sendApiPOst(ctx, loginBody(email, password).dump(), net::getUrl(ctx, "m_akun", "insert"),
                                 net::Caller::screen, false);
  if (!answer) return false;
  Json loginAnswer = parseJson(answer->body);
  // Checked before anything is dropped, so an answer without a token leaves the tables as they
  // were.
  if (!loginAnswer.is_object() || !loginAnswer.contains("token") || !loginAnswer["token"].is_string())
    throw std::invalid_argument("the login answer has no token");
  // Set before the requests below, which are meant to fetch this account's layout and data.
  ctx.akun.token = loginAnswer["token"].get<std::string>();

  // The previous account's tables go before this account's layout makes its own.
  layout::deleteTableLayout(ctx);
  layout::httpSendjumlahmanajemen(ctx);
  // deleteTableLayout has just cleared the definitions, so finding none here means the new layout
  // did not arrive.
  if (!hasDefinition(ctx, "m_akun")) {
    ctx.ui().toast(kTidakTerhubung);
    return false;
  }
  auto account = net::sendApiGet(ctx, net::getUrl(ctx, "m_akun", "tampil"));
  if (!account) {
    sayWhenNoAnswer(ctx);
    return false;
  }
  Json dashboard = sync::parseAnswer(account->body);

  auto& db = ctx.db();
  // Ties the token row to the account rows: if setgetDashboard throws, the token row is not kept
  // either.
  db.transaction([&] {
    sync::RowMapper::forTable(ctx, "m_token").insert(db, loginAnswer);
    setgetDashboard(ctx, dashboard);
  });
  // These steps follow once the account is stored. The three seeds write only where the row count
  // differs, so logging in again does not reset the user's choices.
  deteksiToken(ctx);
  setDataNota(ctx);
  setDataOnlineOffline(ctx);
  setDataTimeline(ctx);
  return true;
}

}  // namespace

Json loginBody(const std::string& email, const std::string& password) {
  return {{"email", email},
          {"password", password},
          {"id_mobile", ""},
          {"firebase_token", kFirebaseToken},
          {"firebase_id", kFirebaseId}};
}

// An exception from any step ends in the log and one general message, with ok still false. The
// catch comes before closeWait, so the dialog closes on that way too.
bool setLogin(Context& ctx, const std::string& email, const std::string& password) {
  ctx.ui().showWait();
  bool ok = false;
  try {
    ok = login(ctx, email, password);
  } catch (const std::exception& e) {
    logLine(std::string("login stopped: ") + errorText(e));
    ctx.ui().toast(kTerjadiKesalahan);
  }
  ctx.ui().closeWait();
  return ok;
}

void setgetDashboard(Context& ctx, const Json& answer) {
  auto& db = ctx.db();
  // Both objects are checked and the mappers made before the transaction starts, so an answer
  // lacking either one throws before any row is deleted.
  const Json& data = objectMember(answer, "data");
  const Json& toko = objectMember(answer, "toko");
  auto akunRows = sync::RowMapper::forTable(ctx, "m_akun");
  auto tokoRows = sync::RowMapper::forTable(ctx, "toko");
  auto menuRows = sync::RowMapper::forTable(ctx, "menus");
  db.transaction([&] {
    db::deleteSqlite(db, "m_akun");
    db::deleteSqlite(db, "toko");
    akunRows.insert(db, data);
    tokoRows.insert(db, toko);
    // The inner catch keeps an agent's failure inside the transaction; if it got out, the account
    // and shop rows would be undone with it.
    try {
      db::deleteSqlite(db, "agen");
      if (answer.contains("agen") && answer["agen"].is_object())
        sync::RowMapper::forTable(ctx, "agen").insert(db, answer["agen"]);
    } catch (const std::exception& e) {
      logLine(std::string("agent not stored: ") + errorText(e));
    }
    // Cleared even when the answer has no menus list, so the previous account's menus do not stay
    // behind.
    db::deleteSqlite(db, "menus");
    if (answer.contains("menus") && answer["menus"].is_array())
      for (const auto& m : answer["menus"]) menuRows.insert(db, m);
  });
}

void setDataNota(Context& ctx) {
  seedKategori(ctx, "Nota",
               {{"Kode Transaksi", 1}, {"Nama Transaksi", 0}, {"Logo", 1}, {"Nama Unit Usaha", 1}, {"Alamat", 0},
                {"No Telepon", 0}});
}

void setDataOnlineOffline(Context& ctx) {
  // A new install starts in the build's connection mode; the shop's own choice, once made, stays.
  const bool online = std::string(build::kFirstConnection) == "Online & Offline";
  // Exactly one of the two rows gets status 1: "Online & Offline" gives 1 and 0, any other build
  // value gives 0 and 1.
  seedKategori(ctx, "Koneksi", {{"Online & Offline", online ? 1 : 0}, {"Offline", online ? 0 : 1}});
}

void setDataTimeline(Context& ctx) {
  seedKategori(ctx, "Timeline", {{"Timeline Bulanan", 0}, {"Timeline Mingguan", 1}, {"Timeline Harian", 0}});
}

void setgetDashboardupdate(Context& ctx) {
  ctx.ui().showWait();
  try {
    auto& db = ctx.db();
    // The whole layout, whatever the counts say: a change that keeps a list's length shows too. The
    // tables keep the layout in use until a new one has arrived whole.
    auto layoutAnswer = net::sendApiGet(ctx, ctx.options().apiBase + "manajemen-widget");
    if (!layoutAnswer) {
      sayWhenNoAnswer(ctx);
      // The early return skips the closeWait at the end, so the dialog is closed here.
      ctx.ui().closeWait();
      return;
    }
    // Comes before the account request, whose address is then taken from the new layout.
    layout::replaceLayout(ctx, parseJson(layoutAnswer->body));
    std::optional<net::ApiAnswer> account;
    // account stays empty both without a definition and without an answer; either way the stored
    // account rows are left untouched.
    if (hasDefinition(ctx, "m_akun")) account = net::sendApiGet(ctx, net::getUrl(ctx, "m_akun", "tampil"));
    if (account) {
      Json answer = sync::parseAnswer(account->body);
      // Matches a row by the id in the answer. row.value needs a JSON object, which objectMember
      // guarantees for the first two calls and the is_object tests for the others.
      auto byId = [&](const char* table, const Json& row) {
        sync::RowMapper::forTable(ctx, table).update(db, row, "id = ?", {sync::ambilValue("", "", "number", row.value("id", Json()))});
      };
      db.transaction([&] {
        byId("m_akun", objectMember(answer, "data"));
        byId("toko", objectMember(answer, "toko"));
        try {
          if (answer.contains("agen") && answer["agen"].is_object()) byId("agen", answer["agen"]);
        } catch (const std::exception& e) {
          logLine(std::string("agent not updated: ") + errorText(e));
        }
        if (answer.contains("menus") && answer["menus"].is_array())
          for (const auto& m : answer["menus"])
            if (m.is_object()) byId("menus", m);
      });
      deteksiToken(ctx);
    } else {
      sayWhenNoAnswer(ctx);
    }
  } catch (const std::exception& e) {
    logLine(std::string("layout and account not refreshed: ") + errorText(e));
    ctx.ui().toast(kTerjadiKesalahan);
  }
  ctx.ui().closeWait();
}

}  // namespace lumora::account
