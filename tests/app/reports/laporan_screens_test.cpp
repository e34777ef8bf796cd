// The report chooser in the content pane, its filter dialog with the table and PDF pages above it, and
// the reports tab of the tabbed main page, driven by mouse and keyboard and grabbed to PNGs.
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/common/placeholder_page.h"
#include "app/forms/spinner.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/laporan_item.h"
#include "app/reports/laporan_keuangan.h"
#include "app/reports/laporan_view.h"
#include "app/reports/report.h"
#include "app/reports/set_data_table.h"
#include "app/router/set_action.h"
#include "app/shell/bio_metric.h"
#include "app/shell/halaman_utama.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_test_support.h"
#include "shell/menu_lock.h"
#include "support/pdf_tools.h"

namespace lumora::app {
namespace {

using lumora::testing::ShellWindow;
using Json = nlohmann::ordered_json;

// Writes a finished income row straight into the transaction log, so a test has data to report on
// without going through a sale. The quantity is fixed at 1, which is why the price and the total
// take the same number. The date must come as year-month-day, since the creation time is made by
// appending " 10:00:00" to it.
void addSale(ShellWindow& w, const std::string& nama, int64_t total, const std::string& tgl, const std::string& bayar) {
  lumora::testing::insertRow(w.context().db(), w.table("_transaksi_log"),
                             {{"id_jenis_transaksi", 7}, {"nama_transaksi", nama}, {"status", "MASUK"},
                              {"status_transaksi", "Tersimpan"}, {"jenis_pembayaran", bayar}, {"tgl", tgl},
                              {"created_at", tgl + " 10:00:00"}, {"jumlah", 1}, {"harga", total}, {"total", total},
                              {"id_produk", 1}});
}

// Opens the finance chooser by tapping its tile in the menu page, and hands back both the page,
// through the reference, and the chooser. The screen appears some time after the tap, hence the
// wait of up to three seconds. The checks here are EXPECT because ASSERT cannot be used in a
// function that returns a value, so a chooser that did not come is returned as null and callers
// must test for it.
LaporanView* openFinanceInThePane(ShellWindow& w, PageMenu*& page) {
  // Set before the menu page is built, so the page finds the work status already on.
  w.context().akun.status_work = "ON";
  page = w.show(new PageMenu(w.context()));
  ShellWindow::tap(page->findChild<MenuDarkTile*>("menuTile_Laporan Keuangan"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LaporanView*>(page->content()->screen()) != nullptr; }, 3000));
  return qobject_cast<LaporanView*>(page->content()->screen());
}

// One long walk through a single dialog: the filters, a refused date range, the table, the PDF
// preview and back. The steps build on each other, as the form slots keep their values from one
// step to the next.
TEST(ReportChooser, FilterDialogTablePageAndPdfPageInThePane) {
  ShellWindow w;
  Context& ctx = w.context();
  PageMenu* page = nullptr;
  LaporanView* chooser = openFinanceInThePane(w, page);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->member(), LaporanView::Member::keuangan);
  EXPECT_EQ(chooser->action(), "laporan_keuangan_retail");
  ASSERT_EQ(chooser->tiles().size(), 5);
  EXPECT_EQ(chooser->tiles()[0]->findChild<QLabel*>("tileLabel")->text(), "Penjualan");
  EXPECT_FALSE(chooser->findChild<QWidget*>("backButton")->isVisible());  // in the pane: no way back needed
  EXPECT_EQ(ctx.home.menu_icon, "dokumen-file/gambar_master-menu-mobile/laporan_keuangan.png");
  EXPECT_TRUE(w.grab("report_chooser.png"));

