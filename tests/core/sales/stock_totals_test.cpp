/*
 * Runs the stock check and the total recomputations against small shop stores and compares what
 * they leave behind. Most tests build a ShopContext for one shop kind, insert product and ledger
 * rows, call one or more Singkron functions, then read the totals back from the product, menu or
 * service row, or the messages from the outgoing queue. The totals are derived from the ledger
 * lines, so the lines must be inserted before the recomputation runs. The sales functions total
 * what leaves the stock, the backoffice ones what comes in or is written off.
 */
#include <gtest/gtest.h>

#include "backoffice/produk_controller.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

TEST(StockTotals, StockOnHandDecidesTheStockTest) {
  ShopContext t("10001");
  // Opening stock 10 plus 5 in, less 3 out and 2 expired, leaves 10 on hand: asking for 10 passes
  // and 11 fails.
  Json p = testing::produkRow(1, "Beras", 12000, 10);
  p["total_masuk"] = 5;
  p["total_keluar"] = 3;
  p["total_expired"] = 2;
  t.insert("_produk", p);
  Json empty = testing::produkRow(2, "Kosong", 1000, 0);
  // Null columns must count as zero, so this product has nothing to sell, yet a request for 0
  // still passes.
  for (const char* c : {"stok_awal", "total_masuk", "total_keluar", "total_expired"}) empty[c] = nullptr;
  t.insert("_produk", empty);

  struct Case {
    const char* id;
    double quantity;
    bool passes;
  };
  // An id with no product row, and the text "null", fail in this shop as soon as one piece is
  // asked for.
  for (const auto& c : {Case{"1", 10, true}, Case{"1", 11, false}, Case{"1", 0, true}, Case{"2", 1, false},
                        Case{"2", 0, true}, Case{"99", 1, false}, Case{"null", 1, false}}) {
    SCOPED_TRACE(std::string(c.id) + " x " + std::to_string(c.quantity));
    EXPECT_EQ(CekStokProduk(*t, c.id, c.quantity), c.passes);
  }
}

TEST(StockTotals, RestaurantMenuLinesPassWithoutAProduct) {
  ShopContext t("10003");  // resto
  // The same "null" that fails in the shop above passes here, and so does "0", since a menu line
  // carries no product. A real id such as 7 is still looked up and fails without a row.
  EXPECT_TRUE(CekStokProduk(*t, "null", 5));
  EXPECT_TRUE(CekStokProduk(*t, "0", 5));
  EXPECT_FALSE(CekStokProduk(*t, "7", 1));
}

TEST(StockTotals, ConditionTextsAreFixed) {
  // Both texts start with "and" because they continue an existing where clause. The quantity text
  // has the extra total >= 0, which drops discount lines; the money text has no such test, so a
  // negative discount lowers the sum.
  EXPECT_STREQ(sql::status_jumlah, "and status_transaksi not in ('Return', 'Return Kredit') and total >= 0");
  EXPECT_STREQ(sql::status_total,
               "and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')");
}

