// The material stock report's three tabs, and the rental customers and clinic patients: list,
// history, the record's sheet and the chat button; grabbed at both till sizes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "app/common/navigator.h"
#include "app/common/text_view.h"
#include "app/reports/laporan_pelanggan.h"
#include "app/reports/laporan_stok_bahan.h"
#include "app/reports/report_row_list.h"
#include "app/reports/set_data_table.h"
#include "app/router/set_action.h"
#include "app/router/url_launcher.h"
#include "app/shell/page_content.h"
#include "app/shell/shell_test_support.h"
#include "common/dates.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::ShellWindow;
using Json = nlohmann::ordered_json;

// Opens the material stock report and the customer and patient reports through the router, and
// compares tiles, histories and sheets with figures that follow from a few seeded rows. The window
// types insert their rows while they are constructed, so the data is in place before a screen is
// built; the error test drops its table between those two steps. Screens and pages fill in after
// they are shown, so the tests wait on a signal or poll for the rows before reading them. Pending
// layout requests are flushed ahead of the grabs, so the pictures show final sizes.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
  }
}

// The titles come in the order of the widget tree, so comparing the list also checks the order of
// the tiles.
QStringList tileTitles(QWidget* view) {
  QStringList out;
  for (auto* l : view->findChildren<QLabel*>("collapseTitleText")) out << l->text();
  return out;
}

struct RestoWindow : ShellWindow {
  explicit RestoWindow(QSize size = {1366, 768}) : ShellWindow("10003", size) {
    auto& db = ctx->db();
    const auto row = [&](const std::string& t, const Json& r) { lumora::testing::insertRow(db, t, r); };
    // Here jumlah is the content of one package and stok_awal the number of packages at the start:
    // Beras begins with 2 x 1000 gram, Telur with 3 x 10 butir.
    row("t_resto_bahan", {{"id", 1}, {"nama_bahan", "Beras"}, {"jumlah", 1000}, {"satuan", "gram"}, {"stok_awal", 2}});
    row("t_resto_bahan", {{"id", 2}, {"nama_bahan", "Telur"}, {"jumlah", 10}, {"satuan", "butir"}, {"stok_awal", 3}});
    // Garam is in no recipe, and the expected list of materials leaves it out.
    row("t_resto_bahan", {{"id", 3}, {"nama_bahan", "Garam"}, {"jumlah", 500}, {"satuan", "gram"}, {"stok_awal", 1}});
    row(table("_menu"), {{"id", 10}, {"nama", "Nasi Goreng"}});
    row(table("_menu"), {{"id", 11}, {"nama", "Es Teh"}});
    // One Nasi Goreng takes 100 gram of Beras and 1 Telur. Es Teh gets no recipe rows, which is
    // why its tile reads 0.
    row("t_resto_menu_takaran", {{"id_menu", 10}, {"id_bahan", 1}, {"jumlah", 100}});
    row("t_resto_menu_takaran", {{"id_menu", 10}, {"id_bahan", 2}, {"jumlah", 1}});
    // Adds 3 packages of Beras to the opening 2, so 5000 gram are there before anything is sold.
    row(table("_transaksi_log"), {{"id_jenis_transaksi", 13}, {"id_produk", 1}, {"jumlah", 3}, {"total", 30000},
                                  {"status_transaksi", "Tersimpan"}, {"tgl", "2024-03-01"}, {"jenis_pembayaran", "TUNAI"}});
    // Selling 15 portions uses 1500 gram of Beras and 15 Telur.
    row(table("_transaksi_log"), {{"id_jenis_transaksi", 7}, {"id_menu", 10}, {"jumlah", 15}, {"total", 150000},
                                  {"status_transaksi", "Tersimpan"}, {"tgl", "2024-03-02"}, {"jenis_pembayaran", "TUNAI"}});
  }
  LaporanStokBahan* open() {
    auto* screen = qobject_cast<LaporanStokBahan*>(setAction(*ctx, "laporan_stok_bahan", Json::object(), {}));
    EXPECT_NE(screen, nullptr);
    // The spy has to exist before show(), because a signal sent while showing would otherwise be
    // missed.
    QSignalSpy built(screen, &LaporanStokBahan::built);
    show(screen);
    // wait() only sees signals that come after it is called, so the count is checked first for a
    // screen that has already finished.
    EXPECT_TRUE(built.count() > 0 || built.wait(3000));
    return screen;
  }
};

