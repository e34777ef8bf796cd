#include <gtest/gtest.h>

#include <set>

#include "build_config.h"
#include "devserver/dev_server.h"

namespace lumora::devserver {
namespace {

TEST(DemoRows, EveryShopIsStockedForItsKind) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  options.demoRows = true;
  DevServer server(options);
  // Shops 1 and 2 sell goods, 3 serves menu items, 4 to 7 sell services with workers, 8 rents units.
  const auto produk = server.tableRows(2, "t_retail_produk");
  EXPECT_GE(produk.size(), 100u);
  std::set<int64_t> categories;
  for (const auto& row : server.tableRows(2, "m_kategori_produk")) categories.insert(row["id"].get<int64_t>());
  for (const auto& row : produk) {
    EXPECT_TRUE(categories.count(row["id_kategori_produk"].get<int64_t>())) << row.dump();
    EXPECT_GT(row["harga_jual"].get<int64_t>(), row["harga_modal"].get<int64_t>()) << row.dump();
  }
  EXPECT_GE(server.tableRows(1, "t_minimarket_produk").size(), 100u);
  EXPECT_GE(server.tableRows(3, "t_resto_menu").size(), 10u);
  for (auto [shop, word] : {std::pair{4, "elektronik"}, {5, "otomotif"}, {6, "jasa"}, {8, "rental"}}) {
    EXPECT_FALSE(server.tableRows(shop, std::string("t_") + word + "_service").empty()) << word;
    EXPECT_FALSE(server.tableRows(shop, std::string("t_") + word + "_teknisi").empty()) << word;
  }
  // Another shop's rows are not this shop's.
  EXPECT_TRUE(server.tableRows(1, "t_retail_produk").empty());
}

TEST(DemoRows, OffByDefaultForTests) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  DevServer server(options);
  EXPECT_TRUE(server.tableRows(2, "t_retail_produk").empty());
}

}  // namespace
}  // namespace lumora::devserver