// One line of 2 x 5000 in each status: does it count in the quantity, in the money?
TEST(StockTotals, StatusesCountAsTheTwoConditionsSay) {
  struct Case {
    const char* status;
    int64_t keluar;
    int64_t harga;
  };
  // Draft, Kredit and Lunas Tenor move goods without counting as money, hence 2 and 0. The two
  // return statuses count in neither total.
  const Case cases[] = {{"Keranjang", 2, 10000}, {"Draft", 2, 0},       {"Tersimpan", 2, 10000},
                        {"Kredit", 2, 0},        {"Lunas", 2, 10000},   {"Lunas Tenor", 2, 0},
                        {"Terbayar", 2, 10000},  {"Return", 0, 0},      {"Return Kredit", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // A fresh store for each status keeps the line of the previous case out of the sums.
    ShopContext t("10001");
    t.insert("_produk", testing::produkRow(1, "Teh", 5000, 50));
    t.insert("_transaksi_log", testing::saleLine(100, "PRD1 / Teh", 2, 5000, c.status, {{"id_produk", 1}}));
    // Back-office lines of the same product never count here.
    t.insert("_transaksi_log", testing::saleLine(101, "PRD1 / Teh", 9, 4000, "Tersimpan",
                                                 {{"id_produk", 1}, {"id_jenis_transaksi", 5}}));
    SingkronProduk(*t, int64_t{1});
    EXPECT_EQ(t.produk(1)["total_keluar"], c.keluar);
    EXPECT_EQ(t.produk(1)["total_harga_keluar"], c.harga);
  }
}

TEST(StockTotals, BonusCountsInQuantityDiscountOnlyInMoney) {
  ShopContext t("10001");
  t.insert("_produk", testing::produkRow(1, "Kopi", 5000, 50));
  t.insert("_transaksi_log", testing::saleLine(100, "PRD1 / Kopi", 2, 5000, "Keranjang", {{"id_produk", 1}}));
  t.insert("_transaksi_log", testing::saleLine(100, "Bonus PRD1 / Kopi", 1, 0, "Keranjang", {{"id_produk", 1}}));
  t.insert("_transaksi_log", testing::saleLine(100, "Potongan PRD1 / Kopi", 1, -1500, "Keranjang", {{"id_produk", 1}}));
  // Quantity is 2 + 1 bonus = 3, as the discount line's negative total shuts out its own quantity
  // of 1. Money is 10000 + 0 - 1500 = 8500.
  SingkronProduk(*t, int64_t{1});
  EXPECT_EQ(t.produk(1)["total_keluar"], 3);
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 8500);
}

TEST(StockTotals, WholeTransactionRecomputationsSkipSpecialLines) {
  ShopContext t("10006");  // jasa: products, menus and services alike
  t.insert("_produk", testing::produkRow(1, "Filter", 20000, 50));
  t.insert("_menu", {{"id", 4}, {"kode_produk", "M4"}, {"nama", "Kopi"}, {"harga_jual", 8000}});
  t.insert("_service", {{"id", 6}, {"nama", "Servis", }, {"harga", 50000}, {"komisi", 10000}});
  const Json kode = {{"kode_transaksi", "PJ-1"}};
  // Takes ids by value, so adding the shared transaction code changes only this line's copy. The
  // code is what the three recomputations below use to find their lines.
  auto line = [&](int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, Json ids) {
    for (const auto& [k, v] : kode.items()) ids[k] = v;
    t.insert("_transaksi_log", testing::saleLine(id, nama, jumlah, harga, "Tersimpan", ids));
  };
  line(1, "PRD1 / Filter", 2, 20000, {{"id_produk", 1}});
  line(2, "M4 / Kopi", 3, 8000, {{"id_menu", 4}});
  line(3, "Servis", 1, 50000, {{"id_jasa", 6}});
  // The tax, overall discount and deposit lines carry negative ids that match no product or
  // service row, so their amounts must not reach any item's totals.
  line(4, "PPN - PJ-1", 1, 9000, {{"id_produk", -10}});
  line(5, "Potongan Harga Keseluruhan", 1, -1000, {{"id_produk", -1}});
  line(6, "Deposit Transaksi PJ-1", 1, 20000, {{"id_jasa", -5}});
  // A stale total shows that the recomputation replaces the stored value: the result must be 2,
  // not 77 or 79.
  t->db().exec("UPDATE " + t.table("_produk") + " SET total_keluar = 77");
  SingkronProdukAll(*t, "PJ-1");
  SingkronMenu(*t, "PJ-1");
  SingkronService(*t, "PJ-1", false);
  EXPECT_EQ(t.produk(1)["total_keluar"], 2);
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 40000);
  // The menu line gives 3 x 8000 = 24000, untouched by the product and service lines of the same
  // transaction.
  EXPECT_EQ(t.rows("_menu").at(0)["total_harga_keluar"], 24000);
  EXPECT_EQ(t.rows("_service").at(0)["total_keluar"], 1);
  EXPECT_TRUE(t.queued().empty());
}

