/*
 * Drives the functions that add or change special cart lines (discounts, deposits, member
 * discounts, edits of one line, scanned codes) and checks what they leave behind. Each test types
 * values into numbered form slots, calls a function on the shop context, then compares the toasts,
 * the _transaksi_log rows and pos.total. Slots, toasts and pos.total persist between calls on one
 * fixture, so tests with several calls set or clear them before relying on them. A refusal must
 * produce its toast and leave the stored lines and the total alone.
 */
#include "sales/adjustments.h"

#include <gtest/gtest.h>

#include <memory>

#include "sales/provide_controller.h"
#include "support/sale_rows.h"
#include "support/scripted_scanner.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

// Both products start with a stock of 10. Gula's odd price keeps its amounts apart from those of
// Beras.
struct Adjust : ShopContext {
  ProvideController pc;
  std::vector<int> pages;
  // Records every page the code under test asks for. It captures this, so a copied fixture would
  // still write into the pages of the original.
  std::function<void(int)> pageSwitch = [this](int page) { pages.push_back(page); };

  explicit Adjust(const std::string& kode = "10001") : ShopContext(kode) {
    insert("_produk", testing::produkRow(1, "Beras", 10000, 10));
    insert("_produk", testing::produkRow(2, "Gula", 2345, 10));
  }
  // Yields the row itself when exactly one cart line matches, otherwise the number of matches. A
  // test can then assert is_object(), and a failure prints the count: 0 for a missing line, 2 for
  // a duplicate. The condition is joined with "and", so one containing "or" would need its own
  // parentheses.
  Json line(const std::string& where) {
    auto rows = rows_("where status_transaksi = 'Keranjang' and " + where);
    return rows.size() == 1 ? rows[0] : Json(rows.size());
  }
  // The trailing underscore matters: a member called rows would hide the inherited rows(table,
  // where), which the tests also call through the fixture.
  Json rows_(const std::string& where) { return rows("_transaksi_log", where); }
};