TEST(LaporanStokBahanScreen, ThreeTabsBuiltOnOpeningWithATileOpen) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    RestoWindow w(size);
    LaporanStokBahan* screen = w.open();
    ASSERT_EQ(screen->tabs()->count(), 3);
    EXPECT_EQ(screen->tabs()->tabText(2), "Transaksi Bahan");
    EXPECT_EQ(screen->tabs()->tabText(0), "Stok && Takaran Menu") << "the ampersand shows, no shortcut mark";
    // The scarcest material decides: 3,500 gram of Beras is enough for 35 portions, but 15 Telur
    // for just 15.
    EXPECT_EQ(tileTitles(screen->takaranView()), (QStringList{"Es Teh - Stok Ready 0", "Nasi Goreng - Stok Ready 15"}));
    // Packages left are rounded: 5000 - 1500 = 3500 gram is 3.5 packages, shown as 4, and 30 - 15
    // = 15 butir is 1.5, shown as 2. The exact amount stands in brackets.
    EXPECT_EQ(tileTitles(screen->bahanView()),
              (QStringList{"Beras - Stok Ready 4 (3,500 gram)", "Telur - Stok Ready 2 (15 butir)"}));
    auto tiles = screen->takaranView()->findChildren<CollapseSection*>();
    ASSERT_EQ(tiles.size(), 2);
    // The second tile is Nasi Goreng, the menu that has a recipe to show.
    tiles[1]->setOpen(true);
    settle();
    EXPECT_TRUE(w.grab(QString("stok_bahan_takaran_%1.png").arg(size.width())));
    screen->tabs()->setCurrentIndex(1);
    screen->bahanView()->findChildren<CollapseSection*>()[0]->setOpen(true);
    settle();
    EXPECT_TRUE(w.grab(QString("stok_bahan_bahan_%1.png").arg(size.width())));

    screen->tabs()->setCurrentIndex(2);
    auto* transaksi = screen->findChild<StokBahanTransaksi*>();
    ASSERT_NE(transaksi, nullptr);
    settle();
    EXPECT_TRUE(w.grab(QString("stok_bahan_transaksi_%1.png").arg(size.width())));
    // With neither choice made, the first missing one is reported alone; slot "8" is checked ahead
    // of slot "7". Filling them one at a time brings out both messages.
    transaksi->setAksidata("lihat");
    EXPECT_EQ(w.lastToast(), "Berdasarkan Urutan Belum Di Pilih");
    w.context().formSlots.setSpinnertxt("8", "Stok Keluar");
    transaksi->setAksidata("lihat");
    EXPECT_EQ(w.lastToast(), "Jenis Urut Belum Di Pilih");
    w.context().formSlots.setSpinnertxt("7", "Tertinggi");
    // The range takes in both log rows, dated 1 and 2 March.
    w.context().formSlots.setDate("1", "2024-03-01");
    w.context().formSlots.setDate("2", "2024-03-07");
    transaksi->setAksidata("lihat");
    auto* page = w.root->findChild<setDataTable*>();
    ASSERT_NE(page, nullptr);
    settle();
    EXPECT_TRUE(w.grab(QString("stok_bahan_table_%1.png").arg(size.width())));
  }
}

TEST(LaporanStokBahanScreen, WithoutTheRecipeTableBothViewsShowTheErrorView) {
  RestoWindow w;
  // Dropped before opening, since both views are loaded as the screen opens. open() still expects
  // the built signal, so a failed load has to finish the screen too.
  w.context().db().exec("drop table t_resto_menu_takaran");
  LaporanStokBahan* screen = w.open();
  EXPECT_EQ(screen->takaranView()->objectName(), "errorLoad");
  EXPECT_EQ(screen->bahanView()->objectName(), "errorLoad");
}

// Seeds three customer rows for two people and two rentals for one of them, so a test can check
// the merging by NIK and a history that mixes a service with a technician.
struct RentalWindow : ShellWindow {
  explicit RentalWindow(QSize size = {1366, 768}) : ShellWindow("10008", size) {
    const auto row = [&](const std::string& suffix, const Json& r) { lumora::testing::insertRow(ctx->db(), table(suffix), r); };
    row("_transaksi_pelanggan", {{"nik", "3301"}, {"nama", "Hendra"}, {"alamat", "Jl. Dago"}, {"tlp", "081298760801"}});
    row("_transaksi_pelanggan", {{"nik", "3302"}, {"nama", "Maya"}, {"alamat", "Jl. Riau"}, {"tlp", "+6285712340802"}});
    // The same NIK again with a newer address: the list must show this person once, with this
    // address.
    row("_transaksi_pelanggan", {{"nik", "3301"}, {"nama", "Hendra"}, {"alamat", "Jl. Cihampelas"}, {"tlp", "081298760801"}});
    row("_service", {{"id", 5}, {"nama", "Kamera Mirrorless"}});
    row("_teknisi", {{"id", 8}, {"nama_teknisi", "Pak Sopir"}});
    const std::string today = getDate(ctx->clock());
    row("_transaksi", {{"kode_transaksi", "RN-1"}, {"status_transaksi", "Tersimpan"}, {"tgl", today},
                       {"nama_transaksi", "Sewa"}, {"jenis_pembayaran", "TUNAI"}});
    row("_transaksi", {{"kode_transaksi", "RN-2"}, {"status_transaksi", "Deposit"}, {"tgl", today}});
    row("_transaksi_detail", {{"kode_transaksi", "RN-1"}, {"nik", "3301"}, {"id_service", 5}, {"total", 250000},
                              {"waktu_mulai", "2024-01-01 08:00"}, {"waktu_selesai", "2024-01-02 08:00"},
                              {"jumlah_waktu", 1}, {"jenis_waktu", "Hari"}, {"status_transaksi", "Selesai"}});
    // This rental names a technician instead of a service, and the history title then takes the
    // technician's name. It is the later rental both by insertion and by start time, and it is
    // expected first.
    row("_transaksi_detail", {{"kode_transaksi", "RN-2"}, {"nik", "3301"}, {"id_teknisi", 8}, {"total", 50000},
                              {"waktu_mulai", "2099-01-01 08:00"}, {"waktu_selesai", "2099-01-02 08:00"},
                              {"status_transaksi", "Deposit"}});
  }
};

