/*
 * Looks up a clinic patient by NIK, fills the numbered form slots, checks them and stores the
 * visit. The slots in ctx.formSlots are the shared state: cekNik's row goes into them through
 * fillFormPasien, pasienRefusal tests them, and AddUpdatePemeriksaan reads them back into SQL
 * values. A slot number must therefore mean the same field in all of these functions. The identity
 * part, slots 1 to 6, stands in functions of its own because the rental form uses it too.
 */
#include "counters/pasien.h"

#include <cctype>

#include "common/codes.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/utf8.h"
#include "counters/counter_cart.h"
#include "counters/klinik.h"
#include "db/db_helper.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::counters {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;

std::string pemeriksaanTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_pemeriksaan"); }
std::string pasienTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_pasien"); }

// An untouched drop-down still holds its prompt text as its value, so the prompt counts as no
// choice, just as an empty text does.
bool isPrompt(const std::string& value, const char* prompt) { return value.empty() || value == prompt; }

// The "yyyy-MM-dd" a text starts with, when it is a day of the calendar.
std::optional<std::string> calendarDate(const std::string& text) {
  // Only the first ten characters are judged: "2001-05-17 00:00:00" gives "2001-05-17", and what
  // follows the date is ignored.
  if (text.size() < 10) return std::nullopt;
  const std::string date = text.substr(0, 10);
  for (size_t i = 0; i < date.size(); ++i)
    if ((i == 4 || i == 7) ? date[i] != '-' : !std::isdigit(static_cast<unsigned char>(date[i]))) return std::nullopt;
  // The loop has left nothing but digits in these three pieces, so std::stoi cannot throw here.
  const LocalTime day{std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)), 0, 0, 0};
  // A day the calendar does not have (31 February) moves when normalised.
  if (day.month < 1 || day.month > 12 || formatDate(addCalendar(day, 0, 0, 0, 0, 0, 0)) != date) return std::nullopt;
  return date;
}

// The six patient fields of the form, in the order of the patient's columns below.
db::SqlValues patientValues(const Context& ctx) {
  // The order is a contract with kPatientAssignments and with the insert's column list in
  // AddUpdatePemeriksaan. The values are bound by position, so a swap would put them in the wrong
  // columns without an error.
  const auto& s = ctx.formSlots;
  return {s.EditTextku(1), s.EditTextku(2), s.getSpinnertxt(3), s.EditTextku(4), s.getDateku(5), s.EditTextku(6)};
}
constexpr char kPatientAssignments[] = "nik = ?, nama = ?, jenkel = ?, tempat_lahir = ?, tgl_lahir = ?, alamat = ?";

// The record number is appended last because its placeholder follows the six assignments. The row
// is found by that number and not by the NIK, so a corrected NIK can be stored as well.
void updatePatient(Context& ctx, const std::string& noRekamMedis) {
  db::SqlValues values = patientValues(ctx);
  values.emplace_back(noRekamMedis);
  db::updateSqlite(ctx.db(), pasienTable(ctx), kPatientAssignments, "no_rekam_medis = ?", values);
}

}  // namespace

// The inner join needs both halves: a patient stored without an examination is not found here.
// AddUpdatePemeriksaan covers that case by looking the NIK up again before it inserts a patient.
std::optional<Json> cekNik(Context& ctx, const std::string& nik) {
  const std::string e = pemeriksaanTable(ctx), p = pasienTable(ctx);
  if (!hasTable(ctx, e) || !hasTable(ctx, p)) return std::nullopt;
  auto rows = ctx.db().query("select e.*, p.nik, p.nama, p.jenkel, p.tempat_lahir, p.tgl_lahir, p.alamat from " + e +
                                 " e inner join " + p + " p on p.no_rekam_medis = e.no_rekam_medis where p.nik = ?" +
                                 " order by e.id desc, e." + sales::localKey(e) + " desc",
                             {nik});
  if (rows.empty()) return std::nullopt;
  // The order is descending, so the last row has the lowest server id: of the ids 9, 7 and 4 it is
  // 4. Among equal ids the lowest local key decides.
  return rows.back();
}

// For a new patient the row is not read: the NIK typed in slot 10 is copied to slot 1, and both
// drop-downs go back to their prompts, which pasienRefusal rejects until a choice is made.
void fillFormPasien(Context& ctx, FormPasien mode, const Json& row) {
  auto& s = ctx.formSlots;
  if (mode == FormPasien::baru) {
    s.setEdit(1)->setText(s.EditTextku(10));
    s.setSpinnertxt(3, kPilihJenisKelamin);
    s.setSpinnertxt(7, kPilihJenisPelayanan);
    return;
  }
  fillIdentitySlots(ctx, row);
  s.setSpinnertxt(7, asText(field(row, "jenis_pelayanan")));
  s.setEdit(8)->setText(asText(field(row, "no_bpjs")));
  s.setEdit(9)->setText(asText(field(row, "keluhan_penyakit")));
}

void fillIdentitySlots(Context& ctx, const Json& row) {
  auto& s = ctx.formSlots;
  s.setEdit(1)->setText(asText(field(row, "nik")));
  s.setEdit(2)->setText(asText(field(row, "nama")));
  s.setSpinnertxt(3, asText(field(row, "jenkel")));
  s.setEdit(4)->setText(asText(field(row, "tempat_lahir")));
  // The date goes in as stored, perhaps with a time behind it. identityRefusal accepts that form,
  // and patientValues writes the slot's text back unchanged.
  s.setDate(5, asText(field(row, "tgl_lahir")));
  s.setEdit(6)->setText(asText(field(row, "alamat")));
}

