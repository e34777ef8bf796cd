// The dialogs after a sale and for an older sale, driven by mouse: printing to a loopback printer,
// a dead printer, the printer sheet when none is connected, and the shared picture.
#include "app/printing/receipt_dialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/common/header.h"
#include "app/common/image_service.h"
#include "app/forms/spinner.h"
#include "app/printing/printer_bluetoth.h"
#include "db/db_helper.h"
#include "support/app_fixture.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/picture_server.h"
#include "support/printing_app.h"

namespace lumora::app {
namespace {

using lumora::testing::EscPosSink;
using lumora::testing::escPosLines;
using lumora::testing::PrintingApp;
using Lines = std::vector<std::string>;

// Finds the button by object name anywhere below parent. Qt drops clicks on a disabled button
// without a word, so the enabled check turns a press that would do nothing into a failure. A
// failed ASSERT leaves only this helper; the calling test carries on.
void click(QWidget* parent, const char* name) {
  auto* b = parent->findChild<QPushButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  ASSERT_TRUE(b->isEnabled()) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Matches a whole line, padding included, so an amount that is not flush with the right edge does
// not count as found.
bool contains(const Lines& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// left, then right against the end of a 58 mm line.
std::string lr(const std::string& l, const std::string& r) { return l + std::string(32 - l.size() - r.size(), ' ') + r; }

TEST(ShowAlertNotaSimpan, CetakSelesaiPrintsTheSavedSaleThenFinishes) {
  PrintingApp app;
  EscPosSink sink;
  const std::string kode = app.saveSale();
  app.printerAt(sink.port());
  int selesai = 0;
  // The lambda counts calls instead of setting a flag, so a sale finished twice would show up as
  // 2.
  NotaDialog* dialog = ShowAlertNotaSimpan(app.context(), app.root.get(), QString::fromStdString(kode), [&] { ++selesai; });
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(lumora::testing::labelTexts(dialog), (QStringList{"INFORMASI", "Cetak dan Share Bill Nota ?"}));
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "receipt_dialog.png"));

  click(dialog, "notaCetakSelesai");
  // The job is collected first and the callback awaited afterwards, since finishing depends on the
  // printer having taken the receipt. From here on the dialog may be gone, so its pointer is not
  // used again.
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  QTRY_COMPARE(selesai, 1);
  EXPECT_EQ(app.dialogs()->openCount(), 0);  // the receipt dialog and the wait dialog are gone

  const Lines lines = escPosLines(jobs[0]);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "<drawer>");  // a cash sale opens the drawer
  // The amounts follow from the saved sale: 2 x 12.500 = 25.000 and 3 x 5.000 = 15.000 make
  // 40.000, and 60.000 paid leaves 20.000 change. For the total, "Total" (5) and "Rp40.000" (8)
  // are parted by 19 spaces to fill 32 characters.
  for (const std::string& want :
       {std::string("TOKO MAJU"), lr(kode, "TUNAI"), std::string("Bu Ani"), std::string("Sabun Mandi"),
        lr("2 x Rp12.500", "Rp25.000"), std::string("Teh Botol"), lr("3 x Rp5.000", "Rp15.000"),
        lr("Total", "Rp40.000"), lr("Total Pembayaran", "Rp60.000"), lr("Total Kembalian", "Rp20.000")})
    EXPECT_TRUE(contains(lines, want)) << want;
  // Together with the drawer check on the first line this pins the order: the drawer opens before
  // any text and the paper is cut after the last of it.
  EXPECT_EQ(lines.back(), "<cut>");
}

TEST(ShowAlertNotaSimpan, DeadPrinterWarnsAndTheSaleStaysSaved) {
  PrintingApp app;
  const std::string kode = app.saveSale();
  // The printer is set up as connected although nothing listens there, so the failure comes to
  // light while printing and the printer sheet does not open.
  app.printerAt(lumora::testing::deadPort());
  int selesai = 0;
  NotaDialog* dialog = ShowAlertNotaSimpan(app.context(), app.root.get(), QString::fromStdString(kode), [&] { ++selesai; });
  click(dialog, "notaCetakSelesai");
  // Checked right after the click: the dialog must already count as busy while the attempt is
  // running.
  EXPECT_TRUE(dialog->busy());
  QTRY_VERIFY_WITH_TIMEOUT(app.toasted("Printer Tidak Dapat Dihubungi"), 6000);
  QTRY_VERIFY(!dialog->busy());
  // A failed print must not finish the sale. The callback would move the cashier on with no
  // receipt and no way to press print again.
  EXPECT_EQ(selesai, 0);
  EXPECT_EQ(app.topDialog(), dialog);  // still there: print again or "Selesai"
  // Reads the sale back from the database, so the check does not rest on what the dialog shows:
  // the row is still there, once, with its saved status.
  auto headers = db::selectSqlite(app.context().db(), app.table("_transaksi"), "status_transaksi", "where kode_transaksi = ?",
                                  "", {kode});
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["status_transaksi"], "Tersimpan");