TEST(SpecialLines, AmountsLimitsAndTheLinesWritten) {
  struct Case {
    const char* name;
    // A plain function pointer lets discounts and deposits run through the same loop, since the
    // save functions share one signature.
    void (*save)(Context&);
    const char* slot;
    std::string amount;
    std::string toast;  // empty: the line is written
    // SQL condition that finds the written line. Refused cases leave it empty because the loop
    // moves on before using it.
    std::string marker = "";
    std::string nama = "";
    int64_t total = 0;
  };
  // Special lines have no real product or service. A negative id marks their kind, and the column
  // matters too: -1 is the whole-cart discount in id_produk but the BPJS/KIS discount in id_jasa.
  const std::string keseluruhan = "id_produk = -1", bpjs = "id_jasa = -1", deposit = "id_jasa = -5";
  // The amounts sit on both sides of each limit: 199 is refused and 200 taken, 9999 is refused and
  // 10000 taken, so the limit itself is allowed. Zero gets the same toast as an empty field, not
  // the one about the minimum, which means that check comes first.
  const std::vector<Case> cases = {
      {"whole-cart, nothing typed", setSimpanDataPotonganKeseluruhan, "17", "", "Potongan Harga Belum Di Masukkan"},
      {"whole-cart 0", setSimpanDataPotonganKeseluruhan, "17", "0", "Potongan Harga Belum Di Masukkan"},
      {"whole-cart 199", setSimpanDataPotonganKeseluruhan, "17", "199",
       "Potongan Harga Keseluruhan Harus Lebih Besar dari 200"},
      {"whole-cart 200", setSimpanDataPotonganKeseluruhan, "17", "200", "", keseluruhan,
       "Potongan Harga Keseluruhan", -200},
      {"whole-cart 201", setSimpanDataPotonganKeseluruhan, "17", "201", "", keseluruhan,
       "Potongan Harga Keseluruhan", -201},
      {"BPJS/KIS 0", setSimpanDataPotonganBPJS, "18", "0", "Potongan Harga Belum Di Masukkan"},
      {"BPJS/KIS 199", setSimpanDataPotonganBPJS, "18", "199", "Potongan Harga BPJS/KIS Harus Lebih Besar dari 200"},
      {"BPJS/KIS 201", setSimpanDataPotonganBPJS, "18", "201", "", bpjs, "Potongan Harga BPJS/KIS", -201},
      {"deposit, nothing typed", setSimpanDataDeposit, "18", "", "Total Deposit Belum Di Masukkan"},
      {"deposit 9999", setSimpanDataDeposit, "18", "9999", "Total Deposit Harus Lebih Besar dari 10.000"},
      {"deposit 10000", setSimpanDataDeposit, "18", "10000", "", deposit, "Deposit Transaksi ", 10000},
      {"deposit 10001", setSimpanDataDeposit, "18", "10001", "", deposit, "Deposit Transaksi ", 10001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shop for each case, so no line, toast or total carries over from the case before.
    Adjust t("10008");
    // The discounts need goods to take off from: with an empty cart even 200 would exceed what the
    // cart holds.
    t.pc.addProdukProvider(*t, "1", "Beras");
    t->formSlots.setEdit(c.slot)->setText(c.amount);
    // Set for discounts as well, so the payment check below shows that only a deposit picks it up.
    t->formSlots.setSpinnertxt(19, "NON TUNAI");
    // Taken after the product was added, so the snapshot holds the Beras line and also reveals an
    // unwanted change to it.
    const Json before = t.rows("_transaksi_log");

    c.save(*t);

    if (!c.toast.empty()) {
      EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{c.toast});
      EXPECT_EQ(t.rows("_transaksi_log"), before);
      continue;
    }
    EXPECT_TRUE(t.ui.toasts().empty());
    Json l = t.line(c.marker);
    ASSERT_TRUE(l.is_object()) << l;
    EXPECT_EQ(l["nama_transaksi"], c.nama);
    EXPECT_EQ(l["jumlah"], 1);
    // Price and total agree because the quantity is 1. Discounts are stored as negative amounts,
    // so adding up the lines subtracts them.
    EXPECT_EQ(l["harga"], c.total);
    EXPECT_EQ(l["total"], c.total);
    EXPECT_EQ(l["status"], "MASUK");
    EXPECT_EQ(l["id_jenis_transaksi"], 7);
    EXPECT_EQ(l["id_toko"], 12);
    EXPECT_EQ(l["tgl"], "2024-03-07");
    EXPECT_EQ(l["kode_transaksi"], "");
    EXPECT_EQ(l["jenis_pembayaran"], c.marker == deposit ? "NON TUNAI" : "");
    // Shop id 12 followed by the 13-digit time stamp. Unlike a product line, a special line gets
    // no drawn digits at the end.
    EXPECT_EQ(l["id_transaksi"], 122403070905037);
    // For example 10000 - 201 = 9799 after a discount, and 10000 + 10001 = 20001 after a deposit.
    EXPECT_EQ(t->pos.total, 10000 + c.total);
  }
}

// There is at most one line of each special kind in the cart. Saving again must replace it, or the
// amounts would add up.
TEST(SpecialLines, ASecondEntryReplacesTheFirst) {
  Adjust t("10008");
  t.pc.addProdukProvider(*t, "1", "Beras");
  t->formSlots.setEdit(17)->setText("500");
  setSimpanDataPotonganKeseluruhan(*t);
  t->formSlots.setEdit(17)->setText("800");
  setSimpanDataPotonganKeseluruhan(*t);
  EXPECT_EQ(t.line("id_produk = -1")["total"], -800);
  // 10000 - 800. Had the first discount stayed, the total would be 8700.
  EXPECT_EQ(t->pos.total, 9200);

  // A deposit made while a booking is loaded carries its code; replacing it keeps how it was paid.
  t->pos.draft_kode = "PJ-7";
  t->formSlots.setEdit(18)->setText("20000");
  t->formSlots.setSpinnertxt(19, "TUNAI");
  setSimpanDataDeposit(*t);
  t->formSlots.setEdit(18)->setText("30000");
  t->formSlots.setSpinnertxt(19, "NON TUNAI");
  setSimpanDataDeposit(*t);
  Json d = t.line("id_jasa = -5");
  ASSERT_TRUE(d.is_object()) << d;
  EXPECT_EQ(d["nama_transaksi"], "Deposit Transaksi PJ-7");
  EXPECT_EQ(d["kode_transaksi"], "PJ-7");
  EXPECT_EQ(d["total"], 30000);
  EXPECT_EQ(d["jenis_pembayaran"], "TUNAI");
  // The 9200 from above plus the second deposit of 30000; the first deposit of 20000 no longer
  // counts.
  EXPECT_EQ(t->pos.total, 39200);
}