TEST(PersonReports, CustomersHistorySheetAndChat) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    RentalWindow w(size);
    // In the pane, a tap hands the detail entry to the page of menus.
    Json handed;
    // The callback writes to a local of this loop round, so the list must not call it once the
    // round is over.
    ReplaceEntry replace = [&](const Json& entry) { handed = entry; };
    auto* list = qobject_cast<PersonList*>(setAction(w.context(), "laporan_pelanggan", Json::object(), ActionData(replace)));
    ASSERT_NE(list, nullptr);
    w.show(list);
    // Three stored rows give two list entries.
    ASSERT_EQ(list->list()->rowCount(), 2);
    EXPECT_EQ(list->list()->rows()[0]->findChild<QLabel*>("tileSubtitle")->text(), "Jl. Cihampelas, NIK 3301");
    settle();
    EXPECT_TRUE(w.grab(QString("pelanggan_list_%1.png").arg(size.width())));
    ShellWindow::tap(list->list()->rows()[0]);
    EXPECT_EQ(handed["class"], "laporan_pelanggan_detail");
    EXPECT_EQ(handed["status"], "SetAction");
    EXPECT_EQ(handed["data"]["alamat"], "Jl. Cihampelas");

    // Opened elsewhere (the reports tab), the tap pushes the history as a page.
    auto* bare = qobject_cast<PersonList*>(setAction(w.context(), "laporan_pelanggan", Json::object(), {}));
    w.show(bare);
    ShellWindow::tap(bare->list()->rows()[0]);
    PersonHistory* history = nullptr;
    // The page can be found before its rows are loaded, so the poll asks for both. Comparing
    // against the exact number also keeps a half-filled history from passing.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      history = w.root->findChild<PersonHistory*>();
      return history && history->rows().size() == 2;
    }, 3000));
    EXPECT_EQ(history->rows()[0]->findChild<QLabel*>("tileTitle")->text(), "RN-2 - Pak Sopir");
    auto* badge = history->rows()[0]->findChild<QLabel*>("historyBadge");
    EXPECT_EQ(badge->text(), "Deposit");
    // The colour is written with its alpha first, so the leading ff means opaque.
    EXPECT_EQ(badge->property("colour").toString(), "#ffd2b103");
    EXPECT_EQ(history->rows()[1]->findChild<QLabel*>("historyBadge")->text(), "Selesai");
    settle();
    EXPECT_TRUE(w.grab(QString("pelanggan_history_%1.png").arg(size.width())));

    ShellWindow::tap(history->rows()[1]);
    QWidget* sheet = w.dialog();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "historySheet");
    // The cast cuts the fraction: 768 x 0.8 = 614.4 gives 614, and 600 x 0.8 gives 480.
    EXPECT_EQ(sheet->height(), static_cast<int>(size.height() * 0.8));
    settle();
    EXPECT_TRUE(w.grab(QString("pelanggan_sheet_%1.png").arg(size.width())));
    // The named widget is a wrapper; the button that takes the tap is inside it.
    auto* waButton = sheet->findChild<QWidget*>("hubungiWhatsApp")->findChild<QPushButton*>();
    RecordingUrlLauncher launcher({"whatsapp"});
    setUrlLauncher(&launcher);
    ShellWindow::tap(waButton);
    // The launcher is a local whose address was handed out, so it is withdrawn before the object
    // goes out of scope.
    setUrlLauncher(nullptr);
    // The stored number starts with 0, which gives way to +62 in the link.
    EXPECT_EQ(launcher.opened, QStringList{"whatsapp://send?phone=+6281298760801"});
  }
}

