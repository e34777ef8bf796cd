/*
 * Checks that ProvideController keeps the stored cart lines, the stock counters of the products
 * and the list and totals in memory in step. Some tests go through the controller's add and delete
 * calls, others write rows directly to reach a state quickly. Rows written directly change nothing
 * else by themselves: SingkronProduk recounts a product's stock, and setDataKeranjang reads the
 * cart and its totals again. Most expectations compare these views with each other after such
 * steps. Fixed draws and a fixed seed make the tests about ids and about long random sequences
 * repeatable.
 */
#include <gtest/gtest.h>

#include <random>

#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

// Ignores the requested range and returns the same number each time. That forces id clashes
// between items and can hand out a number larger than the caller asked for.
class SameDraw final : public Random {
 public:
  explicit SameDraw(int v) : v_(v) {}
  int uniform(int, int) override { return v_; }

 private:
  int v_;
};

// Starts with no products, so each test seeds the stock it needs. The shop id can be chosen
// because it forms the leading digits of each line's id.
struct Cart : ShopContext {
  ProvideController pc;
  explicit Cart(const std::string& kode = "10001", const std::string& idToko = "12") : ShopContext(kode, idToko) {}
  // The stored count of units taken from stock, read afresh from the product row and not from the
  // controller's list.
  int64_t keluar(int64_t id) { return produk(id)["total_keluar"].get<int64_t>(); }
};

// The second tap raises the quantity of the existing line, and every view of the cart must follow:
// the row, the stock, the totals, the list and the listeners.
TEST(Cart, TwoTapsGiveOneLineOfTwo) {
  Cart t;
  t.insert("_produk", testing::produkRow(1, "Beras", 12000, 10));
  // Loads the catalogue first, since the check of listProduk[0] further down needs an entry to
  // look at.
  t.pc.setDataProduk(*t);
  int notified = 0;
  t.pc.addListener([&] { ++notified; });

  t.pc.addProdukProvider(*t, "1", "Beras");
  t.pc.addProdukProvider(*t, "1", "Beras");

  auto lines = t.cartLines();
  ASSERT_EQ(lines.size(), 1u);
  const Json& l = lines[0];
  EXPECT_EQ(l["jumlah"], 2);
  EXPECT_EQ(l["harga"], 12000);
  EXPECT_EQ(l["total"], 24000);
  EXPECT_EQ(l["nama_transaksi"], "PRD1 / Beras");
  EXPECT_EQ(l["id_produk"], 1);
  EXPECT_EQ(l["id_toko"], 12);
  EXPECT_EQ(l["id_jenis_transaksi"], 7);
  EXPECT_EQ(l["status"], "MASUK");
  EXPECT_EQ(l["jenis_pembayaran"], "");
  EXPECT_EQ(l["kode_transaksi"], "");
  EXPECT_EQ(l["tgl"], "2024-03-07");
  const std::string id = std::to_string(l["id_transaksi"].get<int64_t>());
  // Shop id 12 plus the 13-digit time stamp gives 15 digits. A draw of one or two digits follows,
  // hence a length of 16 or 17.
  EXPECT_EQ(id.substr(0, 15), "122403070905037");
  EXPECT_GE(id.size(), 16u);
  EXPECT_LE(id.size(), 17u);

  EXPECT_EQ(t.keluar(1), 2);
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 24000);
  EXPECT_EQ(t->pos.total, 24000);
  // Counts units, not lines: one line of two gives 2.
  EXPECT_EQ(t->pos.item_count, 2);
  ASSERT_EQ(t.pc.listKeranjang.size(), 1u);
  EXPECT_EQ(t.pc.listProduk[0]["total_keluar"], 2);  // the tile shows the new stock
  // One notification for each tap, not one for each thing that changed.
  EXPECT_EQ(notified, 2);
}

