/*
 * Runs the cashier's side pages against seeded tables: editing a cart line, attaching a member,
 * adding shipping and listing held sales. Cart rows go straight into _transaksi_log, the page
 * functions read or change them, and the tests look at the rows, the totals, the toasts and the
 * page switches. The member and shipping choices reach the save functions through form text slot
 * 5, so a test sets that slot before each save. The lines found in the cart are passed back into
 * the save, which is how an existing entry gets replaced rather than doubled.
 */
#include "cashier/cart_pages.h"

#include <gtest/gtest.h>

#include "backoffice/gaji_controller.h"
#include "sales/adjustments.h"
#include "sales/provide_controller.h"
#include "support/sale_rows.h"

namespace lumora::cashier {
namespace {

using testing::saleLine;
using testing::ShopContext;
using Json = nlohmann::ordered_json;

// Sari has no commission and the second shipping option has no keterangan, so the tests can reach
// the fallbacks for missing values.
struct Pages : ShopContext {
  std::vector<int> pages;
  // Captures this, so the callback works only while this same object is alive; a copied callback
  // still records into this object's pages.
  std::function<void(int)> pageSwitch = [this](int page) { pages.push_back(page); };
  explicit Pages(const std::string& kode = "10002") : ShopContext(kode) {
    insert("_sales", {{"id", 51}, {"nama_sales", "Bima"}, {"komisi", 3}});
    insert("_sales", {{"id", 52}, {"nama_sales", "Sari"}});
    insert("_member", {{"id", 61}, {"kode_member", "M-01"}, {"nama_member", "Budi"}, {"tlp", "0812"}, {"diskon", 0.1}});
    insert("_member", {{"id", 62}, {"kode_member", "M-02"}, {"nama_member", "Siti"}, {"tlp", "0813"}, {"diskon", 0.05}});
    insert("_pengiriman", {{"id", 71}, {"nama_pengiriman", "Kurir Toko"}, {"harga", 10000}, {"keterangan", "Hari ini"}});
    // The name carries & and angle brackets so that the details table at the end of the shipping
    // test has something to escape.
    insert("_pengiriman", {{"id", 72}, {"nama_pengiriman", "J&T <Express>"}, {"harga", 20000}});
  }
  // A raw insert that goes around the sales code, so a test that depends on the cart's totals
  // calls recount() after it.
  void line(const Json& l) { insert("_transaksi_log", l); }
  void recount() { sales::setJumlahData(**this); }
};

TEST(LineEditPage, ReadsTheItemItsSalesPersonAndThePercentDiscount) {
  Pages t;
  // One edited item is three rows under id 501: the sale itself, a row named "Bonus " plus its
  // name, and one named "Potongan " plus its name.
  t.line(saleLine(501, "PRD1 / Beras", 3, 12345, "Keranjang", {{"id_produk", 1}, {"id_sales", 51}}));
  t.line(saleLine(501, "Bonus PRD1 / Beras", 2, 0, "Keranjang", {{"id_produk", 1}}));
  t.line(saleLine(501, "Potongan PRD1 / Beras", 1, -5000, "Keranjang", {{"id_produk", 1}}));
  const auto item = readEditKeranjang(*t, "501");
  EXPECT_EQ(item.mainLine["nama_transaksi"], "PRD1 / Beras");
  // The bonus is the quantity of its row, and the discount is the price of its row with the sign
  // turned, -5000 to "5000". The total is the main row's alone, 3 x 12345 = 37035, with the
  // discount not taken off.
  EXPECT_EQ(item.bonus, "2");
  EXPECT_EQ(item.potongan, "5000");
  EXPECT_EQ(item.total, 37035);
  // An unknown id gives an item with an empty main line, not an error.
  EXPECT_TRUE(readEditKeranjang(*t, "999").mainLine.empty());

  // The line's own commission, else the sales person's, else the prompt; no sales person, none.
  struct Case {
    Json extra;
    std::optional<LineSales> want;
  };
  // A stored commission of "0" counts as not set, so the second case falls back to Bima's 3. Id 99
  // has no row in _sales and ends like id 0, with no sales person at all.
  const std::vector<Case> cases = {
      {{{"id_sales", 51}, {"persen_komisi", "0.05"}}, LineSales{"Bima", "0.05"}},
      {{{"id_sales", 51}, {"persen_komisi", "0"}}, LineSales{"Bima", "3"}},
      {{{"id_sales", 52}}, LineSales{"Sari", kPilihKomisi}},
      {{{"id_sales", 0}}, std::nullopt},
      {{{"id_sales", 99}}, std::nullopt},
  };
  // Raised before use, so the cases get ids 601 to 605 and no case reads another's row or the rows
  // of 501.
  int64_t id = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.dump());
    Json extra = c.extra;
    extra["id_produk"] = 1;
    t.line(saleLine(++id, "PRD1 / Beras", 1, 100, "Keranjang", extra));
    auto got = salesOfLine(*t, std::to_string(id));
    // Must stop the test on a mismatch, since c.want is dereferenced below once got holds a value.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->nama, c.want->nama);
      EXPECT_EQ(got->komisi, c.want->komisi);
    }
  }

  EXPECT_EQ(potonganPersen(12345, "0.10"), 1235);  // 1234.5 rounds away from zero
  EXPECT_EQ(potonganPersen(12345, "0"), 0);
  // 12345 x 0.75 = 9258.75, which rounds to 9259.
  EXPECT_EQ(potonganPersen(12345, "0.75"), 9259);
  // The prompt is no percentage and gives no value, while "0" is a real choice and gives 0.
  EXPECT_EQ(potonganPersen(12345, kPilihPotonganPersen), std::nullopt);
  EXPECT_EQ(persenChoices().size(), 28u);
}

