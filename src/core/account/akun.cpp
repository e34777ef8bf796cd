/*
 * Fills the logged-in state in ctx.akun from the local database and refreshes that database from
 * the server. The set... and load... functions copy stored rows into ctx.akun, and mostly leave
 * the old values standing when a table is empty. cekToken asks the server, stores its answer in
 * one transaction and then reloads the state from the stored rows, so memory follows the database.
 * setGetNota falls back on repairDatabase when the settings cannot be read. Shift handling depends
 * on order: the user must be loaded before an overdue shift can be stopped.
 */
#include "account/akun.h"

#include <fmt/format.h>

#include <set>

#include "account/login.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "layout/manajemen.h"
#include "net/send_api.h"
#include "shift/shift.h"
#include "startup/startup.h"
#include "sync/row_download.h"

namespace lumora::account {
namespace {

using layout::textOf;
using Json = nlohmann::ordered_json;

constexpr const char* kTerjadiKesalahan = "Terjadi Kesalahan";

// A missing key reads as empty text, so callers cannot tell an absent column from an empty one.
std::string textAt(const Json& row, const char* key) {
  auto it = row.find(key);
  return it == row.end() ? std::string() : textOf(*it);
}

// The limit of 18 digits keeps std::stoll from overflowing, as the largest such number still fits
// in 64 bits. Empty text, signs, blanks and decimal points are turned away.
bool isDigits(const std::string& s) { return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos; }

// A stored id or shop id bound as the number it holds (as text when it holds none).
db::SqlValue numberOrText(const std::string& s) {
  // SQLite can treat the number 12 and the text '12' as different values, so the bound type
  // matters in a comparison: "12" is bound as the integer 12, "A12" as text.
  if (isDigits(s)) return static_cast<int64_t>(std::stoll(s));
  return s;
}

// Takes a JSON integer or a text of digits: 11 and "11" both give 11, while 11.5, "11.5", null and
// a missing value give none.
std::optional<int64_t> wholeNumber(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_string() && isDigits(v.get<std::string>())) return std::stoll(v.get<std::string>());
  return std::nullopt;
}

// Zero padding gives every part a fixed width, so comparing the stamps as numbers compares the
// times: 5 March 2024 09:07 becomes 202403050907.
std::string minuteStamp(const LocalTime& t) {
  return fmt::format("{:04}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

// Stops the open shift when it was started before yesterday's same hour; failures leave it open.
void stopOverdueShift(Context& ctx, const std::string& waktuStart) {
  if (!shiftOverdue(waktuStart, ctx.clock().now())) return;
  // The stop is sent in the user's name; without a loaded user it waits for the next setToken.
  if (!isDigits(ctx.akun.id_users) || !isDigits(ctx.akun.id_checking)) return;
  shift::postShiftStop(ctx, false);
}

// The row counts of a token check answer's "data".
void applyTotals(db::Database& db, const Json& answer) {
  // The caller opens the transaction. Without a "data" array the stored counts stay; an entry
  // whose total is no whole number stores NULL, so an unknown count is not taken for zero.
  if (!answer.contains("data") || !answer["data"].is_array()) return;
  for (const auto& d : answer["data"]) {
    if (!d.is_object()) continue;
    auto total = wholeNumber(d.value("total", Json()));
    db::updateSqlite(db, "m_mobile_sqlite", "total_data = ?", "nama = ?",
                     {total ? db::SqlValue(*total) : db::sqlNull(), textAt(d, "nama_tabel")});
  }
}

// Applies a 200 answer of the token check, all rows in one transaction.
void applyTokenCheck(Context& ctx, const Json& answer) {
  auto& db = ctx.db();
  bool users = answer.contains("users") && answer["users"].is_object();
  db.transaction([&] {
    if (users) sync::RowMapper::forTable(ctx, "m_akun").update(db, answer["users"], "", {});
    if (answer.contains("menus") && answer["menus"].is_array()) {
      // The mapper is built once, ahead of the loop, and serves all menu rows.
      auto menus = sync::RowMapper::forTable(ctx, "menus");
      for (const auto& m : answer["menus"])
        if (m.is_object() && m.contains("id")) menus.update(db, m, "id = ?", {sync::ambilValue("", "", "number", m["id"])});
    }
    applyTotals(db, answer);
  });
  // Runs after the commit, so ctx.akun takes over only values that were really stored.
  if (users) setUsers(ctx);
  try {
    // A missing "versi" throws here, before either field is touched. When it is present but lacks
    // a field, that field becomes empty.
    const Json& versi = answer.at("versi");
    std::string v = textAt(versi, "versi_android"), url = textAt(versi, "url");
    ctx.akun.versi = v;
    ctx.akun.versi_url = url;
  } catch (const std::exception&) {
    // An answer without a version keeps the last one.
  }
}

// Reads the receipt flags and the VAT entry; false when the settings rows cannot be read.
bool readNota(Context& ctx) {
  auto& a = ctx.akun;
  // Cleared before the rows are read, so a flag whose row is gone or switched off does not survive
  // from an earlier call, and a failed read leaves them all false. The VAT fields are not reset:
  // without a PPN row they keep their values.
  a.nota_kode_transaksi = a.nota_nama_transaksi = a.nota_logo = a.nota_nama_unit_usaha = a.nota_alamat = a.nota_tlp = false;
  db::SqliteJson rows;
  try {
    rows = db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "*");
  } catch (const std::exception& e) {
    logLine(std::string("settings rows unreadable: ") + errorText(e));
    return false;
  }
  for (const auto& row : rows) {
    const std::string nama = textAt(row, "nama_fild");
    if (textAt(row, "status") == "1") {
      if (nama == "Kode Transaksi") a.nota_kode_transaksi = true;
      else if (nama == "Nama Transaksi") a.nota_nama_transaksi = true;
      else if (nama == "Logo") a.nota_logo = true;
      else if (nama == "Nama Unit Usaha") a.nota_nama_unit_usaha = true;
      else if (nama == "Alamat") a.nota_alamat = true;
      else if (nama == "No Telepon") a.nota_tlp = true;
    }
    // Tested apart from the status "1" check because a PPN row holds its rate in status, not a
    // switch: "11" means a rate of 11.
    if (textAt(row, "kategori") == "PPN") {
      a.nama_ppn = nama;
      // A rate that is no whole number charges no VAT rather than a guessed one.
      a.status_ppn = wholeNumber(row.value("status", Json())).value_or(0);
    }
  }
  return true;
}

// SQLite finds the -wal and -shm files by the database's name, so they must move along, or the new
// database would meet the old one's log. The suffix comes last, as in
// data.db-wal.rusak-20240305-090700. A failed rename is logged and the others are still tried.
void moveAside(const std::filesystem::path& file, const std::string& suffix) {
  for (const char* extra : {"", "-wal", "-shm"}) {
    std::filesystem::path from = file.string() + extra;
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, file.string() + extra + suffix, ec);
    if (ec) logLine("database file not moved aside: " + ec.message());
  }
}

}  // namespace

