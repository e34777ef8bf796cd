// The cart pane: its bar's actions, the "List Menu", the cart dialogs, the total bar and the pay button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/cashier/pos_screen.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/placeholder_page.h"
#include "app/forms/set_edit_tex.h"
#include "app/printing/preview_nota.h"
#include "cashier_fixture.h"
#include "printing/printer_controller.h"
#include "support/escpos_sink.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::chooseFromMenu;
using lumora::testing::menuTexts;
using lumora::testing::saleLine;
using lumora::testing::typeInto;

// Drives the cart pane of a cashier screen through mouse clicks and typed keys, then checks what
// the pane shows, which dialog or page opens, and what the local tables and the context hold. Pane
// builds a stocked shop, opens the screen and keeps a pointer to its left pane; its helpers add
// cart lines, choose menu entries and reach into the dialog on top. The tests and the screen share
// one context, so a test that writes to a table or to pos directly must have the screen read it
// again before checking. Each test builds its own shops, so no cart carries over from one test to
// the next.
struct Pane {
  CashierFixture f;
  TampilanKiri* kiri;
  // The fixture opens the screen and shows its window here, so visibility checks work from the
  // start. The left pane belongs to that screen, and kiri must not be used after f is gone.
  Pane(const char* kode, int64_t shop, app::PageSwitch home = [](int, const QString&) {}) : f(kode, shop) {
    kiri = f.open(std::move(home))->tampilanKiri();
  }
  // isVisible is true only when the widget and its parents up to the window are shown. The name
  // must exist in the pane, since the found button is used without a null check.
  bool shown(const char* name) { return kiri->findChild<QToolButton*>(name)->isVisible(); }
  // The row goes into the shop's line table behind the cart's back, so setDataKeranjang has to
  // follow; without it the pane would still show the cart as it was before the insert.
  void addLine(const nlohmann::ordered_json& line) {
    lumora::testing::insertRow(f.ctx->db(), "t_" + f.ctx->pos.tabel_kode + "_transaksi_log", line);
    f.screen->cart().setDataKeranjang(*f.ctx);
  }
  // Needs the cart page in front, where the menu button is visible. A failed assertion here ends
  // only this helper; the calling test records the failure and runs on.
  void menu(const QString& text) {
    QTest::mouseClick(kiri->findChild<QToolButton*>("posListMenu"), Qt::LeftButton);
    ASSERT_TRUE(chooseFromMenu(kiri->openMenu(), text)) << text.toStdString();
  }
  // A dialog must be open. The label has to match in full, including a leading "* " such as in "*
  // Total Deposit"; with no match the result is null.
  QLineEdit* field(const QString& label) {
    for (auto* e : f.topDialog()->findChildren<SetEditTex*>())
      if (e->label() == label) return e->lineEdit();
    return nullptr;
  }
  void dialogButton(const char* name = "cartDialogButton") {
    QTest::mouseClick(f.inDialog<QPushButton>(name), Qt::LeftButton);
  }
};

TEST(CartPane, BarActionsByKindPageAndHeldSale) {
  struct Case {
    const char* kode;
    int64_t shop;
    bool barcode, draft;
  };
  for (const Case& c : {Case{"10002", 2, true, true}, Case{"10006", 6, false, true}, Case{"10008", 8, false, false}}) {
    SCOPED_TRACE(c.kode);
    Pane p(c.kode, c.shop);
    EXPECT_TRUE(p.shown("posCetakPrint"));
    EXPECT_EQ(p.shown("posBarcodeProduk"), c.barcode);
    EXPECT_EQ(p.shown("posSimpanDraft"), c.draft);
    EXPECT_TRUE(p.shown("posListMenu"));
    EXPECT_FALSE(p.kiri->backButton()->isVisible()) << "the cart page of the home screen has no way back";
    // Leaving the cart page turns the bar around: the four actions go and the way back appears.
    p.f.screen->onTabTappedAtas(3);
    for (const char* name : {"posCetakPrint", "posBarcodeProduk", "posSimpanDraft", "posListMenu"})
      EXPECT_FALSE(p.shown(name)) << name;
    EXPECT_TRUE(p.kiri->backButton()->isVisible());
  }
  Pane held("10002", 2);
  // A code in draft_kode marks the cart as a held sale. Setting it changes nothing on screen by
  // itself, so page 0 is opened again to make the bar and title follow.
  held.f.ctx->pos.draft_kode = "PJ-122405011000007";
  held.f.screen->onTabTappedAtas(0);
  EXPECT_FALSE(held.shown("posSimpanDraft"));
  EXPECT_EQ(held.kiri->titleLabel()->property("fullTitle").toString(), "Retail PJ-122405011000007");
}