  // Finishing without printing needs no printer, so the callback and the closing are expected
  // immediately, with no wait.
  click(dialog, "notaSelesai");
  EXPECT_EQ(selesai, 1);
  EXPECT_EQ(app.dialogs()->openCount(), 0);
}

TEST(ShowAlertNotaSimpan, WithoutAPrinterTheSheetOpensAndAPrinterConnectedThereIsUsed) {
  PrintingApp app;
  // The sink runs from the start but the app is not told about it; its port is typed on the sheet
  // later. That lets the first half show that nothing tried to connect.
  EscPosSink sink;
  const std::string kode = app.saveSale();
  int selesai = 0;
  NotaDialog* dialog = ShowAlertNotaSimpan(app.context(), app.root.get(), QString::fromStdString(kode), [&] { ++selesai; });

  // Closed without a printer: the dialog stays.
  click(dialog, "notaCetakSelesai");
  // The sheet is the printer setup screen itself, opened on top of the receipt dialog. The cast
  // gives a null pointer if some other dialog is on top.
  auto* sheet = qobject_cast<PrinterBluetoth*>(app.topDialog());
  ASSERT_NE(sheet, nullptr);
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "printer_sheet.png"));
  QTest::mouseClick(sheet->findChild<TitleBar*>()->findChild<QAbstractButton*>(), Qt::LeftButton);
  // The macro needs both sides to have the same type, hence the cast to QWidget.
  QTRY_COMPARE(app.topDialog(), static_cast<QWidget*>(dialog));
  // Closing the sheet without a printer has to release the dialog as well, or the second press
  // below could not start a new attempt.
  QTRY_VERIFY(!dialog->busy());
  EXPECT_EQ(selesai, 0);
  EXPECT_EQ(sink.connections(), 0u);

  // A network printer connected on the sheet prints the receipt when the sheet closes.
  click(dialog, "notaCetakSelesai");
  // Pressing print again opens the sheet anew, so the pointer is taken again; the earlier one
  // belongs to the sheet that was closed.
  sheet = qobject_cast<PrinterBluetoth*>(app.topDialog());
  ASSERT_NE(sheet, nullptr);
  QComboBox* type = sheet->typeChoice();
  type->setFocus();
  QTest::keyClick(type, Qt::Key_Down);
  EXPECT_EQ(type->currentText(), "Wifi");
  ASSERT_TRUE(sheet->networkFields()->isVisible());
  QTest::keyClicks(sheet->ipField(), "127.0.0.1");
  sheet->portField()->selectAll();
  QTest::keyClicks(sheet->portField(), QString::number(sink.port()));
  // The click helper also asserts that the button is enabled, which here depends on the address
  // typed above.
  click(sheet, "printerConnect");
  // The connection must stand before the sheet is closed. Closing earlier would be the first case
  // again, where nothing prints.
  QTRY_VERIFY(app.context().printer.connected);
  QTRY_VERIFY(sheet->disconnectButton()->isEnabled());
  // Closing the sheet is what carries on with the receipt; print is not pressed a second time.
  QTest::mouseClick(sheet->findChild<TitleBar*>()->findChild<QAbstractButton*>(), Qt::LeftButton);

  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  QTRY_COMPARE(selesai, 1);
  EXPECT_TRUE(contains(escPosLines(jobs[0]), lr("Total", "Rp40.000")));
  EXPECT_EQ(app.dialogs()->openCount(), 0);
}

TEST(ShowAlertNotaSimpan, ShareWritesTheReceiptPictureAndKeepsTheDialog) {
  PrintingApp app;
  const std::string kode = app.saveSale("PJ-12/2403:07");  // a code with characters no file name may hold
  int selesai = 0;
  NotaDialog* dialog = ShowAlertNotaSimpan(app.context(), app.root.get(), QString::fromStdString(kode), [&] { ++selesai; });
  click(dialog, "notaShare");
  // The picture is made in the background, so the request is awaited. The size is compared with a
  // size_t because the macro wants equal types on both sides.
  QTRY_COMPARE_WITH_TIMEOUT(app.share.requests.size(), size_t{1}, 5000);
  const auto& r = app.share.requests[0];
  // The slash and the colon each become an underscore while the dash stays: "PJ-12/2403:07" gives
  // "PJ-12_2403_07", followed by the date.
  const QString path = QString::fromStdString((app.context().options().documentsDir / "Nota PJ-12_2403_07 2024-03-07.png").string());
  EXPECT_EQ(r.files, QStringList{path});
  EXPECT_EQ(r.subject, "Bagikan Screenshot");
  EXPECT_EQ(r.text, "Screenshot dari aplikasi");
  // Loading the picture from disk shows that the file was complete by the time it was handed over
  // for sharing.
  QImage picture(path);
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.height(), picture.width());  // a receipt: taller than wide
  QFile::copy(path, lumora::testing::testOutput("shared_receipt.png"));

  QTRY_COMPARE(app.topDialog(), static_cast<QWidget*>(dialog));  // the wait dialog closed, this one stays
  EXPECT_EQ(selesai, 0);

  // A second share the same day replaces the picture.
  const qint64 before = QFileInfo(path).size();
  QFile::resize(path, 10);
  click(dialog, "notaShare");
  QTRY_COMPARE_WITH_TIMEOUT(app.share.requests.size(), size_t{2}, 5000);
  EXPECT_EQ(QFileInfo(path).size(), before);
}