// The start is cut down to its full hour before the 24 hours are added. A shift started 2024-03-05
// 09:40 has its deadline at 2024-03-06 09:00: at 08:59 that day it is not overdue, at 09:00 it is,
// 23 hours and 20 minutes after it began.
bool shiftOverdue(const std::string& waktuStart, const LocalTime& now) {
  LocalTime start;
  if (!parseDateTimeMinutes(waktuStart, start)) return false;
  start.minute = 0;
  start.second = 0;
  LocalTime deadline = addHours(start, 24);
  return std::stoll(minuteStamp(now)) >= std::stoll(minuteStamp(deadline));
}

// Token and user come first, as stopping a shift needs them; their failures are swallowed so that
// the shift is still read. Without a shift row, id_checking and status_work keep their values.
void setToken(Context& ctx) {
  auto& db = ctx.db();
  try {
    auto rows = db::selectSqlite(db, "m_token", "*");
    if (!rows.empty() && rows[0].contains("token") && rows[0]["token"].is_string()) ctx.akun.token = rows[0]["token"];
  } catch (const std::exception&) {
    // No token table yet: the token stays as it is.
  }
  try {
    setUsers(ctx);
  } catch (const std::exception&) {
  }
  // Only the shift with the highest id counts; older ones left open are not looked at.
  auto rows = db::selectSqlite(db, "t_checking", "id, waktu_start, waktu_stop", "", "order by id desc limit 1");
  if (rows.empty()) return;
  ctx.akun.id_checking = textAt(rows[0], "id");
  // A downloaded open shift holds the text "null" (downloads store a null text field so): still open.
  if (const std::string stop = textAt(rows[0], "waktu_stop"); !stop.empty() && stop != "null") {
    ctx.akun.status_work = "OFF";
    return;
  }
  // Set before the stop is tried, so a shift that could not be stopped still counts as open.
  ctx.akun.status_work = "ON";
  try {
    stopOverdueShift(ctx, textAt(rows[0], "waktu_start"));
  } catch (const std::exception& e) {
    logLine(std::string("open shift not stopped: ") + errorText(e));
  }
}

