// The item reports and the period statements end to end against the devserver's demo shops with their
// history: a shift open, the "Menu Laporan" entries opened from the page of menus, each report read;
// the opening capital reaching the devserver at once ("Online & Offline") or through "Resubmit Data".
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "account/akun.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/laporan_item.h"
#include "app/reports/laporan_periode.h"
#include "app/reports/laporan_view.h"
#include "app/reports/set_data_table.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "demo_shop.h"
#include "reports/saldo_kas.h"
#include "support/pdf_tools.h"
#include "sync/resubmit.h"

namespace lumora::app {
namespace {

// Derives from DemoShop, so a test reaches the context, window and server directly. Another test
// file has a struct of the same name; both sit in unnamed namespaces, which keeps them apart when
// linked into one program.
struct ReportDay : DemoShop {
  PageMenu* menu = nullptr;
  explicit ReportDay(const std::string& word, const std::string& koneksi = "Online & Offline") : DemoShop(word, true) {
    // The comparison yields 1 or 0 in SQLite, so one update turns the chosen mode on and the
    // others off. With "Offline", the row of that name gets 1 and "Online & Offline" gets 0. A
    // name that matches no row would switch them all off.
    db::updateSqlite(ctx->db(), "m_settingan_aplikasi", "status = (nama_fild = ?)", "kategori = 'Koneksi'", {koneksi});
    // Replaces DemoShop's fixed 2024 clock before the shift is written, so the shift falls on
    // today and the reports' current month is the real one.
    ctx->setClock(std::make_shared<SystemClock>());
    db::insertSqlite(ctx->db(), "t_checking", "id, id_toko, waktu_start, waktu_stop, tgl, status", "?, ?, ?, '', ?, 'ON'",
                     {int64_t{90'000'000}, ctx->akun.id_toko, getDateTime(ctx->clock()), getDate(ctx->clock())});
    account::setToken(*ctx);
    EXPECT_EQ(ctx->akun.status_work, "ON");
    menu = new PageMenu(*ctx);
    root->navigator()->replaceTop(menu);
    QApplication::processEvents();
  }
  // Returns the screen shown after the tap, of whatever type. A timeout is not reported here: the
  // old screen comes back, and the caller's cast to the expected type turns it into null.
  QWidget* open(const char* tile) {
    auto* t = menu->findChild<MenuDarkTile*>(QString("menuTile_") + tile);
    EXPECT_NE(t, nullptr) << tile;
    if (!t) return nullptr;
    // A QPointer becomes null when the old screen is deleted. A plain pointer could by chance
    // equal the address of the new screen, and the change would go unnoticed.
    QPointer<QWidget> before = menu->content()->screen();
    QTest::mouseClick(t, Qt::LeftButton);
    QTest::qWaitFor([&] { return menu->content()->screen() && menu->content()->screen() != before; }, 3000);
    return menu->content()->screen();
  }
  // A failed assert here leaves only this helper, and the calling test carries on. Like the other
  // wrappers, the named widget holds the button that takes the click.
  static void press(QWidget* in, const char* name) {
    ASSERT_NE(in->findChild<QWidget*>(name), nullptr) << name;
    QTest::mouseClick(in->findChild<QWidget*>(name)->findChild<QPushButton*>(), Qt::LeftButton);
    QApplication::processEvents();
  }
  // The sub-report labelled label of chooser, sorted by column, as a table page.
  ReportTableModel* itemTable(LaporanView* chooser, const QString& label, const char* column) {
    for (QWidget* tile : chooser->tiles())
      if (tile->findChild<QLabel*>("tileLabel")->text() == label) {
        QTest::mouseClick(tile, Qt::LeftButton);
        QApplication::processEvents();
        // The filter is a child of the dialog card, whereas the table page further down is the
        // card itself, hence findChild here and a cast there.
        auto* filter = top() ? top()->findChild<LaporanItem*>() : nullptr;
        if (!filter) return nullptr;
        // Slot 8 takes the column to sort by and slot 7 the direction, highest first. Both must be
        // set before "lihatData" is pressed.
        ctx->formSlots.setSpinnertxt("8", column);
        ctx->formSlots.setSpinnertxt("7", "Tertinggi");
        press(filter, "lihatData");
        auto* table = qobject_cast<setDataTable*>(top());
        // A missing table page and a model that never arrives both give null. On success the
        // filter and the table stay open, one over the other, and the caller has to close them.
        if (!table || !QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 3000)) return nullptr;
        return table->table()->model();
      }
    // Reached only when no tile carries the label; ADD_FAILURE is used because it also works in a
    // function that returns a value.
    ADD_FAILURE() << "no tile " << label.toStdString();
    return nullptr;
  }
  // Reads the devserver's own table, not the local database, so a row counts once it has really
  // arrived. For the retail shop the table is "t_retail_transaksi_log", and rows of type 10 are
  // kept.
  nlohmann::ordered_json capitalOnServer() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // std::stoll throws on an empty string, so an empty shop id is read as 0.
    for (const auto& r : server->tableRows(ctx->akun.id_toko.empty() ? 0 : std::stoll(ctx->akun.id_toko),
                                           "t_" + ctx->pos.tabel_kode + "_transaksi_log"))
      if (r["id_jenis_transaksi"] == 10) out.push_back(r);
    return out;
  }
};

