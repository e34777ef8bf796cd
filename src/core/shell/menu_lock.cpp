/*
 * Keeps the menu lock: rows of m_kunci_aplikasi, one per locked menu name, each holding a PIN
 * digest or marking a fingerprint lock. SImpanKunciMenu replaces all rows at once from a "_!_"
 * joined list, and getMenu builds the same form back for the settings. To open a menu, kunciMenu
 * finds its row and cekPin tests the entry; the failure count and waiting time live in ctx.home
 * and so are shared by all menus.
 */
#include "shell/menu_lock.h"

#include <algorithm>
#include <tuple>

#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "common/password_hash.h"
#include "db/db_helper.h"

namespace lumora::shell {
namespace {

using Json = nlohmann::ordered_json;

std::string text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

// Text is read up to its first non-digit, so "12a" gives 12; text without a leading number, or out
// of range, gives 0.
int64_t whole(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return static_cast<int64_t>(v.get<double>());
  if (v.is_string()) {
    try {
      return std::stoll(v.get<std::string>());
    } catch (...) {
    }
  }
  return 0;
}

bool fourDigits(const std::string& s) {
  return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares from year down to second. Equal times are not before, so a wait is over in the very
// second it ends.
bool before(const LocalTime& a, const LocalTime& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

// An empty input gives one empty name, not an empty list.
std::vector<std::string> split(const std::string& joined) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = joined.find("_!_", start);
    out.push_back(joined.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 3;
  }
  return out;
}

}  // namespace

std::optional<KunciRow> kunciMenu(Context& ctx, const std::string& namaMenu) {
  auto rows = db::selectSqlite(ctx.db(), "m_kunci_aplikasi", "id, nama_menu, password, kunci", "where nama_menu = ?",
                               "order by id limit 1", {namaMenu});
  if (rows.empty()) return std::nullopt;
  const Json& r = rows[0];
  return KunciRow{whole(r["id"]), text(r["nama_menu"]), text(r["password"]), static_cast<int>(whole(r["kunci"]))};
}

std::string hashPin(const std::string& pin) { return hashPassword(pin); }

// Doubles from the third failure: 5 seconds, then 10, 20, 40, 80 and 160. The ninth would give 5
// << 6 = 320, cut to 300; capping the shift keeps large counts from overflowing.
int pinWaitSeconds(int failures) {
  if (failures < 3) return 0;
  return std::min(300, 5 << std::min(failures - 3, 6));
}

PinResult cekPin(Context& ctx, const KunciRow& row, const std::string& pin) {
  auto& home = ctx.home;
  const LocalTime now = ctx.clock().now();
  // During the wait even the right PIN is turned away, and the attempt is not counted.
  if (home.pin_blocked_until && before(now, *home.pin_blocked_until)) return PinResult::tunggu;

  bool right = false;
  if (isPasswordHash(row.password)) {
    right = verifyPassword(pin, row.password);
  } else if (fourDigits(row.password) && pin == row.password) {
    right = true;
    // A PIN stored before PINs were hashed: keep it from now on only as a hash.
    try {
      // Matches by the old value, so every menu locked with the same plain PIN gets the digest in
      // one step. A failure here does not refuse the PIN.
      db::updateSqlite(ctx.db(), "m_kunci_aplikasi", "password = ?", "password = ?", {hashPin(pin), row.password});
    } catch (const std::exception& e) {
      logLine(std::string("menu lock: legacy PIN not rewritten: ") + errorText(e));
    }
  }
  if (right) {
    home.pin_failures = 0;
    home.pin_blocked_until.reset();
    return PinResult::benar;
  }
  // The count survives the end of a wait; only a right PIN resets it, so the next wrong one waits
  // longer.
  ++home.pin_failures;
  const int wait = pinWaitSeconds(home.pin_failures);
  if (wait > 0) home.pin_blocked_until = addSeconds(now, wait);
  return PinResult::salah;
}

KunciSetting getMenu(Context& ctx) {
  KunciSetting s;
  auto rows = db::selectSqlite(ctx.db(), "m_kunci_aplikasi", "nama_menu, kunci", "", "order by id");
  std::string joined;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (whole(rows[i]["kunci"]) == kKunciSidikJari)
      s.sidikJari = true;
    else
      s.pin = true;
    joined += (i ? "_!_" : "") + text(rows[i]["nama_menu"]);
  }
  s.menu = joined;
  return s;
}

std::vector<std::string> lockableNames(Context& ctx) {
  std::vector<std::string> names = {"History", "Profil", "Dashboard"};
  // In SQLite "is not" also keeps rows whose posisi_menu is null, which != would drop.
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_menu", "nama", "where posisi_menu is not 'Menu Tengah'",
                               "order by posisi_menu, urutan");
  for (const auto& r : rows) names.push_back(text(r["nama"]));
  return names;
}

std::string validasiKunciMenu(bool pinOn, const std::string& pin, const std::string& konfirmasi) {
  if (!pinOn) return "";
  if (pin.empty()) return "Kode PIN Belum Di Masukkan";
  if (pin.size() != 4) return "Kode PIN Harus 4 Angka";
  if (konfirmasi.empty()) return "Konfirmasi Kode PIN Belum Di Masukkan";
  if (pin != konfirmasi) return "Kode PIN Tidak Sesuai Dengan Konfirmasi Kode PIN";
  return "";
}

std::optional<std::string> SImpanKunciMenu(Context& ctx, bool pinOn, bool sidikJariOn, const std::string& menu,
                                           const std::string& pin) {
  try {
    // One salt for the whole save: every row of one lock holds the same digest.
    const std::string digest = pinOn ? hashPin(pin) : std::string();
    ctx.db().transaction([&] {
      db::deleteSqlite(ctx.db(), "m_kunci_aplikasi");
      // With both locks off the table stays empty, which means nothing is locked. With both on,
      // the PIN wins and the rows are stored as PIN locks.
      if (!pinOn && !sidikJariOn) return;
      for (const auto& nama : split(menu))
        db::insertSqlite(ctx.db(), "m_kunci_aplikasi", "nama_menu, password, kunci", "?, ?, ?",
                         {nama, digest, int64_t{pinOn ? kKunciPin : kKunciSidikJari}});
    });
  } catch (const std::exception& e) {
    logLine(std::string("menu lock not saved: ") + errorText(e));
    return std::nullopt;
  }
  return std::string(pinOn || sidikJariOn ? kKunciTersimpan : kKunciNonAktif);
}

}  // namespace lumora::shell
