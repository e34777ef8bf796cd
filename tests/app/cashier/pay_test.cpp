// Paying at the cashier screen: the keypad typed and tapped with its shortcuts, the checkout form's
// fields following its choices, the QRIS payment code for what the customer pays, and the sale saved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/cashier/pos_checkout.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/set_calculator.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/camera_scanner.h"
#include "app/common/share_sheet.h"
#include "app/forms/set_edit_tex.h"
#include "app/printing/nota_text.h"
#include "app/printing/preview_nota.h"
#include "app/qris/generate_qris.h"
#include "app/qris/qris_payment.h"
#include "app/shell/home_page.h"
#include "cashier_fixture.h"
#include "common/dates.h"
#include "qris/scanner_qris.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::chooseInCombo;
using lumora::testing::saveGrab;
using lumora::testing::typeInto;
using Json = nlohmann::ordered_json;

// The demo banks' code rows, as the server answers them.
void loadCodeTables(Context& ctx) {
  ctx.qris.merchant_codes = Json::array({{{"nama_kode_merchant", "UBE"}}, {{"nama_kode_merchant", "UME"}},
                                         {{"nama_kode_merchant", "UKE"}}, {{"nama_kode_merchant", "UMI"}}});
  ctx.qris.bank_codes = Json::array({{{"kode1", "DOMPET.WWW"}, {"kode2", "COM.DOMPET.WWW"}, {"nomorid", "COM."}},
                                     {{"kode1", "CONTOH.WWW"}, {"kode2", "ID.CO.CONTOH.WWW"}, {"nomorid", "ID.CO."}}});
}

// Opens the cashier as the home screen shows it, beside the sidebar: its panes get the width the app
// really gives them.
SetPOSProvider* openAtHome(CashierFixture& f) {
  f.ctx->akun.status_work = "ON";
  auto* home = new HomePage(*f.ctx);
  f.root->navigator()->push(home);
  f.showWindow();
  home->onTabTapped(1, "pos");
  QApplication::processEvents();
  f.screen = home->findChild<SetPOSProvider*>();
  return f.screen;
}

// A retail shop with VAT 11, two units of a 4,700 product in the cart and the keypad open.
struct Paying {
  CashierFixture f;
  TampilanKiri* kiri;
  explicit Paying(int64_t ppn = 11, QSize size = {1366, 768}, bool atHome = false) : f("10002", 2, size) {
    f.ctx->akun.status_ppn = ppn;
    f.ctx->akun.nama_ppn = "PPN";
    kiri = (atHome ? openAtHome(f) : f.open())->tampilanKiri();
    f.screen->cart().addProdukProvider(*f.ctx, "200001", "Air Mineral 250 ml");
    f.screen->cart().addProdukProvider(*f.ctx, "200001", "Air Mineral 250 ml");
  }
  void pay() {
    QTest::mouseClick(kiri->payButton(), Qt::LeftButton);
    QApplication::processEvents();  // the page takes the keyboard
  }
  SetCalculator* keypad() { return qobject_cast<SetCalculator*>(kiri->page()); }
  SetPOSCheckOut* checkout() { return qobject_cast<SetPOSCheckOut*>(kiri->page()); }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(f.window(), k, m); }
  void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2)); }
  void choose(const char* slot, const QString& text) {
    ASSERT_TRUE(chooseInCombo(checkout()->choice(slot), text)) << text.toStdString();
    QApplication::processEvents();  // the form is drawn anew
  }
  // Through the keypad with the exact amount to the checkout.
  void toCheckout() {
    pay();
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(checkout());
  }
  int64_t headers() {
    // Today's sales only: the demo shop also holds back-office transactions and earlier sales.
    return f.ctx->db()
        .query("select count(*) n from t_retail_transaksi where id_jenis_transaksi = 7 and tgl = ?", {getDate(f.ctx->clock())})[0]["n"]
        .get<int64_t>();
  }
};