bool serverAnswers(Context& ctx) {
  net::sendApiGetBearer(ctx, ctx.options().apiBase + "deteksi-token-mobile/Windows", net::Caller::none);
  // The returned answer is not enough, since it can also be empty after a 401 without a reason.
  // last_answered tells the two apart, and an unset value counts as no answer.
  return ctx.connection.last_answered.value_or(false);
}

bool refreshTotals(Context& ctx) {
  auto check = net::sendApiGetBearer(ctx, ctx.options().apiBase + "deteksi-token-mobile/Windows", net::Caller::none);
  if (!check || check->status != 200) return false;
  try {
    const Json answer = parseJson(check->body);
    // The form is checked before anything is written, so a true result means the answer did carry
    // a list of counts.
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array()) return false;
    ctx.db().transaction([&] { applyTotals(ctx.db(), answer); });
    return true;
  } catch (const std::exception& e) {
    logLine(std::string("table counts not refreshed: ") + errorText(e));
    return false;
  }
}

// The account refresh comes first and may fail without ending the check; the token check alone
// decides the result.
TokenCheck cekToken(Context& ctx) {
  try {
    if (auto answer = net::sendApiGet(ctx, net::getUrl(ctx, "m_akun", "tampil")))
      setgetDashboard(ctx, sync::parseAnswer(answer->body));
  } catch (const std::exception& e) {
    logLine(std::string("account not refreshed: ") + errorText(e));
  }
  auto check = net::sendApiGetBearer(ctx, ctx.options().apiBase + "deteksi-token-mobile/Windows");
  // Loaded from the local rows before the answer is examined, so the menus are there on each early
  // return below. A successful check loads them again from the updated rows.
  loadMenus(ctx);
  if (!check) {
    ctx.ui().toast(kTidakTerhubung);
    // A 401 whose body names no reason is still a refusal; only silence means no answer.
    return ctx.connection.last_answered.value_or(false) ? TokenCheck::refused : TokenCheck::noAnswer;
  }
  // Returns before token_unchecked is cleared: a refused token does not count as checked.
  if (check->status == 401) return TokenCheck::refused;
  ctx.connection.token_unchecked = false;
  if (check->status != 200) {
    ctx.ui().toast(kTerjadiKesalahan);
    return TokenCheck::answered;
  }
  try {
    Json answer = parseJson(check->body);
    // Thrown so that a wrong form takes the same path as unreadable JSON: toast, token_unchecked
    // set again and noAnswer.
    if (!answer.is_object()) throw std::invalid_argument("the token check answer is not an object");
    applyTokenCheck(ctx, answer);
  } catch (const std::exception& e) {
    // What the server sent cannot be stored: the local rows stay as they were and the check failed.
    logLine(std::string("token check answer not applied: ") + errorText(e));
    ctx.ui().toast(kTerjadiKesalahan);
    ctx.connection.token_unchecked = true;
    loadMenus(ctx);
    return TokenCheck::noAnswer;
  }
  loadMenus(ctx);
  return TokenCheck::answered;
}

// The list is emptied first, so a failed read leaves no menus rather than old ones. The inner join
// drops menus whose table has no m_mobile_sqlite row, and that row's id gets its own name because
// a.* already brings an id.
void loadMenus(Context& ctx) {
  ctx.akun.menus = Json::array();
  try {
    ctx.akun.menus = db::selectSqlite(ctx.db(), "menus a inner join m_mobile_sqlite b on b.nama=a.table_name",
                                      "b.id as id_mobile_sqlite, a.*, b.total_data");
  } catch (const std::exception&) {
    // No menu table yet.
  }
}

// An empty m_akun leaves the current user in place; a failed read throws to the caller.
void setUsers(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_akun", "*");
  if (rows.empty()) return;
  ctx.akun.id_users = textAt(rows[0], "id");
  ctx.akun.email = textAt(rows[0], "email");
  ctx.akun.id_toko = textAt(rows[0], "id_toko");
}