// A line edit and a held sale change the stock without naming the product to the catalogue: the
// listed stock follows the store once the cart is read again.
TEST(Cart, ListedStockFollowsTheStore) {
  Cart t;
  t.insert("_produk", testing::produkRow(1, "Beras", 12000, 75));
  t.insert("_produk", testing::produkRow(2, "Gula", 9000, 20));
  t.pc.setDataProduk(*t);
  t.pc.addProdukProvider(*t, "1", "Beras");
  ASSERT_EQ(t.pc.listProduk[0]["total_keluar"], 1);
  // What the line edit page and a promo do: they write the lines and recompute the totals.
  t->db().run("UPDATE " + t.table("_transaksi_log") + " SET jumlah = 3, total = 36000 where id_produk = 1");
  t.insert("_transaksi_log", testing::saleLine(77, "PRD2 / Gula", 4, 9000, "Keranjang", {{"id_produk", 2}}));
  // Recounts the stored stock from the lines. The controller's list still shows the old numbers
  // until the cart is read below.
  SingkronProduk(*t, int64_t{1});
  SingkronProduk(*t, int64_t{2});
  t.pc.setDataKeranjang(*t);
  // Compared with the store first and with the plain number next, so a failure shows whether the
  // list or the recount went wrong.
  EXPECT_EQ(t.pc.listProduk[0]["total_keluar"], t.keluar(1));
  EXPECT_EQ(t.pc.listProduk[0]["total_keluar"], 3);
  EXPECT_EQ(t.pc.listProduk[1]["total_keluar"], 4);
}

TEST(Cart, StockOnHandCountsTheCartAndBonusLines) {
  Cart t;
  t.insert("_produk", testing::produkRow(1, "Beras", 12000, 10));
  // Ten taps use up a stock of 10 exactly and all pass; the eleventh is refused and the line stays
  // at 10.
  for (int i = 0; i < 10; ++i) t.pc.addProdukProvider(*t, "1", "Beras");
  EXPECT_TRUE(t.ui.toasts().empty());
  t.pc.addProdukProvider(*t, "1", "Beras");
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Stok Produk Beras Sudah Habis"});
  EXPECT_EQ(t.cartLines().at(0)["jumlah"], 10);

  Cart b;
  b.insert("_produk", testing::produkRow(1, "Beras", 12000, 10));
  b.pc.addProdukProvider(*b, "1", "Beras");
  const Json first = b.cartLines().at(0);
  // The bonus has the id of its item, as in a real group, and adds 3 units on top of the 1 already
  // tapped.
  b.insert("_transaksi_log", testing::saleLine(first["id_transaksi"].get<int64_t>(), "Bonus PRD1 / Beras", 3, 0,
                                               "Keranjang", {{"id_produk", 1}}));
  // Without this recount the stock check would not know about the bonus inserted by hand. It
  // brings the count to 4, so six more taps fit and the seventh is refused.
  SingkronProduk(*b, int64_t{1});
  for (int i = 0; i < 6; ++i) b.pc.addProdukProvider(*b, "1", "Beras");
  EXPECT_TRUE(b.ui.toasts().empty());
  b.pc.addProdukProvider(*b, "1", "Beras");
  EXPECT_EQ(b.ui.toasts(), std::vector<std::string>{"Stok Produk Beras Sudah Habis"});
  EXPECT_EQ(b.keluar(1), 10);
}

// A product that is in the cart as a promo is neither raised nor added a second time; the tap only
// reports it.
TEST(Cart, PromoLineIsNotRaised) {
  Cart t;
  t.insert("_produk", testing::produkRow(1, "Beras", 12000, 10));
  t.insert("_transaksi_log", testing::saleLine(40, "Promo PRD1 / Beras", 1, 10000, "Keranjang", {{"id_produk", 1}}));
  t.pc.addProdukProvider(*t, "1", "Beras");
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Data Sudah Di Tambahkan Sebagai Promo"});
  EXPECT_EQ(t.cartLines().size(), 1u);
  EXPECT_EQ(t.keluar(1), 1);  // the totals still run
  EXPECT_EQ(t->pos.total, 10000);
}

