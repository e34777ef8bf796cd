// The screens a shop reads figures on, opened from the menu column of the home screen at the two till
// sizes, so each gets the pane the app really gives it (sidebar and menu column beside it): every
// figure and every button a user needs lies whole inside the pane, or a scroll bar the user sees
// reaches it, and no text is cut short.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "app/backoffice/transaksi_lainnya.h"
#include "app/cashier/pos_produk.h"
#include "app/forms/datetime.h"
#include "app/qris/generate_qris.h"
#include "app/qris/qris_payment.h"
#include "app/reports/laporan_kasir.h"
#include "app/reports/laporan_periode.h"
#include "app/reports/laporan_view.h"
#include "app/reports/set_data_table.h"
#include "app/sales/transaksi.h"
#include "app/shell/dashboard.h"
#include "app/shell/halaman_utama.h"
#include "support/pane_window.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::coversNone;
using lumora::testing::PaneWindow;
using lumora::testing::ShellWindow;
using lumora::testing::reachable;
using lumora::testing::showsWhole;
using Json = nlohmann::ordered_json;

const QSize kSizes[] = {QSize(1366, 768), QSize(1024, 600)};

QString sizeName(QSize s) { return QString("%1x%2").arg(s.width()).arg(s.height()); }

// A month of big figures: takings in the hundreds of millions, costs, an opening balance.
void bigMonth(PaneWindow& w) {
  const std::string log = w.table("_transaksi_log");
  const std::string year = std::to_string(QDate::currentDate().year());
  const std::string month = QDate::currentDate().toString("MM").toStdString();
  struct Line {
    int kind;
    const char* status;
    const char* bayar;
    int64_t total;
  };
  for (const Line& l : {Line{7, "MASUK", "TUNAI", 666810000}, Line{7, "MASUK", "NON TUNAI", 1185000000},
                        Line{3, "MASUK", "TUNAI", 397000}, Line{4, "KELUAR", "TUNAI", 88123456},
                        Line{4, "KELUAR", "NON TUNAI", 123456789}, Line{10, "MASUK", "TUNAI", 250000000}})
    lumora::testing::insertRow(w.context().db(), log,
                               {{"id_jenis_transaksi", l.kind}, {"status", l.status}, {"status_transaksi", "Tersimpan"},
                                {"jenis_pembayaran", l.bayar}, {"tgl", year + "-" + month + "-02"}, {"jumlah", 1},
                                {"harga", l.total}, {"total", l.total}, {"nama_transaksi", "Baris"}});
}

void pressIn(QWidget* screen, const char* name) {
  auto* b = screen->findChild<QWidget*>(name);
  ASSERT_NE(b, nullptr) << name;
  auto* button = qobject_cast<QAbstractButton*>(b) ? qobject_cast<QAbstractButton*>(b) : b->findChild<QAbstractButton*>();
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::qWait(30);
}

// The button of a Button() holder (the holder is named, the push button inside it carries the text).
QWidget* buttonOf(QWidget* screen, const char* name) {
  auto* holder = screen->findChild<QWidget*>(name);
  if (!holder) return nullptr;
  if (auto* b = qobject_cast<QAbstractButton*>(holder)) return b;
  auto* b = holder->findChild<QAbstractButton*>();
  return b ? static_cast<QWidget*>(b) : holder;
}

// A column of a report table: inside the table's view, or behind a horizontal scroll bar the user sees.
::testing::AssertionResult columnReachable(DataTableShow* shown, const QString& title, const QWidget* pane) {
  if (!shown || !shown->table()) return ::testing::AssertionFailure() << "no table";
  QTableView* t = shown->table();
  int column = -1;
  for (int c = 0; c < t->model()->columnCount(); ++c)
    if (t->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title) column = c;
  if (column < 0) return ::testing::AssertionFailure() << "no column " << title.toStdString();
  const int right = t->horizontalHeader()->sectionViewportPosition(column) + t->horizontalHeader()->sectionSize(column);
  if (right > t->viewport()->width() && !t->horizontalScrollBar()->isVisible())
    return ::testing::AssertionFailure() << title.toStdString() << " ends at " << right << " beyond the view's "
                                         << t->viewport()->width() << " with no scroll bar";
  return reachable(t, pane);
}

TEST(ReadablePane, SaldoKasButtonsAndTotalColumn) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    bigMonth(w);
    auto* screen = qobject_cast<SaldoKas*>(w.openMenu("Saldo Kas"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(w.grab("readable_saldo_kas_" + sizeName(size) + ".png"));
    for (const char* name : {"lihatData", "cetakData", "tambahSaldoAwal"})
      EXPECT_TRUE(reachable(buttonOf(screen, name), w.pane())) << name;
    auto* table = screen->findChild<DataTableShow*>("dataTable");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->table() != nullptr; }, 3000));
    EXPECT_TRUE(columnReachable(table, "Total Keseluruhan", w.pane()));
  }
}