// A discount never takes off more than the rest of the cart holds: the sale cannot turn negative.
TEST(SpecialLines, ADiscountAboveWhatItTakesOffIsRefused) {
  struct Case {
    const char* name;
    void (*save)(Context&);
    const char* slot;
    const char* amount;
    // Whether the discount is accepted. The cart holds 10000 in each case.
    bool taken;
  };
  // The limit is inclusive: 10000 off a cart of 10000 leaves 0 and is taken, while 10001 is
  // refused.
  for (const auto& c : std::vector<Case>{{"whole-cart above the cart", setSimpanDataPotonganKeseluruhan, "17", "73600", false},
                                         {"whole-cart of the whole cart", setSimpanDataPotonganKeseluruhan, "17", "10000", true},
                                         {"BPJS/KIS above the cart", setSimpanDataPotonganBPJS, "18", "10001", false}}) {
    SCOPED_TRACE(c.name);
    Adjust t("10008");
    t.pc.addProdukProvider(*t, "1", "Beras");
    t->formSlots.setEdit(c.slot)->setText(c.amount);
    const Json before = t.rows("_transaksi_log");
    c.save(*t);
    if (c.taken) {
      EXPECT_TRUE(t.ui.toasts().empty());
      EXPECT_EQ(t->pos.total, 0);
    } else {
      EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kPotonganMelebihiTotal});
      EXPECT_EQ(t.rows("_transaksi_log"), before);
      EXPECT_EQ(t->pos.total, 10000);
    }
  }

  // Replacing a discount measures the new one against the goods, not against the old discount.
  Adjust t;
  t.pc.addProdukProvider(*t, "1", "Beras");
  t->formSlots.setEdit(17)->setText("6000");
  setSimpanDataPotonganKeseluruhan(*t);
  t->formSlots.setEdit(17)->setText("9000");
  setSimpanDataPotonganKeseluruhan(*t);
  // Measured against the 4000 left after the first discount, 9000 would have been refused.
  // Measured against the goods it fits and leaves 1000.
  EXPECT_EQ(t->pos.total, 1000);
  // More than the 10000 of goods, so it is refused and the earlier discount of 9000 stays in
  // force.
  t->formSlots.setEdit(17)->setText("10500");
  setSimpanDataPotonganKeseluruhan(*t);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kPotonganMelebihiTotal});
  EXPECT_EQ(t->pos.total, 1000);

  // A line's discount is at most the line: 2 x 10000 takes 20000 off, not 20001.
  const Json main = t.rows("_transaksi_log", "where id_produk = 1").at(0);
  // The edit function takes the line's id as text and the row as JSON, so the number is converted
  // here.
  const std::string id = std::to_string(main["id_transaksi"].get<int64_t>());
  t->formSlots.setEdit(2)->setText("Beras");
  t->formSlots.setEdit(3)->setText("2");
  t->formSlots.setEdit(4)->setText("");
  t->formSlots.setEdit(5)->setText("20001");
  // Removes the toast of the refused 10500, which has the same text and would hide whether this
  // call reports anything.
  t.ui.clear();
  setSimpanDtaSales(*t, id, main, "", "", t.pageSwitch);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kPotonganMelebihiTotal});
  // Still one row for the product, so no separate discount line was written.
  EXPECT_EQ(t.rows("_transaksi_log", "where id_produk = 1").size(), 1u);
  // A refused edit does not switch the page, so the cashier stays where the amount can be
  // corrected.
  EXPECT_TRUE(t.pages.empty());
}

