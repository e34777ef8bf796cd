/*
 * Walks a sale through the cashier's payment steps and checks what each leaves behind. One button
 * handler, SimpanTransaksiPenjualan, chooses its work by pos.pay_label, which moves from "Bayar"
 * over "Lanjut" and "Simpan" to "Selesai"; a refused press shows a toast and leaves the label
 * alone. The steps share state only through the context: PosCalculator writes the paid amount and
 * VAT into pos, the next step fills formSlots, and the save reads both. The handler merely returns
 * the page to show, so the tests call openCheckout themselves where the screen would.
 */
#include "sales/pay_steps.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/money.h"
#include "sales/pos_calculator.h"
#include "sales/provide_controller.h"
#include "sales/transaksi_tables.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

// A cart of the given quantity x price lines, its totals in pos as the cart holder keeps them.
void cart(ShopContext& t, const std::vector<std::pair<int64_t, int64_t>>& lines) {
  // Product ids start at 1 and their cart lines at 501, so a line can be traced to its product and
  // tests can add further lines, such as 900, without a clash.
  int64_t id = 1;
  for (const auto& [jumlah, harga] : lines) {
    t.insert("_produk", testing::produkRow(id, "Barang " + std::to_string(id), harga, 100));
    t.insert("_transaksi_log", testing::saleLine(500 + id, "Barang " + std::to_string(id), jumlah, harga, "Keranjang",
                                                 {{"id_produk", id}}));
    ++id;
  }
  // Derives pos.total from the rows just inserted. A test that adds another line afterwards and
  // relies on the total has to call this again.
  setJumlahData(*t);
}

