// The item report frame in the chooser's dialog and the period statements in the content pane:
// checks before a run, the table and PDF pages, the tiles, the opening-capital dialog; grabbed at
// 1366x768 and 1024x600.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/reports/cetak_pdf.h"
#include "app/reports/laporan_item.h"
#include "app/reports/laporan_periode.h"
#include "app/reports/laporan_view.h"
#include "app/reports/set_data_table.h"
#include "app/router/set_action.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_test_support.h"
#include "reports/saldo_kas.h"
#include "support/pdf_tools.h"

namespace lumora::app {
namespace {

using lumora::testing::ShellWindow;
using Json = nlohmann::ordered_json;

// Runs the item report and the period statements at a fixed date and compares table cells, tiles,
// PDF text and stored rows with amounts worked out from a few ledger lines. Screens are reached
// through a menu tile or straight from the router; after that the tests set choices in the
// context's form slots and press the real buttons. Tables and PDFs load after their widget exists,
// so a test waits for a model or a loaded signal before reading. A run may put a new table in the
// screen, which is why tableArea() is asked for again after it.
void press(QWidget* screen, const char* button) {
  auto* b = screen->findChild<QWidget*>(button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b->findChild<QPushButton*>(), Qt::LeftButton);
  QTest::qWait(10);
}

// The caller's fields win over the defaults, so a test writes down just what differs, such as
// KELUAR for a purchase. Unless a row says otherwise it is one saved cash item dated 2 March 2024,
// inside the month the fixed clocks select.
void line(ShellWindow& w, Json row) {
  Json base = {{"status", "MASUK"}, {"status_transaksi", "Tersimpan"}, {"jenis_pembayaran", "TUNAI"},
               {"tgl", "2024-03-02"}, {"jumlah", 1}};
  base.update(row);
  lumora::testing::insertRow(w.context().db(), w.table("_transaksi_log"), base);
}

// The page goes back through the reference and the opened screen as the result. If no screen comes
// within three seconds the result is null, and the caller's cast then gives null for its own
// assertion to catch.
QWidget* openInThePane(ShellWindow& w, PageMenu*& page, const char* tile) {
  // Set before the page of menus is built, so the page never sees the earlier work status.
  w.context().akun.status_work = "ON";
  page = w.show(new PageMenu(w.context()));
  ShellWindow::tap(page->findChild<MenuDarkTile*>(QString("menuTile_") + tile));
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->content()->screen() != nullptr; }, 3000));
  return page->content()->screen();
}