TEST(Cart, ItemsAddedWithinOneSecondNeverShareAnId) {
  Cart t;
  // Every item draws 42 within the same second, so without a check for ids already in use all four
  // would get the same one.
  t->setRandom(std::make_shared<SameDraw>(42));
  for (int id = 1; id <= 3; ++id) t.insert("_produk", testing::produkRow(id, "P" + std::to_string(id), 1000, 5));
  // A menu item is added by another method, yet its id has to be free among the product lines too.
  t.insert("_menu", {{"id", 9}, {"kode_produk", "M9"}, {"nama", "Es"}, {"harga_jual", 3000}});
  for (const char* id : {"1", "2", "3"}) t.pc.addProdukProvider(*t, id, "P");
  t.pc.addProdukProviderMenu(*t, "9");
  auto lines = t.cartLines();
  ASSERT_EQ(lines.size(), 4u);
  std::set<int64_t> ids;
  for (const auto& l : lines) ids.insert(l["id_transaksi"].get<int64_t>());
  EXPECT_EQ(ids.size(), 4u);
  // Reads as shop 12, time stamp 2403070905037 and draw 42. Only the later items have to move to
  // another number.
  EXPECT_TRUE(ids.count(12240307090503742));  // the first one keeps its draw

  // Updating one item leaves the others alone.
  t.pc.addProdukProvider(*t, "2", "P2");
  // Exactly one line went up. With a shared id, an update by id would have raised several.
  EXPECT_EQ(t.rows("_transaksi_log", "where jumlah = 2").size(), 1u);
  EXPECT_EQ(t.pc.listKeranjang.size(), 4u);
}

// Ids must fit a 64-bit integer; a longer id would become an inexact REAL in SQLite.
TEST(Cart, ItemIdsFitOrAreRefused) {
  struct Case {
    const char* idToko;
    size_t digits;  // of a product line's id; 0: refused
    // The largest draw that still fits after the shop id and the time stamp.
    int maxDraw;
  };
  // The limit is 9223372036854775807. Shop 12 has room to spare with 17 digits. Shop 9223 gives
  // 9223240307090503777, just below it. Shop 50000 already uses 18 digits, so only one drawn digit
  // fits. Shop 99999 would pass the limit even with one digit and is refused.
  for (const auto& c : {Case{"12", 17, 99}, Case{"9223", 19, 99}, Case{"50000", 19, 9}, Case{"99999", 0, 0}}) {
    SCOPED_TRACE(c.idToko);
    Cart t("10001", c.idToko);
    // For shop 50000 this draw lies outside the single digit allowed, so the id has to come out
    // right even then.
    t->setRandom(std::make_shared<SameDraw>(77));
    t.insert("_produk", testing::produkRow(1, "Beras", 1000, 5));
    t.pc.addProdukProvider(*t, "1", "Beras");
    // The second tap must find the first line again by its id. An id that had lost precision would
    // not match.
    t.pc.addProdukProvider(*t, "1", "Beras");
    auto lines = t.cartLines();
    if (c.digits == 0) {
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(t.ui.toasts().back(), "Id Toko Terlalu Panjang Untuk Membuat Id Transaksi");
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    // Fails if SQLite stored the id as a REAL, which would come back as a floating-point number.
    ASSERT_TRUE(lines[0]["id_transaksi"].is_number_integer());
    const std::string id = std::to_string(lines[0]["id_transaksi"].get<int64_t>());
    EXPECT_EQ(id.substr(0, std::string(c.idToko).size() + 13), std::string(c.idToko) + "2403070905037");
    // With room for two digits the draw of 77 is used as it is, so the length is exact. Otherwise
    // only the upper bound of the last digit is checked.
    if (c.maxDraw == 99) EXPECT_EQ(id.size(), c.digits);
    else EXPECT_LE(std::stoi(id.substr(std::string(c.idToko).size() + 13)), c.maxDraw);
  }
}

// Minus works on the item's own line while more than one unit is left. Taking the last unit
// removes the whole group, since a bonus or discount makes no sense without its item.
TEST(Cart, MinusLowersThenRemovesTheItemWithItsBonusAndDiscount) {
  Cart t;
  t.insert("_produk", testing::produkRow(1, "Kopi", 5000, 20));
  t.pc.addProdukProvider(*t, "1", "Kopi");
  t.pc.addProdukProvider(*t, "1", "Kopi");
  const int64_t item = t.cartLines().at(0)["id_transaksi"].get<int64_t>();
  // Inserted with the item's id, because that shared id is what ties bonus and discount to the
  // item.
  t.insert("_transaksi_log", testing::saleLine(item, "Bonus PRD1 / Kopi", 1, 0, "Keranjang", {{"id_produk", 1}}));
  t.insert("_transaksi_log", testing::saleLine(item, "Potongan PRD1 / Kopi", 1, -1000, "Keranjang", {{"id_produk", 1}}));

  t.pc.deleteItemKeranjangProvider(*t, std::to_string(item));
  auto lines = t.cartLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["jumlah"], 1);
  EXPECT_EQ(lines[0]["total"], 5000);
  EXPECT_EQ(lines[1]["jumlah"], 1);
  EXPECT_EQ(lines[2]["total"], -1000);
  // One unit sold and one bonus unit; the bonus is not lowered along with the item.
  EXPECT_EQ(t.keluar(1), 2);
  // 5000 for the remaining unit less the unchanged discount of 1000.
  EXPECT_EQ(t->pos.total, 4000);

  t.pc.deleteItemKeranjangProvider(*t, std::to_string(item));
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_EQ(t.keluar(1), 0);
  EXPECT_EQ(t->pos.total, 0);
  EXPECT_TRUE(t.pc.listKeranjang.empty());
}

