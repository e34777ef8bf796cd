// The cashier report: its two tabs from the router, the shift list's paging at the end of the list,
// the shift summary dialog with "Print Data" to a loopback printer or the printer sheet, and the
// ledger's table page; grabbed at both till sizes.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "app/printing/printer_bluetoth.h"
#include "app/reports/laporan_kasir.h"
#include "app/reports/report_row_list.h"
#include "app/reports/set_data_table.h"
#include "app/router/set_action.h"
#include "app/shell/shell_test_support.h"
#include "app/shift/data_stop_work.h"
#include "common/dates.h"
#include "reports/laporan_kasir.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::ShellWindow;
using Json = nlohmann::ordered_json;

// Drives the cashier report against rows seeded into the shell's own database, then reads the
// labels, toasts, dialogs and decoded printer bytes that result. Shifts and sales go in before
// open(), because the tests read the list as soon as the router has built and shown the screen.
// From then on test and screen share the context: the date slots, the list's paging offset and the
// selected printer are set or read there. dialog() gives the topmost dialog, so a test pops one
// before it looks at the next.
struct KasirWindow : ShellWindow {
  explicit KasirWindow(QSize size = {1366, 768}) : ShellWindow("10002", size) {
    today = getDate(ctx->clock());
  }
  std::string today;
  int headers = 0;
  // Leaving totalTunai out keeps the total_tunai column out of the insert altogether, which is how
  // a shift without a counted cash total is made. The start and stop times are the same for every
  // shift, so only the ids tell their order.
  void shift(int64_t id, const std::string& kasir, const std::string& nama, Json totalTunai = Json()) {
    Json row = {{"id", id},         {"id_toko", 2},        {"nama_kasir", kasir},
                {"keterangan", nama}, {"tgl", today},       {"waktu_start", today + " 08:00:00"},
                {"waktu_stop", today + " 20:00:00"}};
    if (!totalTunai.is_null()) row["total_tunai"] = totalTunai;
    lumora::testing::insertRow(ctx->db(), "t_checking", row);
  }
  // One sale is two rows, a header and a log line, that share the code, shift id, state, payment
  // and total. Keep them in step when changing one, or counts and amounts in the summary could
  // disagree.
  void sale(int64_t shiftId, const std::string& kode, const std::string& bayar, int64_t total, const char* state = "Tersimpan") {
    // The counter is raised before use, so header ids run 1001, 1002, 1003 and stay unique within
    // a window.
    lumora::testing::insertRow(ctx->db(), table("_transaksi"),
                               {{"id", 1000 + ++headers}, {"kode_transaksi", kode}, {"id_jenis_transaksi", 7}, {"status_transaksi", state},
                                {"jenis_pembayaran", bayar}, {"id_checkin", shiftId}, {"tgl", today}, {"total", total}});
    lumora::testing::insertRow(ctx->db(), table("_transaksi_log"),
                               {{"kode_transaksi", kode}, {"id_jenis_transaksi", 7}, {"status_transaksi", state},
                                {"jenis_pembayaran", bayar}, {"id_checkin", shiftId}, {"tgl", today}, {"status", "MASUK"},
                                {"nama_transaksi", "PRD1 / Sabun Mandi"}, {"id_produk", 1}, {"jumlah", 1},
                                {"harga", total}, {"total", total}, {"created_at", today + " 10:00:00"}});
  }
  // Goes through the router by action name, so the cast also proves that the name leads to this
  // screen class.
  LaporanKasir* open() {
    QWidget* w = setAction(*ctx, "laporan_kasir", Json::object(), {}, nullptr);
    auto* screen = qobject_cast<LaporanKasir*>(w);
    EXPECT_NE(screen, nullptr);
    return show(screen);
  }
  // Handling one layout request can post another to a parent or child, so a single pass may leave
  // sizes stale in the grabbed picture. A null receiver delivers the requests of all widgets.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
  }
  QString value(QWidget* in, const char* name) {
    auto* l = in->findChild<QLabel*>(QString(name) + "_value");
    return l ? l->text() : QString("<none>");
  }
};