TEST(ItemReportScreen, ProductFiltersChecksTableAndPdf) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    ShellWindow w("10002", size);
    Context& ctx = w.context();
    // The clock supplies the end of the range: the test sets just the start date, yet the PDF must
    // read 01/03/2024 - 07/03/2024.
    ctx.setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 10, 0, 0}));
    lumora::testing::insertRow(ctx.db(), w.table("_produk"),
                               {{"id", 1}, {"kode_produk", "PRD1"}, {"nama", "Sabun"}, {"harga_modal", 4000},
                                {"harga_jual", 5000}, {"stok_awal", 10}});
    line(w, {{"id_jenis_transaksi", 7}, {"id_produk", 1}, {"jumlah", 10}, {"total", 50000}});
    // This line lowers the income to 45,000 but must not add to the quantity, though its jumlah
    // defaults to 1. Counting 11 pieces would make the cost 44,000 and the profit 1,000 instead of
    // 5,000.
    line(w, {{"id_jenis_transaksi", 7}, {"id_produk", 1}, {"total", -5000}});
    PageMenu* page = nullptr;
    auto* chooser = qobject_cast<LaporanView*>(openInThePane(w, page, "Laporan Produk"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->member(), LaporanView::Member::produk);
    // The tile is found by its label, so its place in the chooser may change; -1 stands for not
    // found.
    int profit = -1;
    for (int i = 0; i < chooser->tiles().size(); ++i)
      if (chooser->tiles()[i]->findChild<QLabel*>("tileLabel")->text() == "Profit Produk") profit = i;
    ASSERT_GE(profit, 0);
    ShellWindow::tap(chooser->tiles()[profit]);
    auto* filter = w.dialog() ? w.dialog()->findChild<LaporanItem*>() : nullptr;
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->title(), "Laporan Profit Produk");
    for (const char* name : {"tanggalMulai", "tanggalBerakhir", "statusTransaksi", "jenisPembayaran",
                             "berdasarkanUrutan", "urutBerdasarkan", "lihatData", "ukuran", "cetakData"})
      EXPECT_NE(filter->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(w.grab(QString("item_report_filter_%1.png").arg(size.width())));

    // Both buttons go through the same checks: "lihatData" reports the missing slot "8", then
    // "cetakData" the missing slot "7".
    press(filter, "lihatData");
    EXPECT_EQ(w.lastToast(), "Berdasarkan Urutan Belum Di Pilih");
    ctx.formSlots.setSpinnertxt("8", "Total Profit Produk");
    press(filter, "cetakData");
    EXPECT_EQ(w.lastToast(), "Jenis Urut Belum Di Pilih");
    ctx.formSlots.setSpinnertxt("7", "Tertinggi");
    ctx.formSlots.setDate("1", "2024-03-01");
    press(filter, "lihatData");
    // The filter is itself in a dialog, so its table opens as the dialog on top rather than as a
    // page.
    auto* table = qobject_cast<setDataTable*>(w.dialog());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 3000));
    EXPECT_EQ(table->table()->model()->rowCount(), 1);
    EXPECT_EQ(table->table()->model()->cell(0, 8), "5,000");  // 45,000 net less 10 x 4,000 cost, no commission
    EXPECT_EQ(table->table()->model()->cell(0, 4), "45,000");
    // Closes the table so that the filter is on top again for the next press.
    QTest::keyClick(table->findChild<QWidget*>("backButton"), Qt::Key_Escape);
    QApplication::processEvents();
    // Making the PDF is slow and does not depend on the window size, so one round is enough.
    if (size.width() != 1366) continue;
    press(filter, "cetakData");
    auto* pdf = qobject_cast<CetakPDF*>(w.dialog());
    ASSERT_NE(pdf, nullptr);
    QSignalSpy loaded(pdf, &CetakPDF::loaded);
    // The PDF may be ready before the spy is attached; ready() covers that case, where waiting for
    // the signal would run into the timeout.
    ASSERT_TRUE(pdf->ready() || loaded.wait(20000));
    QTemporaryDir dir;
    const QString path = dir.filePath("profit.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf->bytes());
    // Closing flushes the bytes to disk before the text is read back from the path.
    file.close();
    const QString text = lumora::testing::pdfText(path);
    EXPECT_TRUE(text.contains("Dari Tanggal 01/03/2024 - 07/03/2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("45,000")) << text.toStdString();
  }
}

TEST(ItemReportScreen, FiftyThousandProductsScroll) {
  ShellWindow w;
  Context& ctx = w.context();
  // One recursive statement makes all the rows inside the database, far quicker than 50,000
  // separate inserts. No sales are seeded, so the row count below also shows that unsold products
  // are listed.
  ctx.db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) INSERT INTO " +
                w.table("_produk") +
                " (id, kode_produk, nama, harga_modal, harga_jual, stok_awal) SELECT i, 'P' || i, 'Produk ' || i, 800, "
                "1000, 5 FROM n");
  // The definition is passed in directly, with a single entry, so tiles()[0] is the profit report.
  auto* chooser = qobject_cast<LaporanView*>(setAction(
      ctx, "transaksi_produk",
      Json::parse(R"({"judul": "Laporan Produk", "isi": [{"label": "Profit Produk", "id_jenis_transaksi": [7], "data": ["Lunas"]}]})"),
      {}, nullptr));
  ASSERT_NE(chooser, nullptr);
  w.show(chooser);
  ShellWindow::tap(chooser->tiles()[0]);
  auto* filter = w.dialog()->findChild<LaporanItem*>();
  ASSERT_NE(filter, nullptr);
  ctx.formSlots.setSpinnertxt("8", "Jumlah");
  ctx.formSlots.setSpinnertxt("7", "Terendah");
  press(filter, "lihatData");
  auto* table = qobject_cast<setDataTable*>(w.dialog());
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 10000));
  EXPECT_EQ(table->table()->model()->rowCount(), 50000);
  // Jumping to the end makes the view ask the model for its last rows, which a view showing the
  // top would not do.
  table->table()->table()->scrollToBottom();
  QTest::qWait(30);
  EXPECT_TRUE(w.grab("item_report_50000.png"));
}