// Every way of taking lines out of the cart gives the stock back.
TEST(Cart, EveryDeleteRecomputesTheItemsItTouched) {
  // The delete calls take different arguments, so each gets its own case. kHapusWrongId passes the
  // text "null" as the product id: the stock must come back even so, which means the product has
  // to be found through the line.
  enum Op { kHapus, kHapusWrongId, kSpecial, kMinus, kAll };
  for (Op op : {kHapus, kHapusWrongId, kSpecial, kMinus, kAll}) {
    SCOPED_TRACE(op);
    Cart t;
    t.insert("_produk", testing::produkRow(1, "Kopi", 5000, 20));
    t.pc.addProdukProvider(*t, "1", "Kopi");
    const std::string item = std::to_string(t.cartLines().at(0)["id_transaksi"].get<int64_t>());
    EXPECT_EQ(t.keluar(1), 1);
    switch (op) {
      case kHapus: t.pc.deleteKeranjangProvider(*t, "1", item); break;
      case kHapusWrongId: t.pc.deleteKeranjangProvider(*t, "null", item); break;
      // Meant by its name for member discounts, but given a product line here, it must still
      // return the stock.
      case kSpecial: t.pc.deletePotonganMemberProvider(*t, item); break;
      case kMinus: t.pc.deleteItemKeranjangProvider(*t, item); break;
      case kAll: t.pc.deleteAlldataKeranjangProvider(*t); break;
    }
    EXPECT_TRUE(t.cartLines().empty());
    EXPECT_EQ(t.keluar(1), 0);
  }
}