TEST(ReadablePane, LabaRugiTilesShowWholeFigures) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    bigMonth(w);
    auto* screen = qobject_cast<LabaRugi*>(w.openMenu("Laba Rugi"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(w.grab("readable_laba_rugi_" + sizeName(size) + ".png"));
    const auto values = screen->findChildren<QLabel*>("tileValue");
    ASSERT_EQ(values.size(), 3);
    for (QLabel* v : values) {
      EXPECT_TRUE(v->text().startsWith("Rp.")) << v->text().toStdString();
      EXPECT_TRUE(reachable(v, w.pane())) << v->text().toStdString();
    }
    for (const char* name : {"lihatData", "cetakData"}) EXPECT_TRUE(reachable(buttonOf(screen, name), w.pane())) << name;
  }
}

TEST(ReadablePane, DashboardTilesShowWholeFigures) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    bigMonth(w);
    lumora::testing::insertRow(w.context().db(), w.table("_produk"), lumora::testing::produkRow(1, "Sabun", 118500000, 10));
    // The Dashboard is the pane's first screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<Dashboard*>(w.pane()->screen()) != nullptr; }, 3000));
    auto* dash = qobject_cast<Dashboard*>(w.pane()->screen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dash->findChildren<QLabel*>("tileValue").isEmpty(); }, 5000));
    QTest::qWait(30);
    EXPECT_TRUE(w.grab("readable_dashboard_" + sizeName(size) + ".png"));
    auto values = dash->findChildren<QLabel*>("tileValue") + dash->findChildren<QLabel*>("balanceValue");
    for (QLabel* v : values) EXPECT_TRUE(reachable(v, w.pane())) << v->text().toStdString();
    auto boxes = dash->findChildren<QWidget*>("dashboardTile") + dash->findChildren<QWidget*>("balanceCard");
    ASSERT_FALSE(boxes.isEmpty());
    for (QWidget* b : boxes) EXPECT_TRUE(reachable(b, w.pane())) << b->property("judul").toString().toStdString();
    for (const char* name : {"lihatData1", "lihatData2"}) EXPECT_TRUE(reachable(buttonOf(dash, name), w.pane())) << name;
  }
}

TEST(ReadablePane, HubTotalsShowWhole) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    bigMonth(w);
    auto* hub = qobject_cast<TransaksiLainnya*>(w.openMenu("Transaksi Lainnya"));
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(w.grab("readable_hub_" + sizeName(size) + ".png"));
    for (const char* name : {"totalPemasukanAmount", "totalPengeluaranAmount"}) {
      auto* amount = hub->findChild<QLabel*>(name);
      ASSERT_NE(amount, nullptr) << name;
      EXPECT_TRUE(showsWhole(amount, w.pane())) << name;
    }
  }
}

TEST(ReadablePane, LaporanKasirDatesKeepTheirYear) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    auto* screen = qobject_cast<LaporanKasir*>(w.openMenu("Laporan Kasir"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(w.grab("readable_laporan_kasir_" + sizeName(size) + ".png"));
    for (const char* name : {"tanggalMulai", "tanggalBerakhir"}) {
      auto* field = screen->shiftTab()->findChild<Datetime*>(name);
      ASSERT_NE(field, nullptr) << name;
      auto* value = field->findChild<QLabel*>("inputDropdownValue");
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->text().size(), 10) << value->text().toStdString();  // dd/MM/yyyy
      EXPECT_TRUE(showsWhole(value, w.pane())) << name;
    }
    EXPECT_TRUE(showsWhole(screen->findChild<QWidget*>("pencarian"), w.pane()));
  }
}

