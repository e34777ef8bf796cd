// The cashier's line edit, member, shipping, held-sales and promo pages, driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/paket_promo.h"
#include "app/cashier/pos_biaya_pengiriman.h"
#include "app/cashier/pos_edit_keranjang.h"
#include "app/cashier/pos_member.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/cashier/transaksi_draft.h"
#include "app/common/html.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "cashier_fixture.h"
#include "common/dates.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::chooseFromMenu;
using lumora::testing::chooseInCombo;
using lumora::testing::saleLine;
using lumora::testing::saveGrab;
using lumora::testing::typeInto;
using Json = nlohmann::ordered_json;

// Drives one opened cashier screen the way a user would. Lookups start from kiri->page() at the
// time of the call, because menu entries and saves swap the page in the left pane. A widget
// pointer taken before such a swap belongs to the earlier page and has to be fetched again. The
// widgets handed out stay owned by the screen.
struct Pages {
  CashierFixture f;
  TampilanKiri* kiri;
  Pages(const char* kode, int64_t shop) : f(kode, shop) { kiri = f.open()->tampilanKiri(); }

  // The suffix brings its own leading underscore, as in "_transaksi_log". The code in the middle
  // comes from the running context, so the same helper serves shops with different table codes.
  std::string table(const char* suffix) { return "t_" + f.ctx->pos.tabel_kode + suffix; }
  // The insert goes straight to the database and past the cart object, so setDataKeranjang has to
  // follow; otherwise the screen would go on with the lines it had before.
  void addLine(const Json& line) {
    lumora::testing::insertRow(f.ctx->db(), table("_transaksi_log"), line);
    f.screen->cart().setDataKeranjang(*f.ctx);
  }
  // The where text is pasted in as it stands, so the caller writes the word "where" too. The id
  // column is named after the table itself, and sorting by it keeps the indexes used in the checks
  // stable.
  Json rows(const char* suffix, const std::string& where = "") {
    return f.ctx->db().query("select * from " + table(suffix) + " " + where + " order by id_" + table(suffix));
  }
  // A failing ASSERT in here leaves only this helper, not the test that called it. That is why the
  // tests check the page type right after choosing an entry.
  void menu(const QString& text) {
    QTest::mouseClick(kiri->findChild<QToolButton*>("posListMenu"), Qt::LeftButton);
    ASSERT_TRUE(chooseFromMenu(kiri->openMenu(), text)) << text.toStdString();
  }
  template <typename T>
  T* page() {
    // A page swap may still be queued, so pending events run first. The cast gives null when
    // another kind of page is showing, which lets ASSERT_TRUE(p.page<X>()) double as the check of
    // where the pane is.
    QApplication::processEvents();
    return qobject_cast<T*>(kiri->page());
  }
  // The label must match exactly, including the "* " in front of some of them. Hidden fields are
  // skipped, and null comes back when nothing visible matches.
  QLineEdit* field(const QString& label) {
    for (auto* e : kiri->page()->findChildren<SetEditTex*>())
      if (e->label() == label && e->isVisible()) return e->lineEdit();
    return nullptr;
  }
  // Several buttons may carry one name while only some are visible, so hidden ones are passed
  // over. shown() rests on this: a button that exists but is hidden counts as not offered.
  QPushButton* button(const char* name) {
    for (auto* b : kiri->page()->findChildren<QPushButton*>(name))
      if (b->isVisible()) return b;
    return nullptr;
  }
  bool shown(const char* name) { return button(name) != nullptr; }
  // The grey text that stands where nothing is chosen yet.
  QString greyText() {
    auto* l = kiri->page()->findChild<QLabel*>("belumDipilih");
    return l && l->isVisible() ? l->text() : QString();
  }
  void click(const char* name) {
    QPushButton* b = button(name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  // Opens the visible drop-down of that name and clicks the entry with that text; answers the entries.
  QStringList choose(const char* spinner, const QString& text = {}) {
    Spinner* s = nullptr;
    for (auto* c : kiri->page()->findChildren<Spinner*>(spinner))
      if (c->isVisible()) s = c;
    if (!s) return {};
    QTest::mouseClick(s->findChild<QWidget*>("spinnerField"), Qt::LeftButton);
    QListWidget* list = s->openList() ? s->openList()->list() : nullptr;
    if (!list) return {};
    QStringList entries;
    int at = -1;
    for (int i = 0; i < list->count(); ++i) {
      entries.append(list->item(i)->text());
      if (list->item(i)->text() == text) at = i;
    }
    if (at >= 0) {
      // A list view gets its mouse events through the viewport, and visualItemRect is given in
      // viewport coordinates, so the click goes there and not to the list itself.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(at)).center());
      // The second pass handles events that were posted while the first one ran, so the page has
      // settled before the caller looks at it.
      QApplication::processEvents();
      QApplication::processEvents();
    } else {
      // With no matching entry the list must still be closed, or the open popup would take the
      // next clicks of the test.
      QTest::keyClick(s->openList()->searchBox(), Qt::Key_Escape);
    }
    return entries;
  }
  void answerYa() {
    QWidget* dialog = f.topDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
    QApplication::processEvents();
  }
  // Only labels whose object name starts with "row" are taken, in child order, so the expected
  // lists must keep that order as well. Another page or a row past the end gives an empty list,
  // which fails the comparison instead of crashing.
  QStringList rowTexts(int row) {
    auto* list = page<DataListKeranjang>();
    QStringList out;
    if (!list || row >= list->rowCount()) return out;
    for (auto* l : list->row(row)->findChildren<QLabel*>())
      if (l->objectName().startsWith("row")) out.append(l->objectName() + "=" + l->text());
    return out;
  }
  void grab(const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(saveGrab(f.root.get(), name));
  }
};

TEST(CartPages, LineEditChangesQuantityBonusDiscountAndSalesPerson) {
  Pages p("10002", 2);
  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200001", "Air Mineral 250 ml");
  auto* list = p.page<DataListKeranjang>();
  ASSERT_TRUE(list);
  QTest::mouseClick(list->row(0)->findChild<QToolButton*>("cartMenu"), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(list->row(0)->findChild<QMenu*>("cartRowMenu"), "Edit"));
  ASSERT_TRUE(p.page<POSEditKeranjang>());
  EXPECT_FALSE(p.kiri->totalBar()->isVisible());

  QLineEdit* nama = p.field("* Nama Transaksi");
  ASSERT_TRUE(nama);
  EXPECT_EQ(nama->text(), "BRG-0002-0001 / Air Mineral 250 ml");
  EXPECT_TRUE(nama->isReadOnly());
  EXPECT_EQ(p.field("* Jumlah Produk")->text(), "1");
  EXPECT_EQ(p.field("Bonus")->text(), "");
  EXPECT_EQ(p.field("Potongan Harga")->text(), "");

  typeInto(p.field("* Jumlah Produk"), "3");
  typeInto(p.field("Bonus"), "2");
  auto* page = p.page<POSEditKeranjang>();
  ASSERT_TRUE(chooseInCombo(page->findChild<QComboBox*>("sales"), "Bima Prakoso"));
  ASSERT_TRUE(chooseInCombo(page->findChild<QComboBox*>("persenKomisi"), "5 %"));
  // A tenth of the line total as it was when the page opened: 4700.
  ASSERT_TRUE(chooseInCombo(page->findChild<QComboBox*>("potonganPersen"), "10 %"));
  EXPECT_EQ(p.field("Potongan Harga")->text(), "470");
  p.grab("cashier_pages_edit_keranjang.png");
  p.click("simpan");

  ASSERT_TRUE(p.page<DataListKeranjang>());
  EXPECT_EQ(p.rowTexts(0), (QStringList{"rowNama=Air Mineral 250 ml", "rowJumlah=3 x Rp4.700 = Rp14.100",
                                        "rowBonus=Bonus 2", "rowPotongan=Potongan Rp470",
                                        "rowSales=Sales Bima Prakoso / 5 %"}));
  // The discount is not worked out again for the new quantity: 3 x 4700 = 14100, less the 470
  // taken from the opening total, is 13630. A tenth of 14100 would have been 1410.
  EXPECT_EQ(p.f.ctx->pos.total, 14100 - 470);
  EXPECT_EQ(p.kiri->totalLabel()->text(), "Total :  Rp13.630");
  const Json lines = p.f.cartLines();
  // The single row on the screen stands for three stored lines: the item, its bonus and its
  // discount, in that order.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["id_sales"], 200001);
  EXPECT_EQ(lines[1]["nama_transaksi"], "Bonus BRG-0002-0001 / Air Mineral 250 ml");
  EXPECT_EQ(lines[2]["total"], -470);
  p.grab("cashier_pages_edit_saved.png");

  // Opened again: the item's bonus, discount, sales person and commission are shown; 0 takes them away.
  QTest::mouseClick(p.page<DataListKeranjang>()->row(0)->findChild<QToolButton*>("cartMenu"), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(p.page<DataListKeranjang>()->row(0)->findChild<QMenu*>("cartRowMenu"), "Edit"));
  // Saving went back to the cart, so the earlier pointer belongs to the page that was left; the
  // newly opened page has to be looked up again.
  page = p.page<POSEditKeranjang>();
  ASSERT_TRUE(page);
  EXPECT_EQ(p.field("Bonus")->text(), "2");
  EXPECT_EQ(p.field("Potongan Harga")->text(), "470");
  EXPECT_EQ(page->findChild<QComboBox*>("sales")->currentText(), "Bima Prakoso");
  EXPECT_EQ(page->findChild<QComboBox*>("persenKomisi")->currentText(), "5 %");
  typeInto(p.field("Bonus"), "0");
  typeInto(p.field("Potongan Harga"), "0");
  p.click("simpan");
  // A zero removes the bonus and discount lines instead of storing them with no amount, so only
  // the item is left and the total is the full 14100.
  EXPECT_EQ(p.f.cartLines().size(), 1u);
  EXPECT_EQ(p.f.ctx->pos.total, 14100);
}

TEST(CartPages, MemberDiscountRoundsAndASecondMemberReplacesIt) {
  Pages p("10002", 2);
  // The amount is picked by hand so that a tenth of it ends in a half, which the catalogue price
  // of 4700 would not give.
  p.addLine(saleLine(77, "BRG-0002-0001 / Air Mineral 250 ml", 1, 12345, "Keranjang", {{"id_produk", 200001}}));
  p.menu("Member");
  ASSERT_TRUE(p.page<POSMember>());
  EXPECT_EQ(p.greyText(), "Member Belum Di Pilih");
  // Saving with no member chosen is refused with a toast and leaves the page open; the choice
  // below is made on that same page.
  p.click("simpan");
  EXPECT_TRUE(p.f.toasted("Member Belum Di Pilih"));

  const QStringList members = p.choose("pilihDetail", "MBR-0002-01 / Budi Santoso (081200020001)");
  EXPECT_EQ(members, (QStringList{"MBR-0002-01 / Budi Santoso (081200020001)", "MBR-0002-02 / Siti Rahmawati (081200020002)",
                                  "MBR-0002-03 / Agus Setiawan (081200020003)"}));
  auto* details = p.page<POSMember>()->findChild<HtmlView*>();
  ASSERT_TRUE(details);
  EXPECT_TRUE(details->plainText().contains("Data Member")) << details->plainText().toStdString();
  EXPECT_TRUE(details->plainText().contains("Budi Santoso"));
  p.grab("cashier_pages_member.png");
  p.click("simpan");

  ASSERT_TRUE(p.page<DataListKeranjang>());
  // A tenth of 12345 is 1234.5: the half goes away from zero.
  EXPECT_EQ(p.rowTexts(1), (QStringList{"rowNama=Potongan Member MBR-0002-01 / Budi Santoso", "rowTotal=Total = -Rp1.235"}));
  // 12345 - 1235 leaves 11110, the amount from which the second member's discount is taken further
  // down.
  EXPECT_EQ(p.f.ctx->pos.total, 12345 - 1235);

  // Opened again the page shows the cart's member; another one replaces the line.
  p.menu("Member");
  EXPECT_EQ(p.f.ctx->formSlots.getSpinnertxt(5), "MBR-0002-01 / Budi Santoso (081200020001)");
  p.choose("pilihDetail", "MBR-0002-02 / Siti Rahmawati (081200020002)");
  EXPECT_EQ(p.f.ctx->formSlots.getSpinnertxt(5), "MBR-0002-02 / Siti Rahmawati (081200020002)");
  p.click("simpan");
  // The item and one member line: the second save must not leave both members' discounts in the
  // cart.
  ASSERT_EQ(p.page<DataListKeranjang>()->rowCount(), 2);
  // 5 % of 11110 is 555.5, taken on the total that holds the previous member line.
  EXPECT_EQ(p.rowTexts(1), (QStringList{"rowNama=Potongan Member MBR-0002-02 / Siti Rahmawati", "rowTotal=Total = -Rp556"}));
}

TEST(CartPages, ShippingAddsOneLineAndTheMemberPageStaysEmpty) {
  Pages p("10002", 2);
  p.menu("Biaya Pengiriman");
  ASSERT_TRUE(p.page<POSBiayaPengiriman>());
  p.choose("pilihDetail", "JNE Reguler");
  // The cart is still empty here, and a shipping fee needs a product to go with, so the save only
  // toasts and writes no line.
  p.click("simpan");
  EXPECT_TRUE(p.f.toasted("Item Produk Belum Di Pilih Atau Total Harga = 0"));
  EXPECT_TRUE(p.f.cartLines().empty());
  p.f.screen->onTabTappedAtas(0);

  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200001", "Air Mineral 250 ml");
  p.menu("Biaya Pengiriman");
  EXPECT_EQ(p.greyText(), "Biaya Pengiriman Belum Di Pilih");
  EXPECT_EQ(p.choose("pilihDetail", "JNE Reguler"), (QStringList{"Kurir Toko", "JNE Reguler", "J&T Express"}));
  auto* details = p.page<POSBiayaPengiriman>()->findChild<HtmlView*>();
  ASSERT_TRUE(details);
  EXPECT_TRUE(details->plainText().contains("Sampai dalam 2-3 hari"));
  p.grab("cashier_pages_pengiriman.png");
  p.click("simpan");
  ASSERT_TRUE(p.page<DataListKeranjang>());
  EXPECT_EQ(p.rowTexts(1), (QStringList{"rowNama=Biaya Pengiriman JNE Reguler", "rowTotal=Total = Rp18.000"}));
  EXPECT_EQ(p.f.ctx->pos.total, 4700 + 18000);

  // Another option re-points the same line.
  p.menu("Biaya Pengiriman");
  EXPECT_EQ(p.f.ctx->formSlots.getSpinnertxt(5), "JNE Reguler");
  p.choose("pilihDetail", "Kurir Toko");
  p.click("simpan");
  EXPECT_EQ(p.rowTexts(1), (QStringList{"rowNama=Biaya Pengiriman Kurir Toko", "rowTotal=Total = Rp10.000"}));
  // 4700 + 10000 = 14700. Had the second choice added a line instead of changing the first, the
  // 18000 would still be counted and the total would be 32700.
  EXPECT_EQ(p.f.ctx->pos.total, 4700 + 10000);

  p.menu("Member");
  // Slot 5 held the shipping choice a moment ago and is the same slot the member page uses, so
  // this catches a leftover text as well as a shipping line mistaken for a member line.
  EXPECT_EQ(p.f.ctx->formSlots.getSpinnertxt(5), "") << "a shipping line is no member";
}

TEST(CartPages, TwoHeldSalesOfOneNameAreBothListedOpenedAndDeletedByTheirCode) {
  Pages p("10002", 2);
  // Writes a held sale as the pages expect it: a header and one log line, both marked "Draft" and
  // tied together by kode_transaksi. The name is the same in every call, so only the code tells
  // the sales apart. uang is stored as the paid amount.
  auto held = [&](const char* kode, int64_t produk, int64_t jumlah, int64_t harga, int64_t uang) {
    lumora::testing::insertRow(p.f.ctx->db(), p.table("_transaksi"),
                               {{"id", 0}, {"id_toko", 2}, {"kode_transaksi", kode}, {"nama_transaksi", "Pak Budi"},
                                {"id_jenis_transaksi", 7}, {"total", jumlah * harga}, {"status", "MASUK"},
                                {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", "Draft"}, {"tgl", "2024-05-01"},
                                {"total_uang", uang}, {"total_kembalian", 0}});
    lumora::testing::insertRow(p.f.ctx->db(), p.table("_transaksi_log"),
                               saleLine(produk, "Air Mineral", jumlah, harga, "Draft",
                                        {{"id_produk", produk}, {"kode_transaksi", kode}, {"jenis_pembayaran", "TUNAI"}}));
  };
  // The first sale is 4700 with nothing paid, the second 2 x 13100 = 26200 with 30000 paid. The
  // paid amount decides later which buttons each one offers.
  held("PJ-22405010900007", 200001, 1, 4700, 0);
  held("PJ-22405010930007", 200002, 2, 13100, 30000);
  p.menu("Draft Penjualan");
  ASSERT_TRUE(p.page<TransaksiDraft>());
  EXPECT_EQ(p.greyText(), "Transaksi Draft Belum Di Pilih");
  EXPECT_FALSE(p.shown("editDiKeranjang"));
  EXPECT_FALSE(p.shown("hapusTransaksi"));

  const QStringList listed = p.choose("transaksiDraft", "Pak Budi (PJ-22405010930007)");
  // While two held sales share a name, each entry carries its code in brackets. The list runs from
  // the later code to the earlier one, the reverse of the order of insertion.
  EXPECT_EQ(listed, (QStringList{"Pak Budi (PJ-22405010930007)", "Pak Budi (PJ-22405010900007)"}));
  EXPECT_EQ(p.page<TransaksiDraft>()->kodeTransaksi(), "PJ-22405010930007");
  EXPECT_TRUE(p.page<TransaksiDraft>()->findChild<QWidget*>("draftNota"));
  for (const char* b : {"editDiKeranjang", "cetakBill", "simpanTransaksi", "hapusTransaksi"}) EXPECT_TRUE(p.shown(b)) << b;
  p.grab("cashier_pages_draft.png");

  p.click("editDiKeranjang");
  p.answerYa();
  ASSERT_TRUE(p.page<DataListKeranjang>());
  EXPECT_EQ(p.f.ctx->pos.draft_kode, "PJ-22405010930007");
  EXPECT_EQ(p.f.ctx->pos.total, 26200);
  ASSERT_EQ(p.f.cartLines().size(), 1u);
  EXPECT_EQ(p.f.cartLines()[0]["kode_transaksi"], "PJ-22405010930007");

  // The first one: its receipt holds no paid amount, so only "Edit" and "Hapus" are offered.
  p.menu("Draft Penjualan");
  // With one sale of that name left to list, the entry is the bare name without a code.
  EXPECT_EQ(p.choose("transaksiDraft", "Pak Budi"), QStringList{"Pak Budi"}) << "the reopened one is in the cart";
  EXPECT_EQ(p.page<TransaksiDraft>()->kodeTransaksi(), "PJ-22405010900007");
  EXPECT_TRUE(p.shown("editDiKeranjang"));
  EXPECT_FALSE(p.shown("cetakBill"));
  EXPECT_FALSE(p.shown("simpanTransaksi"));
  p.click("hapusTransaksi");
  EXPECT_EQ(p.f.topDialog()->objectName(), "alertDialog");
  p.answerYa();
  ASSERT_TRUE(p.page<DataListKeranjang>());
  EXPECT_TRUE(p.rows("_transaksi", "where kode_transaksi = 'PJ-22405010900007'").empty());
  EXPECT_TRUE(p.rows("_transaksi_log", "where kode_transaksi = 'PJ-22405010900007'").empty());
  // The deletion must go by code: the other sale has the same name, and its header and its line in
  // the cart have to survive.
  EXPECT_EQ(p.rows("_transaksi", "where kode_transaksi = 'PJ-22405010930007'").size(), 1u);
  EXPECT_EQ(p.f.cartLines().size(), 1u);
  EXPECT_EQ(p.f.root->dialogs()->openCount(), 0) << "the wait dialog is closed";
}

TEST(CartPages, TodaysPromoReplacesTheCartUnderAPromoHeader) {
  Pages p("10002", 2);
  // Gives the cart a product that the promo does not list, so the two-row check after adding the
  // promo shows that the old content is gone.
  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200010", "Teh Melati 250 ml");
  p.menu("Paket Promo");
  auto* promo = p.page<PaketPromo>();
  ASSERT_TRUE(promo);
  // A long delay holds the page in its waiting state while the checks and the screenshot below are
  // made.
  promo->setCardDelay(60000);
  EXPECT_EQ(p.greyText(), "Paket Promo Belum Di Pilih");
  EXPECT_FALSE(p.shown("tambahKeKeranjang"));
  // The expired and the coming promo are not offered.
  EXPECT_EQ(p.choose("paketPromo", "Paket Hemat Mingguan"), QStringList{"Paket Hemat Mingguan"});
  EXPECT_FALSE(promo->cardReady());
  EXPECT_TRUE(promo->findChild<QWidget*>("promoWait")->isVisible());
  p.grab("cashier_pages_promo_wait.png");
  // Shortening the delay has to work on the wait already running; with the first value in force
  // the wait below would give up after 3000 ms.
  promo->setCardDelay(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return promo->cardReady() && promo->findChild<QWidget*>("promoTotal"); }, 3000));
  QApplication::processEvents();
  EXPECT_FALSE(promo->teknisiShown());
  auto* head = promo->findChild<QWidget*>("promoHead")->findChild<HtmlView*>();
  EXPECT_EQ(head->plainText().trimmed(), "Paket Promo Paket Hemat Mingguan");
  EXPECT_EQ(promo->findChildren<QWidget*>("produkListRow").size(), 2);
  // The water comes to 2 x 4700 - 1000 = 8400, and the second product brings the remaining 13100.
  EXPECT_EQ(promo->findChild<QWidget*>("promoTotal")->findChild<HtmlView*>()->plainText().trimmed(),
            "Total : Rp21.500");
  p.grab("cashier_pages_promo.png");

  p.click("tambahKeKeranjang");
  ASSERT_TRUE(p.page<DataListKeranjang>());
  // Today's sales: the demo's stock-ins and earlier sales aside.
  const Json header = p.rows("_transaksi", "where id_jenis_transaksi = 7 and tgl = '" + getDate(p.f.ctx->clock()) + "'");
  ASSERT_EQ(header.size(), 1u);
  // The code is made when the promo is added, so it is read back from the stored header and then
  // compared with the context, the sale's name and the pane's title.
  const std::string kode = header[0]["kode_transaksi"];
  EXPECT_EQ(p.f.ctx->pos.draft_kode, kode);
  EXPECT_EQ(header[0]["nama_transaksi"], "Paket Hemat Mingguan " + kode);
  EXPECT_EQ(p.kiri->titleLabel()->property("fullTitle").toString().toStdString(), "Retail " + kode);
  ASSERT_EQ(p.page<DataListKeranjang>()->rowCount(), 2);
  EXPECT_EQ(p.rowTexts(0), (QStringList{"rowNama=Air Mineral 250 ml", "rowJumlah=2 x Rp4.700 = Rp9.400",
                                        "rowBonus=Bonus 1", "rowPotongan=Potongan Rp1.000"}));
  EXPECT_FALSE(p.page<DataListKeranjang>()->row(0)->findChild<QToolButton*>("cartPlus")) << "promo lines stay as they are";
  EXPECT_EQ(p.f.ctx->pos.total, 21500);
  // rfind with position 0 can match only at the start of the text, so this is a starts-with test.
  // It runs over the whole cart, and a line left from before the promo would fail it.
  for (const auto& l : p.f.cartLines()) EXPECT_EQ(l["nama_transaksi"].get<std::string>().rfind("Promo ", 0), 0u);
  p.grab("cashier_pages_promo_cart.png");
}

TEST(CartPages, APromoWithServicesAsksForItsTechnicians) {
  Pages p("10004", 4);
  p.menu("Paket Promo");
  auto* promo = p.page<PaketPromo>();
  ASSERT_TRUE(promo);
  promo->setCardDelay(10);
  p.choose("paketPromo", "Paket Hemat Mingguan");
  ASSERT_TRUE(QTest::qWaitFor([&] { return promo->cardReady() && promo->findChild<QWidget*>("promoTotal"); }, 3000));
  QApplication::processEvents();
  EXPECT_TRUE(promo->teknisiShown());
  EXPECT_EQ(promo->findChildren<QWidget*>("produkListServiceRow").size(), 1);
  p.grab("cashier_pages_promo_service.png");
  // A promo with a service cannot be added until a worker is ticked: the toast appears, nothing
  // reaches the cart, and the page stays open for the second try.
  p.click("tambahKeKeranjang");
  EXPECT_TRUE(p.f.toasted("Pekerja Belum Di Pilih"));
  EXPECT_TRUE(p.f.cartLines().empty());

  QCheckBox* andi = nullptr;
  for (auto* c : promo->findChildren<QCheckBox*>())
    if (c->text() == "Andi Saputra") andi = c;
  ASSERT_TRUE(andi);
  // A checkbox can be wider than its box and text, and a click on the blank part does not toggle
  // it, so the click is aimed near the left edge and not at the middle.
  QTest::mouseClick(andi, Qt::LeftButton, {}, QPoint(8, andi->height() / 2));
  p.click("tambahKeKeranjang");
  ASSERT_TRUE(p.page<DataListKeranjang>());
  const Json workers = p.rows("_transaksi_teknisi");
  ASSERT_EQ(workers.size(), 1u);
  EXPECT_EQ(workers[0]["id_teknisi"], 400001);
  EXPECT_EQ(workers[0]["komisi_teknisi"], 15000);
  // 9400 - 1000 + 13100 + 150000 - 10000 = 161500. The technician's 15000 is kept in its own table
  // and does not change what the customer pays.
  EXPECT_EQ(p.f.ctx->pos.total, 2 * 4700 - 1000 + 13100 + 150000 - 10000);
}

// A cashier without a mouse: from the cart, Shift+Tab to the pane's menu, open it with Space, step
// to an entry with the arrow keys and take it with Enter; the page takes the focus, and Escape goes
// back to the cart. The line edit page is reached the same way through a cart row's own menu.
TEST(CartPages, EveryPageIsReachedByKeyboard) {
  Pages p("10002", 2);
  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200001", "Air Mineral 250 ml");
  QApplication::processEvents();
  QWidget* window = p.kiri->window();
  // Asks the window and not the application, since the window remembers its focus widget even
  // while it is not the active one, as after a popup.
  auto focused = [&] { return window->focusWidget(); };
  // A few presses of key, as a cashier would; not a walk through the whole catalogue.
  auto pressTo = [&](const char* name, Qt::Key key) -> QWidget* {
    for (int i = 0; i < 8; ++i) {
      QWidget* w = focused();
      if (w && w->objectName() == name && w->isVisible()) return w;
      QTest::keyClick(w ? w : window, key);
    }
    return nullptr;
  };
  auto takeFromMenu = [&](QMenu* menu, const QString& text) {
    if (!menu) return false;
    // Runs one round more than there are entries, because a freshly opened menu may have no active
    // entry and the first Down then only reaches the top one.
    for (int i = 0; i <= menu->actions().size(); ++i) {
      if (menu->activeAction() && menu->activeAction()->text() == text) {
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
        // The offscreen platform does not give the window back its activation after a popup.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        QApplication::processEvents();
        return true;
      }
      QTest::keyClick(menu, Qt::Key_Down);
    }
    return false;
  };
  // isAncestorOf is false for the page itself, so this holds only when a widget inside the page
  // has the focus.
  auto focusInPage = [&] {
    QApplication::processEvents();
    return p.kiri->page()->isAncestorOf(focused());
  };

  const std::pair<QString, const char*> cases[] = {{"Member", "POSMember"},
                                                   {"Biaya Pengiriman", "POSBiayaPengiriman"},
                                                   {"Draft Penjualan", "TransaksiDraft"},
                                                   {"Paket Promo", "PaketPromo"}};
  // Each round must start from the cart, and the Escape at the end of the round before is what
  // brings it back; the first assertion checks exactly that.
  for (const auto& [entry, pageName] : cases) {
    SCOPED_TRACE(entry.toStdString());
    ASSERT_TRUE(p.page<DataListKeranjang>());
    QWidget* menuButton = pressTo("posListMenu", Qt::Key_Backtab);
    ASSERT_TRUE(menuButton);
    QTest::keyClick(menuButton, Qt::Key_Space);
    ASSERT_TRUE(takeFromMenu(p.kiri->openMenu(), entry));
    EXPECT_EQ(p.kiri->page()->objectName(), pageName);
    EXPECT_TRUE(focusInPage());
    EXPECT_EQ(focused()->objectName(), "spinnerField");
    QTest::keyClick(focused(), Qt::Key_Escape);
    QApplication::processEvents();
  }

  // The shipping page worked to the end: choose with the arrow keys, Tab to "Simpan", Space.
  QTest::keyClick(pressTo("posListMenu", Qt::Key_Backtab), Qt::Key_Space);
  ASSERT_TRUE(takeFromMenu(p.kiri->openMenu(), "Biaya Pengiriman"));
  ASSERT_TRUE(focusInPage());
  // Down on the focused drop-down opens its list. Return then takes the entry that is current on
  // opening, which is "Kurir Toko", the first of the three.
  QTest::keyClick(focused(), Qt::Key_Down);
  ASSERT_TRUE(QApplication::activePopupWidget());
  // The open list is a window of its own with its own focus, so the key goes to the popup's focus
  // widget and not to the one in the main window.
  QTest::keyClick(QApplication::activePopupWidget()->focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(p.f.ctx->formSlots.getSpinnertxt(5), "Kurir Toko");
  ASSERT_TRUE(focusInPage()) << "the redraw keeps the focus on the page";
  QWidget* simpan = pressTo("simpan", Qt::Key_Tab);
  ASSERT_TRUE(simpan);
  QTest::keyClick(simpan, Qt::Key_Space);
  ASSERT_TRUE(p.page<DataListKeranjang>());
  EXPECT_EQ(p.f.ctx->pos.total, 4700 + 10000);

  QWidget* rowMenu = pressTo("cartMenu", Qt::Key_Tab);
  ASSERT_TRUE(rowMenu);
  QTest::keyClick(rowMenu, Qt::Key_Space);
  QMenu* menu = rowMenu->findChild<QMenu*>("cartRowMenu");
  ASSERT_TRUE(menu && menu->isVisible());
  ASSERT_TRUE(takeFromMenu(menu, "Edit"));
  ASSERT_TRUE(p.page<POSEditKeranjang>());
  // The read-only name is passed over: the quantity takes the keys.
  ASSERT_TRUE(focusInPage());
  EXPECT_EQ(focused(), p.field("* Jumlah Produk"));
  // Selects the "1" already in the field so that typing replaces it; without this the 3 would be
  // added to the old digit.
  QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(focused(), "3");
  QTest::keyClick(pressTo("simpan", Qt::Key_Tab), Qt::Key_Space);
  QApplication::processEvents();
  ASSERT_TRUE(p.page<DataListKeranjang>());
  // 3 x 4700 + 10000 = 24100: changing the quantity leaves the shipping line as it was.
  EXPECT_EQ(p.f.ctx->pos.total, 3 * 4700 + 10000);
}

}  // namespace
}  // namespace lumora::app