TEST(PayKeypad, TypedTappedAndShortcuts) {
  Paying p;
  const int64_t total = 9400, ppn = 1034;  // 9,400 x 11 % = 1,034
  p.pay();
  SetCalculator* k = p.keypad();
  ASSERT_TRUE(k);
  EXPECT_EQ(p.kiri->payButton()->text(), "Lanjut");
  EXPECT_TRUE(k->hasFocus());
  ASSERT_TRUE(k->ppnLine());
  EXPECT_EQ(k->ppnLine()->text(), "PPN : Rp1.034");
  EXPECT_EQ(k->remainingLine()->text(), "Rp10.434");
  EXPECT_EQ(k->paidLine()->text(), "Rp0");

  // 5, 0 and Tab on the keyboard: 50,000, change due shown in black.
  p.f.typeOnKeyboard("50");
  p.key(Qt::Key_Tab);
  EXPECT_EQ(k->paidLine()->text(), "Rp50.000");
  EXPECT_EQ(k->remainingLine()->text(), "-Rp39.566");
  EXPECT_FALSE(k->remainingLine()->styleSheet().contains("#e53935"));
  EXPECT_TRUE(k->hasFocus()) << "Tab stays on the keypad";
  // Keys on screen.
  QTest::mouseClick(k->key("DEL"), Qt::LeftButton);
  EXPECT_EQ(k->paidLine()->text(), "Rp5.000");
  EXPECT_TRUE(k->remainingLine()->styleSheet().contains("#e53935")) << "still owed: red";
  QTest::mouseClick(k->key("7"), Qt::LeftButton);
  QTest::mouseClick(k->key("000"), Qt::LeftButton);
  EXPECT_EQ(k->paidLine()->text(), "Rp50.007.000");
  p.key(Qt::Key_Backspace);
  p.key(Qt::Key_Delete);
  EXPECT_EQ(k->paidLine()->text(), "Rp0");
  // The keypad's number keys, not the numeric keypad's.
  QTest::keyClick(p.f.window(), Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(k->paidLine()->text(), "Rp0");
  // Tapping what remains pays it exactly; with nothing left it changes nothing.
  p.tap(k->remainingLine());
  EXPECT_EQ(p.f.ctx->pos.paid, total + ppn);
  EXPECT_EQ(k->remainingLine()->text(), "Rp0");
  p.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(p.f.ctx->pos.paid, total + ppn);
  // The VAT line switches the VAT off and on again.
  p.tap(k->ppnLine());
  EXPECT_FALSE(p.f.ctx->pos.ppn_on);
  EXPECT_EQ(p.f.ctx->pos.remaining, -ppn);
  EXPECT_TRUE(k->ppnLine()->styleSheet().contains("#e53935"));
  EXPECT_TRUE(saveGrab(p.f.root.get(), "pay_keypad_ppn_off.png"));
  p.tap(k->ppnLine());
  EXPECT_TRUE(p.f.ctx->pos.ppn_on);
  EXPECT_EQ(p.f.ctx->pos.remaining, 0);
  EXPECT_TRUE(saveGrab(p.f.root.get(), "pay_keypad.png"));

  // Not enough paid: Enter and the quick choices stay.
  p.f.ui.toasts.clear();
  p.key(Qt::Key_Delete);
  p.key(Qt::Key_Return);
  p.key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(p.f.ui.toasts, (std::vector<std::string>{"Pembayaran Belum Cukup, Silahkan Cek Kembali",
                                                     "Pembayaran Belum Cukup, Silahkan Cek Kembali"}));
  EXPECT_EQ(p.f.ctx->pos.left_page, 1);
  // Ctrl+Shift+K: the checkout opens on a non-cash credit sale; Ctrl+Backspace there comes back.
  p.key(Qt::Key_A, Qt::ControlModifier);
  p.key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(p.checkout());
  EXPECT_EQ(p.checkout()->choice("12")->currentText(), "NON TUNAI");
  EXPECT_EQ(p.checkout()->choice("13")->currentText(), "Kredit");
  EXPECT_EQ(p.kiri->payButton()->text(), "Simpan");
  QApplication::processEvents();
  p.key(Qt::Key_Backspace, Qt::ControlModifier);
  ASSERT_TRUE(p.keypad());
  EXPECT_EQ(p.kiri->payButton()->text(), "Lanjut");
  EXPECT_EQ(p.keypad()->paidLine()->text(), "Rp0") << "the keypad opens afresh";
  QApplication::processEvents();
  p.key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(p.f.ctx->pos.left_page, 0);
  EXPECT_EQ(p.kiri->payButton()->text(), "Bayar");
}

TEST(PayKeypad, KeptWhileTheCatalogueChangesAndWithoutVat) {
  Paying p(0);
  p.pay();
  EXPECT_FALSE(p.keypad()->ppnLine()) << "no VAT rate, no VAT line";
  p.f.typeOnKeyboard("12");
  SetCalculator* before = p.keypad();
  // A switch of the catalogue draws the screen again; the keypad keeps what was typed.
  p.f.screen->onTabTappedBawah(0);
  EXPECT_EQ(p.keypad(), before);
  EXPECT_EQ(p.keypad()->paidLine()->text(), "Rp12");
}

TEST(Checkout, FieldsFollowTheChoices) {
  Paying p;
  p.toCheckout();
  SetPOSCheckOut* c = p.checkout();
  const QString kode = "PJ-22405011000007";
  EXPECT_EQ(c->field("* Kode Transaksi")->text(), kode);
  EXPECT_TRUE(c->field("* Kode Transaksi")->isReadOnly());
  EXPECT_EQ(c->field("* Nama Transaksi")->text(), "Transaksi Penjualan " + kode);
  EXPECT_EQ(c->field("* PPN")->text(), "Rp1.034");
  EXPECT_EQ(c->field("* Total Keseluruhan")->text(), "Rp10.434");
  EXPECT_EQ(c->field("* Total Uang Pembayaran")->text(), "Rp10.434");
  EXPECT_EQ(c->field("* Total Kembalian")->text(), "Rp0");
  EXPECT_FALSE(c->qrisButton());
  EXPECT_FALSE(c->choice("14"));
  EXPECT_TRUE(saveGrab(p.f.root.get(), "pay_checkout.png"));

  p.choose("12", "NON TUNAI");
  ASSERT_TRUE(p.checkout()->qrisButton());
  p.choose("12", "TUNAI");
  EXPECT_FALSE(p.checkout()->qrisButton());
  p.choose("13", "Kredit");
  ASSERT_TRUE(p.checkout()->choice("14"));
  p.choose("14", "Sekali Bayar");
  EXPECT_TRUE(p.checkout()->field("* Bunga Kredit"));
  p.choose("14", "Perbulan");
  c = p.checkout();
  ASSERT_TRUE(c->field("* Jumlah Bulan"));
  typeInto(c->field("* Jumlah Bulan")->lineEdit(), "3");
  typeInto(c->field("* Bunga Kredit Perbulan")->lineEdit(), "1");
  EXPECT_EQ(c->field("* Jumlah Bulan")->lineEdit()->maxLength(), 9);
  const QString instalment = "* Total Pembayaran Setiap Bulan (Tekan Ctrl + = Di Keyboard)";
  EXPECT_EQ(c->field(instalment)->text(), "");
  p.key(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(p.checkout()->field(instalment)->text(), "Rp3.134");  // (3 + 9,400) / 3
  EXPECT_TRUE(p.checkout()->field(instalment)->isReadOnly());
  EXPECT_TRUE(saveGrab(p.f.root.get(), "pay_checkout_kredit.png"));

  // Enter saves: VAT and interest lines, the instalment over the goods and the interest.
  p.key(Qt::Key_Return);
  EXPECT_EQ(p.f.ctx->pos.left_page, 6);
  EXPECT_EQ(p.kiri->payButton()->text(), "Selesai");
  const Json header = p.f.ctx->db().query("select * from t_retail_transaksi where kode_transaksi = ?", {kode.toStdString()}).at(0);
  EXPECT_EQ(header["status_transaksi"], "Kredit");
  EXPECT_EQ(header["total"], 9400 + 1034 + 3);
  EXPECT_EQ(header["tenor_kredit"], 3);
  EXPECT_EQ(header["total_kredit"], 3134);
  // "Selesai": the receipt dialog, whose "Selesai" ends the sale and readies the screen.
  QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);
  ASSERT_TRUE(p.f.topDialog());
  EXPECT_EQ(p.f.topDialog()->objectName(), "ShowAlertNotaSimpan");
  QTest::mouseClick(p.f.inDialog<QPushButton>("notaSelesai"), Qt::LeftButton);
  EXPECT_EQ(p.f.ctx->pos.left_page, 0);
  EXPECT_EQ(p.kiri->payButton()->text(), "Bayar");
  EXPECT_EQ(p.kiri->totalLabel()->text(), "Total :  Rp0");
  EXPECT_TRUE(p.f.cartLines().empty());
}

// After "Simpan" the receipt stands in the cashier's left pane as the home screen gives it, at both till
// sizes: every amount and the change handed back whole inside the pane, none cut at its right edge.
TEST(Checkout, TheReceiptAfterSimpanFitsTheLeftPane) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    Paying p(11, size, true);
    p.pay();
    SetCalculator* k = p.keypad();
    ASSERT_TRUE(k);
    QTest::mouseClick(k->key("3"), Qt::LeftButton);
    QTest::mouseClick(k->key("0"), Qt::LeftButton);
    QTest::mouseClick(k->key("000"), Qt::LeftButton);
    ASSERT_EQ(k->paidLine()->text(), "Rp30.000");
    QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);  // "Lanjut"
    QApplication::processEvents();
    ASSERT_TRUE(p.checkout());
    QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);  // "Simpan"
    QApplication::processEvents();
    ASSERT_EQ(p.f.ctx->pos.left_page, 6);
    auto* preview = p.kiri->findChild<PreviewNota*>();
    ASSERT_NE(preview, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(saveGrab(p.f.root.get(), QString("pay_receipt_in_pane_%1.png").arg(size.width())));
    QWidget* pane = p.kiri->pageHost();
    const QRect paneAt(pane->mapTo(p.f.root.get(), QPoint()), pane->size());
    const auto painted = preview->findChildren<NotaText*>();
    ASSERT_EQ(painted.size(), 1);
    QStringList amounts;
    for (const NotaText::Placed& t : painted.front()->placed()) {
      if (t.text.isEmpty()) continue;
      const QRect r(painted.front()->mapTo(p.f.root.get(), t.rect.topLeft()), t.rect.size());
      EXPECT_LE(r.right(), paneAt.right()) << t.text.toStdString();
      EXPECT_GE(r.left(), paneAt.left()) << t.text.toStdString();
      if (!t.wrap) {
        EXPECT_GE(t.rect.width(), t.needed) << t.text.toStdString();
      }
      if (t.text.startsWith("Rp")) amounts << t.text;
    }
    // Paid 30,000 for 10,434: the change handed back, as it is given, not as stored (-19,566).
    EXPECT_TRUE(amounts.contains("Rp30.000")) << amounts.join(" ").toStdString();
    EXPECT_TRUE(amounts.contains("Rp19.566")) << amounts.join(" ").toStdString();

    // "Selesai": the receipt dialog over the receipt; its "Selesai": the next sale's empty cart.
    QTest::mouseClick(p.kiri->payButton(), Qt::LeftButton);
    QTest::qWait(50);
    ASSERT_TRUE(p.f.topDialog());
    EXPECT_TRUE(p.f.topDialog()->isVisible());
    EXPECT_TRUE(saveGrab(p.f.root.get(), QString("pay_receipt_dialog_%1.png").arg(size.width())));
    QTest::mouseClick(p.f.inDialog<QPushButton>("notaSelesai"), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(p.f.ctx->pos.left_page, 0);
    EXPECT_EQ(p.kiri->payButton()->text(), "Bayar");
    EXPECT_TRUE(saveGrab(p.f.root.get(), QString("pay_next_sale_%1.png").arg(size.width())));
  }
}

