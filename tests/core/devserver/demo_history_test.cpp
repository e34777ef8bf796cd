// The demo shops' past: every kind and status the reports read, each line under a shift of its day.
#include "devserver/demo_history.h"

#include <gtest/gtest.h>

#include <set>

#include "build_config.h"
#include "common/dates.h"
#include "devserver/demo_rows.h"
#include "devserver/dev_server.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {
namespace {

TEST(DemoHistory, NinetyDaysOfEveryKindUnderTheirShifts) {
  // Ninety days that include today reach back to 21 February, because 2024 is a leap year: 9 days
  // of February, 31 of March, 30 of April and 20 of May.
  const LocalTime today{2024, 5, 20, 9, 0, 0};
  for (auto [shop, word] : {std::pair{int64_t{2}, "retail"}, {int64_t{3}, "resto"}, {int64_t{6}, "jasa"}}) {
    SCOPED_TRACE(word);
    const auto rows = demoRows(shop, word, today);
    const auto history = demoHistory(shop, word, today, rows);
    EXPECT_EQ(history, demoHistory(shop, word, today, rows));  // deterministic
    const std::string t = std::string("t_") + word;
    const Json& shifts = history.at("t_checking");
    ASSERT_EQ(shifts.size(), 90u);
    EXPECT_EQ(shifts.front()["tgl"], "2024-02-21");
    EXPECT_EQ(shifts.back()["tgl"], "2024-05-20");
    // Joins the log lines to their shifts through id_checkin. The at() below throws for a line
    // whose shift is not in the history, which fails the test.
    std::map<int64_t, std::string> dayOf;
    int open = 0, uncounted = 0;
    for (const auto& s : shifts) {
      open += s["waktu_stop"].is_null();
      // The key has to be absent for a shift to count here; a total_tunai holding null would still
      // be contained.
      uncounted += !s.contains("total_tunai");
      dayOf[s["id"].get<int64_t>()] = s["tgl"];
    }
    // One drawer left open days back, never the newest shift: a new user starts work.
    EXPECT_EQ(open, 1);
    EXPECT_FALSE(shifts.back()["waktu_stop"].is_null());
    EXPECT_GT(uncounted, 1);
    std::set<int64_t> kinds;
    std::set<std::string> states, payments, codes;
    std::set<int64_t> ids;
    bool bonus = false, potongan = false;
    for (const auto& l : history.at(t + "_transaksi_log")) {
      kinds.insert(l["id_jenis_transaksi"].get<int64_t>());
      states.insert(l["status_transaksi"].get<std::string>());
      payments.insert(l["jenis_pembayaran"].get<std::string>());
      // second is false for an id already in the set, so a repeated line id fails.
      EXPECT_TRUE(ids.insert(l["id"].get<int64_t>()).second);
      EXPECT_EQ(dayOf.at(l["id_checkin"].get<int64_t>()), l["tgl"]);
      EXPECT_EQ(l["created_at"].get<std::string>().substr(0, 10), l["tgl"]);
      // Lines of kind 6 keep an empty text as their payment; a null would already have thrown at
      // the get above.
      if (l["id_jenis_transaksi"] == 6) {
        EXPECT_EQ(l["jenis_pembayaran"], "");
      }
      bonus |= l["nama_transaksi"].get<std::string>().rfind("Bonus ", 0) == 0;
      // A discount is told by its sign, a total below zero, and not by its name.
      potongan |= l["total"].get<int64_t>() < 0;
      codes.insert(l["kode_transaksi"].get<std::string>());
    }
    EXPECT_TRUE(potongan);
    // The sets were gathered over the shop's whole log, so one line anywhere in the ninety days is
    // enough for each value.
    for (const char* s : {"Tersimpan", "Lunas", "Kredit", "Return", "Draft"}) EXPECT_TRUE(states.count(s)) << s;
    for (const char* p : {"TUNAI", "NON TUNAI"}) EXPECT_TRUE(payments.count(p)) << p;
    for (int64_t k : {1, 2, 3, 4, 7, 8}) EXPECT_TRUE(kinds.count(k)) << k;
    if (std::string(word) == "retail") {
      EXPECT_TRUE(bonus);
      for (int64_t k : {5, 6}) EXPECT_TRUE(kinds.count(k)) << k;
    }
    if (std::string(word) == "resto") {
      EXPECT_TRUE(kinds.count(13));
    }
    if (std::string(word) == "jasa") {
      for (int64_t k : {11, 12, 14}) EXPECT_TRUE(kinds.count(k)) << k;
      // Worker rows for the service lines, and special-service discounts that belong to no service.
      const Json& workers = history.at(t + "_transaksi_teknisi");
      ASSERT_FALSE(workers.empty());
      EXPECT_GT(workers[0]["komisi_teknisi"].get<int64_t>(), 0);
      bool special = false;
      // A special service has a negative id. Lines without id_jasa fall back to 0 and so do not
      // count as one.
      for (const auto& l : history.at(t + "_transaksi_log")) special |= l.value("id_jasa", int64_t{0}) < 0;
      EXPECT_TRUE(special);
    }
    // A sale's header holds the sum of its lines; commissions are fractions.
    std::map<std::string, int64_t> sums;
    for (const auto& l : history.at(t + "_transaksi_log")) {
      // Negative discount lines lower the sum: lines of 20000 and -5000 ask for a header of 15000.
      // Lines of other kinds stay out even if they share the code.
      if (l["id_jenis_transaksi"] == 7) sums[l["kode_transaksi"].get<std::string>()] += l["total"].get<int64_t>();
      if (l.contains("persen_komisi")) {
        // Five percent has to be stored as 0.05; a 5 would fail.
        EXPECT_LT(l["persen_komisi"].get<double>(), 1);
      }
    }
    for (const auto& h : history.at(t + "_transaksi"))
      if (h["id_jenis_transaksi"] == 7) {
        // A code without lines of kind 7 reads as 0 here, so a header with an amount but no lines
        // fails.
        EXPECT_EQ(h["total"].get<int64_t>(), sums[h["kode_transaksi"].get<std::string>()]) << h["kode_transaksi"];
      }
    // Every sale code has its header.
    std::set<std::string> headers;
    for (const auto& h : history.at(t + "_transaksi")) headers.insert(h["kode_transaksi"].get<std::string>());
    for (const auto& c : codes) {
      // rfind from position 0 matches at the start only, so codes with another prefix are not
      // asked for a header.
      if (c.rfind("PJ-", 0) == 0) {
        EXPECT_TRUE(headers.count(c)) << c;
      }
    }
  }
}

TEST(DemoHistory, SeededOnlyWhenAsked) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  options.demoRows = true;
  // Declared outside the block because the first server ends with it, while the count is compared
  // with the second server's.
  size_t stockIns = 0;  // the retail shop's back-office demo lines (stock and payroll)
  {
    DevServer server(options);
    EXPECT_TRUE(server.tableRows(2, "t_checking").empty());
    stockIns = server.tableRows(2, "t_retail_transaksi_log").size();
    EXPECT_LT(stockIns, 60u);
    EXPECT_EQ(server.tableRows(2, "t_retail_karyawan")[0]["total_gaji"], 2200000);
    EXPECT_EQ(server.tableRows(1, "t_minimarket_aset").size(), 3u);
  }
  // The one option that differs between the two servers, so the added lines and shifts come from
  // the history.
  options.demoHistory = true;
  DevServer server(options);
  // The history joins the stock-ins already there.
  EXPECT_GT(server.tableRows(2, "t_retail_transaksi_log").size(), stockIns + 300);
  EXPECT_EQ(server.tableRows(2, "t_checking").size(), 90u);
  EXPECT_EQ(server.tableRows(8, "t_checking").size(), 90u);
}

// A sale's code is its name on receipts and in a patient's history: no two demo sales share one.
TEST(DemoHistory, EverySaleHasItsOwnCode) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  options.demoRows = true;
  options.demoHistory = true;
  DevServer server(options);
  // Raised before each use, so the first word of kBusinessWords is read as shop 1, the second as
  // shop 2 and so on; the array has to stay in the order of the shop ids.
  int64_t shop = 0;
  for (const char* word : kBusinessWords) {
    SCOPED_TRACE(word);
    std::set<std::string> codes;
    for (const auto& h : server.tableRows(++shop, std::string("t_") + word + "_transaksi"))
      EXPECT_TRUE(codes.insert(h["kode_transaksi"].get<std::string>()).second) << h.dump();
    // Keeps the loop from passing on an empty table.
    EXPECT_GT(codes.size(), 90u);
  }
}

}  // namespace
}  // namespace lumora::devserver
