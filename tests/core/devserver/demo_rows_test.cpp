/*
 * Reads the demo rows in two ways: from the tables of a DevServer built with demoRows on, and
 * straight from demoRows with a fixed day. The first shows which shop gets which tables and how
 * its goods are priced. The second sorts promos into expired, valid and coming ones and ties their
 * lines to items the shop sells.
 */
#include <gtest/gtest.h>

#include <set>

#include "build_config.h"
#include "devserver/demo_rows.h"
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
  // The category ids are collected first, since each product has to point to a category of its own
  // shop.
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

TEST(DemoRows, PromosLieAroundTheirDayAndNameItemsTheShopSells) {
  const LocalTime today{2024, 2, 28, 10, 0, 0};
  // The suffixes are appended to t_ and the word, so the first case checks the lines of
  // t_retail_promo_detail against the ids of t_retail_produk.
  struct Case {
    int64_t shop;
    const char* word;
    const char* lines;  // the promo line table the kind reads
    const char* items;
  };
  for (const Case& c : {Case{2, "retail", "_promo_detail", "_produk"}, Case{3, "resto", "_promo_menu", "_menu"},
                        Case{7, "klinik", "_promo_service", "_service"}}) {
    SCOPED_TRACE(c.word);
    const std::string t = std::string("t_") + c.word;
    auto rows = demoRows(c.shop, c.word, today);
    std::vector<std::string> valid, expired, coming;
    for (const auto& p : rows.at(t + "_promo")) {
      const std::string from = p["tgl"], to = p["tgl_expired"];
      // The sorting below relies on this order; a promo with its dates swapped could be expired
      // and coming at once.
      ASSERT_LE(from, to);
      // ISO dates sort as text. Both end days count as valid: a promo ending on 2024-02-28 still
      // runs that day, one ending on 2024-02-27 has expired.
      if (to < "2024-02-28") expired.push_back(p["nama_promo"]);
      else if (from > "2024-02-28") coming.push_back(p["nama_promo"]);
      else valid.push_back(p["nama_promo"]);
    }
    EXPECT_EQ(valid.size(), 1u);
    EXPECT_EQ(expired.size(), 1u);
    EXPECT_EQ(coming.size(), 1u);
    std::set<int64_t> items;
    for (const auto& i : rows.at(t + c.items)) items.insert(i["id"].get<int64_t>());
    // Menu lines name their item in id_produk just as product lines do; service lines alone use
    // id_service.
    const char* itemColumn = std::string(c.lines) == "_promo_service" ? "id_service" : "id_produk";
    ASSERT_FALSE(rows.at(t + c.lines).empty());
    for (const auto& l : rows.at(t + c.lines)) EXPECT_TRUE(items.count(l[itemColumn].get<int64_t>())) << l.dump();
    EXPECT_EQ(rows.at(t + "_member").size(), 3u);
    EXPECT_EQ(rows.at(t + "_pengiriman").size(), 3u);
  }
}

// Leaves the demoRows option untouched; the table then reads as empty.
TEST(DemoRows, OffByDefaultForTests) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  DevServer server(options);
  EXPECT_TRUE(server.tableRows(2, "t_retail_produk").empty());
}

}  // namespace
}  // namespace lumora::devserver
