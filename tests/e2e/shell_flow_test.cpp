// Every demo kind against the devserver: login lands on the home screen, the sidebar shows the kind's
// entries and cards, every entry of the page of menus opens a screen once a shift is open, the
// Dashboard shows what was sold, and the next user lands on the first page again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "account/akun.h"
#include "app/account/login.h"
#include "app/account/logout.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/forms/set_edit_tex.h"
#include "app/shell/dashboard.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page1.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/workspace_selection_card.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"
#include "support/started_app.h"

namespace lumora::app {
namespace {

// Keeps one application window on a temporary folder and drives it against an in-process
// devserver, with clicks and typed text standing in for the user. The first test sends eight kinds
// of shop through the same window in turn, so whatever a user leaves behind meets the next login.
// For each it checks the first page, the refusal without a shift, and each tapped menu entry once
// a shift row is in the database. The second test writes sales straight into the local tables and
// compares the texts on the dashboard's tiles with sums worked out by hand.
struct Window {
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  Window(const std::filesystem::path& documents, const std::string& apiBase) {
    // The context comes first because the platform services are installed into it and the window
    // is built on it; the splash then runs on the finished pair.
    ctx = std::make_unique<Context>(
        ContextOptions{documents, apiBase, "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken}, ui);
    installPlatform(*ctx);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    lumora::testing::startWithSplash(*ctx, *root);
  }
  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  bool login(const QString& email) { return lumora::testing::loginThroughScreen(*root, email); }
  // Two dialogs follow each other, the question and then the password. The top card is fetched
  // again after the short wait, since the first one is no longer the one to type into.
  void logout() {
    Logout(*ctx, root.get(), "");
    QTest::mouseClick(root->dialogs()->topCard()->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
    QTest::qWait(20);
    QWidget* dialog = root->dialogs()->topCard();
    QTest::keyClicks(dialog->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), "demo12345");
    QTest::mouseClick(dialog->findChild<QPushButton*>("logoutButton"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<Login*>(root->navigator()->top()) != nullptr; }, 15000));
  }
  // The pause lets the event loop run what the click has set off before the caller looks.
  void tap(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QTest::qWait(10);
  }
  // Null for an unknown title, and tap reads the widget's size straight away, so the title must
  // exist in the current sidebar.
  WorkSpaceSelectionCard* card(const QString& title) {
    for (auto* c : home()->sidebar()->cards())
      if (c->title() == title) return c;
    return nullptr;
  }
};

TEST(ShellFlow, EveryKindLandsOnTheHomeScreenAndOpensEveryEntry) {
  auto server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  Window w(dir.path() / "home" / "Documents", server->apiBase());
  Context& ctx = *w.ctx;
  const char* kinds[] = {"minimarket", "retail", "resto", "elektronik", "otomotif", "jasa", "klinik", "rental"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(w.login(QString(kind) + "@lumora.test"));
    HomePage* home = w.home();
    // From the second kind on this is a real check: the previous user logged out with "profil" as
    // the current page.
    EXPECT_EQ(ctx.home.home_page, "halaman_utama");
    auto* menu = qobject_cast<PageMenu*>(home->page());
    ASSERT_NE(menu, nullptr);
    for (const char* entry : {"Sync Data", "Resubmit Data", "Start Work"})
      EXPECT_NE(home->findChild<QWidget*>(QString("menuAtas_") + entry), nullptr) << entry;
    EXPECT_EQ(home->sidebar()->cards().size(), 4);
    EXPECT_EQ(home->findChild<QLabel*>("namaJenisUsaha")->text().toLower(), QString(kind));

    // No shift: the counter card and the tiles refuse.
    ctx.akun.status_work = "OFF";
    // Emptied so that the comparison with the whole list proves one refusal and no other message.
    w.ui.toasts.clear();
    w.tap(w.card("Menu POS"));
    EXPECT_EQ(w.ui.toasts, std::vector<std::string>{"Silahkan Lakukan Start Work"});

    // A shift open since this morning.
    db::insertSqlite(ctx.db(), "t_checking", "id, id_toko, waktu_start, waktu_stop, tgl, status", "?, ?, ?, '', ?, 'ON'",
                     {int64_t{90}, ctx.akun.id_toko, getDateTime(ctx.clock()), getDate(ctx.clock())});
    // The row is written behind the application's back, so the account still says OFF; the test
    // relies on this call to pick the shift up from the database.
    account::setToken(ctx);
    ASSERT_EQ(ctx.akun.status_work, "ON");
    w.ui.toasts.clear();
    // Tiles and entries share their index. The first entry is not tapped, and the cast keeps the
    // comparison between signed numbers.
    for (int i = 1; i < static_cast<int>(menu->entries().size()); ++i) {
      const QString nama = QString::fromStdString(menu->entries()[i]["nama"].get<std::string>());
      SCOPED_TRACE(nama.toStdString());
      w.tap(menu->tiles().at(i));
      // Without this wait the loop could read the screen of the entry tapped before.
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu->selectedIndex() == i; }, 3000));
      QTest::qWait(10);
      QWidget* screen = menu->content()->screen();
      ASSERT_NE(screen, nullptr);
      EXPECT_NE(screen->objectName(), "pageContentEmpty");
      EXPECT_NE(screen->objectName(), "dataTidakDitemukan");
      // A screen that is a placeholder is accepted, but it must say so with this exact text.
      if (auto* p = qobject_cast<PlaceholderPage*>(screen)) {
        EXPECT_EQ(p->findChild<QLabel*>("placeholderText")->text(), "Halaman ini belum tersedia di versi ini");
      }
    }
    // No tile refused or reported anything: the list was cleared just before the loop.
    EXPECT_TRUE(w.ui.toasts.empty());
    if (std::string(kind) == "resto") lumora::testing::saveGrab(w.root.get(), "e2e_shell_resto_entry.png");