// The rows are inserted in neither the order of their ids nor the expected order, so a list that
// simply follows the table fails. Products come first by id (100, 200, 300), then the delivery
// (150), then the discount (50), although the last two have lower ids.
TEST(Cart, ItemsInGroupOrderWithTheirLabels) {
  Cart t("10002");  // retail
  t.insert("_produk", testing::produkRow(1, "Sabun", 3500, 50));
  t.insert("_produk", testing::produkRow(2, "Sikat", 9000, 50));
  t.insert("_produk", testing::produkRow(3, "Odol", 12000, 50));
  t.insert("_sales", {{"id", 5}, {"nama_sales", "Andi"}});
  t.insert("_transaksi_log", testing::saleLine(50, "Potongan Harga Keseluruhan", 1, -2000, "Keranjang",
                                               {{"id_produk", -1}}));
  t.insert("_transaksi_log", testing::saleLine(300, "PRD3 / Odol", 1, 12000, "Keranjang", {{"id_produk", 3}}));
  // The commission is stored as a fraction in text and shown as a percentage: "0.05" becomes "5
  // %".
  t.insert("_transaksi_log", testing::saleLine(100, "PRD1 / Sabun", 2, 3500, "Keranjang",
                                               {{"id_produk", 1}, {"id_sales", 5}, {"persen_komisi", "0.05"}}));
  t.insert("_transaksi_log", testing::saleLine(100, "Bonus PRD1 / Sabun", 2, 0, "Keranjang", {{"id_produk", 1}}));
  t.insert("_transaksi_log", testing::saleLine(100, "Potongan PRD1 / Sabun", 1, -5000, "Keranjang", {{"id_produk", 1}}));
  // Seller 0 means that nobody was chosen, so the label stays empty.
  t.insert("_transaksi_log", testing::saleLine(200, "PRD2 / Sikat", 1, 9000, "Keranjang",
                                               {{"id_produk", 2}, {"id_sales", 0}}));
  t.insert("_transaksi_log", testing::saleLine(150, "Biaya Pengiriman Kurir", 1, 10000, "Keranjang",
                                               {{"id_pengiriman", 2}}));
  // A held sale's line for a product that is also in the cart. It must not appear in the list or
  // in the totals.
  t.insert("_transaksi_log", testing::saleLine(400, "PRD3 / Odol", 1, 12000, "Draft", {{"id_produk", 3}}));

  t.pc.setDataKeranjang(*t);
  const auto& items = t.pc.listKeranjang;
  ASSERT_EQ(items.size(), 5u);
  struct Expect {
    const char* nama;
    const char* bonus;
    const char* potongan;
    const char* sales;
    const char* namaProduk;
    const char* gambar;
    const char* status;
  };
  // A product without bonus or discount has empty labels, while delivery and discount lines have
  // "0" in the same places. The bonus and discount rows of Sabun do not form items of their own;
  // they fill its labels.
  const Expect expected[] = {
      {"PRD1 / Sabun", "2", "5000", "Sales Andi / 5 %", "Sabun", "produk/1.jpg", "produk"},
      {"PRD2 / Sikat", "", "", "", "Sikat", "produk/2.jpg", "produk"},
      {"PRD3 / Odol", "", "", "", "Odol", "produk/3.jpg", "produk"},
      {"Biaya Pengiriman Kurir", "0", "0", "0", "", "", "potongan_member"},
      {"Potongan Harga Keseluruhan", "0", "0", "0", "", "", "potongan_member"},
  };
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].data_keranjang["nama_transaksi"], expected[i].nama);
    EXPECT_EQ(items[i].bonus, expected[i].bonus);
    EXPECT_EQ(items[i].potongan, expected[i].potongan);
    EXPECT_EQ(items[i].sales, expected[i].sales);
    EXPECT_EQ(items[i].nama_produk, expected[i].namaProduk);
    EXPECT_EQ(items[i].gambar, expected[i].gambar);
    EXPECT_EQ(items[i].status, expected[i].status);
    EXPECT_EQ(items[i].tabel_kode, "retail");
  }
  // Comes to 31000. The discount of Sabun counts here even though it is not a separate item in the
  // list.
  EXPECT_EQ(t->pos.total, 7000 - 5000 + 9000 + 12000 + 10000 - 2000);
  // Adds the quantity of all seven cart rows, bonus and discounts included, which gives 9 for five
  // items.
  EXPECT_EQ(t->pos.item_count, 2 + 2 + 1 + 1 + 1 + 1 + 1);
}