TEST(CartPane, TheTotalBarStandsUnderTheCartKeypadCheckoutPreviewAndStatusPages) {
  Pane p("10008", 8);
  QList<int> withBar;
  // Every page from 0 to 10 is tried and the visible ones collected, so the comparison fails both
  // for a missing bar and for one on a page that should have none.
  for (int page = 0; page <= 10; ++page) {
    p.f.screen->onTabTappedAtas(page);
    if (p.kiri->totalBar()->isVisible()) withBar.append(page);
  }
  EXPECT_EQ(withBar, (QList<int>{0, 1, 4, 6, 10}));
}

TEST(CartPane, EveryListMenuEntryOpensItsDialogOrPage) {
  struct Entry {
    QString text;
    QString opens;  // a dialog's name, or a left page's screen
  };
  const QList<Entry> all = {
      {"Hapus Semua Belanjaan", "alertDialog"},       {"Potongan Harga Keseluruhan", "potonganDialog"},
      {"Total Deposit", "depositDialog"},             {"Paket Promo", "PaketPromo"},
      {"Biaya Pengiriman", "POSBiayaPengiriman"},     {"Potongan BPJS/KIS", "potonganBpjsDialog"},
      {"Member", "POSMember"},                        {"Cek Status Rental", "StatusTransaksi"},
      {"Draft Penjualan", "TransaksiDraft"},          {"Cetak Bill Transaksi", "TransaksiNota"},
  };
  struct Case {
    const char* kode;
    int64_t shop;
    QStringList texts;
  };
  const Case cases[] = {
      {"10002", 2, {"Hapus Semua Belanjaan", "Potongan Harga Keseluruhan", "Paket Promo", "Biaya Pengiriman", "Member",
                    "Draft Penjualan", "Cetak Bill Transaksi"}},
      {"10007", 7, {"Hapus Semua Belanjaan", "Potongan Harga Keseluruhan", "Paket Promo", "Potongan BPJS/KIS", "Member",
                    "Draft Penjualan", "Cetak Bill Transaksi"}},
      {"10008", 8, {"Hapus Semua Belanjaan", "Potongan Harga Keseluruhan", "Total Deposit", "Paket Promo", "Member",
                    "Cek Status Rental", "Cetak Bill Transaksi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kode);
    Pane p(c.kode, c.shop);
    QTest::mouseClick(p.kiri->findChild<QToolButton*>("posListMenu"), Qt::LeftButton);
    EXPECT_EQ(menuTexts(p.kiri->openMenu()), c.texts);
    // The menu is closed because the loop below opens it anew for each entry.
    p.kiri->openMenu()->close();
    for (const auto& e : all) {
      // Entries this kind of shop lacks are skipped; the exact list and its order were already
      // compared above.
      if (!c.texts.contains(e.text)) continue;
      SCOPED_TRACE(e.text.toStdString());
      // Set to a value other than "Draft" before each entry, so the later check proves that
      // opening the status page put it back to "Draft".
      p.f.ctx->pos.rental_status = "Selesai";
      p.menu(e.text);
      if (QWidget* dialog = p.f.topDialog()) {
        EXPECT_EQ(dialog->objectName(), e.opens);
        // The dialog is taken away so that the next round finds the cart page free and topDialog
        // tells only of the entry just chosen.
        p.f.root->dialogs()->popDialog();
      } else {
        if (e.opens == "TransaksiNota") {
          EXPECT_TRUE(qobject_cast<TransaksiNota*>(p.kiri->page()));
          p.f.screen->onTabTappedAtas(0);
          continue;
        }
        // The pages built so far carry their screen's name; the others are still placeholders.
        auto* page = qobject_cast<PlaceholderPage*>(p.kiri->page());
        EXPECT_EQ(page ? page->actionWord() : p.kiri->page()->objectName(), e.opens);
        if (e.opens == "StatusTransaksi") {
          EXPECT_EQ(p.f.ctx->pos.rental_status, "Draft");
        }
        p.f.screen->onTabTappedAtas(0);
      }
    }
  }
}

// The whole total is shown beside the pay button, at both screen sizes: on one line when it fits,
// else under "Total :" in a size that fits its room.
TEST(CartPane, TheWholeTotalShowsOnOneLineWhenItFitsElseUnderItsWord) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    // From a short amount to one of fifteen digits. All three are below 2 to the power 53, so the
    // cast to double further down keeps every digit.
    for (int64_t total : {int64_t{4000}, int64_t{123456789}, int64_t{999999999999999}}) {
      SCOPED_TRACE(size.width());
      SCOPED_TRACE(total);
      CashierFixture f("10002", 2, size);
      TampilanKiri* kiri = f.open()->tampilanKiri();
      lumora::testing::insertRow(f.ctx->db(), "t_retail_transaksi_log", saleLine(7, "Barang", 1, total, "Keranjang"));
      f.screen->cart().setDataKeranjang(*f.ctx);
      // Lets pending layout and repaint work finish, so the label's width and font below are the
      // final ones.
      QApplication::processEvents();
      QLabel* label = kiri->totalLabel();
      const QString amount = rupiahText(static_cast<double>(total));
      const int room = label->width();
      ASSERT_GT(room, 0);
      const QFontMetrics shown(label->font());
      // The label's own line break decides which rules apply. The test doesn't fix which totals
      // must wrap, only that either form fits the label.
      if (!label->text().contains('\n')) {
        EXPECT_EQ(label->text(), "Total :  " + amount);
        EXPECT_LE(shown.horizontalAdvance(label->text()), room);
        continue;
      }
      EXPECT_EQ(label->text(), "Total :\n" + amount);
      EXPECT_LE(shown.horizontalAdvance(amount), room);
      // Both lines must fit the height too, or a font narrow enough for the amount could still be
      // cut off at the bottom.
      EXPECT_LE(2 * shown.height(), label->height());
    }
  }
}