// The definition that the refused read test copies and spoils; the profit and loss test gets its
// own through the menu tile.
const Json kLabaRugi = Json::parse(R"({"judul": "Laba Rugi", "isi": [
  {"label": "Penjualan", "id_jenis_transaksi": 7, "status_transaksi": ["Tersimpan", "Lunas"], "status": "PENDAPATAN", "where": ""},
  {"label": "Pembelian Produk", "id_jenis_transaksi": 5, "status_transaksi": ["Tersimpan"], "status": "BEBAN USAHA", "where": ""}]})");

TEST(PeriodStatementScreens, ProfitAndLossTilesTableAndPdf) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    ShellWindow w("10002", size);
    Context& ctx = w.context();
    ctx.setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 10, 0, 0}));
    line(w, {{"id_jenis_transaksi", 7}, {"total", 150000}});
    line(w, {{"id_jenis_transaksi", 5}, {"status", "KELUAR"}, {"total", 40000}});
    PageMenu* page = nullptr;
    auto* screen = qobject_cast<LabaRugi*>(openInThePane(w, page, "Laba Rugi"));
    ASSERT_NE(screen, nullptr);
    auto* table = qobject_cast<DataTableShow*>(screen->tableArea());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model() != nullptr; }, 3000));
    EXPECT_EQ(table->model()->cell(1, 1), "Rp150.000");
    // The last row is the result: 150,000 income less 40,000 purchases is 110,000.
    EXPECT_EQ(table->model()->cell(table->model()->rowCount() - 1, 1), "Rp110.000");
    EXPECT_EQ(screen->subtitle()->text(), "Periode Maret 2024, Semua Jenis Pembayaran");
    QStringList values;
    for (auto* v : screen->findChildren<QLabel*>("tileValue")) values << v->text();
    // Tiles and table write money differently: the tile has a point after Rp and commas, the table
    // dots alone. The expense is shown as a negative amount on its tile.
    EXPECT_EQ(values, (QStringList{"Rp.150,000", "Rp.-40,000", "Rp.110,000"}));
    EXPECT_TRUE(w.grab(QString("laba_rugi_%1.png").arg(size.width())));
    // The month changes only with "Lihat Data".
    ctx.formSlots.setSpinnertxt("1", "April");
    // Gives a screen that reacted to the slot the chance to do so before the old figure is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<DataTableShow*>(screen->tableArea())->model()->cell(1, 1), "Rp150.000");
    press(screen, "lihatData");
    table = qobject_cast<DataTableShow*>(screen->tableArea());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model() != nullptr; }, 3000));
    // No line is dated in April, so the figure falls to zero, which proves that the new month was
    // used.
    EXPECT_EQ(table->model()->cell(1, 1), "Rp0");
    if (size.width() != 1366) continue;
    ctx.formSlots.setSpinnertxt("1", "Maret");
    press(screen, "cetakData");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.root->findChild<CetakPDF*>() != nullptr; }, 3000));
    auto* pdf = w.root->findChild<CetakPDF*>();
    ASSERT_NE(pdf, nullptr);
    QSignalSpy loaded(pdf, &CetakPDF::loaded);
    ASSERT_TRUE(pdf->ready() || loaded.wait(20000));
    // Loaded data is not yet a drawn page, so the grab waits until something is visible in the
    // view.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lumora::testing::showsInk(pdf->view()); }, 10000));
    EXPECT_TRUE(w.grab("laba_rugi_pdf.png"));
  }
}