void scrollToEnd(ReportRowList* list) {
  QScrollBar* bar = list->scrollArea()->verticalScrollBar();
  // A list that fits its viewport has a maximum of 0, so this changes nothing and signals nothing;
  // the wheel event below covers that case.
  bar->setValue(bar->maximum());
  // The wheel turning on at the end, which also reaches a list that does not scroll.
  QWidget* viewport = list->scrollArea()->viewport();
  const QPointF at = viewport->rect().center();
  // An angle delta of -120 is one notch downwards, the direction that asks for more rows.
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  QTest::qWait(20);
}

TEST(LaporanKasirScreen, ShiftListPagesAtTheEndOfTheList) {
  struct Case {
    int shifts;
    int afterEnd;
  };
  // The cases sit around the page size of 18: 19 leaves one row for the second page, 18 fills the
  // first page and finds the second empty, 17 falls one short and 0 shows the empty text.
  for (const Case c : {Case{19, 19}, Case{18, 18}, Case{17, 17}, Case{0, 0}}) {
    SCOPED_TRACE(c.shifts);
    KasirWindow w;
    for (int i = 1; i <= c.shifts; ++i) w.shift(i, "Kasir " + std::to_string(i), "Shift Pagi");
    LaporanKasir* screen = w.open();
    ReportRowList* list = screen->shiftTab()->list();
    EXPECT_EQ(list->rowCount(), std::min(c.shifts, 18));
    // Taken after opening, so the check below measures just what scrolling adds.
    const int offsetBefore = reports::laporanKasirList(w.context()).offset;
    scrollToEnd(list);
    EXPECT_EQ(list->rowCount(), c.afterEnd);
    // 17 rows or fewer never ask for another page.
    EXPECT_EQ(reports::laporanKasirList(w.context()).offset, c.shifts >= 18 ? offsetBefore + 18 : offsetBefore);
    if (c.shifts == 0)
      EXPECT_EQ(list->findChild<QLabel*>("laporanKasirListEmptyText")->text(), "Data Laporan Shift Kasir Belum Ada");
  }
}