TEST(Cart, GroupsDecideMenuServiceAndDiscountItems) {
  {
    Cart t("10003");  // resto: menu items after products
    t.insert("_menu", {{"id", 4}, {"kode_produk", "M4"}, {"nama", "Nasi Goreng"}, {"harga_jual", 20000}, {"gambar", "m/4.jpg"}});
    t.insert("_produk", testing::produkRow(1, "Air", 4000, 10));
    // The menu line has the lower id, 10 against 20, so only the grouping can place it after the
    // product.
    t.insert("_transaksi_log", testing::saleLine(10, "M4 / Nasi Goreng", 1, 20000, "Keranjang", {{"id_menu", 4}}));
    t.insert("_transaksi_log", testing::saleLine(20, "PRD1 / Air", 1, 4000, "Keranjang", {{"id_produk", 1}}));
    t.pc.setDataKeranjang(*t);
    ASSERT_EQ(t.pc.listKeranjang.size(), 2u);
    EXPECT_EQ(t.pc.listKeranjang[0].nama_produk, "Air");
    EXPECT_EQ(t.pc.listKeranjang[1].nama_produk, "Nasi Goreng");
    EXPECT_EQ(t.pc.listKeranjang[1].gambar, "m/4.jpg");
    EXPECT_EQ(t.pc.listKeranjang[1].status, "produk");
  }
  {
    Cart t("10007");  // klinik: BPJS/KIS discount last, services with their technicians
    t.insert("_teknisi", {{"id", 1}, {"nama_teknisi", "dr. Sari"}});
    t.insert("_teknisi", {{"id", 2}, {"nama_teknisi", "Perawat Dewi"}});
    // Has the lowest id and is inserted first, yet must end up last.
    t.insert("_transaksi_log", testing::saleLine(5, "Potongan Harga BPJS/KIS", 1, -10000, "Keranjang", {{"id_jasa", -1}}));
    t.insert("_transaksi_log", testing::saleLine(9, "Periksa", 1, 75000, "Keranjang", {{"id_jasa", 3}}));
    t.insert("_transaksi_teknisi", {{"id_transaksi", 9}, {"id_teknisi", 1}});
    t.insert("_transaksi_teknisi", {{"id_transaksi", 9}, {"id_teknisi", 2}});
    t.pc.setDataKeranjang(*t);
    ASSERT_EQ(t.pc.listKeranjang.size(), 2u);
    EXPECT_EQ(t.pc.listKeranjang[0].status, "layanan_jasa");
    // For a service the name field holds its technicians, joined with commas.
    EXPECT_EQ(t.pc.listKeranjang[0].nama_produk, "dr. Sari, Perawat Dewi");
    EXPECT_EQ(t.pc.listKeranjang[0].bonus, "0");
    EXPECT_EQ(t.pc.listKeranjang[0].potongan, "");
    EXPECT_EQ(t.pc.listKeranjang[1].status, "potongan_member");
  }
}