TEST(Checkout, RefusalsKeepTheFormAndSaveNothing) {
  Paying p;
  p.f.ctx->akun.nota_nama_transaksi = true;
  p.toCheckout();
  p.f.ui.toasts.clear();
  EXPECT_EQ(p.checkout()->field("* Nama Transaksi")->text(), "");
  p.key(Qt::Key_Return);
  p.choose("13", "Kredit");
  p.key(Qt::Key_Return);
  EXPECT_EQ(p.f.ui.toasts, (std::vector<std::string>{"Nama Transaksi Belum Di Isi", "Nama Transaksi Belum Di Isi"}));
  typeInto(p.checkout()->field("* Nama Transaksi")->lineEdit(), "Bu Ani");
  p.key(Qt::Key_Return);
  EXPECT_TRUE(p.f.toasted("Jenis Kredit Belum Di Isi"));
  p.choose("14", "Perbulan");
  typeInto(p.checkout()->field("* Jumlah Bulan")->lineEdit(), "0");
  typeInto(p.checkout()->field("* Bunga Kredit Perbulan")->lineEdit(), "500");
  p.key(Qt::Key_Return);
  EXPECT_TRUE(p.f.toasted("Jumlah Bulan Minimal 1 Bulan"));
  EXPECT_EQ(p.f.ctx->pos.left_page, 4);
  EXPECT_EQ(p.kiri->payButton()->text(), "Simpan");
  EXPECT_EQ(p.headers(), 0);
  EXPECT_EQ(p.f.cartLines().size(), 1u);
}