TEST(PosCalculator, KeysShortcutsAndVat) {
  // The expected values cover the typed text and the amounts derived from it separately, because
  // the text keeps its leading zero. ppnOn comes last with a default, so only the case that
  // switches VAT off has to state it.
  struct Case {
    const char* name;
    int64_t total, rate;
    std::function<void(PosCalculator&)> act;
    std::string paidText;
    int64_t paid, remaining;
    bool ppnOn = true;
  };
  // Remaining is total plus VAT minus paid: 11 percent of 420 is 46.2, kept as 46, which gives
  // 466. Keys extend the initial "0", so 5, 0 and 000 make "050000", and 42000 - 50000 = -8000 is
  // change due. payRemaining replaces the text with the open amount instead of adding to it: after
  // 5000 of 12000 it enters 7000, leaving 5000.
  const std::vector<Case> cases = {
      {"5, 0, Tab on 42000", 42000, 0, [](PosCalculator& c) { c.press("5"); c.press("0"); c.append("000"); }, "050000",
       50000, -8000},
      {"VAT 11 on 420 applied", 420, 11, [](PosCalculator&) {}, "0", 0, 466},
      {"VAT line tapped twice", 420, 11, [](PosCalculator& c) { c.togglePpn(); c.togglePpn(); }, "0", 0, 466},
      {"VAT line tapped once", 420, 11, [](PosCalculator& c) { c.togglePpn(); }, "0", 0, 420, false},
      {"Ctrl+A on the initial 0", 12000, 0, [](PosCalculator& c) { c.payRemaining(); }, "12000", 12000, 0},
      {"Ctrl+A after 5000", 12000, 0, [](PosCalculator& c) { c.append("5000"); c.payRemaining(); }, "7000", 7000,
       5000},
      {"Ctrl+A with change due changes nothing", 12000, 0, [](PosCalculator& c) { c.append("50000"); c.payRemaining(); },
       "050000", 50000, -38000},
      {"DEL on 0 leaves nothing", 12000, 0, [](PosCalculator& c) { c.press("DEL"); }, "", 0, 12000},
      {"DEL on nothing", 12000, 0, [](PosCalculator& c) { c.press("DEL"); c.press("DEL"); }, "", 0, 12000},
      {"Delete resets", 12000, 0, [](PosCalculator& c) { c.append("987"); c.reset(); }, "0", 0, 12000},
      {"the paid text is bounded", 10, 0,
       [](PosCalculator& c) {
         // Starting from "0", four appends give 13 characters. The expected text has 15, so only
         // two nines of the fifth append fit and the remaining appends change nothing.
         for (int i = 0; i < 10; ++i) c.append("999");
       },
       "099999999999999", 99999999999999, 10 - 99999999999999},
      {"a sign never enters", 10, 0, [](PosCalculator& c) { c.append("-5"); }, "0", 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopContext t;
    t->pos.total = c.total;
    // The rate has to be set before the calculator is built: the case with an empty act already
    // expects 466, so construction alone must work out the VAT.
    t->akun.status_ppn = c.rate;
    PosCalculator calc(*t);
    c.act(calc);
    EXPECT_EQ(calc.paidText(), c.paidText);
    EXPECT_EQ(t->pos.paid, c.paid);
    EXPECT_EQ(t->pos.remaining, c.remaining);
    EXPECT_EQ(t->pos.ppn_on, c.ppnOn);
  }
}

TEST(PosCalculator, EnoughPaid) {
  // The boundary lies between 1 and 0: one rupiah open refuses with a toast, while exact payment
  // and change due both pass silently.
  for (int64_t remaining : {int64_t{1}, int64_t{0}, int64_t{-500}}) {
    ShopContext t;
    t->pos.remaining = remaining;
    EXPECT_EQ(LanjutPembayaran(*t), remaining < 1) << remaining;
    EXPECT_EQ(t.ui.toasts(), remaining < 1 ? std::vector<std::string>{} : std::vector<std::string>{kPembayaranBelumCukup});
  }
}

TEST(PaySteps, BayarLanjutSimpanSelesai) {
  ShopContext t;
  t->akun.status_ppn = 11;
  t->akun.nama_ppn = "PPN";
  // An empty cart goes nowhere.
  StepResult r = SimpanTransaksiPenjualan(*t);
  EXPECT_FALSE(r.page);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Produk Belum Di Tambahkan"});
  EXPECT_EQ(t->pos.pay_label, "Bayar");

  // 2 x 25000 + 50000 makes a total of 100000, the base for the VAT and payment figures below.
  cart(t, {{2, 25000}, {1, 50000}});
  EXPECT_EQ(SimpanTransaksiPenjualan(*t).page, kPageKalkulator);
  EXPECT_EQ(t->pos.pay_label, "Lanjut");

  PosCalculator calc(*t);
  EXPECT_EQ(t->pos.ppn_amount, 11000);
  // With 11000 VAT the customer owes 111000, so 110999 is the largest amount that must still be
  // refused.
  calc.append("110999");
  // Toasts accumulate in the recorder. Without this the earlier empty cart message would still be
  // in the list compared below.
  t.ui.clear();
  r = SimpanTransaksiPenjualan(*t);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kPembayaranBelumCukup}) << "1 rupiah still owed";
  EXPECT_FALSE(r.page);
  // Appending continues the text already typed, so the refused amount must be wiped before a new
  // one is entered.
  calc.reset();
  calc.append("1110000");
  // 1110000 covers the 111000 owed and leaves 999000 to give back, which the form and the header
  // both show as a negative number.
  EXPECT_EQ(SimpanTransaksiPenjualan(*t).page, kPageCheckout);
  EXPECT_EQ(t->pos.pay_label, "Simpan");
  // Passing "Lanjut" with the plain button preselects cash and a completed sale; quickChoice is
  // the way to arrive with other values.
  EXPECT_EQ(t->formSlots.getSpinnertxt(12), "TUNAI");
  EXPECT_EQ(t->formSlots.getSpinnertxt(13), "Tersimpan");
  EXPECT_EQ(t->pos.ppn_text, "Rp11.000");
  EXPECT_EQ(t->formSlots.EditTextku(15), "Rp111.000");

  openCheckout(*t);
  // The code is compared as a literal, so the test depends on ShopContext yielding the same one on
  // each run.
  const std::string kode = "PJ-122403070905037";
  EXPECT_EQ(t->formSlots.EditTextku(10), kode);
  EXPECT_EQ(t->formSlots.EditTextku(11), "Transaksi Penjualan " + kode);
  EXPECT_EQ(t->formSlots.EditTextku(14), "Rp1.110.000");
  EXPECT_EQ(t->formSlots.EditTextku(16), "-Rp999.000");
  // The code and the computed amounts are flagged hidden, while the transaction name in slot 11 is
  // not.
  for (int slot : {10, 14, 15, 16, 18}) EXPECT_TRUE(t->formSlots.getHiddenEdit(slot)) << slot;
  EXPECT_FALSE(t->formSlots.getHiddenEdit(11));

  r = SimpanTransaksiPenjualan(*t);
  EXPECT_EQ(r.page, kPagePreviewNota);
  EXPECT_EQ(t->pos.pay_label, "Selesai");
  const Json header = t.rows("_transaksi").at(0);
  EXPECT_EQ(header["kode_transaksi"], kode);
  // The stored total includes VAT: 100000 + 11000. The change is stored with the sign used in
  // pos.remaining, 111000 - 1110000 = -999000.
  EXPECT_EQ(header["total"], 111000);
  EXPECT_EQ(header["total_uang"], 1110000);
  EXPECT_EQ(header["total_kembalian"], -999000);
  EXPECT_TRUE(t.cartLines().empty());

  // Under "Selesai" the same button saves nothing more; it hands back the code of the finished
  // sale in nota. Clearing the state for the next customer is left to setSelesai.
  r = SimpanTransaksiPenjualan(*t);
  EXPECT_EQ(r.nota, kode) << "\"Selesai\" opens the receipt of the sale";
  r = setSelesai(*t);
  EXPECT_EQ(r.page, kPageKeranjang);
  EXPECT_FALSE(r.home);
  EXPECT_EQ(t->pos.pay_label, "Bayar");
  EXPECT_EQ(t->pos.total, 0);
  EXPECT_EQ(t->pos.paid, 0);
  EXPECT_EQ(t->pos.remaining, 0);
  EXPECT_EQ(t->formSlots.EditTextku(10), "");
}