// A tap, a minus and a delete read again only the items they touch, yet the list ends exactly as a
// whole read of the cart makes it: the same items in the same places, whatever came before.
TEST(Cart, ItemByItemUpdatesEndAsAWholeRead) {
  Cart t("10003");  // resto: products, then menu items, then the other lines
  for (int i = 1; i <= 6; ++i) t.insert("_produk", testing::produkRow(i, "Produk " + std::to_string(i), 1000 * i, 1000));
  for (int i = 1; i <= 3; ++i)
    t.insert("_menu", {{"id", i}, {"kode_produk", "M" + std::to_string(i)}, {"nama", "Menu " + std::to_string(i)},
                       {"harga_jual", 5000 * i}, {"gambar", "m/" + std::to_string(i) + ".jpg"}});
  t.insert("_transaksi_log", testing::saleLine(5, "Biaya Pengiriman Kurir", 1, 10000, "Keranjang", {{"id_pengiriman", 2}}));
  t.insert("_transaksi_log", testing::saleLine(6, "Potongan Harga Keseluruhan", 1, -2000, "Keranjang", {{"id_produk", -1}}));
  // A full read of the two starting lines, because the later calls only update the list they find.
  t.pc.setDataKeranjang(*t);
  std::vector<size_t> told;
  // Records how many items each notification names. 999 stands for a notification that names none,
  // so it fails the limit of 2 below.
  t.pc.addListener([&] { told.push_back(t.pc.changedItems ? t.pc.changedItems->size() : 999); });
  // The seed is fixed, so a failing step number leads to the same sequence on the next run.
  std::mt19937 draw(7);
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(step);
    const auto& items = t.pc.listKeranjang;
    // Picks a random item of the current list. With an empty cart it falls back to "0", so the
    // delete calls are also tried with an id that no line has.
    const std::string some = items.empty() ? "0" : asText(items[draw() % items.size()].data_keranjang["id_transaksi"]);
    told.clear();
    switch (draw() % 5) {
      case 0:
      case 1: t.pc.addProdukProvider(*t, std::to_string(1 + draw() % 6), "Produk"); break;
      case 2: t.pc.addProdukProviderMenu(*t, std::to_string(1 + draw() % 3)); break;
      case 3: t.pc.deleteItemKeranjangProvider(*t, some); break;
      // The product id is left empty, so the call has to work from the line's id alone.
      case 4: t.pc.deleteKeranjangProvider(*t, "", some); break;
    }
    // A second controller on the same store serves as the reference. It has no listeners, so
    // reading the cart here adds nothing to told.
    ProvideController whole;
    whole.setDataKeranjang(*t);
    ASSERT_EQ(t.pc.listKeranjang.size(), whole.listKeranjang.size());
    for (size_t i = 0; i < whole.listKeranjang.size(); ++i)
      EXPECT_TRUE(t.pc.listKeranjang[i] == whole.listKeranjang[i]) << i;
    // Listeners hear which few items changed.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_LE(told[0], 2u);
  }
  // Once the last call has returned, no set of changed items is left over for the next reader.
  EXPECT_FALSE(t.pc.changedItems);
}

TEST(Cart, EmptyCart) {
  Cart t;
  // Leftovers from an earlier cart: reading an empty one must reset both values to 0 and not skip
  // them.
  t->pos.total = 99;
  t->pos.item_count = 3;
  t.pc.setDataKeranjang(*t);
  EXPECT_TRUE(t.pc.listKeranjang.empty());
  EXPECT_EQ(t->pos.total, 0);
  EXPECT_EQ(t->pos.item_count, 0);
}

// Emptying the cart also removes the header of the held sale loaded into it, and nothing belonging
// to other sales.
TEST(Cart, EmptyingTheCartDropsTheLoadedHeader) {
  Cart t("10008");  // rental
  // Three headers: the loaded one, one with an empty code, and one of a finished sale. Only the
  // first may go.
  t.insert("_transaksi", {{"kode_transaksi", "PJ-5"}, {"status_transaksi", "Draft"}});
  t.insert("_transaksi", {{"kode_transaksi", ""}, {"status_transaksi", "Draft"}});
  t.insert("_transaksi", {{"kode_transaksi", "PJ-6"}, {"status_transaksi", "Tersimpan"}});
  t.insert("_transaksi_log", testing::saleLine(1, "Tenda - 1 Hari", 1, 50000, "Keranjang",
                                               {{"id_jasa", 2}, {"kode_transaksi", "PJ-5"}}));
  t.insert("_transaksi_log", testing::saleLine(2, "Tenda - 1 Hari", 1, 50000, "Tersimpan", {{"id_jasa", 2}}));
  t.insert("_transaksi_detail", {{"id_transaksi", 1}, {"status_transaksi", "Keranjang"}});
  t.insert("_transaksi_detail", {{"id_transaksi", 2}, {"status_transaksi", "Selesai"}});
  t->pos.draft_kode = "PJ-5";
  t.pc.deleteAlldataKeranjangProvider(*t);
  EXPECT_TRUE(t.cartLines().empty());
  // The line with status Tersimpan belongs to a saved sale and stays.
  EXPECT_EQ(t.rows("_transaksi_log").size(), 1u);
  EXPECT_EQ(t.rows("_transaksi").size(), 2u);
  EXPECT_TRUE(t.rows("_transaksi", "where kode_transaksi = 'PJ-5'").empty());
  EXPECT_EQ(t.rows("_transaksi_detail").size(), 1u);
  // Cleared so that the next sale does not take over the code of a header that no longer exists.
  EXPECT_EQ(t->pos.draft_kode, "");
  EXPECT_TRUE(t.queued().empty());

  t.pc.deleteAlldataKeranjangProvider(*t);  // nothing loaded: the header without a code stays
  // draft_kode is empty by now. Deleting by that value without checking it would match the header
  // whose code is empty.
  EXPECT_EQ(t.rows("_transaksi").size(), 2u);
}