TEST(ShowAlertNota, CetakStaysTidakAndAClickOutsideClose) {
  PrintingApp app;
  EscPosSink sink;
  const std::string kode = app.saveSale();
  app.printerAt(sink.port());
  NotaDialog* dialog = ShowAlertNota(app.context(), app.root.get(), QString::fromStdString(kode));
  click(dialog, "notaCetak");
  ASSERT_EQ(lumora::testing::printouts(sink, 1).size(), 1u);
  // Waiting until the dialog is idle keeps the second press from falling into the first job.
  QTRY_VERIFY(!dialog->busy());
  EXPECT_EQ(app.topDialog(), dialog);  // another copy can be printed
  click(dialog, "notaCetak");
  // The sink keeps the jobs it has received, so the count to wait for is the total of 2, not 1
  // more.
  EXPECT_EQ(lumora::testing::printouts(sink, 2).size(), 2u);
  QTRY_VERIFY(!dialog->busy());
  click(dialog, "notaTidak");
  EXPECT_EQ(app.dialogs()->openCount(), 0);

  ShowAlertNota(app.context(), app.root.get(), QString::fromStdString(kode));
  // The dialog's parent covers the window around it, and a point 5 pixels from its corner lies
  // outside the dialog.
  QTest::mouseClick(app.topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));  // the scrim
  EXPECT_EQ(app.dialogs()->openCount(), 0);
}

TEST(ShowAlertNota, TheShopLogoComesFromTheImageHostAndIsLeftOutWhenItCannot) {
  // Declared before the app so that it is destroyed after it; the picture host stays up for as
  // long as the app can ask for a logo.
  lumora::testing::PictureServer pictures;
  PrintingApp app("10002", {1200, 800}, pictures.url("/").toStdString());
  // The cache sits in this test's own folder, so a logo kept by another run cannot stand in for
  // one fetched from the host.
  ImageService::instance().setCacheDirectory(QString::fromStdString((app.dir.path() / "cache").string()));
  EscPosSink sink;
  const std::string kode = app.saveSale();
  app.printerAt(sink.port());
  auto& akun = app.context().akun;
  akun.nota_logo = true;
  // Each case pairs a logo name with the lines the receipt must start with. Only the first yields
  // a picture, with a feed before it; for the others the shop name follows the drawer directly, so
  // a logo that cannot be used leaves no gap and does not stop the print.
  struct Case {
    const char* icon;
    Lines head;
  } cases[] = {{"produk.png", {"<drawer>", "<feed 1>", "<picture 200x216>", "TOKO MAJU"}},
               {"bukan-gambar.png", {"<drawer>", "TOKO MAJU"}},
               {"tidak-ada.png", {"<drawer>", "TOKO MAJU"}}};
  // Counts over all cases because they share one sink: the third receipt is awaited as job 3, and
  // the newest job is the last in the list.
  size_t printed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    akun.icon_toko = c.icon;
    NotaDialog* dialog = ShowAlertNota(app.context(), app.root.get(), QString::fromStdString(kode));
    click(dialog, "notaCetak");
    auto jobs = lumora::testing::printouts(sink, ++printed);
    ASSERT_EQ(jobs.size(), printed);
    const Lines lines = escPosLines(jobs.back());
    ASSERT_GE(lines.size(), c.head.size());
    // Compares only the start of the receipt. The size check above keeps the end of this range
    // inside the list.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.head.size())), c.head);
    QTRY_VERIFY(!dialog->busy());
    click(dialog, "notaTidak");
  }
}

TEST(ShowAlertNota, ACodeWithNoSaleWarnsAndPrintsNothing) {
  PrintingApp app;
  EscPosSink sink;
  app.printerAt(sink.port());
  // The dialog opens even for an unknown code; the sale is looked up when a button is pressed, so
  // the warning comes after the click.
  NotaDialog* dialog = ShowAlertNota(app.context(), app.root.get(), "PJ-TIDAK-ADA");
  click(dialog, "notaCetak");
  QTRY_VERIFY(app.toasted("Transaksi Tidak Ditemukan"));
  QTRY_VERIFY(!dialog->busy());
  click(dialog, "notaShare");
  QTRY_VERIFY(!dialog->busy());
  // No connection at all, not merely no printed lines: the lookup has to fail before the printer
  // is contacted.
  EXPECT_EQ(sink.connections(), 0u);
  EXPECT_TRUE(app.share.requests.empty());
}

}  // namespace
}  // namespace lumora::app
