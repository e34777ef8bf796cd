// The retail demo's back-office transactions, and the conditions the change routes take for them.
#include <gtest/gtest.h>

#include "devserver/demo_rows.h"
#include "devserver/row_store.h"
#include "support/backoffice_shop.h"

namespace lumora::devserver {
namespace {

using Json = nlohmann::ordered_json;

TEST(DemoBackoffice, StockColumnsAreWhatTheRecomputationGives) {
  const LocalTime today{2024, 5, 1, 10, 0, 0};
  auto rows = demoRows(2, "retail", today);
  // A fifth supplier named like the first.
  const auto& suppliers = rows.at("t_retail_suplier");
  ASSERT_EQ(suppliers.size(), 5u);
  EXPECT_EQ(suppliers[4]["nama_suplier"], suppliers[0]["nama_suplier"]);
  // A stored stock-in of three lines (one with a bonus and a discount), a held one, a stored stock-out.
  std::vector<std::string> statuses;
  for (const auto& h : rows.at("t_retail_transaksi"))
    if (h["id_jenis_transaksi"] == 5 || h["id_jenis_transaksi"] == 6) statuses.push_back(h["status_transaksi"]);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Tersimpan", "Draft", "Expired"}));
  for (const auto& h : rows.at("t_retail_transaksi")) {
    int64_t sum = 0;
    for (const auto& l : rows.at("t_retail_transaksi_log"))
      if (l["kode_transaksi"] == h["kode_transaksi"] && l["status_transaksi"] != "Terbayar") sum += l["total"].get<int64_t>();
    EXPECT_EQ(h["total"], sum) << h.dump();
  }
  EXPECT_EQ(rows.at("t_retail_transaksi")[0]["id_suplier"], suppliers[4]["id"]);

  // The app's recomputation over the same lines leaves every product as the demo has it.
  lumora::testing::BackofficeShop t;
  t->db().exec("DELETE FROM t_retail_produk");
  for (const auto& p : rows.at("t_retail_produk")) t.insert("_produk", p);
  for (const auto& l : rows.at("t_retail_transaksi_log")) t.insert("_transaksi_log", l);
  t->db().exec("UPDATE t_retail_produk SET total_masuk = 0, total_harga_masuk = 0, total_expired = 0");
  backoffice::singkronStockLines(*t, "retail", t.rows("_transaksi_log"));
  int moved = 0;
  for (const auto& p : rows.at("t_retail_produk")) {
    const Json local = t.produk(p["id"].get<int64_t>());
    for (const char* c : {"total_masuk", "total_harga_masuk", "total_expired"}) EXPECT_EQ(local[c], p[c]) << c << p.dump();
    moved += p["total_masuk"].get<int64_t>() + p["total_expired"].get<int64_t>() > 0;
  }
  EXPECT_EQ(moved, 4);  // three bought, one of them also written off, one more written off
}

TEST(ChangeConditions, NumbersCompareByLessAndGreater) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"total<0", true},
      {"total>0", true},
      {"total=0", true},
      {"id_transaksi=15 and total<0", true},
      {"id_transaksi=15 and total < -5", true},
      {"total<'0'", false},
      {"total<=0", false},
      {"total<>0", false},
      {"total<0x10", false},
      {"total<", false},
      {"total<0 or 1=1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCondition(c.text).has_value(), c.accepted) << c.text;
  auto parsed = parseCondition("id_transaksi=15 and total<0");
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)[1].op, "<");
  EXPECT_EQ((*parsed)[1].value, 0);
}

}  // namespace
}  // namespace lumora::devserver