TEST(ReadablePane, TheQrisPaymentShowsItsTotalWithoutScrolling) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    const Json record = {{"merchant_name", "TOKO MAKMUR JAYA CONTOH"}, {"tanda_id", "ID"},
                         {"merchant_id", "1020304050607"}, {"bank", "BANK CONTOH"}, {"merchant_city", "BANDUNG"},
                         {"identifikasi_bank", "ID.CO.CONTOH.WWW"},
                         {"qrcode_lengkap", "00020101021126570011ID.CO.CONTOH0118936000000000000000215MERCHANT0303UMI"
                                            "51440014ID.CO.QRIS.WWW0215ID10200000000000303UMI5204541153033605802ID"
                                            "5923TOKO MAKMUR JAYA CONTOH6007BANDUNG61054011162070703A016304ABCD"}};
    auto* card = openQrisCardSheet(w.context(), w.pane(), record, GenerateQris::payment, 1250000);
    ASSERT_NE(card, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(w.grab("readable_qris_" + sizeName(size) + ".png"));
    auto* total = card->findChild<QLabel*>("qrisTotal");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), "TOTAL : Rp1.250.000");
    EXPECT_TRUE(showsWhole(total, w.root.get())) << "without scrolling";
    EXPECT_TRUE(showsWhole(static_cast<GenerateQris*>(card)->qr(), w.root.get()));
    auto* qr = static_cast<GenerateQris*>(card)->qr();
    EXPECT_GE(qr->width(), 180);
    // The code stands clear of the texts around it.
    const QRect code(qr->mapTo(w.root.get(), QPoint(0, 0)), qr->size());
    for (const char* name : {"qrisNmid", "qrisBank"}) {
      auto* text = card->findChild<QLabel*>(name);
      ASSERT_NE(text, nullptr) << name;
      EXPECT_FALSE(code.intersects(QRect(text->mapTo(w.root.get(), QPoint(0, 0)), text->size()))) << name;
    }
  }
}

// The Pemasukan list: a name of 10,000 characters leaves every row's amount whole, in the money format,
// and the add button covers no amount.
TEST(ReadablePane, PemasukanListKeepsItsAmounts) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    for (int i = 1; i <= 12; ++i)
      lumora::testing::insertRow(
          w.context().db(), w.table("_transaksi_log"),
          {{"id_transaksi", i}, {"kode_transaksi", "PML-" + std::to_string(i)}, {"id_jenis_transaksi", 3},
           {"status", "MASUK"}, {"status_transaksi", "Tersimpan"}, {"jenis_pembayaran", "TUNAI"}, {"tgl", today},
           {"jumlah", 1}, {"harga", 397000 + i}, {"total", 397000 + i},
           {"nama_transaksi", i == 3 ? std::string(10000, 'N') : "Sewa Etalase " + std::to_string(i)}});
    auto* list = qobject_cast<Transaksi*>(w.openMenu("Pemasukan Lainnya"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->tiles().size() >= 8; }, 3000));
    QTest::qWait(30);
    EXPECT_TRUE(w.grab("readable_pemasukan_" + sizeName(size) + ".png"));
    QList<QLabel*> amounts;
    for (TransaksiTile* tile : list->tiles()) {
      auto* amount = tile->findChild<QLabel*>("tileKanan");
      ASSERT_NE(amount, nullptr);
      EXPECT_TRUE(amount->text().startsWith("Rp397.0")) << amount->text().toStdString();
      amounts << amount;
    }
    EXPECT_TRUE(coversNone(list->findChild<QWidget*>("tambahData"), amounts));
    for (QLabel* amount : amounts)
      if (amount->isVisible()) EXPECT_TRUE(reachable(amount, w.pane())) << amount->text().toStdString();
  }
}

// The filter dialog of a finance and of a product sub-report, opened from its chooser: at 1366x768
// "Lihat Data" and "Cetak Data" show whole without scrolling, at 1024x600 whole or behind a scroll bar
// the user sees; every filter of the dialog is reachable at both.
TEST(ReadablePane, TheReportFormDialogShowsItsButtons) {
  struct Case {
    const char* menu;
    const char* label;
  };
  for (QSize size : kSizes) {
    for (const Case& c : {Case{"Laporan Keuangan", "Penjualan"}, Case{"Laporan Produk", "Produk Terlaris"}}) {
      SCOPED_TRACE(sizeName(size).toStdString() + " " + c.label);
      PaneWindow w("10002", size);
      auto* chooser = qobject_cast<LaporanView*>(w.openMenu(c.menu));
      ASSERT_NE(chooser, nullptr);
      QWidget* tile = nullptr;
      for (QWidget* t : chooser->tiles())
        if (t->property("label").toString() == c.label) tile = t;
      ShellWindow::tap(tile);
      QTest::qWait(30);
      QWidget* dialog = w.dialog();
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(w.grab(QString("readable_report_dialog_%1_%2.png").arg(c.label).arg(sizeName(size)).replace(' ', '_')));
      for (const char* name : {"lihatData", "cetakData"}) {
        QWidget* button = buttonOf(dialog, name);
        if (size.height() >= 768)
          EXPECT_TRUE(showsWhole(button, dialog)) << name << " without scrolling";
        else
          EXPECT_TRUE(reachable(button, dialog)) << name;
      }
      for (const char* name : {"tanggalMulai", "tanggalBerakhir", "statusTransaksi", "jenisPembayaran",
                               "berdasarkanUrutan", "urutBerdasarkan", "ukuran"})
        if (auto* filter = dialog->findChild<QWidget*>(name)) EXPECT_TRUE(reachable(filter, dialog)) << name;
    }
  }
}