TEST(MemberPage, FindsTheMemberLineInEveryGroupAndReplacesIt) {
  // Each kind's cart holds the lines its business group may have beside the member line.
  struct Case {
    const char* kode;
    Json others;
  };
  // One kind for each business group: 10001 is group 0, 10002 is 1, 10004 is 2, 10003 is 3, 10007
  // is 4 and 10008 is 5. The shipping, BPJS and deposit rows are there to show that they are not
  // taken for member lines.
  const std::vector<Case> cases = {
      {"10001", Json::array({saleLine(11, "Beras", 1, 100000, "Keranjang", {{"id_produk", 1}})})},
      {"10002", Json::array({saleLine(11, "Beras", 1, 100000, "Keranjang", {{"id_produk", 1}}),
                             saleLine(12, "Biaya Pengiriman Kurir", 1, 10000, "Keranjang", {{"id_pengiriman", 71}})})},
      {"10004", Json::array({saleLine(11, "Servis", 1, 100000, "Keranjang", {{"id_jasa", 5}}),
                             saleLine(12, "Biaya Pengiriman Kurir", 1, 10000, "Keranjang", {{"id_pengiriman", 71}})})},
      {"10003", Json::array({saleLine(11, "Soto", 1, 100000, "Keranjang", {{"id_menu", 3}})})},
      {"10007", Json::array({saleLine(11, "Periksa", 1, 100000, "Keranjang", {{"id_jasa", 5}}),
                             saleLine(12, "Potongan Harga BPJS/KIS", 1, -1000, "Keranjang", {{"id_jasa", -1}})})},
      {"10008", Json::array({saleLine(11, "Kamera", 1, 100000, "Keranjang", {{"id_jasa", 5}}),
                             saleLine(12, "Deposit Transaksi ", 1, 20000, "Keranjang", {{"id_jasa", -5}})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kode);
    // A new shop for each case, so rows of one kind cannot leak into the next.
    Pages t(c.kode);
    for (const auto& l : c.others) t.line(l);
    t.recount();
    EXPECT_TRUE(memberLinesInCart(*t).empty());
    EXPECT_EQ(memberOfLines(*t, memberLinesInCart(*t)), "");

    // The slot text has the form "kode / nama (tlp)", the same form memberOfLines gives back.
    t->formSlots.setSpinnertxt(5, "M-01 / Budi (0812)");
    sales::setSimpanDataMember(*t, memberLinesInCart(*t), t.pageSwitch);
    auto lines = memberLinesInCart(*t);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(memberOfLines(*t, lines), "M-01 / Budi (0812)");

    t->formSlots.setSpinnertxt(5, "M-02 / Siti (0813)");
    // Passing the lines found above tells the save what to replace; the first save was given an
    // empty list.
    sales::setSimpanDataMember(*t, lines, t.pageSwitch);
    lines = memberLinesInCart(*t);
    ASSERT_EQ(lines.size(), 1u) << "a second member replaces the first";
    EXPECT_EQ(lines[0]["nama_transaksi"], "Potongan Member M-02 / Siti");
    EXPECT_EQ(memberOfLines(*t, lines), "M-02 / Siti (0813)");
    EXPECT_EQ(t.pages, (std::vector<int>{0, 0}));
  }
}

TEST(ShippingPage, RefusalsANewLineAndAChangedOption) {
  Pages t;
  // The missing choice is reported first, then the zero total, as the order of the toasts below
  // shows.
  t->formSlots.setSpinnertxt(5, "");
  EXPECT_FALSE(setSimpanDataPengiriman(*t, {}, t.pageSwitch));
  t->formSlots.setSpinnertxt(5, "Kurir Toko");
  EXPECT_FALSE(setSimpanDataPengiriman(*t, {}, t.pageSwitch));  // an empty cart totals 0
  EXPECT_EQ(t.ui.toasts(), (std::vector<std::string>{kPengirimanBelumDipilih, kTotalNol}));
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_TRUE(t.pages.empty());

  t.line(saleLine(11, "Beras", 2, 50000, "Keranjang", {{"id_produk", 1}}));
  t.recount();
  ASSERT_TRUE(setSimpanDataPengiriman(*t, shippingLinesInCart(*t), t.pageSwitch));
  auto lines = shippingLinesInCart(*t);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["nama_transaksi"], "Biaya Pengiriman Kurir Toko");
  EXPECT_EQ(lines[0]["total"], 10000);
  EXPECT_EQ(lines[0]["jumlah"], 1);
  EXPECT_EQ(lines[0]["id_pengiriman"], 71);
  EXPECT_EQ(lines[0]["kode_transaksi"], "");
  // 2 x 50000 for the rice plus the 10000 fee.
  EXPECT_EQ(t->pos.total, 110000);

  t->formSlots.setSpinnertxt(5, "J&T <Express>");
  ASSERT_TRUE(setSimpanDataPengiriman(*t, lines, t.pageSwitch));
  lines = shippingLinesInCart(*t);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["nama_transaksi"], "Biaya Pengiriman J&T <Express>");
  EXPECT_EQ(lines[0]["harga"], 20000);
  EXPECT_EQ(lines[0]["id_pengiriman"], 72);
  EXPECT_EQ(pengirimanOfLines(*t, lines), "J&T <Express>");
  // The old fee is gone before the new one counts: 100000 + 20000, not 130000.
  EXPECT_EQ(t->pos.total, 120000);
  // One switch to page 0 for each successful save; the two refusals added none.
  EXPECT_EQ(t.pages, (std::vector<int>{0, 0}));
  EXPECT_EQ(namaPengiriman(*t), (std::vector<std::string>{"Kurir Toko", "J&T <Express>"}));

  // The details leave the shop relation out and show every text as text.
  EXPECT_EQ(backoffice::setDataDetail(*t, t.table("_pengiriman"), pengirimanByName(*t, "J&T <Express>")),
            "<tr><td>Nama Pengiriman</td><td>: J&amp;T &lt;Express&gt;</td></tr>"
            "<tr><td>Harga</td><td>: 20000</td></tr><tr><td>Keterangan</td><td>: </td></tr>");
}

