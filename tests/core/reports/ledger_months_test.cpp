// The monthly sums of the lines stay equal to the plain sums whatever is inserted, changed or deleted.
#include "reports/ledger_months.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>

#include "reports/report_hub.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

struct MonthShop : ShopContext {
  std::string log = table("_transaksi_log");
  // The plain sum and the kept one, for a condition over the grouping columns (bulan read from tgl).
  std::pair<Json, std::optional<int64_t>> both(const std::string& condition, const db::SqlValues& values = {}) {
    std::string plain = condition;
    for (size_t at = plain.find("bulan"); at != std::string::npos; at = plain.find("bulan", at + 1))
      plain.replace(at, 5, "substr(tgl, 1, 7)");
    Json sum = ctx->db().query("select sum(total) n from " + log + " where " + plain, values)[0]["n"];
    return {sum, monthlySum(ctx->db(), log, condition, values)};
  }
};

TEST(LedgerMonths, KeptInStepWithEveryChange) {
  MonthShop s;
  auto& db = s->db();
  ASSERT_TRUE(ledgerMonthsKept(db, s.log));
  std::mt19937 gen(5);
  const char* statuses[] = {"Tersimpan", "Lunas", "Kredit", "Draft", "Return", "Lunas Tenor", nullptr};
  const char* payments[] = {"TUNAI", "NON TUNAI", "", nullptr};
  const char* directions[] = {"MASUK", "KELUAR", nullptr};
  auto pick = [&](const char* const* list, size_t n) -> Json {
    const char* v = list[gen() % n];
    return v ? Json(v) : Json();
  };
  auto randomLine = [&] {
    Json row = {{"id_jenis_transaksi", static_cast<int64_t>(1 + gen() % 14)},
                {"status", pick(directions, 3)},
                {"status_transaksi", pick(statuses, 7)},
                {"jenis_pembayaran", pick(payments, 4)},
                {"tgl", gen() % 17 == 0 ? Json() : Json(fmt::format("202{}-{:02}-{:02}", gen() % 3, 1 + gen() % 12, 1 + gen() % 28))},
                {"total", gen() % 13 == 0 ? Json() : Json(static_cast<int64_t>(gen() % 200000) - 50000)},
                {"nama_transaksi", "baris"}};
    return row;
  };
  // One transaction: the triggers run as in any other group of writes, without a commit each.
  db::Database::Transaction tx(db);
  for (int i = 0; i < 400; ++i) s.insert("_transaksi_log", randomLine());
  const std::string key = sales::localKey(s.log);
  for (int round = 0; round < 300; ++round) {
    const int64_t id = 1 + gen() % 400;
    switch (gen() % 4) {
      case 0:
        db.run("update " + s.log + " set total = ?, status_transaksi = ? where " + key + " = ?",
               {static_cast<int64_t>(gen() % 90000), std::string(statuses[gen() % 6]), id});
        break;
      case 1:
        db.run("update " + s.log + " set tgl = ?, jenis_pembayaran = null where " + key + " = ?",
               {std::string("2023-07-15"), id});
        break;
      case 2:
        db.run("delete from " + s.log + " where " + key + " = ?", {id});
        break;
      default:
        s.insert("_transaksi_log", randomLine());
    }
  }
  tx.commit();
  // Money in and out as the reports tab reads them, by month and payment, and every kind.
  for (const std::string condition :
       {"status = 'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')",
        "status = 'KELUAR' and status_transaksi not in ('Draft', 'Kredit')", "bulan between '2021-03' and '2021-08'",
        "jenis_pembayaran = 'TUNAI' and id_jenis_transaksi in (7, 10)", "bulan is null", "status_transaksi is null"}) {
    auto [plain, kept] = s.both(condition);
    ASSERT_TRUE(kept.has_value()) << condition;
    EXPECT_EQ(plain.is_null() ? 0 : plain.get<int64_t>(), *kept) << condition;
  }
  // A shop wiped by a delete of every line keeps nothing.
  db.exec("delete from " + s.log);
  EXPECT_EQ(*monthlySum(db, s.log, ""), 0);
}

TEST(LedgerMonths, CountedAgainWhenTheTriggersWereMissingAndFractionsFallBack) {
  MonthShop s;
  auto& db = s->db();
  for (const char* on : {"_ai", "_ad", "_au"}) db.exec("DROP TRIGGER " + ledgerMonthsTable(s.log) + on);
  s.insert("_transaksi_log", {{"id_jenis_transaksi", 7}, {"status", "MASUK"}, {"status_transaksi", "Tersimpan"},
                              {"tgl", "2024-03-02"}, {"total", 5000}});
  EXPECT_FALSE(monthlySum(db, s.log, "").has_value());
  createLedgerMonths(db, s.log);
  EXPECT_EQ(*monthlySum(db, s.log, "bulan = '2024-03'"), 5000);
  s.insert("_transaksi_log", {{"id_jenis_transaksi", 7}, {"status", "MASUK"}, {"status_transaksi", "Tersimpan"},
                              {"tgl", "2024-03-05"}, {"total", 0.5}});
  // Not whole: the caller sums the lines, and the tiles still read right.
  EXPECT_FALSE(monthlySum(db, s.log, "bulan = '2024-03'").has_value());
  EXPECT_EQ(saldoMasuk(*s), 5001);
  db.exec("delete from " + s.log + " where total = 0.5");
  EXPECT_EQ(*monthlySum(db, s.log, "bulan = '2024-03'"), 5000);
}

}  // namespace
}  // namespace lumora::reports
