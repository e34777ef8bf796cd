// The cashier, material, customer and patient reports end to end over the devserver's demo shops with
// their history: a shift open, the report entry tapped in the page of menus, and each report driven
// to its detail: a shift summary printed to a loopback printer and the cashier ledger as a table and
// a PDF; the restaurant's three material tabs; a customer's booking sheet and its chat; a patient's
// visit sheet.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "account/akun.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/share_sheet.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/laporan_kasir.h"
#include "app/reports/laporan_pelanggan.h"
#include "app/reports/laporan_stok_bahan.h"
#include "app/reports/report_row_list.h"
#include "app/reports/set_data_table.h"
#include "app/router/url_launcher.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "demo_shop.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/pdf_tools.h"
#include "support/printing_app.h"
#include "support/shop_steps.h"

namespace lumora::app {
namespace {

// The demo shop of word with its history, a shift open now and the page of menus showing.
struct ReportDay {
  // DemoShop's destructor takes down the root window, then the context, then the server, so a test
  // needs no teardown of its own. The menu pointer below is only a handle; nothing in this struct
  // deletes it.
  DemoShop shop;
  PageMenu* menu = nullptr;
  // Failures here are EXPECTs because gtest's ASSERT macros return from the function and cannot be
  // used in a constructor. A test therefore still runs on after a bad start.
  explicit ReportDay(const char* word) : shop(word, true) {
    Context& ctx = *shop.ctx;
    // DemoShop leaves the clock fixed at 1 May 2024, 10:00. The real clock has to be in place
    // before the insert below, or the shift would be dated to that day instead of today.
    ctx.setClock(std::make_shared<SystemClock>());
    // An open shift is a row with an empty waktu_stop and status 'ON'. The cashier name and the
    // keterangan come back as the tile title "Kasir Baru - Shift 1" in the retail test.
    db::insertSqlite(ctx.db(), "t_checking", "id, id_toko, nama_kasir, keterangan, waktu_start, waktu_stop, tgl, status",
                     "?, ?, 'Kasir Baru', 'Shift 1', ?, '', ?, 'ON'",
                     {int64_t{90'000'000}, ctx.akun.id_toko, getDateTime(ctx.clock()), getDate(ctx.clock())});
    // The shift row must already be in the table at this point, since the next line expects
    // status_work to be ON.
    account::setToken(ctx);
    EXPECT_EQ(ctx.akun.status_work, "ON");
    menu = new PageMenu(ctx);
    // Takes the place of the placeholder page DemoShop pushed, so the menu does not stack on top
    // of it.
    shop.root->navigator()->replaceTop(menu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->content()->screen()->objectName() == "Dashboard"; }, 5000));
  }
  // Taps the tile named "menuTile_" plus the given text and waits up to 3 seconds for the content
  // area to show a T. On a timeout it records a failure and returns null, so callers assert on the
  // result before using it.
  template <typename T>
  T* open(const char* tile) {
    QTest::mouseClick(menu->findChild<MenuDarkTile*>(QString("menuTile_") + tile), Qt::LeftButton);
    T* screen = nullptr;
    // The predicate assigns screen at each poll, so the pointer returned is the one from the poll
    // that succeeded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (screen = qobject_cast<T*>(menu->content()->screen())) != nullptr; }, 3000))
        << tile;
    return screen;
  }
  QWidget* top() { return shop.root->dialogs()->topCard(); }
  // The pause lets pending layout and painting finish before the picture is taken. The result of
  // saveGrab is dropped, so a picture that can't be saved doesn't fail the test.
  void grab(const QString& name) {
    QTest::qWait(50);
    lumora::testing::saveGrab(shop.root.get(), name);
  }
};