  ShellWindow::tap(chooser->tiles()[0]);
  QWidget* card = w.dialog();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->objectName(), "laporanDialog");
  // The card takes a third of the window's width and the height divided by 1.2: 1366 / 3 gives 455
  // in whole numbers, and 768 / 1.2 gives 640.
  EXPECT_EQ(card->width(), 1366 / 3);
  EXPECT_EQ(card->height(), static_cast<int>(768 / 1.2));
  auto* filter = card->findChild<LaporanKeuangan*>();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->title(), "Laporan Penjualan");
  // The choices travel as one string with "_!_" between them, here five of them.
  EXPECT_EQ(filter->statusOptions(), "Semua Status Transaksi_!_Tersimpan_!_Lunas_!_Kredit_!_Return");
  EXPECT_NE(filter->findChild<QWidget*>("statusTransaksi"), nullptr);
  // Form values are read by slot number: "1" and "2" are the start and end dates, "5" the payment
  // kind and "6" the orientation. The spelling "Portait" is the value itself, and the PDF code is
  // handed the same word, so it must match to the letter.
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("6"), "Portait");
  EXPECT_TRUE(w.grab("report_filter.png"));

  // An end before the start warns and reads nothing.
  ctx.formSlots.setDate("1", "2024-03-07");
  ctx.formSlots.setDate("2", "2024-03-01");
  // The named widget is a wrapper, so the click has to go to the push button inside it.
  QTest::mouseClick(filter->findChild<QWidget*>("lihatData")->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_EQ(w.lastToast(), "Tanggal Berakhir Tidak Boleh Sebelum Tanggal Mulai");
  // The filter card is still the topmost dialog, so no table page was opened above it.
  EXPECT_EQ(w.dialog(), card);

  // Both sales lie inside the range set below and differ in payment kind, so the payment filter
  // alone decides which of them is listed.
  addSale(w, "Sabun", 12500, "2024-03-02", "TUNAI");
  addSale(w, "Teh", 5000, "2024-03-03", "NON TUNAI");
  ctx.formSlots.setDate("1", "2024-03-01");
  ctx.formSlots.setDate("2", "2024-03-07");
  ctx.formSlots.setSpinnertxt("5", "NON TUNAI");
  QTest::mouseClick(filter->findChild<QWidget*>("lihatData")->findChild<QPushButton*>(), Qt::LeftButton);
  auto* table = qobject_cast<setDataTable*>(w.dialog());
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 3000));
  // Two rows are the one sale paid "NON TUNAI" and the total line under it; "Sabun", paid in cash,
  // is filtered out.
  EXPECT_EQ(table->table()->model()->rowCount(), 2);
  EXPECT_EQ(table->table()->model()->cell(0, 1), "Penjualan Produk  Teh");
  // Unlike the filter card, the table page covers the whole window.
  EXPECT_EQ(table->geometry(), w.root->rect());
  EXPECT_TRUE(w.grab("report_filter_table.png"));
  QTest::keyClick(table->findChild<QWidget*>("backButton"), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(w.dialog(), card);  // back at the filters, as they were
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("5"), "NON TUNAI");

  // "Cetak Data" in landscape: the preview above the dialog, closed by its bar.
  ctx.formSlots.setSpinnertxt("6", "Landscape");
  QTest::mouseClick(filter->findChild<QWidget*>("cetakData")->findChild<QPushButton*>(), Qt::LeftButton);
  auto* pdf = qobject_cast<CetakPDF*>(w.dialog());
  ASSERT_NE(pdf, nullptr);
  QSignalSpy loaded(pdf, &CetakPDF::loaded);
  // The spy is made after the click, so the signal may already have gone by. Asking ready() first
  // avoids waiting 20 seconds for something that has happened.
  ASSERT_TRUE(pdf->ready() || loaded.wait(20000));
  EXPECT_EQ(pdf->pageCount(), 1);
  // A loaded document is not yet a painted one, so the view is polled until something is drawn on
  // it, before the screenshot is taken.
  EXPECT_TRUE(QTest::qWaitFor([&] { return lumora::testing::showsInk(pdf->view()); }, 10000));
  EXPECT_TRUE(w.grab("report_filter_pdf.png"));
  ShellWindow::tap(pdf->findChild<QWidget*>("closeButton"));
  EXPECT_EQ(w.dialog(), card);

  // The close button of the filter screen closes the dialog; the chooser is built again.
  ShellWindow::tap(filter->findChild<QWidget*>("closeButton"));
  EXPECT_EQ(w.dialog(), nullptr);
  QApplication::processEvents();
  // The tiles are fetched from the chooser again instead of being kept from before, because
  // rebuilding it replaces them.
  ASSERT_EQ(chooser->tiles().size(), 5);
  // A sub-report without status words has no status drop-down; its slots start anew.
  ShellWindow::tap(chooser->tiles()[4]);
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->findChild<QWidget*>("statusTransaksi"), nullptr);
  // The first dialog left "NON TUNAI" in this slot, so finding the default here proves that the
  // new dialog reset it.
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("5"), "Semua Jenis Pembayaran");
}