TEST(PeriodStatementScreens, IncomeTaxAndARefusedRead) {
  ShellWindow w;
  w.context().setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 10, 0, 0}));
  line(w, {{"id_jenis_transaksi", 7}, {"total", 1234567}});
  auto* pajak = qobject_cast<PajakPPh*>(setAction(
      w.context(), "laporan_pajak", Json::parse(R"({"judul": "Pajak PPh", "isi": {"keterangan": "PPh final, 0,5%", "pph": 0.005}})"),
      {}, nullptr));
  ASSERT_NE(pajak, nullptr);
  w.show(pajak);
  auto* table = qobject_cast<DataTableShow*>(pajak->tableArea());
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->model() != nullptr; }, 3000));
  // Twelve months and one more row. Rows count from 0, so March, the month with the sale, is row
  // 2.
  EXPECT_EQ(table->model()->rowCount(), 13);
  // 1,234,567 x 0.005 = 6,172.835, rounded to whole rupiah.
  EXPECT_EQ(table->model()->cell(2, 2), "Rp6.173");
  EXPECT_EQ(pajak->findChild<QLabel*>("keterangan")->text(), "PPh final, 0,5%");
  EXPECT_TRUE(w.grab("pajak_pph.png"));
  // A stored condition that is refused: the error view in place of the table.
  Json bad = kLabaRugi;
  // Only the first entry is spoiled; one refused condition is enough to replace the whole table,
  // and the valid second entry is not shown alone.
  bad["isi"][0]["where"] = "total > 0; delete from m_resubmit";
  auto* lr = qobject_cast<LabaRugi*>(setAction(w.context(), "laba_rugi_retail", bad, {}, nullptr));
  ASSERT_NE(lr, nullptr);
  w.show(lr);
  EXPECT_EQ(lr->tableArea()->objectName(), "errorLoad");
  EXPECT_EQ(w.lastToast(), "Terjadi Kesalahan");
}

TEST(PeriodStatementScreens, CashBalanceAndItsOpeningCapitalDialog) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    ShellWindow w("10002", size);
    Context& ctx = w.context();
    ctx.setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 10, 0, 0}));
    line(w, {{"id_jenis_transaksi", 7}, {"total", 200000}});
    PageMenu* page = nullptr;
    auto* screen = qobject_cast<SaldoKas*>(openInThePane(w, page, "Saldo Kas"));
    ASSERT_NE(screen, nullptr);
    auto* table = qobject_cast<DataTableShow*>(screen->tableArea());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model() != nullptr; }, 3000));
    EXPECT_EQ(table->model()->cell(2, 1), "Rp200.000");
    EXPECT_EQ(table->model()->cell(0, 3), "Rp0");
    EXPECT_TRUE(w.grab(QString("saldo_kas_%1.png").arg(size.width())));

    press(screen, "tambahSaldoAwal");
    auto* dialog = qobject_cast<AddSaldoAwal*>(w.dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(w.grab(QString("saldo_awal_%1.png").arg(size.width())));
    // Both fields are still empty: the save names the cash amount first and leaves the dialog open
    // for the user to go on.
    ShellWindow::tap(dialog->findChild<QWidget*>("simpanSaldoAwal"));
    EXPECT_EQ(w.lastToast(), "Total Saldo Awal Tunai Tidak Belum Di Isi");
    EXPECT_EQ(w.dialog(), dialog);
    QTest::keyClicks(dialog->findChild<QWidget*>("saldoAwalTunai")->findChild<QLineEdit*>(), "500000");
    QTest::keyClicks(dialog->findChild<QWidget*>("saldoAwalNonTunai")->findChild<QLineEdit*>(), "250000");
    ShellWindow::tap(dialog->findChild<QWidget*>("simpanSaldoAwal"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog() == nullptr; }, 3000));
    // The two amounts are stored as separate lines, one for cash and one for non-cash.
    EXPECT_EQ(w.count(w.table("_transaksi_log"), "where id_jenis_transaksi = 10"), 2);
    // The table refreshes itself after the save, without "lihatData". The area is fetched anew in
    // each poll because the refresh may replace it, and the opening row's last figure is 500,000 +
    // 250,000.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      auto* t = qobject_cast<DataTableShow*>(screen->tableArea());
      return t && t->model() && t->model()->cell(0, 3) == "Rp750.000";
    }, 3000));
    // Opened again, the dialog shows what is stored.
    press(screen, "tambahSaldoAwal");
    ASSERT_NE(w.dialog(), nullptr);
    EXPECT_EQ(ctx.formSlots.EditTextku(17), "500000");
    ShellWindow::tap(w.dialog()->findChild<QWidget*>("backButton"));
    // Leaving by the back button writes nothing, so there are still the two lines of the first
    // save.
    EXPECT_EQ(w.count(w.table("_transaksi_log"), "where id_jenis_transaksi = 10"), 2);
  }
}