TEST(Qris, PaymentCodeCarriesWhatTheCustomerPays) {
  Paying p;
  loadCodeTables(*p.f.ctx);
  p.toCheckout();
  p.choose("12", "NON TUNAI");
  QTest::mouseClick(p.checkout()->qrisButton(), Qt::LeftButton);
  QWidget* sheet = p.f.topDialog();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->objectName(), "qrisSheet");
  QApplication::processEvents();
  auto entries = sheet->findChildren<QPushButton*>("qrisEntry");
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->findChild<QLabel*>("qrisEntryTitle")->text(), "TOKO MAKMUR JAYA - CONTOH");
  EXPECT_EQ(entries[0]->findChild<QLabel*>("qrisEntrySubtitle")->text(), "NMID : ID1020000002001 - SURABAYA");
  EXPECT_TRUE(saveGrab(sheet, "pay_qris_list.png"));
  QTest::mouseClick(entries[0], Qt::LeftButton);
  ASSERT_EQ(p.f.topDialog()->objectName(), "qrisCardSheet");
  auto* card = p.f.topDialog()->findChild<GenerateQris*>();
  ASSERT_TRUE(card);
  // The grand total with VAT, in tag 54 of the code and under the card.
  EXPECT_EQ(card->amount(), 10434);
  const std::string code = card->record()["qrcode_lengkap"].get<std::string>();
  EXPECT_NE(code.find("53033605405104345802ID"), std::string::npos) << code;
  EXPECT_TRUE(qris::_validateChecksum(code));
  EXPECT_EQ(card->findChild<QLabel*>("qrisTotal")->text(), "TOTAL : Rp10.434");
  EXPECT_EQ(card->button()->text(), "Share && Cetak Qris") << "shown with one ampersand";
  EXPECT_FALSE(card->findChild<QLabel*>("qrisKategori")) << "a payment card has no account lines";
  QApplication::processEvents();
  EXPECT_EQ(decodeBarcode(card->qr()->grab().toImage(), false).toStdString(), code);
  EXPECT_TRUE(saveGrab(p.f.topDialog(), "pay_qris_card.png"));

  // "Share & Cetak Qris": with no printer "Cetak QRIS" offers the printer sheet; "Share QRIS" hands
  // the card's picture to the share sheet; "Tutup" closes.
  RecordingShareSheet shared;
  setShareSheet(&shared);
  QTest::mouseClick(card->button(), Qt::LeftButton);
  QWidget* alert = p.f.topDialog();
  ASSERT_EQ(alert->objectName(), "alertQris");
  QTest::mouseClick(alert->findChild<QPushButton*>("cetakQris"), Qt::LeftButton);
  ASSERT_EQ(p.f.topDialog()->objectName(), "PrinterBluetoth");
  p.f.root->dialogs()->popDialog();
  ASSERT_EQ(p.f.topDialog(), alert) << "the dialog stays";
  QTest::mouseClick(alert->findChild<QPushButton*>("shareQris"), Qt::LeftButton);
  EXPECT_EQ(p.f.topDialog()->objectName(), "loaderDialog");
  QTRY_COMPARE_WITH_TIMEOUT(shared.requests.size(), size_t{1}, 5000);
  setShareSheet(nullptr);
  EXPECT_EQ(p.f.topDialog(), alert);
  const QString file = shared.requests[0].files.value(0);
  EXPECT_TRUE(file.endsWith("/QRIS TOKO MAKMUR JAYA CONTOH 10434.0 2024-05-01.png")) << file.toStdString();
  EXPECT_EQ(shared.requests[0].subject, "Bagikan Screenshot");
  QImage picture(file);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(decodeBarcode(picture, false).toStdString(), code);
  QTest::mouseClick(alert->findChild<QPushButton*>("tutupQris"), Qt::LeftButton);
  EXPECT_EQ(p.f.topDialog()->objectName(), "qrisCardSheet");
}