TEST(MemberDiscount, RoundsHalvesAwayAndAppliesToTheCartTotalAsItStands) {
  Adjust t;
  t.insert("_member", {{"kode_member", "M01"}, {"nama_member", "Ani"}, {"tlp", "0812"}, {"diskon", 0.1}});
  t.insert("_member", {{"kode_member", "M02"}, {"nama_member", "Budi"}, {"tlp", nullptr}, {"diskon", "0.15"}});
  // Set by hand with no lines in the cart, which shows that the discount is computed from this
  // field and not from the rows. A tenth of 12345 is 1234.5, and the half rounds away from zero to
  // 1235.
  t->pos.total = 12345;  // what the cart shows
  t->formSlots.setSpinnertxt(5, "M01 / Ani (0812)");
  // The second argument holds the member discount lines already in the cart; an empty array means
  // there are none to replace.
  setSimpanDataMember(*t, Json::array(), t.pageSwitch);
  Json l = t.line("nama_transaksi like 'Potongan Member%'");
  ASSERT_TRUE(l.is_object()) << l;
  EXPECT_EQ(l["nama_transaksi"], "Potongan Member M01 / Ani");
  EXPECT_EQ(l["total"], -1235);
  EXPECT_EQ(l["harga"], -1235);
  // Both ids are null, unlike the whole-cart and BPJS/KIS discounts, so the name is what finds
  // this line.
  EXPECT_EQ(l["id_produk"], nullptr);
  EXPECT_EQ(l["id_jasa"], nullptr);
  EXPECT_EQ(t.pages, std::vector<int>{0});
  t->db().exec("DELETE FROM " + t.table("_transaksi_log"));

  // Goods of 100000: the first discount is 10000; applied again it is taken of 90000.
  t.insert("_transaksi_log", testing::saleLine(1, "PRD1 / Beras", 10, 10000, "Keranjang", {{"id_produk", 1}}));
  // The rows were deleted and inserted directly, which leaves pos.total at its old value. It must
  // be recomputed to 100000 before the discount reads it.
  setJumlahData(*t);
  setSimpanDataMember(*t, Json::array(), t.pageSwitch);
  EXPECT_EQ(t->pos.total, 90000);
  // Passing the existing line lets the call replace it. The base is the shown total of 90000,
  // which already includes the first discount.
  setSimpanDataMember(*t, t.rows("_transaksi_log", "where nama_transaksi like 'Potongan Member%'"), t.pageSwitch);
  EXPECT_EQ(t.line("nama_transaksi like 'Potongan Member%'")["total"], -9000);
  // Goods of 100000 less the new 9000; the earlier 10000 is gone. This 91000 is the base for the
  // next member.
  EXPECT_EQ(t->pos.total, 91000);

  // A member without a phone number, and a discount stored as text.
  t->formSlots.setSpinnertxt(5, "M02 / Budi ()");
  setSimpanDataMember(*t, t.rows("_transaksi_log", "where nama_transaksi like 'Potongan Member%'"), t.pageSwitch);
  Json b = t.line("nama_transaksi like 'Potongan Member%'");
  EXPECT_EQ(b["nama_transaksi"], "Potongan Member M02 / Budi");
  EXPECT_EQ(b["total"], -13650);  // 0.15 x 91000

  struct Refusal {
    std::string slot;
    int64_t total;
    std::string toast;
  };
  // Each case breaks one condition only: no member with a total of 5000, then a valid member with
  // a total of 0.
  for (const auto& r : std::vector<Refusal>{{"", 5000, "Member Belum Di Pilih"},
                                           {"M01 / Ani (0812)", 0, "Item Produk Belum Di Pilih Atau Total Harga = 0"}}) {
    SCOPED_TRACE(r.toast);
    t.ui.clear();
    t.pages.clear();
    const Json before = t.rows("_transaksi_log");
    t->formSlots.setSpinnertxt(5, r.slot);
    // The rows still hold goods of 100000 when this is set to 0, so the second refusal comes from
    // pos.total alone.
    t->pos.total = r.total;
    setSimpanDataMember(*t, Json::array(), t.pageSwitch);
    EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{r.toast});
    EXPECT_EQ(t.rows("_transaksi_log"), before);
    EXPECT_TRUE(t.pages.empty());
  }
}