TEST(PaySteps, VatSwitchedOffLeavesTheVatFieldEmpty) {
  ShopContext t;
  t->akun.status_ppn = 11;
  cart(t, {{1, 100000}});
  SimpanTransaksiPenjualan(*t);
  PosCalculator calc(*t);
  // VAT goes off before paying, so payRemaining enters 100000 and not 111000.
  calc.togglePpn();
  calc.payRemaining();
  // Stale text is planted to prove that the step actively empties the field when VAT is off,
  // rather than just not writing to it.
  t->pos.ppn_text = "left from before";
  EXPECT_EQ(SimpanTransaksiPenjualan(*t).page, kPageCheckout);
  EXPECT_EQ(t->formSlots.EditTextku(15), "Rp100.000");
  EXPECT_EQ(t->pos.ppn_text, "");
  EXPECT_EQ(grandTotal(*t), 100000);
}

TEST(PaySteps, QuickChoices) {
  // TUNAI with Tersimpan is missing here because the plain button already gives that pair.
  const std::vector<std::pair<std::string, std::string>> choices = {
      {"NON TUNAI", "Tersimpan"}, {"TUNAI", "Draft"}, {"NON TUNAI", "Draft"}, {"TUNAI", "Kredit"}, {"NON TUNAI", "Kredit"}};
  for (const auto& [jenis, status] : choices) {
    SCOPED_TRACE(jenis + " " + status);
    ShopContext t;
    cart(t, {{1, 12000}});
    SimpanTransaksiPenjualan(*t);
    PosCalculator calc(*t);
    // A shortcut must not bypass the payment check: with 12000 still open it returns no page and
    // the label stays at "Lanjut".
    EXPECT_FALSE(quickChoice(*t, jenis, status).page) << "not enough paid";
    EXPECT_EQ(t->pos.pay_label, "Lanjut");
    calc.payRemaining();
    EXPECT_EQ(quickChoice(*t, jenis, status).page, kPageCheckout);
    EXPECT_EQ(t->formSlots.getSpinnertxt(12), jenis);
    EXPECT_EQ(t->formSlots.getSpinnertxt(13), status);
    EXPECT_EQ(t->formSlots.EditTextku(15), "Rp12.000");
    EXPECT_EQ(t->pos.pay_label, "Simpan");
  }
}

TEST(PaySteps, RentalDepositStopsBayar) {
  ShopContext t("10008");
  cart(t, {{1, 50000}});
  // The extra line carries id_jasa -5 and is inserted after the totals were computed. The refusal
  // comes at the first step, before any page is opened.
  t.insert("_transaksi_log", testing::saleLine(900, "Deposit", 1, 20000, "Keranjang", {{"id_jasa", -5}}));
  EXPECT_FALSE(SimpanTransaksiPenjualan(*t).page);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Silahkan Hapus Deposit Untuk Melanjutkan"});
  EXPECT_EQ(t->pos.pay_label, "Bayar");
}