TEST(Qris, WithNoStoredCodeANewOneIsReadTypedOrFromAPicture) {
  Paying p;
  loadCodeTables(*p.f.ctx);
  p.f.ctx->db().exec("delete from t_qris_unit_usaha");
  QWidget* sheet = getQRIS(*p.f.ctx, p.f.screen, "10434");
  ASSERT_TRUE(sheet);
  QApplication::processEvents();
  EXPECT_TRUE(sheet->findChildren<QPushButton*>("qrisEntry").isEmpty());
  EXPECT_EQ(sheet->findChild<QLabel*>("qrisEmptyText")->text(),
            "Data QRIS  Belum Di Tambahkan, Silahkan Masuk Ke Setting atau Pengaturan Aplikasi Kemudian Pilih QRIS "
            "Setting Untuk Menambahkan Data QRIS");
  EXPECT_TRUE(saveGrab(sheet, "pay_qris_empty.png"));

  EXPECT_FALSE(sheet->findChild<QPushButton*>("tambahQris")) << "codes are added in QRIS Setting";

  // The adding flow of QRIS Setting, over the sheet.
  QRISScanner(*p.f.ctx, p.f.screen, {});
  auto* scanner = qobject_cast<QrisScannerDialog*>(p.f.topDialog());
  ASSERT_TRUE(scanner);
  EXPECT_TRUE(saveGrab(scanner, "pay_qris_scanner.png"));
  const std::string code = devserver::demoRows(2, "retail").at("t_qris_unit_usaha")[0]["qrcode_lengkap"];
  QLineEdit* typed = nullptr;
  for (auto* f : scanner->findChildren<SetEditTex*>())
    if (f->label() == "Kode QRIS") typed = f->lineEdit();
  ASSERT_TRUE(typed);
  p.f.ui.toasts.clear();
  QTest::mouseClick(scanner->findChild<QPushButton*>("prosesQris"), Qt::LeftButton);
  typeInto(typed, QString::fromStdString(code + " "));
  QTest::mouseClick(scanner->findChild<QPushButton*>("prosesQris"), Qt::LeftButton);
  EXPECT_EQ(p.f.ui.toasts, (std::vector<std::string>{"Kode QRIS Belum Di Isi", "Ada Kesalahan Pada Kode QRCode"}));
  typeInto(typed, QString::fromStdString(code));
  QTest::mouseClick(scanner->findChild<QPushButton*>("prosesQris"), Qt::LeftButton);
  ASSERT_EQ(p.f.topDialog()->objectName(), "qrisCardSheet");
  auto* card = p.f.topDialog()->findChild<GenerateQris*>();
  EXPECT_EQ(card->mode(), GenerateQris::baru);
  EXPECT_EQ(card->button()->text(), "Simpan Qris");
  EXPECT_EQ(card->findChild<QLabel*>("qrisPostal")->text(), "Marchan Postal : 6105601116304");
  EXPECT_FALSE(card->findChild<QLabel*>("qrisTotal"));
  EXPECT_TRUE(saveGrab(p.f.topDialog(), "pay_qris_new.png"));
  p.f.root->dialogs()->popDialog();
  EXPECT_EQ(p.f.topDialog(), scanner) << "the typed path leaves the dialog open";

  // A picture of the code reads as the camera would: the dialog closes and the card opens.
  QTemporaryDir dir;
  const QString picture = dir.filePath("qris.png");
  ASSERT_TRUE(qrImage(code, 400).save(picture));
  EXPECT_FALSE(scanner->readPicture(dir.filePath("missing.png")));
  EXPECT_TRUE(p.f.toasted("QRCode Tidak Terbaca"));
  EXPECT_TRUE(scanner->readPicture(picture));
  QApplication::processEvents();
  ASSERT_TRUE(p.f.topDialog());
  EXPECT_EQ(p.f.topDialog()->objectName(), "qrisCardSheet");
  EXPECT_EQ(p.f.root->dialogs()->openCount(), 2) << "the scanner closed beneath the card";
}

}  // namespace
}  // namespace lumora::app
