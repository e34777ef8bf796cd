/*
 * Reads and writes choices kept in one settings table, where kategori tells the three kinds apart.
 * For "Nota" and "Koneksi" the names on offer are rows of that table and status 1 marks the chosen
 * ones, which choose() sets. A "PPN" row is itself the choice: nama_fild holds the name and status
 * the rate, both copied from m_ppn. The three saves pass their writes to save(), which runs them
 * in a transaction and then calls account::setGetNota.
 */
#include "profile/settings_rows.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "account/akun.h"
#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "forms/option_text.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kTable[] = "m_settingan_aplikasi";

// Anything but nota gives "Koneksi", so callers deal with ppn before they get here.
const char* kategoriOf(SettingKind kind) { return kind == SettingKind::nota ? "Nota" : "Koneksi"; }

std::string textOf(const Json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump(); }

std::vector<std::string> namesOf(const db::SqliteJson& rows, const char* column) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(textOf(r[column]));
  return out;
}

// A rate kept as a whole number of percent: whole numbers only, also when stored as a real.
std::optional<int64_t> wholeRate(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 11.0 gives 11 and 11.5 gives nothing. Below 1e15 a double still holds whole numbers exactly
    // and the cast cannot overflow.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Runs the writes in one transaction and, once committed, says so and reloads what the receipts and
// the payment read.
bool save(Context& ctx, const char* what, const std::function<void()>& writes) {
  try {
    ctx.db().transaction(writes);
  } catch (const std::exception& e) {
    logLine(std::string(what) + " not saved: " + errorText(e));
    ctx.ui().toast(kTerjadiKesalahan);
    return false;
  }
  // Outside the try, since the rows are committed by now: an exception from the reload is not
  // reported as a failed save.
  ctx.ui().toast(kBerhasilTersimpan);
  account::setGetNota(ctx);
  return true;
}

// The rows of a kategori with status 1 set to 0, then status 1 on the rows of each chosen name.
void choose(Context& ctx, const char* kategori, const std::vector<std::string>& names) {
  auto& db = ctx.db();
  // Clearing comes first, or it would undo the new choice. Both steps belong in save's
  // transaction, so that a failure between them does not leave the kategori with nothing on.
  db::updateSqlite(db, kTable, "status = 0", "kategori = ? and status = 1", {std::string(kategori)});
  for (const auto& name : names)
    db::updateSqlite(db, kTable, "status = 1", "kategori = ? and nama_fild = ?", {std::string(kategori), name});
}

}  // namespace

std::string settingChoices(Context& ctx, SettingKind kind) {
  if (kind == SettingKind::ppn) {
    try {
      return forms::joinText(namesOf(db::selectSqlite(ctx.db(), "m_ppn", "nama_ppn", "", "order by id_m_ppn"), "nama_ppn"),
                             forms::kChoiceSeparator);
    } catch (const std::exception& e) {
      // The shop's VAT table has not been downloaded yet: nothing to offer.
      logLine(std::string("VAT choices not read: ") + errorText(e));
      return "";
    }
  }
  auto rows = db::selectSqlite(ctx.db(), kTable, "nama_fild", "where kategori = ?", "order by id",
                               {std::string(kategoriOf(kind))});
  return forms::joinText(namesOf(rows, "nama_fild"), forms::kChoiceSeparator);
}

std::string settingChosen(Context& ctx, SettingKind kind) {
  auto& db = ctx.db();
  if (kind == SettingKind::ppn) {
    // Status is not tested here, because in a "PPN" row it holds the rate and not an on/off flag.
    auto rows = db::selectSqlite(db, kTable, "nama_fild", "where kategori = 'PPN'", "order by id desc limit 1");
    return rows.empty() ? kTidakAda : textOf(rows[0]["nama_fild"]);
  }
  auto rows = db::selectSqlite(db, kTable, "nama_fild", "where kategori = ? and status = 1", "order by id",
                               {std::string(kategoriOf(kind))});
  if (kind == SettingKind::koneksi) return rows.empty() ? "" : textOf(rows[0]["nama_fild"]);
  return forms::joinText(namesOf(rows, "nama_fild"), forms::kChoiceSeparator);
}

bool SImpanNota(Context& ctx, const std::string& checked) {
  std::vector<std::string> names;
  // With no names left, choose only clears, so unticking everything turns all the items off.
  for (auto& piece : forms::splitOptions(checked))
    if (!piece.empty()) names.push_back(std::move(piece));
  return save(ctx, "receipt items", [&] { choose(ctx, "Nota", names); });
}

bool SimpanKoneksi(Context& ctx, const std::string& choice) {
  std::vector<std::string> names;
  if (!choice.empty()) names.push_back(choice);
  return save(ctx, "connection mode", [&] { choose(ctx, "Koneksi", names); });
}

bool SimpanPPN(Context& ctx, const std::string& choice) {
  db::SqliteJson found;
  try {
    found = db::selectSqlite(ctx.db(), "m_ppn", "nama_ppn, jumlah", "where nama_ppn = ?", "order by id_m_ppn limit 1",
                             {choice});
  } catch (const std::exception& e) {
    logLine(std::string("VAT table not read: ") + errorText(e));
  }
  // Also reached when the read above threw, as found is then still empty.
  if (found.empty()) {
    ctx.ui().toast(kPpnBelumDipilih);
    return false;
  }
  // Checked before save is entered, so a refused rate leaves the old entry in place.
  const auto rate = wholeRate(found[0]["jumlah"]);
  if (!rate) {
    ctx.ui().toast(kTarifPpnBulat);
    return false;
  }
  const std::string nama = textOf(found[0]["nama_ppn"]);
  return save(ctx, "VAT entry", [&] {
    auto& db = ctx.db();
    // Update or insert is decided inside the transaction. With jumlah 11.0 the row gets status 11;
    // the update sets all "PPN" rows alike, so the last one, which settingChosen reads, carries
    // the new name.
    auto count = db::selectSqlite(db, kTable, "count(*) n", "where kategori = 'PPN'");
    if (count[0]["n"].get<int64_t>() > 0)
      db::updateSqlite(db, kTable, "nama_fild = ?, status = ?", "kategori = 'PPN'", {nama, *rate});
    else
      db::insertSqlite(db, kTable, "nama_fild, kategori, status", "?, 'PPN', ?", {nama, *rate});
  });
}

}  // namespace lumora::profile