    // Leave for the settings list, then the next user logs in and lands on the first page.
    w.tap(w.card("Pengaturan"));
    // Leaves the page that the next login has to replace with the first one.
    EXPECT_EQ(ctx.home.home_page, "profil");
    w.logout();
  }
}

TEST(ShellFlow, TheDashboardShowsWhatWasSold) {
  auto server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  Window w(dir.path() / "home" / "Documents", server->apiBase());
  Context& ctx = *w.ctx;
  ASSERT_TRUE(w.login("jasa@lumora.test"));
  const std::string year = std::to_string(getYear(ctx.clock()));
  // Two paid sales, one held, one cash expense, and five services at 20,000 with 5,000 commission.
  for (auto [kind, status, st, total] : {std::tuple{7, "MASUK", "Tersimpan", 150000}, std::tuple{7, "MASUK", "Tersimpan", 50000},
                                         std::tuple{7, "MASUK", "Draft", 70000}, std::tuple{4, "KELUAR", "Tersimpan", 30000}})
    db::insertSqlite(ctx.db(), "t_jasa_transaksi_log",
                     "id_jenis_transaksi, status, status_transaksi, jenis_pembayaran, tgl, total", "?, ?, ?, 'TUNAI', ?, ?",
                     {int64_t{kind}, std::string(status), std::string(st), year + "-01-15", int64_t{total}});
  for (int i = 1; i <= 5; ++i)
    db::insertSqlite(ctx.db(), "t_jasa_service", "id, nama, harga, komisi", "?, 'Potong', 20000, 5000", {int64_t{i}});
  db::insertSqlite(ctx.db(), "m_mobile_menu", "nama, posisi_menu, urutan, status, flag_active",
                   "'Laba Rugi', 'Menu Laporan', 9, 'Manual', '1'");
  // The last day of the year is later than the rows' 15 January even when the test runs in the
  // first days of January.
  ctx.formSlots.setDate("2", year + "-12-31");
  auto* dash = new Dashboard(ctx);
  Navigate(w.root->navigator()->top(), dash);
  // The grids are null until the dashboard has its figures, so both must exist before the tiles
  // are read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dash->totalsGrid() != nullptr && dash->figuresGrid() != nullptr; }, 5000));
  // Tiles of both grids go into one map by title. A missing title gives an empty text, which fails
  // the comparison below; blanks in the titles count.
  std::map<QString, QString> figures;
  for (QWidget* grid : {dash->figuresGrid(), dash->totalsGrid()})
    for (auto* t : grid->findChildren<QWidget*>("dashboardTile"))
      figures[t->property("judul").toString()] = t->property("total").toString();
  EXPECT_EQ(figures["Total Layanan Jasa"], "5  Jasa");
  // Price less commission for each service: 5 × (20,000 − 5,000) = 75,000.
  EXPECT_EQ(figures["Estimasi Keuntungan  Jasa"], "Rp.75,000");
  EXPECT_EQ(figures["Total Pemasukan Lainnya "], "Rp.0");
  EXPECT_EQ(figures["Total Pengeluaran Lainnya "], "Rp.-30,000");
  // 150,000 + 50,000 − 30,000 = 170,000. The held sale of 70,000 is left out; with it the figure
  // would be 240,000.
  EXPECT_EQ(figures["Total Profit / Saldo Kas"], "Rp.170,000");
  lumora::testing::saveGrab(w.root.get(), "e2e_shell_dashboard.png");
}

}  // namespace
}  // namespace lumora::app
