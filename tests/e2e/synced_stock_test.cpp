// Right after "Sync Data" of a demo shop with its history, every product shows the stock its lines give.
#include <gtest/gtest.h>

#include "app/cashier/pos_produk.h"
#include "demo_shop.h"
#include "support/stock_by_lines.h"

namespace lumora::app {
namespace {

TEST(SyncedStock, EveryProductShowsTheStockItsLinesGive) {
  DemoShop shop("retail", true);
  const auto products = shop.ctx->db().query(
      "select p.*, s.by_lines, s.terjual from t_retail_produk p join (" + lumora::testing::stockByLinesSql("retail") +
      ") s on s.id = p.id order by p.id");
  ASSERT_FALSE(products.empty());
  int sold = 0;
  for (const auto& p : products) {
    EXPECT_EQ(ProdukTile::stokOf(p).toStdString(), std::to_string(p["by_lines"].get<int64_t>())) << p["nama"];
    sold += p["terjual"].get<int64_t>() > 0;
  }
  EXPECT_GT(sold, 0) << "the history sold them";
}

}  // namespace
}  // namespace lumora::app