// A stock form from the hub's "Produk Masuk": at both sizes the form shows whole.
TEST(ReadablePane, AStockFormShowsWhole) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    bigMonth(w);
    auto* list = qobject_cast<Transaksi*>(w.openMenu("Produk Masuk"));
    ASSERT_NE(list, nullptr);
    pressIn(list, "tambahData");
    QWidget* form = w.dialog();
    ASSERT_NE(form, nullptr);
    QTest::qWait(30);
    EXPECT_TRUE(w.grab("readable_stock_form_" + sizeName(size) + ".png"));
    EXPECT_TRUE(showsWhole(form, w.root.get()));
    EXPECT_EQ(w.root->size(), size);
  }
}

// The tabbed main menu at both till sizes: the window keeps the screen's size (the menu asks for no
// more), and on every tab the four tab buttons, the centre button and the way home lie whole on the
// screen; the two balance cards stand side by side, each figure whole.
TEST(ReadablePane, TheTabbedMainMenuFitsTheScreen) {
  for (QSize size : kSizes) {
    SCOPED_TRACE(sizeName(size).toStdString());
    PaneWindow w("10002", size);
    w.context().akun.saldo = "1185000000";
    w.context().akun.point = "1250340";
    auto* menu = new HalamanUtama(w.context());
    w.root->navigator()->push(menu);
    QTest::qWait(50);
    EXPECT_LE(menu->minimumSizeHint().height(), size.height());
    EXPECT_LE(menu->minimumSizeHint().width(), size.width());
    EXPECT_EQ(w.root->size(), size);

    const auto cards = menu->findChildren<QWidget*>("balanceCard");
    ASSERT_EQ(cards.size(), 2);
    const QRect first(cards[0]->mapTo(w.root.get(), QPoint()), cards[0]->size());
    const QRect second(cards[1]->mapTo(w.root.get(), QPoint()), cards[1]->size());
    EXPECT_FALSE(first.intersects(second)) << "the balance cards overlap";
    for (QLabel* v : menu->findChildren<QLabel*>("balanceValue")) EXPECT_TRUE(reachable(v, menu)) << v->text().toStdString();
    for (QLabel* t : menu->findChildren<QLabel*>("balanceTitle")) EXPECT_TRUE(reachable(t, menu)) << t->text().toStdString();

    const char* tabs[] = {"tab_home", "tab_public", "tab_shopping_cart", "tab_person"};
    for (int i = 0; i < 4; ++i) {
      ShellWindow::tap(menu->findChild<QWidget*>(tabs[i]));
      QTest::qWait(50);
      EXPECT_EQ(menu->currentIndex(), i);
      EXPECT_EQ(w.root->size(), size);
      EXPECT_TRUE(w.grab(QString("readable_main_menu_tab%1_%2.png").arg(i).arg(sizeName(size))));
      for (const char* name : {"tab_home", "tab_public", "tab_shopping_cart", "tab_person", "posButton", "halamanUtamaBack"})
        EXPECT_TRUE(showsWhole(menu->findChild<QWidget*>(name), w.root.get())) << "tab " << i << ": " << name;
    }
  }
}

// The code badge of a catalogue tile keeps the code's start: too long for a narrow tile it is cut at
// its end, never on its left ("3RG-…" read as another code).
TEST(ReadablePane, TheCodeBadgeKeepsTheCodesStart) {
  PaneWindow w("10002", {1024, 600});
  for (int width : {130, 150, 190}) {
    SCOPED_TRACE(width);
    auto* tile = new ProdukTile(w.context(), true);
    tile->setParent(w.pane());
    tile->setEntry({{"kode_produk", "BRG-0002-0001-0003"}, {"nama", "Sabun"}, {"harga_jual", 5000}, {"gambar", ""}});
    tile->setGeometry(0, 0, width, 190);
    tile->show();
    QTest::qWait(5);
    const ProdukTile::ShownBadge badge = tile->kodeBadge();
    EXPECT_EQ(tile->kodeText(), "BRG-0002-0001-0003");
    EXPECT_TRUE(badge.text.startsWith("BRG-")) << badge.text.toStdString();
    // The badge lies inside the tile, its text inside its padding (6 a side).
    EXPECT_TRUE(badge.visible);
    EXPECT_TRUE(tile->rect().contains(badge.rect)) << badge.text.toStdString();
    EXPECT_LE(QFontMetrics(badge.font).horizontalAdvance(badge.text), badge.rect.width() - 12) << badge.text.toStdString();
    delete tile;
  }
}

}  // namespace
}  // namespace lumora::app