// One product goes through a chain of edits. Each save builds on the lines left by the one before,
// so the order of the steps matters.
TEST(LineEdit, QuantityBonusDiscountAndSalesOfOneItem) {
  Adjust t;
  t.insert("_sales", {{"id", 5}, {"nama_sales", "Sari"}});
  t.pc.addProdukProvider(*t, "1", "Beras");
  // Read once, before the first edit. Every later save gets this same row with quantity 1,
  // whatever the stored line says by then.
  const Json main = t.cartLines()[0];
  const std::string id = std::to_string(main["id_transaksi"].get<int64_t>());
  // Fills the edit form and saves it. bonusBefore and potonganBefore are the values the form was
  // opened with, so they must match what the previous save stored; empty means there was no such
  // line.
  auto save = [&](const char* qty, const char* bonus, const char* potongan, const std::string& bonusBefore,
                  const std::string& potonganBefore) {
    t->formSlots.setEdit(2)->setText("Beras");
    t->formSlots.setEdit(3)->setText(qty);
    t->formSlots.setEdit(4)->setText(bonus);
    t->formSlots.setEdit(5)->setText(potongan);
    t->formSlots.setSpinnertxt(4, "Sari");
    t->formSlots.setSpinnertxt(6, "0.05");
    setSimpanDtaSales(*t, id, main, bonusBefore, potonganBefore, t.pageSwitch);
  };
  // The item, its bonus and its discount share one id_transaksi, so a query by id returns the
  // whole group. Each row becomes "name quantity x price = total" for comparison.
  auto lines = [&] {
    std::vector<std::string> out;
    for (const auto& l : t.rows("_transaksi_log", "where id_transaksi = ?", {main["id_transaksi"].get<int64_t>()}))
      out.push_back(l["nama_transaksi"].get<std::string>() + " " + std::to_string(l["jumlah"].get<int64_t>()) + " x " +
                    std::to_string(l["harga"].get<int64_t>()) + " = " + std::to_string(l["total"].get<int64_t>()));
    return out;
  };

  save("3", "1", "500", "", "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"PRD1 / Beras 3 x 10000 = 30000", "Bonus PRD1 / Beras 1 x 0 = 0",
                                               "Potongan PRD1 / Beras 1 x -500 = -500"}));
  auto m = t.rows("_transaksi_log", "where total > 0").at(0);
  // The form holds the name Sari, while the line stores the id of that row in _sales.
  EXPECT_EQ(m["id_sales"], 5);
  EXPECT_EQ(m["persen_komisi"], "0.05");
  // Three sold and one given away: a bonus costs nothing but still leaves the stock.
  EXPECT_EQ(t.produk(1)["total_keluar"], 4);
  // 30000 for the goods less the discount of 500, so the product's turnover is net of its own
  // discount.
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 29500);
  EXPECT_EQ(t->pos.total, 29500);
  EXPECT_EQ(t.pages, std::vector<int>{0});

  // Bonus and discount exist now and are changed in place; the group must still have three rows.
  save("2", "2", "700", "1", "500");
  EXPECT_EQ(lines(), (std::vector<std::string>{"PRD1 / Beras 2 x 10000 = 20000", "Bonus PRD1 / Beras 2 x 0 = 0",
                                               "Potongan PRD1 / Beras 1 x -700 = -700"}));
  // A bonus of 0 or an empty discount removes that line instead of storing a zero.
  save("2", "0", "", "2", "700");
  EXPECT_EQ(lines(), std::vector<std::string>{"PRD1 / Beras 2 x 10000 = 20000"});
  EXPECT_EQ(t.produk(1)["total_keluar"], 2);

  // Stock 10 with 2 counted: 8 more fit, 9 do not; a lower quantity always passes.
  t.ui.clear();
  save("10", "", "", "", "");
  EXPECT_TRUE(t.ui.toasts().empty());
  // Ten sold plus one bonus makes 11 against a stock of 10, so the whole edit is refused and the
  // line keeps its 10.
  save("10", "1", "", "", "");
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Stok Produk Beras Sudah Habis"});
  EXPECT_EQ(lines(), std::vector<std::string>{"PRD1 / Beras 10 x 10000 = 100000"});
  t.ui.clear();
  save("0", "", "", "", "");
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Jumlah Produk Harus Lebih Dari 0"});
  // Allowed although the stock is used up at this point, because it gives units back.
  save("1", "", "", "", "");
  EXPECT_EQ(lines(), std::vector<std::string>{"PRD1 / Beras 1 x 10000 = 10000"});
}

TEST(LineEdit, AMenuItemNeedsNoStock) {
  Adjust t("10003");
  t.insert("_menu", {{"id", 4}, {"kode_produk", "M4"}, {"nama", "Kopi"}, {"harga_jual", 8000}});
  t.pc.addProdukProviderMenu(*t, "4");
  const Json main = t.cartLines()[0];
  t->formSlots.setEdit(3)->setText("50");
  t->formSlots.setEdit(4)->setText("1");
  // These two texts are the unselected state of the lists. They are saved as seller 0 and
  // commission "0", as checked below.
  t->formSlots.setSpinnertxt(4, "Pilih Sales");
  t->formSlots.setSpinnertxt(6, "Pilih Persen Komisi Sales");
  setSimpanDtaSales(*t, std::to_string(main["id_transaksi"].get<int64_t>()), main, "", "", t.pageSwitch);
  EXPECT_TRUE(t.ui.toasts().empty());
  auto lines = t.cartLines();
  // The item and its bonus. The discount slot was not filled, so there is no third line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["total"], 400000);
  EXPECT_EQ(lines[0]["id_sales"], 0);
  EXPECT_EQ(lines[0]["persen_komisi"], "0");
  EXPECT_EQ(lines[1]["nama_transaksi"], "Bonus M4 / Kopi");
  // The bonus carries the same kind of id as its item: id_menu is set and id_produk stays null.
  EXPECT_EQ(lines[1]["id_menu"], 4);
  EXPECT_EQ(lines[1]["id_produk"], nullptr);
}