// Colours and sizes are set even when no shop row exists; only the shop's own fields then keep
// their old values.
void setToko(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "toko", "*");
  if (!rows.empty()) {
    const auto& r = rows[0];
    auto& a = ctx.akun;
    a.kode_toko = textAt(r, "kode_toko");
    a.nama_pemilik = textAt(r, "nama_pemilik");
    a.tlp = textAt(r, "tlp");
    a.nama_jenis_usaha = textAt(r, "nama_jenis_usaha");
    a.kode_jenis_usaha = textAt(r, "kode_jenis_usaha");
    a.alamat = textAt(r, "alamat");
    a.icon_toko = textAt(r, "icon");
    a.saldo = textAt(r, "saldo");
    a.point = textAt(r, "point");
    a.nama_kelurahan = textAt(r, "nama_kelurahan");
    a.nama_kecamatan = textAt(r, "nama_kecamatan");
    a.nama_kabupaten = textAt(r, "nama_kabupaten");
    a.nama_provinsi = textAt(r, "nama_provinsi");
  }
  startup::setWarnaApp(ctx);
  // The window's ratio belongs to the screens, which work it out from the window itself.
  const double rasio = ctx.setting_size.rasio_tombol;
  // This call passes 0 for its last two arguments, so the ratio saved above is put back
  // afterwards.
  setSize(ctx.setting_size, ctx.setting.ukuran_tulisan, 0, 0);
  ctx.setting_size.rasio_tombol = rasio;
}

void setAgen(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "agen", "*");
  if (!rows.empty()) ctx.akun.nama_agen = textAt(rows[0], "nama_agen");
}

void setGetNota(Context& ctx) {
  if (readNota(ctx)) return;
  repairDatabase(ctx);
  // The result is not looked at: if the rows are still unreadable, the receipt flags stay false as
  // readNota set them.
  readNota(ctx);
}

// Listing the tables is the real test of the file, as SQLite may open a damaged file and fail only
// at the first read. What was listed then decides which tables and default rows are made.
void repairDatabase(Context& ctx) {
  auto& db = ctx.db();
  std::set<std::string> tables;
  bool readable = true;
  try {
    db.open();
    for (const auto& row : db.query("select name from sqlite_master where type = 'table'"))
      tables.insert(row["name"].get<std::string>());
  } catch (const std::exception& e) {
    logLine(std::string("database unreadable: ") + errorText(e));
    readable = false;
  }
  if (!readable) {
    // Kept beside the new file, queued changes included, rather than deleted.
    db.close();
    LocalTime now = ctx.clock().now();
    // The database is closed before this because Windows does not normally let an open file be
    // renamed. The time down to the second keeps the names of successive damaged files apart.
    moveAside(db.path(), fmt::format(".rusak-{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month, now.day, now.hour,
                                     now.minute, now.second));
    // The listing may have failed halfway; names from the old file must not hide that the new one
    // lacks its default settings.
    tables.clear();
  }
  try {
    db.open();
    if (readable) {
      for (const auto& name : db::fixedTableNames())
        if (!tables.count(name)) db.exec(db::fixedTableStatement(name));
    }
    // Looks at the names found before the repair, so a settings table made just now counts as
    // missing and gets its default rows. One that was already there is not filled again, which
    // keeps the user's choices.
    if (!tables.count("m_settingan_aplikasi")) {
      setDataNota(ctx);
      setDataOnlineOffline(ctx);
      setDataTimeline(ctx);
    }
  } catch (const std::exception& e) {
    logLine(std::string("database not repaired: ") + errorText(e));
    // With the repair failed, the layout check below is skipped.
    return;
  }
  layout::httpSendjumlahmanajemen(ctx);
}

// A table that is not among the loaded menus is not queried and gives true. With shop id 12 and
// rows of shops 12, 12 and 15 the count is 1, so the result is false. Rows whose id_toko is NULL
// are not counted, because SQL's != is not true for NULL.
bool getIdTokoBerbeda(Context& ctx, const std::string& table) {
  bool result = true;
  for (const auto& menu : ctx.akun.menus) {
    if (textAt(menu, "table_name") != table) continue;
    // A table name cannot be bound as a parameter, so it passes through checkIdentifier before it
    // becomes part of the statement; the shop id is bound.
    auto rows = db::selectSqlite(ctx.db(), db::checkIdentifier(table), "count(*) AS jumlah", "where id_toko != ?", "",
                                 {numberOrText(ctx.akun.id_toko)});
    if (rows.at(0).at("jumlah").get<int64_t>() > 0) {
      ctx.ui().toast("Anda Telah Mengubah Id Toko Yang Ada Di Database Local, Silahkan Anda Sync Data Ulang");
      result = false;
    }
  }
  return result;
}

}  // namespace lumora::account