// The opening capital takes what it can store, whole rupiah of at most 15 digits, and says why it
// refuses the rest; the largest it takes is shown to the rupiah.
TEST(PeriodStatementScreens, TheOpeningCapitalTakesWhatItCanStore) {
  ShellWindow w("10002", QSize(1366, 768));
  Context& ctx = w.context();
  ctx.setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 10, 0, 0}));
  PageMenu* page = nullptr;
  auto* screen = qobject_cast<SaldoKas*>(openInThePane(w, page, "Saldo Kas"));
  ASSERT_NE(screen, nullptr);
  press(screen, "tambahSaldoAwal");
  auto* dialog = qobject_cast<AddSaldoAwal*>(w.dialog());
  ASSERT_NE(dialog, nullptr);
  auto* tunai = dialog->findChild<QWidget*>("saldoAwalTunai")->findChild<QLineEdit*>();
  auto* nonTunai = dialog->findChild<QWidget*>("saldoAwalNonTunai")->findChild<QLineEdit*>();
  QTest::keyClicks(tunai, "12.");
  EXPECT_EQ(tunai->text(), "12") << "the point is refused";
  EXPECT_EQ(w.lastToast(), "Saldo Awal Tunai Harus Angka Bulat");
  w.ui.toasts.clear();
  tunai->clear();
  // The inserted text is refused as a whole; keeping its digits would give 125, ten times the
  // amount meant.
  tunai->insert("12.5");  // as a paste arrives
  EXPECT_EQ(tunai->text(), "") << "a fraction is not turned into 125";
  EXPECT_EQ(w.lastToast(), "Saldo Awal Tunai Harus Angka Bulat");
  // Here three digits follow the dot, so it is read as a thousands mark and dropped, unlike the
  // one in 12.5.
  tunai->insert("10.000");
  EXPECT_EQ(tunai->text(), "10000") << "thousands written with dots";
  tunai->clear();
  // Of the 21 digits typed, the first 15 stay and the rest are refused.
  QTest::keyClicks(tunai, "123456789012345678901");
  EXPECT_EQ(tunai->text(), "123456789012345");
  EXPECT_EQ(w.lastToast(), "Saldo Awal Tunai Maksimal 15 Digit");
  // Text that arrives whole (pasted, or a stored amount) is held to the same rule by the save.
  ctx.formSlots.setEdit(18)->setText("9223372036854775807");
  ShellWindow::tap(dialog->findChild<QWidget*>("simpanSaldoAwal"));
  EXPECT_EQ(w.lastToast(), "Saldo Awal Non Tunai Maksimal 15 Digit");
  EXPECT_EQ(w.dialog(), dialog);
  // The cash amount was valid by itself, yet nothing is stored: both amounts are checked before
  // either is written.
  EXPECT_EQ(w.count(w.table("_transaksi_log"), "where id_jenis_transaksi = 10"), 0);
  nonTunai->clear();
  QTest::keyClicks(nonTunai, "999999999999999");
  tunai->clear();
  QTest::keyClicks(tunai, "999999999999999");
  EXPECT_TRUE(w.grab("saldo_awal_besar.png"));
  ShellWindow::tap(dialog->findChild<QWidget*>("simpanSaldoAwal"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog() == nullptr; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    auto* t = qobject_cast<DataTableShow*>(screen->tableArea());
    // Twice 999,999,999,999,999 is 1,999,999,999,999,998. The final 8 would be lost if the sum
    // were rounded or shortened on its way to the table.
    return t && t->model() && t->model()->cell(0, 3) == "Rp1.999.999.999.999.998";
  }, 3000));
  auto* t = qobject_cast<DataTableShow*>(screen->tableArea());
  EXPECT_EQ(t->model()->cell(0, 1), "Rp999.999.999.999.999");
  EXPECT_TRUE(w.grab("saldo_kas_besar.png"));
}

}  // namespace
}  // namespace lumora::app