// A quantity whose line would pass Rp999.999.999.999.999 is refused; the line stays as it was.
TEST(LineEdit, ALineBeyondTheLargestAmountIsRefused) {
  // The price is a third of the limit: 4 x 333333333333333 = 1333333333333332 is over it, while 3
  // x gives exactly 999999999999999, which is still allowed.
  Adjust t("10003");
  t.insert("_menu", {{"id", 4}, {"kode_produk", "M4"}, {"nama", "Gedung"}, {"harga_jual", int64_t{333333333333333}}});
  t.pc.addProdukProviderMenu(*t, "4");
  const Json main = t.cartLines()[0];
  t->formSlots.setSpinnertxt(4, "Pilih Sales");
  t->formSlots.setSpinnertxt(6, "Pilih Persen Komisi Sales");
  t->formSlots.setEdit(3)->setText("4");
  setSimpanDtaSales(*t, std::to_string(main["id_transaksi"].get<int64_t>()), main, "", "", t.pageSwitch);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kTotalMelebihiBatas});
  EXPECT_EQ(t.cartLines()[0]["total"], 333333333333333);
  t.ui.clear();
  t->formSlots.setEdit(3)->setText("3");
  setSimpanDtaSales(*t, std::to_string(main["id_transaksi"].get<int64_t>()), main, "", "", t.pageSwitch);
  EXPECT_TRUE(t.ui.toasts().empty());
  EXPECT_EQ(t.cartLines()[0]["total"], 999999999999999);
}

TEST(Barcode, ScannedCodes) {
  struct Case {
    const char* name;
    std::string answer;
    // What setAddBarcode returns: false when the scan gave no code, true once a code was read,
    // even if the product is unknown or out of stock.
    bool handled;
    std::vector<std::string> toasts;
    std::vector<int> pages;
    size_t lines;
  };
  const std::vector<Case> cases = {
      {"cancelled", "-1", false, {}, {}, 0},
      {"the camera failed", "!", false, {}, {}, 0},
      {"no such product", "8991234", true, {"Produk Barcode 8991234 Tidak Di Temukan"}, {}, 0},
      {"a product", "PRD1", true, {}, {2}, 1},
      {"a product out of stock", "PRD2", true, {"Stok Produk Gula Sudah Habis"}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Adjust t;
    // Empties the stock of Gula only, so the same shop serves the successful scan and the refused
    // one.
    t->db().exec("UPDATE " + t.table("_produk") + " SET stok_awal = 0 where id = 2");
    // The test keeps its own pointer to the scanner so it can read the recorded requests after the
    // call.
    auto scanner = std::make_shared<testing::ScriptedScanner>(std::deque<std::string>{c.answer});
    t->setBarcodeScanner(scanner);
    // Text already in slot 1 before the scan; a successful scan has to clear it.
    t->formSlots.setEdit(1)->setText("left over");

    EXPECT_EQ(setAddBarcode(*t, t.pc, t.pageSwitch), c.handled);

    ASSERT_EQ(scanner->requests.size(), 1u);
    EXPECT_EQ(scanner->requests[0].title, "Silahkan Scan Barcode");
    EXPECT_EQ(scanner->requests[0].cancelText, "Cancel");
    EXPECT_EQ(scanner->requests[0].lineColor, "#ff6666");
    EXPECT_EQ(t.ui.toasts(), c.toasts);
    EXPECT_EQ(t.pages, c.pages);
    auto lines = t.cartLines();
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 1) {
      // The new line becomes the one being edited, which goes with the switch to page 2.
      EXPECT_EQ(t->pos.edit_id_transaksi, std::to_string(lines[0]["id_transaksi"].get<int64_t>()));
      EXPECT_EQ(t->formSlots.EditTextku(1), "");
      EXPECT_EQ(t->pos.total, 10000);
    }
  }
  // With no camera at all the scan answers "-1".
  Adjust t;
  EXPECT_EQ(setBarcodeData(*t), "-1");
}

}  // namespace
}  // namespace lumora::sales