TEST(LaporanPeriodeEndToEnd, RetailProfitStatementsAndTheOpeningCapital) {
  ReportDay day("retail");
  auto* chooser = qobject_cast<LaporanView*>(day.open("Laporan Produk"));
  ASSERT_NE(chooser, nullptr);
  ReportTableModel* profit = day.itemTable(chooser, "Profit Produk", "Total Penjualan");
  ASSERT_NE(profit, nullptr);
  ASSERT_GT(profit->rowCount(), 0);
  EXPECT_NE(profit->cell(0, 4), "0");  // this month's best-selling product
  const QString best = profit->cell(0, 2).section(QChar(0x20), 0, 0);  // its first word: a long name wraps
  lumora::testing::saveGrab(day.root.get(), "e2e_profit_produk.png");
  // Escape closes the table and uncovers the filter it was opened from, which the next assert
  // confirms. The PDF is then made from that same filter with no new choices.
  QTest::keyClick(day.top(), Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_NE(day.top()->findChild<LaporanItem*>(), nullptr);
  ReportDay::press(day.top()->findChild<LaporanItem*>(), "cetakData");
  auto* pdf = qobject_cast<CetakPDF*>(day.top());
  ASSERT_NE(pdf, nullptr);
  // Connected before ready() is asked, so a signal sent during the wait is not lost.
  QSignalSpy loaded(pdf, &CetakPDF::loaded);
  ASSERT_TRUE(pdf->ready() || loaded.wait(20000));
  QTemporaryDir dir;
  QFile file(dir.filePath("profit.pdf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(pdf->bytes());
  // Closing writes out what is still buffered; pdfText opens the file by its path and would
  // otherwise miss the end of it.
  file.close();
  const QString text = lumora::testing::pdfText(file.fileName());
  EXPECT_TRUE(text.contains("Dari Tanggal")) << text.toStdString();
  // The word was taken from the table's first row, so this ties the PDF to the same best seller
  // the table showed.
  EXPECT_TRUE(text.contains(best)) << text.toStdString();
  // Two dialogs are open, the PDF over the filter. Both have to go before the next menu tile can
  // be tapped.
  day.root->dialogs()->popDialog();
  day.root->dialogs()->popDialog();

  auto* labaRugi = qobject_cast<LabaRugi*>(day.open("Laba Rugi"));
  ASSERT_NE(labaRugi, nullptr);
  auto* statement = qobject_cast<DataTableShow*>(labaRugi->tableArea());
  ASSERT_NE(statement, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return statement->model() != nullptr; }, 3000));
  EXPECT_EQ(statement->model()->cell(0, 0), "PENDAPATAN :");
  EXPECT_NE(statement->model()->cell(1, 1), "Rp0");  // this month's sales
  lumora::testing::saveGrab(day.root.get(), "e2e_laba_rugi.png");

  auto* pajak = qobject_cast<PajakPPh*>(day.open("Pajak PPh"));
  ASSERT_NE(pajak, nullptr);
  ASSERT_NE(qobject_cast<DataTableShow*>(pajak->tableArea()), nullptr);

  auto* saldo = qobject_cast<SaldoKas*>(day.open("Saldo Kas"));
  ASSERT_NE(saldo, nullptr);
  saldo->tambahSaldoAwal();
  ASSERT_NE(qobject_cast<AddSaldoAwal*>(day.top()), nullptr);
  // The two amounts add up to the Rp2.000.000 expected in the cash table below: 1,500,000 +
  // 500,000.
  day.ctx->formSlots.setEdit(17)->setText("1500000");
  day.ctx->formSlots.setEdit(18)->setText("500000");
  QTest::mouseClick(day.top()->findChild<QWidget*>("simpanSaldoAwal"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.top() == nullptr; }, 5000));
  // One row per amount. The dialog may close before the rows reach the server, so this is a wait
  // of its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.capitalOnServer().size() == 2; }, 5000));
  // Nothing may be left in the resubmit queue, as the online mode sends the rows at once.
  EXPECT_EQ(db::selectSqlite(day.ctx->db(), "m_resubmit", "count(*) n")[0]["n"], 0);
  // The table is read again once the dialog has gone.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    // The table area is fetched at each poll because reloading may replace it, and the checks
    // before cell() cover the time when it has no model yet.
    auto* cash = qobject_cast<DataTableShow*>(saldo->tableArea());
    return cash && cash->model() && cash->model()->cell(0, 3) == "Rp2.000.000";
  }, 3000));
  lumora::testing::saveGrab(day.root.get(), "e2e_saldo_kas.png");
}

