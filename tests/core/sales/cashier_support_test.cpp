/*
 * Checks the lookups behind a cashier's screen: scanning a product code into the cart, finding a
 * special line of the cart, and listing technicians and salespeople. A test builds its own shop
 * context, writes rows straight into the shop's tables, calls one lookup and compares its answer
 * with the rows, the cart or the recorded toasts.
 */
#include "sales/cashier_support.h"

#include <gtest/gtest.h>

#include "sales/provide_controller.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using testing::produkRow;
using testing::saleLine;
using Json = nlohmann::ordered_json;

struct Shop : ShopContext {
  ProvideController pc;
  explicit Shop(const std::string& kode = "10002") : ShopContext(kode) {}
  int64_t keluar(int64_t id) { return produk(id)["total_keluar"].get<int64_t>(); }
  int64_t count(const std::string& suffix, const std::string& where, const db::SqlValues& v = {}) {
    return static_cast<int64_t>(rows(suffix, where, v).size());
  }
};

TEST(Scan, FindsTheFirstProductOfTheCodeTestsStockAndAdds) {
  Shop t;
  t.insert("_produk", produkRow(1, "Beras", 12000, 0));
  // Two products share the code SAMA. Their ids (2 and 3) and prices (15000 and 9000) differ, so
  // the cart line and the total show which one the scan took.
  auto twin = produkRow(2, "Gula", 15000, 5);
  twin["kode_produk"] = "SAMA";
  t.insert("_produk", twin);
  auto other = produkRow(3, "Kopi", 9000, 5);
  other["kode_produk"] = "SAMA";
  t.insert("_produk", other);

  EXPECT_EQ(scanProduk(*t, t.pc, "TIDAKADA").outcome, ScanOutcome::notFound);
  // Beras has a stock of 0, so the scan reports its name but must leave the cart empty.
  auto habis = scanProduk(*t, t.pc, "PRD1");
  EXPECT_EQ(habis.outcome, ScanOutcome::habis);
  EXPECT_EQ(habis.nama, "Beras");
  EXPECT_TRUE(t.cartLines().empty());

  EXPECT_EQ(scanProduk(*t, t.pc, "SAMA").outcome, ScanOutcome::added);
  auto lines = t.cartLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["id_produk"], 2);
  EXPECT_EQ(t->pos.total, 15000);
  EXPECT_EQ(t.pc.listKeranjang.size(), 1u);
  EXPECT_TRUE(t.ui.toasts().empty()) << "the screen words the outcome";
}

TEST(CartLineWith, FindsTheSpecialLineOfTheCart) {
  Shop t;
  t.insert("_transaksi_log", saleLine(5, "Potongan Harga Keseluruhan", 1, -5000, "Keranjang", {{"id_produk", -1}}));
  t.insert("_transaksi_log", saleLine(6, "Deposit", 1, 20000, "Draft", {{"id_jasa", -5}}));
  EXPECT_EQ(cartLineWith(*t, "id_produk", -1)["total"], -5000);
  EXPECT_TRUE(cartLineWith(*t, "id_jasa", -5).empty()) << "a held deposit is not in the cart";
}

TEST(OptionLists, TechniciansAndSalesInTableOrder) {
  Shop t("10004");
  // Id 7 goes in before id 3, and Budi before Andi, so a list sorted by id or by name would fail.
  t.insert("_teknisi", {{"id", 7}, {"nama_teknisi", "Budi"}});
  t.insert("_teknisi", {{"id", 3}, {"nama_teknisi", "Andi"}});
  t.insert("_sales", {{"id", 1}, {"nama_sales", "Sari"}});
  EXPECT_EQ(namaTeknisi(*t), (std::vector<std::string>{"Budi", "Andi"}));
  EXPECT_EQ(namaSales(*t), (std::vector<std::string>{"Sari"}));
}

}  // namespace
}  // namespace lumora::sales