TEST(CartPane, DiscountDialogShowsTheDiscountInTheCartAndReplacesIt) {
  Pane p("10002", 2);
  // A discount is itself a cart line, with id_produk -1 and a negative total; the dialog shows the
  // -5000 as "5000".
  p.addLine(saleLine(9, "Potongan Harga Keseluruhan", 1, -5000, "Keranjang", {{"id_produk", -1}}));
  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200001", "Air Mineral 250 ml");
  p.menu("Potongan Harga Keseluruhan");
  EXPECT_EQ(p.field("Potongan Harga Keseluruhan")->text(), "5000");
  typeInto(p.field("Potongan Harga Keseluruhan"), "700");
  p.dialogButton();
  EXPECT_FALSE(p.f.topDialog());
  // The product costs 4700, so the new discount leaves 4000. Had it been added to the old one, the
  // total would be 4700 - 5000 - 700 = -1000.
  EXPECT_EQ(p.f.ctx->pos.total, 4700 - 700);
  EXPECT_EQ(p.kiri->totalLabel()->text(), "Total :  Rp4.000");
  // A refused amount closes the dialog too; its message says why.
  p.menu("Potongan Harga Keseluruhan");
  typeInto(p.field("Potongan Harga Keseluruhan"), "150");
  p.dialogButton();
  EXPECT_FALSE(p.f.topDialog());
  EXPECT_TRUE(p.f.toasted("Potongan Harga Keseluruhan Harus Lebih Besar dari 200"));
  EXPECT_EQ(p.f.ctx->pos.total, 4000);
}