TEST(LaporanPeriodeEndToEnd, OfflineOpeningCapitalWaitsForResubmit) {
  ReportDay day("retail", "Offline");
  day.ctx->formSlots.setEdit(17)->setText("100000");
  day.ctx->formSlots.setEdit(18)->setText("200000");
  // Called without the dialog: the amounts are read from the two edit slots filled above.
  reports::simpanSaldoAwal(*day.ctx);
  EXPECT_EQ(db::selectSqlite(day.ctx->db(), "m_resubmit", "count(*) n")[0]["n"], 2);
  // Checked before the resubmit, to show that offline saving queues both rows and sends neither.
  EXPECT_TRUE(day.capitalOnServer().empty());
  EXPECT_TRUE(sync::simpandataresubmit(*day.ctx).started);
  // "started" says only that the sending has begun, so the arrival is waited for. The pause after
  // it gives the app time to handle the answer and empty its queue.
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.capitalOnServer().size() == 2; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(db::selectSqlite(day.ctx->db(), "m_resubmit", "count(*) n")[0]["n"], 0);
  // A second run with an empty queue still reports that it started. The pause gives a wrongly
  // repeated row time to arrive, and the count must stay at 2.
  EXPECT_TRUE(sync::simpandataresubmit(*day.ctx).started);
  QTest::qWait(50);
  EXPECT_EQ(day.capitalOnServer().size(), 2u);
}

TEST(LaporanPeriodeEndToEnd, MenuItemsExaminationsAndRentals) {
  struct Case {
    const char *word, *tile, *label, *column;
  };
  const Case cases[] = {{"resto", "Laporan Menu", "Omset Menu", "Total Penjualan"},
                        {"klinik", "Laporan Pemeriksaan", "Omset Layanan Pemeriksaan", "Total Transaksi"},
                        {"rental", "Laporan Rental", "Omset Layanan Rental", "Total Transaksi"}};
  for (const auto& c : cases) {
    // The cases share the same lines, so the trace names the shop in a failure message.
    SCOPED_TRACE(c.word);
    // Built inside the loop, so each shop gets its own server, data folder and window, gone before
    // the next begins. A failed assert ends the whole test, and the shops after it are not run.
    ReportDay day(c.word);
    auto* chooser = qobject_cast<LaporanView*>(day.open(c.tile));
    ASSERT_NE(chooser, nullptr);
    ReportTableModel* table = day.itemTable(chooser, c.label, c.column);
    ASSERT_NE(table, nullptr);
    EXPECT_GT(table->rowCount(), 0);
    lumora::testing::saveGrab(day.root.get(), QString("e2e_item_%1.png").arg(c.word));
  }
}

}  // namespace
}  // namespace lumora::app