TEST(ReportChooser, AFailedReadClosesTheWaitAndTells) {
  ShellWindow w;
  PageMenu* page = nullptr;
  LaporanView* chooser = openFinanceInThePane(w, page);
  ASSERT_NE(chooser, nullptr);
  // Calls the chooser's handler directly with a condition that cannot run: TUNAI has no quotes, so
  // SQL takes it for a column name and the read fails.
  chooser->onAddData({int64_t{7}}, Json::parse(R"({"label": "Rusak", "where": "jenis_pembayaran = TUNAI"})"));
  QWidget* card = w.dialog();
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(card->findChild<QWidget*>("lihatData")->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_EQ(w.lastToast(), "Terjadi Kesalahan");
  // The card being topmost again shows that the waiting dialog has gone and the filters can still
  // be used.
  EXPECT_EQ(w.dialog(), card);
}

TEST(ReportChooser, TheFilterDialogFitsASmallWindow) {
  ShellWindow w("10002", {1024, 600});
  PageMenu* page = nullptr;
  LaporanView* chooser = openFinanceInThePane(w, page);
  ASSERT_NE(chooser, nullptr);
  ShellWindow::tap(chooser->tiles()[0]);
  QWidget* card = w.dialog();
  ASSERT_NE(card, nullptr);
  // A third of the 1024 pixel window, 341 in whole numbers.
  EXPECT_EQ(card->width(), 341);
  // The filters are reached by scrolling, nothing cut sideways; the buttons stand under them.
  auto* ukuran = card->findChild<QWidget*>("ukuran");
  auto* scroll = card->findChild<QScrollArea*>("laporanKeuangan");
  ASSERT_NE(scroll, nullptr);
  // The null check comes first in the condition, so a missing field fails the test before it is
  // passed on.
  ASSERT_TRUE(ukuran && scroll->widget()->isAncestorOf(ukuran));
  // The field's right edge, in the coordinates of the scrolled content, must not pass the width of
  // the viewport; otherwise the filters would be cut off at the side.
  EXPECT_LE(ukuran->mapTo(scroll->widget(), QPoint(ukuran->width(), 0)).x(), scroll->viewport()->width());
  scroll->ensureWidgetVisible(ukuran);
  for (const char* name : {"lihatData", "cetakData"}) {
    auto* button = card->findChild<QWidget*>(name);
    ASSERT_NE(button, nullptr) << name;
    // Buttons inside the scroll area could be scrolled out of sight, so they must stand outside it
    // and still lie wholly within the card.
    EXPECT_FALSE(scroll->isAncestorOf(button)) << name;
    EXPECT_TRUE(card->rect().contains(QRect(button->mapTo(card, QPoint()), button->size()))) << name;
  }
  EXPECT_TRUE(w.grab("report_filter_1024.png"));
}

TEST(ReportChooser, TheOtherMembersOpenTheItemFilterScreen) {
  ShellWindow w;
  // The second entry has no label on purpose: it must still yield a tile, with empty text, rather
  // than be dropped or stop the build.
  Json d = Json::parse(R"({"judul": "Laporan Produk", "isi": [{"label": "Omset Produk", "isi": "x", "id_jenis_transaksi": 7}, {"isi": "tanpa label"}]})");
  auto* chooser = qobject_cast<LaporanView*>(setAction(w.context(), "transaksi_produk", d, {}, nullptr));
  ASSERT_NE(chooser, nullptr);
  w.show(chooser);
  EXPECT_EQ(chooser->member(), LaporanView::Member::produk);
  ASSERT_EQ(chooser->tiles().size(), 2);
  EXPECT_EQ(chooser->tiles()[1]->findChild<QLabel*>("tileLabel")->text(), "");
  ShellWindow::tap(chooser->tiles()[0]);
  ASSERT_NE(w.dialog(), nullptr);
  auto* screen = w.dialog()->findChild<LaporanItem*>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->kind(), reports::ItemKind::produk);
  // The title is "Laporan " followed by the label of the tapped entry.
  EXPECT_EQ(screen->title(), "Laporan Omset Produk");
  EXPECT_NE(qobject_cast<LaporanView*>(setAction(w.context(), "layanan_rental", d, {}, nullptr)), nullptr);
  EXPECT_NE(qobject_cast<LaporanView*>(setAction(w.context(), "transaksi_menu", d, {}, nullptr)), nullptr);
  // An empty object has no list of entries, which must give a chooser without tiles.
  EXPECT_TRUE(LaporanView(w.context(), LaporanView::Member::jasa, "layanan_jasa", Json::object()).tiles().isEmpty());
}

