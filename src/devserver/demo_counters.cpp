/*
 * Fills demo tables for two kinds of shop and leaves out untouched for other words. For "resto" it
 * numbers the tables of two rooms. For "klinik" it turns each patient into four rows, in the
 * patient, examination, transaction and log tables, tied together by a shared id, code or record
 * number. The finished arrays replace what stood under those table names, so code that appends to
 * the same tables has to run afterwards.
 */
#include "devserver/demo_counters.h"

#include <fmt/format.h>

#include <array>

#include "common/dates.h"

namespace lumora::devserver {
namespace {

struct Ruangan {
  const char* nama;
  int tables;
};
const std::array<Ruangan, 2> kRuangan = {Ruangan{"Lantai 1", 10}, Ruangan{"Teras", 4}};

struct Patient {
  const char* nama;
  const char* jenkel;
  const char* tempat;
  const char* lahir;
  const char* alamat;
  const char* pelayanan;
  const char* bpjs;
  const char* keluhan;
  int daysAgo;
};
// The position of a patient picks the row id, the minute of the visit and the entry of kDemoNik,
// so a patient added here needs a NIK at the same position there.
const std::array<Patient, 3> kPatients = {
    Patient{"Rudi Hermawan", "LAKI-LAKI", "Jakarta", "1985-01-23", "Jl. Kenanga No. 12, Jakarta Pusat", "UMUM", "",
            "Demam dan batuk", 30},
    Patient{"Sri Wahyuni", "PEREMPUAN", "Bandung", "1990-06-05", "Jl. Cempaka No. 4, Bandung", "BPJS", "0001234567890",
            "Sakit gigi", 14},
    Patient{"Bambang Sutrisno", "LAKI-LAKI", "Surabaya", "1978-07-12", "Jl. Melati No. 8, Surabaya", "KIS",
            "0009876543210", "Luka di kaki", 7},
};

}  // namespace

void addCounterDemoRows(std::map<std::string, Json>& out, int64_t idToko, int64_t base, const std::string& word,
                        const LocalTime& today) {
  const std::string t = "t_" + word;
  if (word == "resto") {
    Json meja = Json::array();
    int64_t id = 0;
    for (const auto& r : kRuangan)
      for (int no = 1; no <= r.tables; ++no) {
        // The id runs on through both rooms while no starts again at 1, so the first table of
        // Teras gets base + 11.
        ++id;
        // The seats go 2, 4, 6, 8 and start over: table 4 has 2 + 3 * 2 = 8, table 5 has 2 again.
        meja.push_back({{"id", base + id},
                        {"id_toko", idToko},
                        {"nama_ruangan", r.nama},
                        {"no_meja", no},
                        {"kapasitas", 2 + ((no - 1) % 4) * 2}});
      }
    out[t + "_meja"] = std::move(meja);
  }
  if (word == "klinik") {
    Json pasien = Json::array(), pemeriksaan = Json::array(), header = Json::array(), log = Json::array();
    // The first of the clinic's demo services: what each paid visit bought.
    const int64_t idJasa = base + 1, harga = 75000;
    for (size_t i = 0; i < kPatients.size(); ++i) {
      const auto& p = kPatients[i];
      const int64_t id = base + static_cast<int64_t>(i) + 1;
      // Only the date of this is used; the hour is fixed at 09 in the stem.
      const LocalTime day = addCalendar(today, 0, 0, -p.daysAgo, 0, 0, 0);
      const std::string tgl = formatDate(day);
      // At 30 seconds past the minute: the demo history's codes and ids end their minute at 00.
      const std::string stem = fmt::format("{}{:02}{:02}{:02}09{:02}30", idToko, day.year % 100, day.month, day.day, i);
      // The closing 7 is the id_jenis_transaksi of the rows below.
      const std::string kode = "PJ-" + stem + "7";
      // The stem is followed by 101, 212 or 323. The patient and the examination both carry this
      // number, which links them.
      const std::string rm = fmt::format("RM-{}{}", stem, 101 + i * 111);
      pasien.push_back({{"id", id},
                        {"id_toko", idToko},
                        {"no_rekam_medis", rm},
                        {"nik", kDemoNik[i]},
                        {"nama", p.nama},
                        {"jenkel", p.jenkel},
                        {"tempat_lahir", p.tempat},
                        {"tgl_lahir", p.lahir},
                        {"alamat", p.alamat}});
      pemeriksaan.push_back({{"id", id},
                             {"id_toko", idToko},
                             {"kode_transaksi", kode},
                             {"no_rekam_medis", rm},
                             {"jenis_pelayanan", p.pelayanan},
                             {"no_bpjs", p.bpjs},
                             {"keluhan_penyakit", p.keluhan},
                             {"status_transaksi", "Selesai"}});
      // Paid in full: total_uang equals total, so the change and both credit fields are 0.
      header.push_back({{"id", id},
                        {"id_toko", idToko},
                        {"kode_transaksi", kode},
                        {"nama_transaksi", std::string("Pengobatan ") + p.nama},
                        {"id_jenis_transaksi", 7},
                        {"total", harga},
                        {"status", "MASUK"},
                        {"jenis_pembayaran", "TUNAI"},
                        {"status_transaksi", "Tersimpan"},
                        {"tgl", tgl},
                        {"tenor_kredit", 0},
                        {"total_kredit", 0},
                        {"total_uang", harga},
                        {"total_kembalian", 0}});
      // One unit at harga, so the line's total matches the header's. id_transaksi is the digits of
      // kode as a number, and they must fit in 64 bits or stoll throws.
      log.push_back({{"id", id},
                     {"id_toko", idToko},
                     {"id_transaksi", std::stoll(stem + "7")},
                     {"kode_transaksi", kode},
                     {"id_jasa", idJasa},
                     {"nama_transaksi", "Pemeriksaan Umum"},
                     {"id_jenis_transaksi", 7},
                     {"jumlah", 1},
                     {"harga", harga},
                     {"total", harga},
                     {"status", "MASUK"},
                     {"jenis_pembayaran", "TUNAI"},
                     {"tgl", tgl},
                     {"status_transaksi", "Tersimpan"}});
    }
    out[t + "_transaksi_pasien"] = std::move(pasien);
    out[t + "_transaksi_pemeriksaan"] = std::move(pemeriksaan);
    out[t + "_transaksi"] = std::move(header);
    out[t + "_transaksi_log"] = std::move(log);
  }
}

}  // namespace lumora::devserver