TEST(CartPane, DepositDialogAndItsQrisChecks) {
  Pane p("10008", 8);
  // The deposit is also a cart line, with id_jasa -5. Its total and jenis_pembayaran are what the
  // dialog must show when it opens.
  p.addLine(saleLine(9, "Deposit Transaksi ", 1, 20000, "Keranjang", {{"id_jasa", -5}, {"jenis_pembayaran", "NON TUNAI"}}));
  p.menu("Total Deposit");
  EXPECT_EQ(p.field("* Total Deposit")->text(), "20000");
  auto* kind = p.f.inDialog<QComboBox>("jenisPembayaran");
  EXPECT_EQ(kind->currentText(), "NON TUNAI");
  QTest::qWait(250);  // the dialog has slid in
  EXPECT_TRUE(lumora::testing::saveGrab(p.f.root.get(), "cashier_dialog_deposit.png"));
  struct Case {
    const char* amount;
    const char* kind;
    std::string toast;
  };
  const Case cases[] = {{"", "NON TUNAI", "Total Deposit Belum Di Masukkan"},
                        {"0", "NON TUNAI", "Total Deposit Belum Di Masukkan"},
                        {"9999", "NON TUNAI", "Total Deposit Harus Lebih Besar dari 10.000"},
                        {"10001", "TUNAI", "Silahkan Pilih NON TUNAI"}};
  for (const auto& c : cases) {
    // Cleared for each case, so comparing with a list of one proves that exactly this message came
    // and no other.
    p.f.ui.toasts.clear();
    typeInto(p.field("* Total Deposit"), c.amount);
    if (kind->currentText() != c.kind) {
      ASSERT_TRUE(lumora::testing::chooseInCombo(kind, c.kind));
    }
    p.dialogButton("pembayaranQris");
    EXPECT_EQ(p.f.ui.toasts, std::vector<std::string>{c.toast}) << c.amount;
  }
  // 9999 was refused above and 10000 goes through, so this pins the lowest accepted amount. The
  // last case left the drop-down on "TUNAI", which is why the kind is set back before the click.
  typeInto(p.field("* Total Deposit"), "10000");
  if (kind->currentText() != "NON TUNAI") {
    ASSERT_TRUE(lumora::testing::chooseInCombo(kind, "NON TUNAI"));
  }
  // Remembered so that, once the QRIS sheet is popped, the test can tell this same dialog is still
  // open and not a new one.
  QWidget* deposit = p.f.topDialog();
  p.dialogButton("pembayaranQris");
  ASSERT_TRUE(p.f.topDialog());
  EXPECT_EQ(p.f.topDialog()->objectName(), "qrisSheet") << "the QRIS payment for the deposit";
  p.f.root->dialogs()->popDialog();
  ASSERT_EQ(p.f.topDialog(), deposit) << "the QRIS button leaves the dialog open";
  typeInto(p.field("* Total Deposit"), "35000");
  p.dialogButton();
  auto lines = p.f.cartLines();
  // One line means the 35000 replaced the earlier 20000; a second deposit line would make two.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["total"], 35000);
  EXPECT_EQ(lines[0]["jenis_pembayaran"], "NON TUNAI");
  // A deposit in the cart stops the pay step.
  QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);
  EXPECT_TRUE(p.f.toasted("Silahkan Hapus Deposit Untuk Melanjutkan"));
  EXPECT_EQ(p.f.ctx->pos.left_page, 0);
}