TEST(Cart, DeletingAHeldSale) {
  Cart t("10006");  // jasa
  t.insert("_produk", testing::produkRow(1, "Oli", 40000, 10));
  t.insert("_service", {{"id", 3}, {"nama", "Ganti Oli"}, {"harga", 20000}});
  // Two held sales of one name: the code tells which one goes.
  t.insert("_transaksi", {{"kode_transaksi", "PJ-6"}, {"nama_transaksi", "Pak Budi"}, {"status_transaksi", "Draft"}});
  t.insert("_transaksi", {{"kode_transaksi", "PJ-7"}, {"nama_transaksi", "Pak Budi"}, {"status_transaksi", "Draft"}});
  t.insert("_transaksi_log", testing::saleLine(4, "PRD1 / Oli", 5, 40000, "Draft", {{"id_produk", 1}, {"kode_transaksi", "PJ-6"}}));
  t.insert("_transaksi_log", testing::saleLine(1, "PRD1 / Oli", 2, 40000, "Draft", {{"id_produk", 1}, {"kode_transaksi", "PJ-7"}}));
  t.insert("_transaksi_log", testing::saleLine(2, "Ganti Oli", 1, 20000, "Draft", {{"id_jasa", 3}, {"kode_transaksi", "PJ-7"}}));
  t.insert("_transaksi_log", testing::saleLine(3, "PRD1 / Oli", 1, 40000, "Keranjang", {{"id_produk", 1}}));
  t.insert("_transaksi_teknisi", {{"id_transaksi", 2}, {"id_teknisi", 1}});
  // Held sales reserve stock too: 5 + 2 in the two drafts and 1 in the cart make 8.
  SingkronProduk(*t, int64_t{1});
  EXPECT_EQ(t.keluar(1), 8);
  t->pos.draft_kode = "PJ-7";
  t->formSlots.setSpinnertxt(9, "Pak Budi");

  std::vector<int> pages;
  t.pc.HapusDataDraftProvider(*t, "PJ-7", [&](int page) { pages.push_back(page); });
  EXPECT_EQ(pages, std::vector<int>{0});
  ASSERT_EQ(t.rows("_transaksi").size(), 1u);
  EXPECT_EQ(t.rows("_transaksi").at(0)["kode_transaksi"], "PJ-6");
  EXPECT_EQ(t.rows("_transaksi_log").size(), 2u);  // the cart line and the other held sale's line stay
  // The two units of PJ-7 come back, 8 - 2 = 6; the other draft and the cart keep theirs.
  EXPECT_EQ(t.keluar(1), 6);
  // The name of the deleted sale must not stay selected in the form.
  EXPECT_EQ(t->formSlots.getSpinnertxt(9), "");
  // A deleted service line is recounted in the same way as a product.
  EXPECT_EQ(t.rows("_service").at(0)["total_keluar"], 0);
  // The technician entry of the deleted service line remains in its table.
  EXPECT_EQ(t.rows("_transaksi_teknisi").size(), 1u);
  EXPECT_EQ(t->pos.draft_kode, "");
  // Only the cart line of 40000 counts; the total is not affected by the other held sale.
  EXPECT_EQ(t->pos.total, 40000);
  // Nothing is queued by deleting a held sale, just as when the cart was emptied above.
  EXPECT_TRUE(t.queued().empty());
}

}  // namespace
}  // namespace lumora::sales