TEST(StockTotals, WorkerRowsAreQueuedOnlyWhenAskedAndOncePerItem) {
  ShopContext t("10008");  // rental
  const Json hire = {{"kode_transaksi", "PJ-9"}, {"id_jasa", -2}, {"id_teknisi", 3}};
  t.insert("_transaksi_log", testing::saleLine(555, "Budi - 8 Jam", 1, 80000, "Draft", hire));
  // The discount shares item id 555 with the hire line, so a lookup made per ledger line would
  // queue the worker row twice.
  t.insert("_transaksi_log", testing::saleLine(555, "Potongan Harga Budi - 8 Jam", 1, -5000, "Draft", hire));
  t.insert("_transaksi_teknisi", {{"id_toko", 12}, {"id_transaksi", 555}, {"id_teknisi", 3}, {"tunjangan_teknisi", 80000}});

  SingkronService(*t, "PJ-9", false);  // held: nothing goes to the server
  EXPECT_TRUE(t.queued().empty());
  // The held call above must leave the worker row unsent, otherwise this second call would find
  // nothing to queue.
  SingkronService(*t, "PJ-9", true);
  auto q = t.queued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0][0], "t_rental_transaksi_teknisi");
  EXPECT_EQ(q[0][1], "insert");
  Json body = Json::parse(q[0][2]);
  // The first data element holds the keys that identify the row, as strings, and the second holds
  // its values. Json keeps insertion order, so comparing the dump also fixes the order of the
  // keys.
  EXPECT_EQ(body["data"][0].dump(), R"({"id_transaksi":"555","id_teknisi":"3"})");
  EXPECT_EQ(body["data"][1]["tunjangan_teknisi"], 80000);
}

// Who did the work of each item goes to the server with the sale: a service's two workers, a rented
// unit's worker and a hired worker, each row once; not a row of another sale, nor one the server has.
TEST(StockTotals, EveryItemsWorkerRowsAreQueuedEachOnce) {
  ShopContext t("10008");
  t.insert("_transaksi_log", testing::saleLine(551, "Servis", 1, 50000, "Tersimpan", {{"kode_transaksi", "PJ-9"}, {"id_jasa", 1}}));
  t.insert("_transaksi_log", testing::saleLine(551, "Servis", 1, -5000, "Tersimpan", {{"kode_transaksi", "PJ-9"}, {"id_jasa", 1}}));
  t.insert("_transaksi_log", testing::saleLine(552, "Kamera - 1 Hari", 1, 90000, "Tersimpan",
                                               {{"kode_transaksi", "PJ-9"}, {"id_jasa", 2}}));
  t.insert("_transaksi_log", testing::saleLine(553, "Budi - 8 Jam", 1, 80000, "Tersimpan",
                                               {{"kode_transaksi", "PJ-9"}, {"id_jasa", -2}, {"id_teknisi", 3}}));
  t.insert("_transaksi_log", testing::saleLine(554, "Baterai", 1, 20000, "Tersimpan", {{"kode_transaksi", "PJ-9"}, {"id_produk", 1}}));
  // Another sale with the same service and the same worker; filtering by service instead of by
  // transaction code would let 560/1 through.
  t.insert("_transaksi_log", testing::saleLine(560, "Servis", 1, 50000, "Tersimpan", {{"kode_transaksi", "PJ-8"}, {"id_jasa", 1}}));
  for (const auto& [item, teknisi] : std::vector<std::pair<int64_t, int64_t>>{{551, 1}, {551, 2}, {552, 4}, {553, 3}, {560, 1}})
    t.insert("_transaksi_teknisi", {{"id_toko", 12}, {"id_transaksi", item}, {"id_teknisi", teknisi}, {"komisi_teknisi", 2500}});
  // The non-zero id marks a row the server already has, so 552/5 must be missing from the queue
  // while 552/4 is sent.
  t.insert("_transaksi_teknisi", {{"id", 71}, {"id_toko", 12}, {"id_transaksi", 552}, {"id_teknisi", 5}, {"komisi_teknisi", 2500}});

  SingkronService(*t, "PJ-9", true);
  std::vector<std::string> named;
  for (const auto& q : t.queued()) {
    EXPECT_EQ(q[0] + " " + q[1], "t_rental_transaksi_teknisi insert");
    const Json keys = Json::parse(q[2])["data"][0];
    named.push_back(keys["id_transaksi"].get<std::string>() + "/" + keys["id_teknisi"].get<std::string>());
  }
  // Comparing whole vectors checks the order by item and worker, and catches a duplicate as well
  // as a missing row.
  EXPECT_EQ(named, (std::vector<std::string>{"551/1", "551/2", "552/4", "553/3"}));
}

