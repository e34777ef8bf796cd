/*
 * Checks the rows seeded for two shops without a server: demoRows is called directly for a resto
 * and a klinik, and its tables are joined by their own keys. A patient is followed by
 * no_rekam_medis to a visit, and the visit's kode_transaksi leads on to its header and its line.
 */
#include "devserver/demo_counters.h"

#include <gtest/gtest.h>

#include <set>

#include "devserver/demo_rows.h"

namespace lumora::devserver {
namespace {

TEST(DemoCounters, TheRestaurantsTablesAndTheClinicsPaidVisits) {
  const LocalTime today{2024, 2, 28, 10, 0, 0};
  auto resto = demoRows(3, "resto", today);
  std::map<std::string, std::set<int64_t>> rooms;
  for (const auto& m : resto.at("t_resto_meja")) {
    rooms[m["nama_ruangan"]].insert(m["no_meja"].get<int64_t>());
    EXPECT_GE(m["kapasitas"], 2);
    EXPECT_LE(m["kapasitas"], 8);
  }
  EXPECT_EQ(rooms["Lantai 1"], (std::set<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(rooms["Teras"], (std::set<int64_t>{1, 2, 3, 4}));

  auto klinik = demoRows(7, "klinik", today);
  const auto& pasien = klinik.at("t_klinik_transaksi_pasien");
  ASSERT_EQ(pasien.size(), 3u);
  std::set<int64_t> services;
  for (const auto& s : klinik.at("t_klinik_service")) services.insert(s["id"].get<int64_t>());
  // kDemoNik is indexed by the patient's position, so the seeded order of patients has to match
  // the order of that array.
  for (size_t i = 0; i < pasien.size(); ++i) {
    EXPECT_EQ(pasien[i]["nik"], kDemoNik[i]);
    std::vector<std::string> visits;
    for (const auto& e : klinik.at("t_klinik_transaksi_pemeriksaan"))
      if (e["no_rekam_medis"] == pasien[i]["no_rekam_medis"]) {
        EXPECT_EQ(e["status_transaksi"], "Selesai");
        visits.push_back(e["kode_transaksi"]);
      }
    ASSERT_EQ(visits.size(), 1u) << "one paid visit each";
    size_t headers = 0, lines = 0;
    // The comparison adds 0 or 1, so headers ends at 1 when a single header carries the visit's
    // code.
    for (const auto& h : klinik.at("t_klinik_transaksi")) headers += h["kode_transaksi"] == visits[0];
    for (const auto& l : klinik.at("t_klinik_transaksi_log"))
      if (l["kode_transaksi"] == visits[0]) {
        ++lines;
        EXPECT_TRUE(services.count(l["id_jasa"].get<int64_t>()));
      }
    EXPECT_EQ(headers, 1u);
    EXPECT_EQ(lines, 1u);
  }
}

}  // namespace
}  // namespace lumora::devserver