TEST(LaporanKasirScreen, TabsSearchAndTheSummaryDialog) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    KasirWindow w(size);
    w.shift(1, "Dewi Lestari", "Shift Pagi", 150000);
    w.shift(2, "Agus Santoso", "Shift Sore");
    w.sale(1, "PJ-1", "TUNAI", 25000);
    w.sale(1, "PJ-2", "NON TUNAI", 15000);
    // The credit sale counts as a transaction but stays out of the money: cash remains 25,000 and
    // the total 25,000 + 15,000 = 40,000, while the counts read 2 finished, 1 credit, 3 in all.
    w.sale(1, "PJ-3", "TUNAI", 9000, "Kredit");
    LaporanKasir* screen = w.open();
    ASSERT_EQ(screen->tabs()->count(), 2);
    EXPECT_EQ(screen->tabs()->tabText(0), "Laporan Shift Kasir");
    EXPECT_EQ(screen->tabs()->tabText(1), "Laporan Keuangan Kasir");
    ReportRowList* list = screen->shiftTab()->list();
    ASSERT_EQ(list->rowCount(), 2);
    // The higher id comes first, so rows()[1] is Dewi's shift and rows()[0] is Agus's for the rest
    // of the test.
    EXPECT_EQ(list->rows()[0]->findChild<QLabel*>("tileTitle")->text(), "Agus Santoso - Shift Sore");
    const QString day = QString::fromStdString(UbahDateTime3(w.today + " 08:00:00"));
    // The four extra characters are ", - "; what follows them in the subtitle is not compared.
    EXPECT_EQ(list->rows()[1]->findChild<QLabel*>("tileSubtitle")->text().left(day.size() + 4), day + ", - ");
    w.settle();
    EXPECT_TRUE(w.grab(QString("laporan_kasir_shift_%1.png").arg(size.width())));

    // Typing: two letters keep the list, the third searches.
    auto* search = screen->findChild<QLineEdit*>("laporanKasirSearch");
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, "de");
    EXPECT_EQ(list->rowCount(), 2);
    QTest::keyClicks(search, "w");
    EXPECT_EQ(list->rowCount(), 1);
    QTest::mouseClick(screen->findChild<QWidget*>("laporanKasirSearchReset"), Qt::LeftButton);
    EXPECT_EQ(list->rowCount(), 2);
    // An end before the start warns and keeps the list.
    w.context().formSlots.setDate("18", "2099-01-02");
    w.context().formSlots.setDate("19", "2099-01-01");
    QTest::mouseClick(screen->findChild<QWidget*>("pencarian"), Qt::LeftButton);
    EXPECT_EQ(w.lastToast(), "Tanggal Berakhir Tidak Boleh Sebelum Tanggal Mulai");
    EXPECT_EQ(list->rowCount(), 2);
    // Puts back a valid range that holds the seeded day: the first eight characters of today are
    // year and month with their dashes, to which "01" is added. On the first of a month both ends
    // are equal.
    w.context().formSlots.setDate("18", w.today.substr(0, 8) + "01");
    w.context().formSlots.setDate("19", w.today);

    // The summary of Dewi's shift: a third of the window wide.
    ShellWindow::tap(list->rows()[1]);
    QWidget* card = w.dialog();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->objectName(), "laporanKasirShiftDialog");
    // Integer division gives 455 at 1366 and 341 at 1024, so the floor of 320 is not reached at
    // either size.
    EXPECT_EQ(card->width(), std::max(320, size.width() / 3));
    EXPECT_EQ(w.value(card, "tunai"), "Rp25.000");
    EXPECT_EQ(w.value(card, "nonTunai"), "Rp15.000");
    EXPECT_EQ(w.value(card, "totalKeseluruhan"), "Rp40.000");
    EXPECT_EQ(w.value(card, "totalTunaiDiKasir"), "Rp150.000");
    EXPECT_EQ(w.value(card, "transaksiSelesai"), "2");
    EXPECT_EQ(w.value(card, "transaksiKredit"), "1");
    EXPECT_EQ(w.value(card, "totalTransaksi"), "3");
    auto* produk = card->findChild<QCheckBox*>("cetakProduk");
    auto* transaksi = card->findChild<QCheckBox*>("cetakTransaksi");
    ASSERT_TRUE(produk && transaksi);
    EXPECT_TRUE(produk->isChecked());
    EXPECT_FALSE(transaksi->isChecked());
    EXPECT_EQ(card->findChild<QCheckBox*>("cetakPrinter"), nullptr);
    w.settle();
    EXPECT_TRUE(w.grab(QString("laporan_kasir_summary_%1.png").arg(size.width())));
    w.root->dialogs()->popDialog();

    // A shift without a counted cash total has no such line.
    ShellWindow::tap(list->rows()[0]);
    card = w.dialog();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(w.value(card, "totalTunaiDiKasir"), "<none>");
    EXPECT_EQ(w.value(card, "totalTransaksi"), "0");
    EXPECT_EQ(w.value(card, "totalKeseluruhan"), "Rp0");
    w.root->dialogs()->popDialog();

    // The second tab: the ledger's filters.
    ShellWindow::tap(screen->tabs());
    // The index is set in code, so the checks below do not depend on where in the bar the tap
    // landed.
    screen->tabs()->setCurrentIndex(1);
    EXPECT_EQ(screen->tab_bar()->currentWidget(), screen->ledgerTab());
    EXPECT_EQ(w.context().formSlots.getSpinnertxt("5"), "Semua Jenis Pembayaran");
    w.settle();
    EXPECT_TRUE(w.grab(QString("laporan_kasir_ledger_%1.png").arg(size.width())));
  }
}