TEST(PersonReports, PatientsHistoryAndTheVisitSheet) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    ShellWindow w("10007", size);
    const auto row = [&](const std::string& suffix, const Json& r) { lumora::testing::insertRow(w.context().db(), w.table(suffix), r); };
    row("_transaksi_pasien", {{"no_rekam_medis", "RM-1"}, {"nik", "3301"}, {"nama", "Ani"}});
    row("_transaksi_pasien", {{"no_rekam_medis", "RM-2"}, {"nik", "3302"}, {"nama", "Bayu"}});
    row("_service", {{"id", 3}, {"nama", "Periksa Umum"}});
    row("_teknisi", {{"id", 1}, {"nama_teknisi", "dr. Rina"}, {"keahlian", "Umum"}});
    row("_teknisi", {{"id", 2}, {"nama_teknisi", "dr. Hadi"}, {"keahlian", "Anak"}});
    row("_transaksi", {{"kode_transaksi", "K1"}, {"status_transaksi", "Kredit"}, {"tgl", "2024-03-05"}, {"total", 45000}});
    // The visit belongs to RM-1, which leaves RM-2 as the patient without a history.
    row("_transaksi_pemeriksaan", {{"kode_transaksi", "K1"}, {"no_rekam_medis", "RM-1"}, {"jenis_pelayanan", "Umum"},
                                   {"keluhan_penyakit", "Demam"}, {"status_transaksi", "Selesai"}});
    // Both log lines carry a service id and no product id, so the sheet is expected to have no
    // dataProduk block and no heading for one.
    row("_transaksi_log", {{"kode_transaksi", "K1"}, {"id_transaksi", 100}, {"id_jasa", 3}, {"total", 30000}, {"jumlah", 1}});
    row("_transaksi_log", {{"kode_transaksi", "K1"}, {"id_transaksi", 100}, {"id_jasa", 3}, {"total", -5000}, {"jumlah", 1}});
    // Two technicians hang on the id_transaksi that the log lines use, 100, and each gets a
    // dataDokter block of its own.
    row("_transaksi_teknisi", {{"id_transaksi", 100}, {"id_teknisi", 1}});
    row("_transaksi_teknisi", {{"id_transaksi", 100}, {"id_teknisi", 2}});
    auto* list = qobject_cast<PersonList*>(setAction(w.context(), "rekam_medis", Json::object(), {}));
    w.show(list);
    ASSERT_EQ(list->list()->rowCount(), 2);
    // By keyboard: from the search field past its clear button straight to the first row.
    auto* search = list->findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    search->setFocus();
    // The focus widget is asked for again in each round, because the first Tab has moved it.
    for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list->list()->rows()[0]);
    // The patient entered later is listed first, so the second row is RM-1 with its one visit.
    ShellWindow::tap(list->list()->rows()[1]);
    PersonHistory* history = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      history = w.root->findChild<PersonHistory*>();
      return history && history->rows().size() == 1;
    }, 3000));
    EXPECT_EQ(history->rows()[0]->findChild<QLabel*>("historyBadge")->property("colour").toString(), "#ffffc107");
    settle();
    EXPECT_TRUE(w.grab(QString("rekam_medis_history_%1.png").arg(size.width())));
    ShellWindow::tap(history->rows()[0]);
    QWidget* sheet = w.dialog();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChildren<QWidget*>("dataDokter").size(), 2);
    EXPECT_EQ(sheet->findChildren<QWidget*>("dataProduk").size(), 0);
    QStringList headings;
    // Headings are recognised by a dynamic property, and widgets without it are passed over. The
    // list therefore checks which sections exist as well as their order.
    for (auto* h : sheet->findChildren<QWidget*>())
      if (h->property("heading").isValid()) headings << h->property("heading").toString();
    EXPECT_EQ(headings, (QStringList{"DATA PASIEN", "DATA PEMERIKSAAN", "DATA TRANSAKSI", "DOKTER YANG TANGANI"}));
    settle();
    EXPECT_TRUE(w.grab(QString("rekam_medis_sheet_%1.png").arg(size.width())));
    w.root->dialogs()->popDialog();
    // The sheet is closed first, then the history beneath it. The short wait lets the page go
    // away; otherwise the search further down could find this old history instead of the new one.
    Finish(history);
    QTest::qWait(20);

    // A patient without visits.
    ShellWindow::tap(list->list()->rows()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      history = w.root->findChild<PersonHistory*>();
      return history && history->findChild<QLabel*>("historyEmptyText");
    }, 3000));
    EXPECT_EQ(history->findChild<QLabel*>("historyEmptyText")->text(), "Data Detail Rekam Medis Belum Ada");
  }
}

}  // namespace
}  // namespace lumora::app