TEST(LaporanListsEndToEnd, RetailCashierReportSummaryPrintedAndTheLedger) {
  ReportDay day("retail");
  Context& ctx = *day.shop.ctx;
  auto* report = day.open<LaporanKasir>("Laporan Kasir");
  ASSERT_NE(report, nullptr);
  ReportRowList* list = report->shiftTab()->list();
  // At least two rows: the shift opened by ReportDay, which must come first, and one from the
  // shop's history.
  ASSERT_GE(list->rowCount(), 2);
  EXPECT_EQ(list->rows()[0]->findChild<QLabel*>("tileTitle")->text(), "Kasir Baru - Shift 1");
  auto* search = report->findChild<QLineEdit*>("laporanKasirSearch");
  // Lower-case "dew" has to find "Dewi Lestari", so the search ignores case. The row count is
  // asserted before the loop because a loop over an empty list would pass without checking
  // anything.
  QTest::keyClicks(search, "dew");
  ASSERT_GE(list->rowCount(), 1);
  for (QWidget* row : list->rows()) EXPECT_TRUE(row->findChild<QLabel*>("tileTitle")->text().startsWith("Dewi Lestari"));
  day.grab("e2e_laporan_kasir.png");

  // A closed shift's summary, printed with its lines.
  lumora::testing::EscPosSink sink;
  // The printer is connected to the sink's own port, so the sink has to exist first and outlive
  // the print job.
  lumora::testing::connectPrinter(ctx, sink.port());
  // The search text is still in force, so the first row is now one of Dewi's shifts and not the
  // open one of "Kasir Baru".
  QTest::mouseClick(list->rows()[0], Qt::LeftButton);
  QWidget* card = day.top();
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->objectName(), "laporanKasirShiftDialog");
  QTest::mouseClick(card->findChild<QWidget*>("cetakTransaksi"), Qt::LeftButton);
  QTest::qWait(20);
  day.grab("e2e_laporan_kasir_summary.png");
  // "printData" names a wrapper around the real button. QTest sends the click to exactly the
  // widget it is given, so the inner QPushButton is looked up.
  QTest::mouseClick(card->findChild<QWidget*>("printData")->findChild<QPushButton*>(), Qt::LeftButton);
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const auto lines = lumora::testing::escPosLines(jobs[0]);
  // The search compares whole decoded lines, so the heading must stand alone on its line; a longer
  // line containing it would not match.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LAPORAN TRANSAKSI"), lines.end());
  day.shop.root->dialogs()->popDialog();

  // The ledger of this month: the table, then the PDF shared as a file.
  report->tabs()->setCurrentIndex(1);
  LaporanKasirTransaksi* ledger = report->ledgerTab();
  QTest::mouseClick(ledger->findChild<QWidget*>("lihatData")->findChild<QPushButton*>(), Qt::LeftButton);
  // Searched from the root window, because the table page opens over the app and not inside the
  // ledger tab.
  auto* table = day.shop.root->findChild<setDataTable*>();
  ASSERT_NE(table, nullptr);
  // The page appears before its data: the model stays null until the rows are loaded, and rowCount
  // may be called only after that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 3000));
  EXPECT_GE(table->table()->model()->rowCount(), 2);
  day.grab("e2e_laporan_kasir_ledger.png");
  Finish(table);
  QTest::qWait(20);
  QTest::mouseClick(ledger->findChild<QWidget*>("cetakData")->findChild<QPushButton*>(), Qt::LeftButton);
  auto* pdf = day.shop.root->findChild<CetakPDF*>();
  ASSERT_NE(pdf, nullptr);
  QSignalSpy loaded(pdf, &CetakPDF::loaded);
  // The PDF may be ready before the spy was connected, and its signal would then be missed. So
  // ready() is asked first, and the wait of up to 20 seconds runs only when it says no.
  ASSERT_TRUE(pdf->ready() || loaded.wait(20000));
  RecordingShareSheet sheet;
  // The recorder is a local object, so it is installed just for the click and taken out before the
  // first assert. An assert that returned early would otherwise leave the app with a pointer to a
  // dead object.
  setShareSheet(&sheet);
  QTest::mouseClick(pdf->findChild<QWidget*>("shareButton"), Qt::LeftButton);
  setShareSheet(nullptr);
  ASSERT_EQ(sheet.requests.size(), 1u);
  // value(0) gives an empty value when nothing was shared, where an index would be out of range;
  // the text checks then fail.
  lumora::testing::PdfFile shared(sheet.requests[0].contents.value(0));
  const QString text = lumora::testing::pdfText(shared.path());
  EXPECT_TRUE(text.contains("Semua Status Transaksi")) << text.left(600).toStdString();
  // Column heads and the total row wrap inside their cells.
  const QStringList words = lumora::testing::wordsOf(text);
  for (const char* w : {"Kasir", "Shift", "JUMLAH", "KESELURUHAN", "Dewi"}) EXPECT_TRUE(words.contains(w)) << w;
}

TEST(LaporanListsEndToEnd, RestoMaterialTabs) {
  ReportDay day("resto");
  auto* report = day.open<LaporanStokBahan>("Laporan Stok Bahan");
  ASSERT_NE(report, nullptr);
  // The view is fetched anew at each poll, so one that is swapped when the materials arrive is
  // noticed. Either the scroll list itself or a tile inside the view counts as loaded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return report->bahanView()->objectName() == "bahanListScroll" ||
                                           report->bahanView()->findChild<QWidget*>("bahanTile"); }, 5000));
  EXPECT_GE(report->takaranView()->findChildren<QWidget*>("takaranTile").size(), 5);
  // Materials no recipe uses are not listed.
  QStringList bahan;
  for (auto* l : report->bahanView()->findChildren<QLabel*>("collapseTitleText")) bahan << l->text();
  EXPECT_FALSE(bahan.filter("Tepung Terigu").size());
  // filter() keeps titles that contain the text, so extra words in a title do no harm, while a
  // material listed twice would give 2 and fail.
  EXPECT_EQ(bahan.filter("Minyak Goreng").size(), 1);
  day.grab("e2e_stok_bahan.png");
  report->tabs()->setCurrentIndex(2);
  auto& form = day.shop.ctx->formSlots;
  // The choices go straight into the shared form slots instead of through the drop-downs, so both
  // must be set before the action below reads them.
  form.setSpinnertxt("8", "Stok Keluar");
  form.setSpinnertxt("7", "Tertinggi");
  // The action is called directly, without a button press, and the table is looked up right after
  // it. The page therefore has to open within this call.
  report->findChild<StokBahanTransaksi*>()->setAksidata("lihat");
  auto* table = day.shop.root->findChild<setDataTable*>();
  ASSERT_NE(table, nullptr);
  day.grab("e2e_stok_bahan_table.png");
}

