/*
 * Puts promo packages into the cart and checks what is written, what is refused and what becomes
 * of the cart that was there. A promo is a row in _promo with its lines in the product, service or
 * menu detail tables; applying it by name replaces the cart rows in _transaksi_log, refreshes the
 * stock totals and switches to page 0. Outside a table order it also writes a new header, whose
 * code becomes pos.draft_kode. The old cart's rows are thrown away, unless they belong to a
 * reopened held sale, which is put back on hold.
 */
#include "cashier/paket_promo.h"

#include <gtest/gtest.h>

#include "sales/drafts.h"
#include "sales/stock_totals.h"
#include "sales/provide_controller.h"
#include "support/sale_rows.h"

namespace lumora::cashier {
namespace {

using testing::produkRow;
using testing::saleLine;
using testing::ShopContext;
using Json = nlohmann::ordered_json;

// The clock stands at 2024-03-07.
struct Promo : ShopContext {
  std::vector<int> pages;
  std::function<void(int)> pageSwitch = [this](int page) { pages.push_back(page); };
  // The prices 300, 1000 and 500 feed the totals worked out in the tests. Bima must exist because
  // apply() passes the sales person by name and the cart rows are expected to hold his id.
  explicit Promo(const std::string& kode = "10001") : ShopContext(kode) {
    insert("_produk", produkRow(1, "Beras", 300, 50));
    insert("_produk", produkRow(2, "Gula", 1000, 50));
    insert("_produk", produkRow(3, "Kopi", 500, 50));
    insert("_sales", {{"id", 51}, {"nama_sales", "Bima"}});
  }
  void promo(int64_t id, const std::string& nama, const char* from, const char* to) {
    insert("_promo", {{"id", id}, {"nama_promo", nama}, {"tgl", from}, {"tgl_expired", to}});
  }
  // Bonus and potongan are Json rather than integers so that a test can store null in them.
  void detail(int64_t id, int64_t promo, int64_t produk, int64_t jumlah, Json bonus, Json potongan) {
    insert("_promo_detail", {{"id", id}, {"id_promo", promo}, {"id_produk", produk}, {"jumlah", jumlah},
                             {"bonus", bonus}, {"potongan", potongan}});
  }
  // The technicians come as one text, their names joined by "_!_".
  bool apply(const std::string& nama, const std::string& teknisi = "") {
    return TambahKeKerangang(**this, {nama, "Bima", "0.05", teknisi}, pageSwitch);
  }
};

TEST(PaketPromo, OfferedFromItsFirstToItsLastDayNewestFirst) {
  Promo t;
  t.promo(1, "Hari Ini Saja", "2024-03-07", "2024-03-07");
  t.promo(2, "Kemarin Habis", "2024-02-01", "2024-03-06");
  t.promo(3, "Besok Mulai", "2024-03-08", "2024-04-01");
  t.promo(4, "Sebulan", "2024-03-01", "2024-03-31");
  // Both end days count, so the promo that starts and ends today is offered. The order does not
  // follow the start date: Sebulan began on 1 March and still comes before the one that began
  // today.
  EXPECT_EQ(promoHariIni(*t), (std::vector<std::string>{"Sebulan", "Hari Ini Saja"}));
}

TEST(PaketPromo, ALineWithBonusAndDiscountWritesThreeRowsUnderAPromoHeader) {
  Promo t;
  t.promo(1, "Paket Hemat", "2024-03-01", "2024-03-31");
  // Detail 2 is inserted before detail 1, so insertion order alone would put Beras ahead of Gula.
  t.detail(2, 1, 1, 2, 1, 100);
  t.detail(1, 1, 2, 1, nullptr, nullptr);  // a missing bonus and discount count as 0
  t.insert("_transaksi_log", saleLine(900, "PRD3 / Kopi", 4, 500, "Keranjang", {{"id_produk", 3}}));
  // Brings Kopi's outgoing count to 4 first; otherwise the 0 expected at the end would prove
  // nothing.
  sales::SingkronProduk(*t, int64_t{3});
  ASSERT_EQ(t.produk(3)["total_keluar"], 4);

  const auto card = readPromo(*t, "Paket Hemat");
  ASSERT_TRUE(card);
  ASSERT_EQ(card->lines.size(), 2u);
  EXPECT_EQ(card->lines[0].nama, "Gula") << "lines in the order of their own id";
  // Gross is before the discount: 2 x 300 = 600. The card's total takes it off, 1000 + 600 - 100 =
  // 1500.
  EXPECT_EQ(card->lines[1].gross, 600);
  EXPECT_EQ(card->total, 1000 + 500);

  ASSERT_TRUE(t.apply("Paket Hemat"));
  const Json lines = t.cartLines();
  // One row for Gula and three for Beras; a bonus or discount of 0 writes no row. The Kopi row of
  // the old cart is gone.
  ASSERT_EQ(lines.size(), 4u);
  // Besides the four values given, checks what the promo's rows share: sales person, commission,
  // code and day.
  auto expect = [&](const Json& l, const char* nama, int64_t jumlah, int64_t harga, int64_t total) {
    EXPECT_EQ(l["nama_transaksi"], nama);
    EXPECT_EQ(l["jumlah"], jumlah);
    EXPECT_EQ(l["harga"], harga);
    EXPECT_EQ(l["total"], total);
    EXPECT_EQ(l["id_sales"], 51);
    EXPECT_EQ(l["persen_komisi"], "0.05");
    EXPECT_EQ(l["kode_transaksi"], "");
    EXPECT_EQ(l["tgl"], "2024-03-07");
  };
  expect(lines[0], "Promo Gula", 1, 1000, 1000);
  expect(lines[1], "Promo Beras", 2, 300, 600);
  expect(lines[2], "Promo Bonus Beras", 1, 0, 0);
  expect(lines[3], "Promo Potongan Beras", 1, -100, -100);
  // The discount row takes the id of the row it belongs to, which is what ties them together as
  // one item.
  EXPECT_EQ(lines[1]["id_transaksi"], lines[3]["id_transaksi"]);
  // The id ends in a two-digit number that starts at 10 for products and goes up by one for each
  // promo line, not for each row.
  EXPECT_EQ(lines[0]["id_transaksi"].get<int64_t>() % 100, 10);
  EXPECT_EQ(lines[1]["id_transaksi"].get<int64_t>() % 100, 11);

  const Json headers = t.rows("_transaksi");
  ASSERT_EQ(headers.size(), 1u);
  const std::string kode = headers[0]["kode_transaksi"];
  EXPECT_EQ(kode.rfind("PJP-12", 0), 0u) << kode;
  EXPECT_EQ(headers[0]["nama_transaksi"], "Paket Hemat " + kode);
  EXPECT_EQ(headers[0]["total"], 1500);
  EXPECT_EQ(headers[0]["status_transaksi"], "");
  EXPECT_EQ(headers[0]["jenis_pembayaran"], "");
  EXPECT_EQ(t->pos.draft_kode, kode);
  EXPECT_EQ(t->pos.total, 1500);
  EXPECT_EQ(t.pages, std::vector<int>{0});
  // The thrown-away item no longer counts; the promo's do.
  EXPECT_EQ(t.produk(3)["total_keluar"], 0);
  // 2 sold + 1 bonus = 3; the discount row also has a quantity of 1 but does not count as stock.
  EXPECT_EQ(t.produk(1)["total_keluar"], 3);
}

TEST(PaketPromo, RefusalsLeaveTheCartAsItWas) {
  Promo t("10007");
  // This promo has no detail rows, and applying it gives the same toast as a promo that is not
  // found.
  t.promo(1, "Tanpa Isi", "2024-03-01", "2024-03-31");
  t.promo(2, "Periksa Hemat", "2024-03-01", "2024-03-31");
  t.insert("_service", {{"id", 8}, {"nama", "Periksa"}, {"harga", 75000}, {"komisi", 7500}});
  // A service line needs a technician, and apply() passes none here.
  t.insert("_promo_service", {{"id", 1}, {"id_promo", 2}, {"id_service", 8}, {"jumlah", 1}, {"potongan", 5000}});
  t.insert("_transaksi_log", saleLine(900, "PRD3 / Kopi", 1, 500, "Keranjang", {{"id_produk", 3}}));
  // Kept whole, so that a refusal coming after the cart was already emptied or changed would show
  // up.
  const Json before = t.cartLines();
  EXPECT_FALSE(t.apply("Tanpa Isi"));
  EXPECT_FALSE(t.apply("Periksa Hemat"));
  EXPECT_FALSE(t.apply(""));
  EXPECT_EQ(t.ui.toasts(), (std::vector<std::string>{kPromoTidakDitemukan, kPekerjaBelumDipilih, kPromoBelumDipilih}));
  EXPECT_EQ(t.cartLines(), before);
  EXPECT_TRUE(t.rows("_transaksi").empty());
  EXPECT_TRUE(t.pages.empty());
}

TEST(PaketPromo, KlinikLinesTheirIdsAndEachTechniciansWholeCommission) {
  Promo t("10007");
  t.promo(1, "Paket Sehat", "2024-03-01", "2024-03-31");
  t.detail(1, 1, 1, 1, 0, 0);
  t.detail(2, 1, 2, 1, 0, 0);
  t.insert("_service", {{"id", 8}, {"nama", "Periksa"}, {"harga", 75000}, {"komisi", 7500}});
  t.insert("_promo_service", {{"id", 1}, {"id_promo", 1}, {"id_service", 8}, {"jumlah", 2}, {"potongan", 5000}});
  for (auto [id, nama] : {std::pair{21, "Andi"}, {22, "Rudi"}, {23, "Dewi"}})
    t.insert("_teknisi", {{"id", id}, {"nama_teknisi", nama}});
  ASSERT_TRUE(t.apply("Paket Sehat", "Andi_!_Dewi"));
  const Json lines = t.cartLines();
  ASSERT_EQ(lines.size(), 4u);
  // Shop id 12, then 240307 and 090503 for the clock's 2024-03-07 09:05:03.
  const std::string stem = "12240307090503";
  // dump() also pins the type: an id stored as text would come out in quotes and not match.
  EXPECT_EQ(lines[0]["id_transaksi"].dump(), stem + "10");
  EXPECT_EQ(lines[1]["id_transaksi"].dump(), stem + "11");
  // Services number from 20, apart from the products at 10 and 11, so their ids do not meet within
  // one promo.
  EXPECT_EQ(lines[2]["id_transaksi"].dump(), stem + "20");
  EXPECT_EQ(lines[2]["id_jasa"], 8);
  // 2 x 75000, with the 5000 discount in a row of its own.
  EXPECT_EQ(lines[2]["total"], 150000);
  EXPECT_EQ(lines[3]["nama_transaksi"], "Promo Potongan Periksa");
  const Json workers = t.rows("_transaksi_teknisi");
  ASSERT_EQ(workers.size(), 2u);
  for (const auto& w : workers) {
    EXPECT_EQ(w["id_transaksi"], lines[2]["id_transaksi"]);
    // Each technician gets the service's full 7500: it is neither split between the two nor
    // multiplied by the quantity of 2.
    EXPECT_EQ(w["komisi_teknisi"], 7500);
  }
  EXPECT_EQ(workers[0]["id_teknisi"], 21);
  EXPECT_EQ(workers[1]["id_teknisi"], 23);
}

TEST(PaketPromo, ATableOrderKeepsItsCodeAndHeader) {
  Promo t("10003");
  t.promo(1, "Paket Makan", "2024-03-01", "2024-03-31");
  t.insert("_menu", {{"id", 5}, {"kode_produk", "MN5"}, {"nama", "Soto"}, {"harga_jual", 18000}});
  t.insert("_promo_menu", {{"id", 1}, {"id_promo", 1}, {"id_produk", 5}, {"jumlah", 2}, {"bonus", 1}, {"potongan", 0}});
  t.insert("_transaksi", {{"kode_transaksi", "PJ-MEJA"}, {"nama_transaksi", "Meja 3"}, {"id_jenis_transaksi", 7},
                          {"status_transaksi", "Keranjang"}});
  t.insert("_transaksi_log", saleLine(900, "MN5 / Soto", 1, 18000, "Keranjang", {{"id_menu", 5}}));
  // An open table together with its code marks the cart as a table order, so the promo joins the
  // existing header instead of writing one.
  t->pos.meja_open = true;
  t->pos.draft_kode = "PJ-MEJA";
  ASSERT_TRUE(t.apply("Paket Makan"));
  EXPECT_EQ(t->pos.draft_kode, "PJ-MEJA");
  EXPECT_EQ(t.rows("_transaksi").size(), 1u);
  const Json lines = t.cartLines();
  // The Soto ordered before is replaced; what remains is the promo's sale and its bonus, as a
  // discount of 0 writes nothing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["nama_transaksi"], "Promo Soto");
  EXPECT_EQ(lines[0]["id_menu"], 5);
  // Menu lines number from 30.
  EXPECT_EQ(lines[0]["id_transaksi"].get<int64_t>() % 100, 30);
  EXPECT_EQ(lines[1]["nama_transaksi"], "Promo Bonus Soto");
}

TEST(PaketPromo, AReopenedHeldSaleGoesBackToBeingHeld) {
  Promo t;
  t.promo(1, "Paket Hemat", "2024-03-01", "2024-03-31");
  t.detail(1, 1, 2, 1, 0, 0);
  t.insert("_transaksi_log", saleLine(900, "PRD3 / Kopi", 2, 500, "Keranjang", {{"id_produk", 3}}));
  ASSERT_TRUE(sales::setSimpanDraft(*t));
  const std::string held = t.rows("_transaksi").at(0)["kode_transaksi"];
  // Brings the held lines back into the cart, so the promo meets a cart that belongs to a stored
  // sale.
  ASSERT_TRUE(sales::EditKeranjangDraft(*t, held, {}));
  ASSERT_EQ(t->pos.draft_kode, held);
  // Line ids are built from the clock to the second, so without this step the promo would share
  // its stem with anything made in the same second. It now ends in 090508.
  t.clock->advanceSeconds(5);

  ASSERT_TRUE(t.apply("Paket Hemat"));
  const Json heldLines = t.rows("_transaksi_log", "where kode_transaksi = ?", {held});
  // Unlike a plain cart, the reopened sale keeps its Kopi line.
  ASSERT_EQ(heldLines.size(), 1u);
  EXPECT_EQ(heldLines[0]["status_transaksi"], "Draft");
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {held}).at(0)["status_transaksi"], "Draft");
  ASSERT_EQ(t.cartLines().size(), 1u);
  EXPECT_NE(t->pos.draft_kode, held);
  EXPECT_EQ(t->pos.draft_kode.rfind("PJP-", 0), 0u);
}

TEST(PaketPromo, TwoPromosOfOneNameTheFirstServes) {
  Promo t;
  t.promo(1, "Kembar", "2024-03-01", "2024-03-31");
  t.promo(2, "Kembar", "2024-03-01", "2024-03-31");
  t.detail(1, 1, 1, 1, 0, 0);
  t.detail(2, 2, 2, 1, 0, 0);
  ASSERT_TRUE(t.apply("Kembar"));
  ASSERT_EQ(t.cartLines().size(), 1u);
  // A promo is chosen by name alone, so equal names are ambiguous: the one with id 1 is used, and
  // the lines of the two are not mixed.
  EXPECT_EQ(t.cartLines()[0]["nama_transaksi"], "Promo Beras");
}

}  // namespace
}  // namespace lumora::cashier