// A cart whose discounts outweigh its goods is never paid nor saved, whichever step it reaches.
TEST(PaySteps, ANegativeTotalIsNoSale) {
  ShopContext t;
  cart(t, {{1, 10000}});
  t.insert("_transaksi_log", testing::saleLine(900, "Potongan Harga Keseluruhan", 1, -15000, "Keranjang",
                                               {{"id_produk", -1}}));
  // Recounts with the discount line included: 10000 - 15000 = -5000. The assertion below stops the
  // test if the setup misses the negative range.
  setJumlahData(*t);
  ASSERT_EQ(t->pos.total, -5000);
  EXPECT_FALSE(SimpanTransaksiPenjualan(*t).page);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kTotalKurangDariNol});
  EXPECT_EQ(t->pos.pay_label, "Bayar");

  // A discount that became too large after the checkout opened is caught at "Simpan".
  t->pos.pay_label = "Simpan";
  // The form is filled in validly, so the total is the one thing left to refuse at this step.
  t->formSlots.setEdit(11)->setText("Transaksi Penjualan");
  t->formSlots.setSpinnertxt(12, "TUNAI");
  t->formSlots.setSpinnertxt(13, "Tersimpan");
  t.ui.clear();
  EXPECT_FALSE(SimpanTransaksiPenjualan(*t).page);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kTotalKurangDariNol});
  EXPECT_TRUE(t.rows("_transaksi").empty());
  EXPECT_TRUE(t.queued().empty());
}

// A cashier screen left open across "Stop Work" sells nothing until a shift is open again.
TEST(PaySteps, NoSaleWhileTheShiftIsStopped) {
  // Setting the label directly enters the flow at the wanted step without passing through the
  // earlier ones.
  for (const char* step : {"Bayar", "Lanjut", "Simpan"}) {
    SCOPED_TRACE(step);
    ShopContext t;
    cart(t, {{1, 10000}});
    // Payment and form are made acceptable for each of the three steps, leaving the stopped shift
    // as the reason to refuse. The last lines confirm this, since the same state passes once
    // status_work is "ON".
    t->pos.paid = 10000;
    t->pos.pay_label = step;
    t->formSlots.setEdit(11)->setText("Transaksi Penjualan");
    t->formSlots.setSpinnertxt(12, "TUNAI");
    t->formSlots.setSpinnertxt(13, "Tersimpan");
    t->akun.status_work = "OFF";
    EXPECT_FALSE(SimpanTransaksiPenjualan(*t).page);
    EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Silahkan Lakukan Start Work"});
    EXPECT_EQ(t->pos.pay_label, step);
    EXPECT_TRUE(t.rows("_transaksi").empty());
    EXPECT_TRUE(t.queued().empty());
    t.ui.clear();
    // quickChoice is a second way into the flow and has to apply the same shift check, whatever
    // the label says.
    EXPECT_FALSE(quickChoice(*t, "TUNAI", "Tersimpan").page);
    EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Silahkan Lakukan Start Work"});

    t->akun.status_work = "ON";
    t.ui.clear();
    EXPECT_TRUE(SimpanTransaksiPenjualan(*t).page);
  }
}