TEST(LaporanListsEndToEnd, RentalCustomerHistorySheetAndChat) {
  ReportDay day("rental");
  auto* list = day.open<PersonList>("Laporan Pelanggan");
  ASSERT_NE(list, nullptr);
  QWidget* hendra = nullptr;
  for (QWidget* row : list->list()->rows())
    if (row->findChild<QLabel*>("tileTitle")->text() == "Hendra Wijaya") {
      // The loop does not stop at the first match, so a second row for the same customer is caught
      // here.
      EXPECT_EQ(hendra, nullptr) << "one row per NIK";
      hendra = row;
    }
  ASSERT_NE(hendra, nullptr);
  QTest::mouseClick(hendra, Qt::LeftButton);
  PersonHistory* history = nullptr;
  // The history replaces the list in the same content area. The null test comes first, as the cast
  // fails for as long as the old list is still showing.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    history = qobject_cast<PersonHistory*>(day.menu->content()->screen());
    return history && history->rows().size() >= 7;
  }, 5000));
  QStringList states;
  for (QWidget* row : history->rows()) states << row->findChild<QLabel*>("historyBadge")->text();
  // Each of the six states has to occur at least once among the rows; their order and how often
  // they repeat are left open.
  for (const char* s : {"Selesai", "Digunakan", "Belum Digunakan", "Kredit", "Deposit", "Draft"})
    EXPECT_TRUE(states.contains(s)) << s;
  day.grab("e2e_pelanggan_history.png");
  QTest::mouseClick(history->rows()[0], Qt::LeftButton);
  QWidget* sheet = day.top();
  ASSERT_NE(sheet, nullptr);
  RecordingUrlLauncher launcher({"whatsapp"});
  // Installed around the click alone, for the same lifetime reason as the share sheet in the
  // retail test.
  setUrlLauncher(&launcher);
  QTest::mouseClick(sheet->findChild<QWidget*>("hubungiWhatsApp")->findChild<QPushButton*>(), Qt::LeftButton);
  setUrlLauncher(nullptr);
  ASSERT_EQ(launcher.opened.size(), 1) << launcher.asked.join(",").toStdString();
  // The number must be in international form with Indonesia's prefix +62; the digits after it are
  // not pinned.
  EXPECT_TRUE(launcher.opened[0].startsWith("whatsapp://send?phone=+62")) << launcher.opened[0].toStdString();
  day.grab("e2e_pelanggan_sheet.png");
}

TEST(LaporanListsEndToEnd, KlinikPatientHistoryAndVisitSheet) {
  ReportDay day("klinik");
  auto* list = day.open<PersonList>("Rekam Medis");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->list()->rowCount(), 3);  // three patients, one of them on two rows
  QTest::mouseClick(list->list()->rows()[0], Qt::LeftButton);
  PersonHistory* history = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    history = qobject_cast<PersonHistory*>(day.menu->content()->screen());
    return history && history->rows().size() >= 2;
  }, 5000));
  day.grab("e2e_rekam_medis_history.png");
  // These hold the largest count found on a single sheet, not a sum: sheets with 1 and 2 doctors
  // would give 2, not 3. They stay at -1 if no sheet was opened.
  int doctors = -1, products = -1;
  for (QWidget* row : history->rows()) {
    QTest::mouseClick(row, Qt::LeftButton);
    QWidget* sheet = day.top();
    ASSERT_NE(sheet, nullptr);
    // The explicit int is needed because size() may have another integer type, and std::max cannot
    // deduce one type from two.
    doctors = std::max<int>(doctors, sheet->findChildren<QWidget*>("dataDokter").size());
    products = std::max<int>(products, sheet->findChildren<QWidget*>("dataProduk").size());
    if (sheet->findChildren<QWidget*>("dataProduk").size()) day.grab("e2e_rekam_medis_sheet.png");
    // The sheet is closed before the next row is clicked, so top() then returns the new sheet and
    // not this one.
    day.shop.root->dialogs()->popDialog();
  }
  EXPECT_EQ(doctors, 2);
  EXPECT_EQ(products, 3);  // three tablets with one free, and a vitamin whose discount is no product
}

}  // namespace
}  // namespace lumora::app
