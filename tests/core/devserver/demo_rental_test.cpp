/*
 * Builds a server seeded around a fixed day and reads the rental shop's tables back through
 * tableRows, without starting it. Bookings are joined by kode_transaksi to their header's status
 * and their log lines. Each is then reduced to a text of header status, time and own status, so
 * that one comparison covers the whole seeded set.
 */
#include "devserver/demo_rental.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "build_config.h"
#include "devserver/dev_server.h"

namespace lumora::devserver {
namespace {

// The devserver seeded around a given day (as `--today` does): the rental shop's customers and their
// bookings lie around that day, one in each state the counter tells apart.
TEST(DemoRental, CustomersAndBookingsLieAroundTheGivenDay) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  options.demoRows = true;
  options.today = LocalTime{2025, 1, 15, 0, 0, 0};  // a Wednesday
  DevServer server(options);

  const auto pelanggan = server.tableRows(8, "t_rental_transaksi_pelanggan");
  ASSERT_EQ(pelanggan.size(), 3u);
  for (size_t i = 0; i < pelanggan.size(); ++i) {
    EXPECT_EQ(pelanggan[i]["nik"], kDemoRentalNik[i]);
    EXPECT_EQ(pelanggan[i]["tlp"].get<std::string>().rfind("08", 0), 0u);
  }

  std::map<std::string, std::string> headerOf;
  // Headers with another name are left out of the map, so a booking row that points to one of them
  // fails the lookup below.
  for (const auto& h : server.tableRows(8, "t_rental_transaksi"))
    if (h["nama_transaksi"].get<std::string>().rfind("Layanan Rental ", 0) == 0)
      headerOf[h["kode_transaksi"]] = h["status_transaksi"];
  std::map<std::string, int> linesOf;
  for (const auto& l : server.tableRows(8, "t_rental_transaksi_log")) ++linesOf[l["kode_transaksi"]];
  std::set<int64_t> workers;
  for (const auto& w : server.tableRows(8, "t_rental_teknisi")) workers.insert(w["id"].get<int64_t>());

  const std::string today = "2025-01-15 12:00:00", tomorrow = "2025-01-16 00:00:00";
  std::multiset<std::string> seen;
  int hires = 0;
  const auto detail = server.tableRows(8, "t_rental_transaksi_detail");
  for (const auto& d : detail) {
    const std::string kode = d["kode_transaksi"], from = d["waktu_mulai"], to = d["waktu_selesai"];
    ASSERT_TRUE(headerOf.count(kode)) << d.dump();
    EXPECT_EQ(linesOf[kode], std::count_if(detail.begin(), detail.end(),
                                           [&](const auto& r) { return r["kode_transaksi"] == kode; }))
        << "one line per booking row";
    // The stamps are compared as text below, which follows time only while both have the same
    // fixed width.
    ASSERT_EQ(from.size(), 19u);
    ASSERT_EQ(to.size(), 19u);
    EXPECT_LT(from, to);
    const std::string& header = headerOf[kode];
    // Noon of the given day is the dividing point: a booking that ended at 11:00 is past, one from
    // 09:00 to 15:00 is today, and one starting at midnight of the 16th is already tomorrow.
    const std::string when = to < today ? "past" : from >= tomorrow ? "tomorrow" : "today";
    seen.insert(header + " " + when + " " + d["status_transaksi"].get<std::string>());
    // A row with id_service -2 hires a worker and has to name one from the shop's own teknisi
    // table.
    if (d["id_service"] == -2) {
      ++hires;
      EXPECT_TRUE(workers.count(d["id_teknisi"].get<int64_t>()));
    }
  }
  // A multiset keeps repeats, so both finished bookings of today are required.
  EXPECT_EQ(seen, (std::multiset<std::string>{"Tersimpan past Selesai", "Tersimpan today Selesai",
                                              "Tersimpan today Selesai", "Tersimpan tomorrow Selesai",
                                              "Kredit today Kredit", "Lunas past Kredit"}));
  EXPECT_EQ(hires, 1);
}

}  // namespace
}  // namespace lumora::devserver