TEST(PaySteps, CheckoutRefusalsSaveNothing) {
  struct Case {
    const char* message;
    std::function<void(forms::SetTextEditController&)> fill;
  };
  // Slot 13 has two meanings: the number of months for "Perbulan" and the interest for "Sekali
  // Bayar". Slot 17 is the interest per month. The inner lambda captures by value because it runs
  // after this call has returned, when references to the parameters would dangle.
  auto kredit = [](const char* jenis, const char* text13, const char* text17) {
    return [=](forms::SetTextEditController& s) {
      s.setSpinnertxt(13, "Kredit");
      s.setSpinnertxt(14, jenis);
      s.setEdit(13)->setText(text13);
      s.setEdit(17)->setText(text17);
    };
  };
  // A "* Pilih" placeholder counts as no choice, just like empty text. Numbers are judged by
  // value, so "00" is refused like "0", and an empty month count has its own message. Monthly
  // interest of 0 is refused, although a one-off credit accepts it.
  const std::vector<Case> cases = {
      {"Nama Transaksi Belum Di Isi", [](auto& s) { s.setEdit(11)->setText(""); }},
      {"Jenis Pembayaran Belum Di Pilih", [](auto& s) { s.setSpinnertxt(12, "* Pilih Jenis Pembayaran"); }},
      {"Jenis Pembayaran Belum Di Pilih", [](auto& s) { s.setSpinnertxt(12, ""); }},
      {"Jenis Transaksi Belum Di Pilih", [](auto& s) { s.setSpinnertxt(13, "* Pilih Jenis Transaksi"); }},
      {"Jenis Kredit Belum Di Isi", kredit("* Pilih Jenis Kredit", "", "")},
      {"Bunga Kredit Belum Di Isi, Apabila Tidak Ada, Isi (0)", kredit("Sekali Bayar", "", "")},
      {"Jumlah Bulan Belum Di Isi", kredit("Perbulan", "", "1")},
      {"Jumlah Bulan Minimal 1 Bulan", kredit("Perbulan", "0", "1")},
      {"Jumlah Bulan Minimal 1 Bulan", kredit("Perbulan", "00", "1")},
      {"Bunga Kredit Perbulan Belum Di Isi", kredit("Perbulan", "3", "")},
      {"Bunga Kredit Perbulan Belum Di Isi", kredit("Perbulan", "3", "0")},
      {"Bunga Kredit Perbulan Belum Di Isi", kredit("Perbulan", "3", "00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ShopContext t;
    cart(t, {{1, 100}});
    SimpanTransaksiPenjualan(*t);
    // A temporary calculator is enough because its results live in pos, not in the object.
    PosCalculator(*t).payRemaining();
    SimpanTransaksiPenjualan(*t);
    openCheckout(*t);
    // The fault goes in after openCheckout, which writes form slots itself and could otherwise
    // overwrite it.
    c.fill(t->formSlots);
    t.ui.clear();
    EXPECT_FALSE(SimpanTransaksiPenjualan(*t).page);
    EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{c.message});
    EXPECT_EQ(t->pos.pay_label, "Simpan");
    EXPECT_TRUE(t.rows("_transaksi").empty());
    // The cart line is still there, so the cashier can correct the form and press again.
    EXPECT_EQ(t.cartLines().size(), 1u);
  }
}

TEST(PaySteps, MonthlyCreditInstalmentAndSave) {
  ShopContext t;
  cart(t, {{1, 100}});
  SimpanTransaksiPenjualan(*t);
  PosCalculator(*t).payRemaining();
  quickChoice(*t, "TUNAI", "Kredit");
  openCheckout(*t);
  auto& s = t->formSlots;
  s.setSpinnertxt(14, "Perbulan");
  s.setEdit(13)->setText("3");
  s.setEdit(17)->setText("1");
  // Works out the instalment from the credit fields: 100 plus 3 months at 1 is 103, and 103 / 3 =
  // 34.33 is shown as 34. Three instalments make 102, so the header total of 103 cannot be
  // recovered from them.
  checkoutInstalment(*t);
  EXPECT_EQ(s.EditTextku(18), "Rp34");
  EXPECT_EQ(SimpanTransaksiPenjualan(*t).page, kPagePreviewNota);
  const Json header = t.rows("_transaksi").at(0);
  EXPECT_EQ(header["status_transaksi"], "Kredit");
  EXPECT_EQ(header["tenor_kredit"], 3);
  EXPECT_EQ(header["total_kredit"], 34);
  EXPECT_EQ(header["total"], 103);
  // A one-off interest of 0 is accepted.
  ShopContext u;
  cart(u, {{1, 100}});
  u->formSlots.setEdit(11)->setText("Kredit Sekali");
  u->formSlots.setSpinnertxt(12, "TUNAI");
  u->formSlots.setSpinnertxt(13, "Kredit");
  u->formSlots.setSpinnertxt(14, "Sekali Bayar");
  u->formSlots.setEdit(13)->setText("0");
  // Here the "0" in slot 13 is interest, not months. checkoutRefusal returns an empty optional
  // when the form can be saved.
  EXPECT_FALSE(checkoutRefusal(*u));
}

TEST(PaySteps, BackSteps) {
  ShopContext t;
  cart(t, {{1, 100}});
  auto& pos = t->pos;
  // The screen's page switch: remembers where it came from.
  auto show = [&](const StepResult& r) {
    // ASSERT_TRUE leaves just this lambda on failure, which protects the dereferences below but
    // does not end the test.
    ASSERT_TRUE(r.page);
    // back_page must take the old left_page before the next line overwrites it. Arriving at page 0
    // clears it instead.
    pos.back_page = *r.page != 0 ? pos.left_page : 0;
    pos.left_page = *r.page;
  };
  show(SimpanTransaksiPenjualan(*t));
  PosCalculator(*t).payRemaining();
  show(SimpanTransaksiPenjualan(*t));
  EXPECT_EQ(pos.left_page, kPageCheckout);
  show(setBacData(*t));
  EXPECT_EQ(pos.left_page, kPageKalkulator);
  EXPECT_EQ(pos.pay_label, "Lanjut");
  EXPECT_EQ(t->formSlots.getSpinnertxt(13), "") << "the back step clears the form";
  show(setBacData(*t));
  EXPECT_EQ(pos.left_page, kPageKeranjang);
  EXPECT_EQ(pos.pay_label, "Bayar");
  // At the cart no earlier step remains, so the result asks to leave the cart and names no page.
  StepResult r = setBacData(*t);
  EXPECT_TRUE(r.leaveCart);
  EXPECT_FALSE(r.page);
  EXPECT_EQ(pos.left_page, 0);

  // Back from the receipt preview offers the receipt of the sale just saved.
  pos.left_page = kPagePreviewNota;
  pos.pay_label = "Selesai";
  // The receipt code is taken from slot 10, so that slot must still hold the saved sale's code
  // when the cashier goes back.
  t->formSlots.setEdit(10)->setText("PJ-1");
  r = setBacData(*t);
  EXPECT_EQ(r.nota, "PJ-1");
  EXPECT_FALSE(r.page);
  EXPECT_EQ(pos.pay_label, "Selesai");
}

TEST(PaySteps, SelesaiReturnsCountersToTheirScreens) {
  ShopContext t("10007");
  t->pos.pasien_open = true;
  EXPECT_EQ(setSelesai(*t).home, "pos_klinik");
  EXPECT_TRUE(t->pos.pasien_open) << "the flags stay";
  // setSelesai keeps the flags, so the first must be cleared by hand before the second is tried.
  // The shop kind stays "10007", which shows that the open flag selects the screen.
  t->pos.pasien_open = false;
  t->pos.rental_open = true;
  EXPECT_EQ(setSelesai(*t).home, "pos_rental");
}

TEST(PaySteps, CheckoutOpensAStoredHeader) {
  struct Case {
    const char* status;
    int64_t tenor;
    std::string jenis, shownStatus, jenisKredit, text13;
  };
  // A stored tenor above 0 means monthly credit and returns as the month count in slot 13. With
  // tenor 0 the credit is one-off and slot 13 stays empty, so the interest has to be typed again.
  const std::vector<Case> cases = {
      // A held or open state is never the choice: the status the opening step chose stays.
      {"Draft", 0, "NON TUNAI", "Tersimpan", "* Pilih Jenis Kredit", ""},
      {"Deposit", 0, "NON TUNAI", "Tersimpan", "* Pilih Jenis Kredit", ""},
      {"Keranjang", 0, "NON TUNAI", "Tersimpan", "* Pilih Jenis Kredit", ""},
      {"Kredit", 0, "NON TUNAI", "Kredit", "Sekali Bayar", ""},
      {"Kredit", 6, "NON TUNAI", "Kredit", "Perbulan", "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ShopContext t;
    t.insert("_transaksi", {{"kode_transaksi", "PJ-OLD"}, {"nama_transaksi", "Meja 3"}, {"jenis_pembayaran", "NON TUNAI"},
                            {"status_transaksi", c.status}, {"tenor_kredit", c.tenor}, {"id_jenis_transaksi", 7}});
    // draft_kode is what points openCheckout to the stored header. The slots set next hold a
    // different payment kind, so the test can tell which values the header replaces.
    t->pos.draft_kode = "PJ-OLD";
    t->formSlots.setSpinnertxt(12, "TUNAI");
    t->formSlots.setSpinnertxt(13, "Tersimpan");
    openCheckout(*t);
    auto& s = t->formSlots;
    EXPECT_EQ(s.EditTextku(10), "PJ-OLD");
    EXPECT_EQ(s.EditTextku(11), "Meja 3");
    EXPECT_EQ(s.getSpinnertxt(12), c.jenis);
    EXPECT_EQ(s.getSpinnertxt(13), c.shownStatus);
    EXPECT_EQ(s.getSpinnertxt(14), c.jenisKredit);
    EXPECT_EQ(s.EditTextku(13), c.text13);
  }
  // The receipt setting "Nama Transaksi" leaves the name to the cashier.
  ShopContext t;
  t->akun.nota_nama_transaksi = true;
  openCheckout(*t);
  EXPECT_EQ(t->formSlots.EditTextku(11), "");
  // The name left blank is then demanded by the form check, so such a sale cannot be saved until
  // one is typed.
  EXPECT_EQ(checkoutRefusal(*t), "Nama Transaksi Belum Di Isi");
}

}  // namespace
}  // namespace lumora::sales