TEST(DraftsPage, HeldSalesNewestFirstTheirCodesTellSharedNamesApart) {
  Pages t;
  auto header = [&](const char* kode, const char* nama, int64_t jenis, const char* status) {
    t.insert("_transaksi", {{"kode_transaksi", kode}, {"nama_transaksi", nama}, {"id_jenis_transaksi", jenis},
                            {"status_transaksi", status}, {"total_uang", 0}});
  };
  // Only kind 7 with status Draft is listed, so PJ-4, already stored, and BM-5, of kind 5, drop
  // out although they share the name Pak Budi.
  header("PJ-1", "Pak Budi", 7, "Draft");
  header("PJ-2", "Transaksi Penjualan PJ-2", 7, "Draft");
  header("PJ-3", "Pak Budi", 7, "Draft");
  header("PJ-4", "Pak Budi", 7, "Tersimpan");
  header("BM-5", "Pak Budi", 5, "Draft");
  const auto choices = heldSaleChoices(heldSales(*t));
  ASSERT_EQ(choices.size(), 3u);
  // The label gets its code only where a name occurs more than once, while the value is the code
  // in either case.
  EXPECT_EQ(choices[0], (forms::OptionChoice{"Pak Budi (PJ-3)", "PJ-3"}));
  EXPECT_EQ(choices[1], (forms::OptionChoice{"Transaksi Penjualan PJ-2", "PJ-2"}));
  EXPECT_EQ(choices[2], (forms::OptionChoice{"Pak Budi (PJ-1)", "PJ-1"}));

  // The one reopened in the cart is not offered: its lines are the cart's now.
  t->pos.draft_kode = "PJ-3";
  // Shared names are judged after the open sale is left out: one Pak Budi remains, so his label
  // loses "(PJ-1)".
  EXPECT_EQ(heldSaleChoices(heldSales(*t)),
            (std::vector<forms::OptionChoice>{{"Transaksi Penjualan PJ-2", "PJ-2"}, {"Pak Budi", "PJ-1"}}));
}

}  // namespace
}  // namespace lumora::cashier