TEST(CartPane, PrintDraftEmptyingAndPay) {
  Pane p("10002", 2);
  auto click = [&](const char* name) { QTest::mouseClick(p.kiri->findChild<QToolButton*>(name), Qt::LeftButton); };
  for (const char* name : {"posCetakPrint", "posSimpanDraft"}) {
    p.f.ui.toasts.clear();
    click(name);
    EXPECT_EQ(p.f.ui.toasts, std::vector<std::string>{"Produk Belum Di Tambahkan"}) << name;
  }
  QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);
  EXPECT_TRUE(p.f.toasted("Produk Belum Di Tambahkan"));
  EXPECT_EQ(p.kiri->payButton()->text(), "Bayar");

  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200001", "Air Mineral 250 ml");
  click("posCetakPrint");
  ASSERT_TRUE(p.f.topDialog());
  EXPECT_EQ(p.f.topDialog()->objectName(), "PrinterBluetoth") << "no printer: the printer page";
  p.f.root->dialogs()->popDialog();
  lumora::testing::EscPosSink printer;
  // With a printer selected and marked connected by hand, the same button now opens the choice of
  // what to print. The jobs go to the local sink, whose port is handed over as text.
  p.f.ctx->printer.selected = printing::BluetoothPrinter{"Printer Kasir", "127.0.0.1", printing::PrinterType::network};
  p.f.ctx->printer.port = std::to_string(printer.port());
  p.f.ctx->printer.connected = true;
  click("posCetakPrint");
  ASSERT_EQ(p.f.topDialog()->objectName(), "pilihCetakPrinter");
  p.f.ui.toasts.clear();
  p.dialogButton("printNota");
  EXPECT_EQ(p.f.ui.toasts, std::vector<std::string>{"Nama Transaksi Belum Di Isi"});
  QTest::keyClicks(p.field("* Nama Transaksi"), "Meja 4");
  p.dialogButton("printListProduk");
  // Keeps the event loop running until the message shows, because printing need not be finished
  // when the click returns.
  QTRY_VERIFY(p.f.toasted("Berhasil Ter Print"));
  const auto jobs = printer.waitJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("Meja 4"), std::string::npos);
  EXPECT_NE(jobs[0].find("Air Mineral 250 ml"), std::string::npos);
  ASSERT_TRUE(p.f.topDialog()) << "the choice stays for a further print";
  EXPECT_EQ(p.f.topDialog()->objectName(), "pilihCetakPrinter");
  p.dialogButton("printTutup");
  EXPECT_FALSE(p.f.topDialog());

  // Emptying asks first.
  p.menu("Hapus Semua Belanjaan");
  QTest::mouseClick(p.f.inDialog<QPushButton>("alertNo"), Qt::LeftButton);
  // Answering no must leave the one product line in the cart.
  EXPECT_EQ(p.f.cartLines().size(), 1u);
  p.menu("Hapus Semua Belanjaan");
  QTest::mouseClick(p.f.inDialog<QPushButton>("alertYes"), Qt::LeftButton);
  EXPECT_TRUE(p.f.cartLines().empty());
  EXPECT_EQ(p.kiri->totalLabel()->text(), "Total :  Rp0");

  // Holding the cart moves it to a held sale.
  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200002", "Air Mineral 600 ml");
  click("posSimpanDraft");
  EXPECT_TRUE(p.f.toasted("Data Berhasil Tersimpan di Draft"));
  EXPECT_TRUE(p.f.cartLines().empty());
  // cartLines reads only rows with status "Keranjang", so an empty cart alone would not show that
  // the sale was kept. This looks for its row in the sales table.
  EXPECT_EQ(p.f.ctx->db().query("select count(*) n from t_retail_transaksi where status_transaksi = 'Draft' and id_jenis_transaksi = 7")[0]["n"], 1);

  // Pay with goods in the cart: the keypad's page, then back to the cart.
  p.f.screen->cart().addProdukProvider(*p.f.ctx, "200003", "Air Mineral 1,5 L");
  // The pay button serves two pages: on page 0 it reads "Bayar" and leads to page 1, where it
  // reads "Lanjut". Going back must restore both the page and the text.
  QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);
  EXPECT_EQ(p.f.ctx->pos.left_page, 1);
  EXPECT_EQ(p.kiri->payButton()->text(), "Lanjut");
  QTest::mouseClick(p.kiri->backButton(), Qt::LeftButton);
  EXPECT_EQ(p.f.ctx->pos.left_page, 0);
  EXPECT_EQ(p.kiri->payButton()->text(), "Bayar");
}

}  // namespace
}  // namespace lumora::app