TEST(BackofficeTotals, StockInCountsBonusLeavesOutDraftAndDiscountQuantity) {
  ShopContext t("10002");
  t.insert("_produk", testing::produkRow(1, "Semen", 60000, 0));
  const Json in = {{"id_produk", 1}, {"id_jenis_transaksi", 5}, {"status", "KELUAR"}};
  t.insert("_transaksi_log", testing::saleLine(1, "Semen", 10, 50000, "Tersimpan", in));
  t.insert("_transaksi_log", testing::saleLine(1, "Bonus Semen", 2, 0, "Tersimpan", in));
  t.insert("_transaksi_log", testing::saleLine(1, "Potongan Semen", 1, -500, "Tersimpan", in));
  t.insert("_transaksi_log", testing::saleLine(2, "Semen", 4, 50000, "Draft", in));
  t.insert("_transaksi_log", testing::saleLine(3, "Semen", 3, 50000, "Kredit", in));
  t.insert("_transaksi_log", testing::saleLine(4, "Semen", 7, 1, "Tersimpan", {{"id_produk", 1}}));  // a sale
  // The kind of line to total travels under id_jenis_pembayaran and is matched with
  // id_jenis_transaksi of the lines. It comes as text here and as a number in the second call, and
  // both must work.
  const Json params = {{"id_jenis_pembayaran", "5"}, {"status", "KELUAR"}, {"tabel", "t_minimarket_produk"}};
  backoffice::SingkronProduk(*t, t.rows("_transaksi_log"), "retail", params);
  // 10 + 2 bonus + 3 on credit = 15; the discount's 1, the draft's 4 and the sale's 7 stay out.
  // Unlike in the sales totals, credit also counts as money, and the discount takes off 500.
  EXPECT_EQ(t.produk(1)["total_masuk"], 15);
  EXPECT_EQ(t.produk(1)["total_harga_masuk"], 500000 - 500 + 150000);

  const Json out = {{"id_produk", 1}, {"id_jenis_transaksi", 6}, {"status", "KELUAR"}};
  // For kind 6 a draft does count, and so does a line with a negative total: 2 + 1 = 3 expired.
  t.insert("_transaksi_log", testing::saleLine(5, "Semen", 2, 0, "Draft", out));
  t.insert("_transaksi_log", testing::saleLine(6, "Semen", 1, -1, "Rusak", out));
  backoffice::SingkronProdukInventory(*t, t.rows("_transaksi_log", "where id_jenis_transaksi = 6"), "retail",
                                      {{"id_jenis_pembayaran", 6}, {"status", "KELUAR"}, {"tabel", "t_minimarket_produk"}});
  EXPECT_EQ(t.produk(1)["total_expired"], 3);
}

TEST(BackofficeTotals, ProductTableFromParametersMustBeAName) {
  const Json bad = {{"tabel", "t_minimarket_produk; DROP TABLE m_akun"}};
  // A table name cannot be bound as a statement value, so text that is not a plain identifier has
  // to throw before it becomes part of any SQL.
  EXPECT_THROW(backoffice::namaTable(bad, "retail"), db::IdentifierError);
  EXPECT_EQ(backoffice::namaTable({{"tabel", "t_minimarket_produk"}}, "minimarket"), "t_minimarket_produk");
  // For this category the table follows the category and the name in the parameters is not used.
  EXPECT_EQ(backoffice::namaTable({{"tabel", "t_minimarket_produk"}}, "klinik"), "t_klinik_produk");
}

}  // namespace
}  // namespace lumora::sales