TEST(ReportsTab, StripLockTilesAndTheWayBack) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  ctx.akun.kode_jenis_usaha = "10002";
  auto* main = w.show(new HalamanUtama(ctx));
  ShellWindow::tap(main->findChild<QWidget*>("tab_public"));
  ASSERT_EQ(main->currentIndex(), 1);
  auto* report = main->findChild<Report*>();
  ASSERT_NE(report, nullptr);
  // The column's object name tells its state: "reportTiles" once the tiles are in, "errorLoad"
  // after a failed read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return report->tileColumn()->objectName() == "reportTiles"; }, 3000));
  QStringList names;
  for (QWidget* item : report->stripItems()) names << item->objectName();
  EXPECT_EQ(names, (QStringList{"report_Laporan Keuangan", "report_Laba Rugi", "report_Saldo Kas",
                                "report_Laporan Produk", "report_Pajak PPh", "report_Laporan Kasir"}));
  QStringList labels;
  for (QWidget* tile : report->tileColumn()->findChildren<QWidget*>("reportTile")) labels << tile->property("label").toString();
  // The blanks at the end belong to the labels and are compared with them.
  EXPECT_EQ(labels.mid(0, 3), (QStringList{"Total Saldo Masuk ", "Total Saldo Keluar ", "Total Saldo KAS "}));
  EXPECT_TRUE(labels.contains("Gaji Karyawan / Bulan"));
  EXPECT_TRUE(labels.contains("Data Biaya Pengantaran"));
  EXPECT_TRUE(w.grab("report_tab.png"));

  // A wrong PIN opens nothing; the tab is read again all the same.
  ASSERT_TRUE(shell::SImpanKunciMenu(ctx, true, false, "Laporan Keuangan", "2468"));
  // Made before the tap, so that the count covers the whole visit to the PIN dialog.
  QSignalSpy rebuilt(report, &Report::rebuilt);
  ShellWindow::tap(report->stripItems()[0]);
  auto* pin = qobject_cast<SetPin*>(w.dialog());
  ASSERT_NE(pin, nullptr);
  // The fourth digit sets off the check; no Enter key is sent.
  QTest::keyClicks(pin->field(), "1111");
  EXPECT_EQ(pin->errorLabel()->text(), "Kode PIN Salah");
  QTest::keyClick(pin, Qt::Key_Escape);
  ASSERT_TRUE(rebuilt.wait(3000));
  EXPECT_EQ(w.root->navigator()->top(), main);

  ShellWindow::tap(report->stripItems()[0]);
  pin = qobject_cast<SetPin*>(w.dialog());
  ASSERT_NE(pin, nullptr);
  QTest::keyClicks(pin->field(), "2468");
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LaporanView*>(w.root->navigator()->top()) != nullptr; }, 3000));
  auto* chooser = qobject_cast<LaporanView*>(w.root->navigator()->top());
  QApplication::processEvents();
  // Here the chooser is a page of its own on the navigator, so it needs the back button that stays
  // hidden in the content pane.
  EXPECT_TRUE(chooser->findChild<QWidget*>("backButton")->isVisible());
  EXPECT_TRUE(w.grab("report_tab_chooser.png"));
  rebuilt.clear();
  chooser->setFocus();
  QTest::keyClick(chooser, Qt::Key_Escape);
  ASSERT_TRUE(rebuilt.wait(3000));
  EXPECT_EQ(w.root->navigator()->top(), main);

  // A tile table that cannot be read shows the error view; the strip still works.
  ctx.db().exec("DROP TABLE " + w.table("_karyawan"));
  report->rebuild();
  // wait() counts signals sent after it starts, so this holds as long as rebuild() reports from
  // the event loop and not before it returns.
  ASSERT_TRUE(rebuilt.wait(3000));
  EXPECT_EQ(report->tileColumn()->objectName(), "errorLoad");
  EXPECT_EQ(report->stripItems().size(), 6);
}

}  // namespace
}  // namespace lumora::app