std::optional<std::string> identityRefusal(const Context& ctx) {
  const auto& s = ctx.formSlots;
  const std::string nik = s.EditTextku(1);
  if (nik.empty()) return "NIK Belum Di Isi";
  // size() counts bytes, which equals the number of characters here because only ASCII digits pass
  // the second test.
  if (nik.size() != kPanjangNik || nik.find_first_not_of("0123456789") != std::string::npos) return kNikHarus16Digit;
  if (s.EditTextku(2).empty()) return "Nama Belum Di Isi";
  // The name is decoded first so that the limit counts characters: an accented letter takes two
  // bytes in UTF-8 but counts once.
  if (decodeUtf8(s.EditTextku(2)).size() > kPanjangNamaMaks) return kNamaTerlaluPanjang;
  if (isPrompt(s.getSpinnertxt(3), kPilihJenisKelamin)) return "Jenis Kelamin Belum Di Pilih";
  if (s.EditTextku(4).empty()) return "Tempat Lahir Belum Di Isi";
  const std::string lahir = s.getDateku(5);
  if (lahir.empty()) return "Tanggal Lahir Belum Di Isi";
  // Stored rows may carry a time after the date: the date is what counts.
  const std::optional<std::string> tanggal = calendarDate(lahir);
  if (!tanggal) return kTanggalLahirTidakValid;
  // Both texts put the year first and pad with zeros, so comparing them as text compares the
  // dates. Today itself is accepted.
  if (*tanggal > getDate(ctx.clock())) return kTanggalLahirMelebihiHariIni;
  if (s.EditTextku(6).empty()) return "Alamat Lengkap Belum Di Isi";
  return std::nullopt;
}

std::optional<std::string> pasienRefusal(const Context& ctx) {
  const auto& s = ctx.formSlots;
  if (auto refusal = identityRefusal(ctx)) return refusal;
  if (isPrompt(s.getSpinnertxt(7), kPilihJenisPelayanan)) return "Jenis Pelayanan Belum Di Pilih";
  if (s.EditTextku(9).empty()) return "Keluhan Penyakit Belum Di Isi";
  return std::nullopt;
}

std::string newNoRekamMedis(Context& ctx) {
  const std::string p = pasienTable(ctx);
  std::string rm;
  // A clash needs the same second and the same draw: a few draws settle it.
  for (int i = 0; i < 20; ++i) {
    rm = "RM-" + getnamafilefoto(ctx) + std::to_string(ctx.random().uniform(1, 999));
    if (ctx.db().query("select 1 from " + p + " where no_rekam_medis = ? limit 1", {rm}).empty()) break;
  }
  return rm;
}

// The check runs before the transaction, so a refused form never opens one. In edit mode the
// patient is found by noRekamMedis and the examination by the row's kode_transaksi; the other
// modes always add a new examination.
bool AddUpdatePemeriksaan(Context& ctx, FormPasien mode, const Json& row, const std::string& noRekamMedis) {
  if (auto refusal = pasienRefusal(ctx)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  const auto& s = ctx.formSlots;
  const std::string e = pemeriksaanTable(ctx), p = pasienTable(ctx);
  ctx.db().transaction([&] {
    if (mode == FormPasien::edit) {
      updatePatient(ctx, noRekamMedis);
      db::updateSqlite(ctx.db(), e, "jenis_pelayanan = ?, no_bpjs = ?, keluhan_penyakit = ?", "kode_transaksi = ?",
                       {s.getSpinnertxt(7), s.EditTextku(8), s.EditTextku(9), asText(field(row, "kode_transaksi"))});
      // This leaves only the lambda: the transaction ends normally and the function still answers
      // true.
      return;
    }
    std::string rm = noRekamMedis;
    // For a new patient the number passed in is replaced by a lookup on the NIK, so a person
    // already stored is updated below and not inserted a second time.
    if (mode == FormPasien::baru) {
      auto known = ctx.db().query("select no_rekam_medis from " + p + " where nik = ? order by " +
                                      sales::localKey(p) + " limit 1",
                                  {s.EditTextku(1)});
      rm = known.empty() ? std::string() : asText(known[0]["no_rekam_medis"]);
    }
    if (rm.empty()) {
      rm = newNoRekamMedis(ctx);
      db::SqlValues values{sales::idTokoValue(ctx), rm};
      for (auto& v : patientValues(ctx)) values.push_back(std::move(v));
      db::insertSqlite(ctx.db(), p, "id_toko, no_rekam_medis, nik, nama, jenkel, tempat_lahir, tgl_lahir, alamat",
                       db::placeholders(8), values);
    } else {
      // The cashier corrected what the earlier visit had: the patient is stored as it is now.
      updatePatient(ctx, rm);
    }
    // One code goes into both the examination and its header, and it is what ties the two rows
    // together.
    const std::string kode = sales::kodePenjualan(ctx);
    db::insertSqlite(ctx.db(), e,
                     "id_toko, kode_transaksi, no_rekam_medis, jenis_pelayanan, no_bpjs, keluhan_penyakit, "
                     "status_transaksi",
                     db::placeholders(7),
                     {sales::idTokoValue(ctx), kode, rm, s.getSpinnertxt(7), s.EditTextku(8), s.EditTextku(9),
                      std::string(kBaru)});
    db::insertSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"),
                     "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
                     "jenis_pembayaran, status_transaksi, tgl",
                     db::placeholders(10),
                     {int64_t{0}, sales::idTokoValue(ctx), kode, "Pengobatan " + s.EditTextku(2),
                      sales::jenisTransaksi(ctx), int64_t{0}, std::string(sales::kMasuk), std::string(),
                      std::string(sales::kDraft), getDate(ctx.clock())});
  });
  return true;
}

}  // namespace lumora::counters