TEST(LaporanKasirScreen, PrintDataToThePrinterOrThePrinterSheet) {
  KasirWindow w;
  lumora::testing::EscPosSink sink;
  w.shift(1, "Dewi Lestari", "Shift Pagi", 150000);
  w.sale(1, "PJ-1", "TUNAI", 25000);
  LaporanKasir* screen = w.open();
  ShellWindow::tap(screen->shiftTab()->list()->rows()[0]);
  QWidget* card = w.dialog();
  ASSERT_NE(card, nullptr);
  auto* detail = card->findChild<LaporanKasirShiftDetail*>();
  ASSERT_NE(detail, nullptr);

  // No printer: the printer sheet, nothing printed.
  detail->printData();
  // The sheet is stacked on the summary, not put in its place: once it is popped, the same card is
  // on top again.
  EXPECT_NE(w.dialog(), card);
  EXPECT_NE(qobject_cast<PrinterBluetoth*>(w.dialog()), nullptr);
  w.root->dialogs()->popDialog();
  ASSERT_EQ(w.dialog(), card);

  auto& device = w.context().printer;
  device.selected = printing::BluetoothPrinter{"127.0.0.1", "127.0.0.1", printing::PrinterType::network};
  device.ip_address = "127.0.0.1";
  // The sink's port is known only at run time, so it is read from the sink after that has been
  // created.
  device.port = std::to_string(sink.port());
  device.connected = true;
  const auto has = [](const std::vector<std::string>& lines, const char* t) {
    return std::find(lines.begin(), lines.end(), t) != lines.end();
  };
  detail->printData();
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  auto lines = lumora::testing::escPosLines(jobs[0]);
  EXPECT_TRUE(has(lines, "PRODUK TERJUAL"));
  EXPECT_FALSE(has(lines, "LAPORAN TRANSAKSI"));

  QTest::mouseClick(card->findChild<QCheckBox*>("cetakTransaksi"), Qt::LeftButton);
  QTest::qWait(20);
  // Looked up afresh after the tick, since the earlier pointer would dangle if the tick rebuilt
  // the card's content.
  detail = card->findChild<LaporanKasirShiftDetail*>();
  EXPECT_TRUE(detail->summary()->cetakTransaksi());
  detail->printData();
  // The sink keeps the first job, so the new printout is the second entry.
  jobs = lumora::testing::printouts(sink, 2);
  ASSERT_EQ(jobs.size(), 2u);
  lines = lumora::testing::escPosLines(jobs[1]);
  EXPECT_TRUE(has(lines, "PRODUK TERJUAL"));
  EXPECT_TRUE(has(lines, "LAPORAN TRANSAKSI"));
}

TEST(LaporanKasirScreen, LedgerTablePageRangeRefusalAndFailure) {
  KasirWindow w;
  w.shift(1, "Dewi Lestari", "Shift Pagi");
  w.sale(1, "PJ-1", "TUNAI", 25000);
  LaporanKasir* screen = w.open();
  screen->tabs()->setCurrentIndex(1);
  LaporanKasirTransaksi* ledger = screen->ledgerTab();
  ledger->lihatData();
  auto* page = w.root->findChild<setDataTable*>();
  ASSERT_NE(page, nullptr);
  w.settle();
  EXPECT_TRUE(w.grab("laporan_kasir_ledger_table.png"));
  Finish(page);
  QTest::qWait(20);

  auto& form = w.context().formSlots;
  form.setDate("1", "2024-03-07");
  form.setDate("2", "2024-03-01");
  // Without this an older toast could satisfy the check that follows.
  w.ui.toasts.clear();
  ledger->lihatData();
  EXPECT_EQ(w.lastToast(), "Tanggal Berakhir Tidak Boleh Sebelum Tanggal Mulai");

  // The range must be valid again, or the date check would stop the run before it reached the
  // dropped table.
  form.setDate("2", "2024-03-08");
  w.context().db().exec("drop table t_checking");
  ledger->cetakData();
  EXPECT_EQ(w.lastToast(), "Terjadi Kesalahan");
  EXPECT_EQ(w.root->dialogs()->openCount(), 0) << "the wait dialog closed";
}

}  // namespace
}  // namespace lumora::app
