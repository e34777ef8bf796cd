// The shell's screens driven by mouse and keyboard at 1366x768, each grabbed to a PNG.
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/common/layouts.h"
#include "app/common/placeholder_page.h"
#include "app/forms/check_box.h"
#include "app/forms/koneksi_widget.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/datetime.h"
#include "app/shell/bio_metric.h"
#include "app/shell/dashboard.h"
#include "app/shell/halaman_utama.h"
#include "app/counters/set_restaurant.h"
#include "app/shell/home_page.h"
#include "app/shell/kunci_menu.h"
#include "app/shell/master.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page1.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/page_profile.h"
#include "app/shell/workspace_selection_card.h"
#include "shell/menu_lock.h"
#include "support/sale_rows.h"
#include "app/shell/shell_test_support.h"

namespace lumora::app {
namespace {

using lumora::testing::ShellWindow;
using Json = nlohmann::ordered_json;

// Matches on the exact title and looks through the sidebar's cards afresh at every call, so a test
// never holds a card that a redraw has replaced. It gives nullptr when no title matches.
WorkSpaceSelectionCard* card(HomePage* home, const QString& title) {
  for (auto* c : home->sidebar()->cards())
    if (c->title() == title) return c;
  return nullptr;
}

// Looks among all descendants of the page, not just its direct children. A null result is an
// answer too: the shift test uses it to show that "Data Master" has no tile in this column.
MenuDarkTile* tile(QWidget* page, const QString& name) { return page->findChild<MenuDarkTile*>("menuTile_" + name); }

// The cast gives null when the home screen shows a page of another type, so a null check tells
// which page is on screen without comparing names.
template <typename T>
T* pageOf(HomePage* home) {
  return qobject_cast<T*>(home->page());
}

// Stores a log row with the status "Keranjang", the cart line that the question about leaving the
// cashier is tested with. The table held no rows before, so its count is 1 while the line is kept
// and 0 once it is dropped.
void addCartLine(ShellWindow& w) {
  lumora::testing::insertRow(w.context().db(), w.table("_transaksi_log"),
                             lumora::testing::saleLine(1, "PRD1 / Sabun", 1, 5000, "Keranjang"));
}

// One home screen is carried through the whole walk, so every step starts from the page and work
// state the step before left. The steps cannot be reordered freely: the cashier page must be open
// before the question about leaving it can appear.
TEST(HomeScreen, CardsSwitchPagesAndLeavingTheCashierAsks) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.home.home_page = "profil";  // a previous user's page: a new home screen starts on the first page
  ctx.home.home_index = 3;
  auto* home = w.show(new HomePage(ctx));
  ASSERT_NE(pageOf<PageMenu>(home), nullptr);
  EXPECT_EQ(ctx.home.home_index, 0);
  // The chart is not there as soon as the window shows, so its arrival is awaited for up to 5
  // seconds. Without the wait the picture grabbed below could catch the page half loaded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return home->findChild<QWidget*>("dashboardChart") != nullptr; }, 5000));
  EXPECT_TRUE(card(home, "Menu Utama")->selected());
  EXPECT_NE(lumora::app::shownChild(home, "menuAtas_Sync Data"), nullptr);
  EXPECT_NE(home->findChild<QWidget*>("minimizeButton"), nullptr);
  EXPECT_TRUE(home->findChild<QWidget*>("closeButton")->isVisible());
  EXPECT_TRUE(w.grab("shell_home.png"));

  // No shift: "Menu POS" and "Orderan Online" refuse; "Pengaturan" opens.
  ctx.akun.status_work = "OFF";
  ShellWindow::tap(card(home, "Menu POS"));
  EXPECT_EQ(w.lastToast(), "Silahkan Lakukan Start Work");
  ShellWindow::tap(card(home, "Orderan Online"));
  // Toasts pile up in the list, and the last one alone could not tell a second refusal from the
  // first. Two entries show that the second card raised its own.
  EXPECT_EQ(w.ui.toasts.size(), 2u);
  EXPECT_NE(pageOf<PageMenu>(home), nullptr);

  ctx.akun.status_work = "ON";
  ShellWindow::tap(card(home, "Menu POS"));
  EXPECT_EQ(ctx.home.home_page, "pos");
  EXPECT_EQ(ctx.home.home_index, 1);
  EXPECT_TRUE(card(home, "Menu POS")->selected());

  // Leaving the cashier page asks; "Tidak" keeps everything.
  addCartLine(w);
  ctx.pos.draft_kode = "";
  ShellWindow::tap(card(home, "Pengaturan"));
  ASSERT_NE(w.dialog(), nullptr);
  // "No" must change neither side: the page key is still "pos" and the stored row is still
  // counted. The next tap then asks the same question again, this time answered with "Yes".
  w.answer("alertNo");
  EXPECT_EQ(ctx.home.home_page, "pos");
  EXPECT_EQ(w.count(w.table("_transaksi_log")), 1);
  ShellWindow::tap(card(home, "Pengaturan"));
  w.answer("alertYes");
  EXPECT_EQ(ctx.home.home_page, "profil");
  // "Yes" does two things: it lets the page change and it removes the cart line, which takes the
  // count from 1 to 0.
  EXPECT_EQ(w.count(w.table("_transaksi_log")), 0);
  ASSERT_NE(pageOf<PageProfile>(home), nullptr);
  EXPECT_TRUE(w.grab("shell_settings.png"));

  // Other pages are left without a question.
  ShellWindow::tap(card(home, "Orderan Online"));
  EXPECT_EQ(w.dialog(), nullptr);
  ASSERT_NE(pageOf<OrderanOnline>(home), nullptr);
  EXPECT_TRUE(w.grab("shell_orderan_online.png"));
  ShellWindow::tap(card(home, "Menu Utama"));
  EXPECT_NE(pageOf<PageMenu>(home), nullptr);

  // An unknown key leaves the pane empty; the close button asks before closing.
  home->onTabTapped(0, "entah");
  // An empty pane still has a page object, a placeholder with its own name, so page() can be read
  // here. The key was handed straight to the handler, past the cards.
  EXPECT_EQ(home->page()->objectName(), "homeEmptyPage");
  ShellWindow::tap(home->findChild<QWidget*>("closeButton"));
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Menutup Aplikasi ?");
  w.answer("alertNo");
  EXPECT_TRUE(w.root->isVisible());
}

// With "10003" the tap on "Menu POS" does not open the cashier page at once: a dialog asks first
// which kind of counter to open.
TEST(HomeScreen, RestaurantsChooseTheirCounter) {
  ShellWindow w("10003");
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  auto* home = w.show(new HomePage(ctx));
  ShellWindow::tap(card(home, "Menu POS"));
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->objectName(), "pilihMetodePos");
  EXPECT_TRUE(w.grab("shell_pilih_metode_pos.png"));
  w.answer("pilih_RESTORAN");
  // The counter gets a page key of its own, not "pos". That difference matters when leaving,
  // because the question belongs to the cashier page.
  EXPECT_EQ(ctx.home.home_page, "pos_restaurant");
  ASSERT_NE(pageOf<SetRestaurant>(home), nullptr);
  // Leaving a counter never asks.
  ShellWindow::tap(card(home, "Menu Utama"));
  EXPECT_EQ(w.dialog(), nullptr);
}

// Follows a tap through its gates in turn: the shift first, then the PIN lock if the entry has
// one, and then the content pane takes the new screen. A tap stopped at either gate leaves the
// pane and the selection alone.
TEST(PageOfMenus, TilesNeedAShiftAndPassTheLock) {
  ShellWindow w;
  Context& ctx = w.context();
  auto* page = w.show(new PageMenu(ctx));
  ASSERT_NE(tile(page, "Transaksi"), nullptr);
  EXPECT_EQ(tile(page, "Data Master"), nullptr);
  // The first screen arrives after the page itself, so later checks of the content would race with
  // it unless it is awaited here.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->content()->screen()->objectName() == "Dashboard"; }, 3000));

  ctx.akun.status_work = "OFF";
  ShellWindow::tap(tile(page, "Transaksi"));
  EXPECT_EQ(w.lastToast(), "Silahkan Lakukan Start Work");
  EXPECT_EQ(page->selectedIndex(), 0);

  ctx.akun.status_work = "ON";
  ShellWindow::tap(tile(page, "Produk"));
  // An allowed tap takes effect through the event loop, so the index is awaited. The refused tap
  // above could be checked at once, since there the index just has to stay 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->selectedIndex() != 0; }, 2000));
  // "Produk" has no screen class of its own here: a KoneksiWidget stands in the pane and the real
  // list is its content, which is why the name is read one level deeper.
  auto* generated = qobject_cast<KoneksiWidget*>(page->content()->screen());
  ASSERT_NE(generated, nullptr);
  EXPECT_EQ(generated->content()->objectName(), "setList");
  // The tapped entry's record has been put into the shared provider.
  EXPECT_EQ(ctx.listSqliteProvider().menu["nama"], "Produk");

  // A PIN lock on a report: wrong, then right.
  ASSERT_TRUE(shell::SImpanKunciMenu(ctx, true, false, "Laporan Keuangan", "2468"));
  ShellWindow::tap(tile(page, "Laporan Keuangan"));
  auto* pin = qobject_cast<SetPin*>(w.dialog());
  ASSERT_NE(pin, nullptr);
  // The fourth digit is what triggers the check; no confirm button is pressed. "1111" differs from
  // the stored "2468", so the error shows and the dialog stays open.
  QTest::keyClicks(pin->field(), "1111");
  EXPECT_EQ(pin->errorLabel()->text(), "Kode PIN Salah");
  EXPECT_TRUE(w.grab("shell_pin_wrong.png"));
  // The right code is entered on the dialog's own keys, 2, 4, 6, 8, to cover the other way of
  // typing. Nothing is erased first, so the dialog must have dropped the wrong digits by itself.
  for (const char* k : {"pinKey2", "pinKey4", "pinKey6", "pinKey8"}) ShellWindow::tap(pin->findChild<QWidget*>(k));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog() == nullptr; }, 2000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->content()->screen()->objectName() == "LaporanView"; }, 2000));
  EXPECT_EQ(ctx.home.menu_icon, "dokumen-file/gambar_master-menu-mobile/laporan_keuangan.png");

  // Dismissing the PIN dialog leaves the pane as it was.
  ASSERT_TRUE(shell::SImpanKunciMenu(ctx, true, false, "Transaksi", "2468"));
  ShellWindow::tap(tile(page, "Transaksi"));
  ASSERT_NE(w.dialog(), nullptr);
  // The dialog's parent covers the area around it, and the point 5 pixels from its corner lies
  // outside the dialog, so this is a click beside it.
  QTest::mouseClick(w.dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::qWait(20);
  EXPECT_EQ(w.dialog(), nullptr);
  EXPECT_EQ(page->content()->screen()->objectName(), "LaporanView");
}

// A tapped entry is drawn again with the others; the list must stay where the user left it and the
// entry keep the focus, not jump to wherever focus fell when the old entries went.
TEST(PageOfMenus, ATapKeepsTheListWhereItWasAndTheFocusOnTheEntry) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  auto* page = w.show(new PageMenu(ctx));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->content()->screen()->objectName() == "Dashboard"; }, 3000));
  auto* bar = page->findChild<QScrollArea*>("menuScroll")->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the list must be longer than the window for this test";
  for (const char* name : {"Transaksi", "Dashboard"}) {
    // Both rounds start from the top of the list. In the second round this also proves that the
    // first tap left no late scroll behind.
    ASSERT_EQ(bar->value(), 0);
    // A QPointer turns null when its widget is deleted. The tapped entry may be destroyed by the
    // redraw, so a plain pointer could not be looked at afterwards.
    QPointer<QWidget> tapped = shownChild(page, QString("menuTile_") + name);
    ShellWindow::tap(tapped);
    // The redraw has happened once the old entry is either deleted or marked "cleared" while it
    // waits for deletion. Checking the scroll bar before that would pass without testing anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tapped || tapped->property("cleared").toBool(); }, 2000));
    QTest::qWait(30);
    EXPECT_EQ(bar->value(), 0) << name;
    // The entry is looked up again because the widget that was tapped is the replaced one; the
    // focus has to be on its successor of the same name.
    QWidget* now = shownChild(page, QString("menuTile_") + name);
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->hasFocus()) << name;
  }
}

TEST(PageOfMenus, UnknownStatusIsLocked) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  auto* page = w.show(new PageMenu(ctx));
  // Calls the handler with a made-up entry, since no tile in the column carries the status "Lain".
  // The shift is on, so the locked screen can come from the status alone.
  page->onTabTapped({{"nama", "Aneh"}, {"status", "Lain"}, {"class", "x"}});
  EXPECT_EQ(page->content()->screen()->objectName(), "terkunci");
}

// Covers three kinds of entry: "Kontak" opens directly, "Kunci Menu" asks for the password first,
// and the sync and logout entries ask a question without becoming the selected entry. Index 1, set
// by "Kontak", is the mark that must survive the rest.
TEST(SettingsList, ProtectedEntriesAskThePasswordAndActionsNeverSelect) {
  ShellWindow w;
  Context& ctx = w.context();
  auto* page = w.show(new PageProfile(ctx));
  // The pane can still be without a screen at this point, so the pointer is tested before its name
  // is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->content()->screen() &&
                                           page->content()->screen()->objectName() == "Profil"; }, 2000));
  ShellWindow::tap(tile(page, "Kontak"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->selectedIndex() == 1; }, 2000));

  ShellWindow::tap(tile(page, "Kunci Menu"));
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->objectName(), "passwordDialog");
  EXPECT_TRUE(w.grab("shell_settings_password.png"));
  QTest::keyClicks(w.dialog()->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), "rahasia");
  w.answer("masukButton");  // no server here: the client says so and the prompt stays
  EXPECT_EQ(w.lastToast(), "Tidak Terkoneksi Ke Internet");
  ASSERT_NE(w.dialog(), nullptr);
  // Slot "10" holds what was typed into the password field. It is emptied although the request
  // failed and the prompt is still open, so another try needs the password typed again.
  EXPECT_EQ(ctx.formSlots.EditTextku("10"), "");  // not kept once sent
  QTest::mouseClick(w.dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::qWait(20);
  EXPECT_EQ(page->selectedIndex(), 1);

  ShellWindow::tap(tile(page, "Sync Tampilan Aplikasi"));
  EXPECT_EQ(w.dialog()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Sync Tampilan Aplikasi ?");
  w.answer("alertNo");
  ShellWindow::tap(tile(page, "Logout"));
  EXPECT_EQ(w.dialog()->findChild<QLabel*>("alertText")->text(),
            "Yakin Untuk Logout Aplikasi ? Peringatan Seluruh Data Akan Terhapus.");
  w.answer("alertNo");
  // Still "Kontak": neither the dismissed password prompt nor the two refused questions moved the
  // selection.
  EXPECT_EQ(page->selectedIndex(), 1);
}

// The sidebar draws itself again while a download runs or the work state changes; the entries it
// replaced must be gone from the screen at once, not only when the event loop deletes them.
TEST(Sidebar, ARebuildLeavesNoReplacedEntryOnScreen) {
  // Exercises the sidebar on its own, with a callback that does nothing, because no page change is
  // needed to make it redraw.
  ShellWindow w("10002", {1024, 600});
  auto* side = w.show(new Page1(w.context(), [](int, const QString&) {}));
  side->rebuild();
  // The new entries show by queued calls; deletion waits for the loop that posted it, which a
  // nested wait (a dialog, a download's progress) does not reach.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  // Counts visible labels, not existing ones. After the rebuild the old label may still be a child
  // awaiting deletion, and that is allowed as long as it is hidden.
  int shown = 0;
  for (auto* l : side->findChildren<QLabel*>("appVersion")) shown += l->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

// At 1024x600 every tile of the three columns lies inside the window: nothing a cashier reads is cut.
TEST(DashboardScreen, EveryTileFitsA1024By600Window) {
  ShellWindow w("10002", {1024, 600});
  auto* home = w.show(new HomePage(w.context()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return home->findChild<QWidget*>("dashboardChart") != nullptr; }, 5000));
  EXPECT_TRUE(w.grab("shell_home_1024.png"));
  const QRect window = w.root->rect();
  const auto tiles = home->findChildren<QWidget*>("dashboardTile");
  ASSERT_FALSE(tiles.isEmpty());
  for (QWidget* t : tiles) {
    // Tiles sit in nested layouts, so their own positions cannot be compared with the window;
    // mapTo gives the corner in window coordinates.
    const QRect r(t->mapTo(w.root.get(), QPoint(0, 0)), t->size());
    EXPECT_GE(r.left(), window.left()) << t->property("judul").toString().toStdString();
    // QRect::right() is the last pixel inside, left + width - 1, for both rectangles. A tile 300
    // wide at x = 724 ends at 1023, which is the window's own last column, and passes; one pixel
    // further fails. Only the sides are checked, as the page scrolls up and down.
    EXPECT_LE(r.right(), window.right()) << t->property("judul").toString().toStdString();
  }
  // The scroll bar cuts the value down to its maximum, so 100000 simply means the very bottom,
  // where the chart is grabbed.
  home->findChild<QScrollArea*>("dashboardScroll")->verticalScrollBar()->setValue(100000);
  EXPECT_TRUE(w.grab("shell_dashboard_chart_1024.png"));
}

TEST(DashboardScreen, FiguresTotalsAndChart) {
  ShellWindow w;
  Context& ctx = w.context();
  const std::string log = w.table("_transaksi_log");
  // The Dashboard opens on this year.
  const std::string year = std::to_string(QDate::currentDate().year());
  // Each date is a month and day appended to the current year, so the rows stay inside the year
  // the Dashboard opens on, whenever the test runs. All three are paid as "TUNAI", which the
  // reload at the end relies on.
  for (auto [kind, status, tgl, total] : {std::tuple{7, "MASUK", "-03-02", 1000000},
                                         std::tuple{4, "KELUAR", "-03-10", 400000},
                                         std::tuple{3, "MASUK", "-01-20", 250000}})
    lumora::testing::insertRow(ctx.db(), log,
                               {{"id_jenis_transaksi", kind}, {"status", status}, {"status_transaksi", "Tersimpan"},
                                {"jenis_pembayaran", "TUNAI"}, {"tgl", year + tgl}, {"total", total}});
  lumora::testing::insertRow(ctx.db(), w.table("_produk"), lumora::testing::produkRow(1, "Sabun", 10000, 10));
  // Puts the date in slot "2" at the end of the year before the screen is built, so that rows
  // dated in March also count when the test runs in January.
  ctx.formSlots.setDate("2", year + "-12-31");
  auto* dash = w.show(new Dashboard(ctx));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dash->chart() != nullptr; }, 5000));
  EXPECT_TRUE(dash->chart()->inherits("QChartView"));  // the charts module was found and loaded
  // Turns a grid into a map from title to shown figure. Asking for a title that has no tile gives
  // an empty string, so a missing tile fails the comparison and does not crash.
  auto values = [](QWidget* grid) {
    std::map<QString, QString> out;
    for (auto* t : grid->findChildren<QWidget*>("dashboardTile")) out[t->property("judul").toString()] = t->property("total").toString();
    return out;
  };
  ASSERT_NE(dash->totalsGrid(), nullptr);
  auto totals = values(dash->totalsGrid());
  // The titles end in a space, which is part of the key. The figure is the single row of kind 3,
  // 250000.
  EXPECT_EQ(totals["Total Pemasukan Lainnya "], "Rp.250,000");
  // Money going out is shown as a negative total: the one "KELUAR" row of 400000 reads as
  // -400,000.
  EXPECT_EQ(totals["Total Pengeluaran Lainnya "], "Rp.-400,000");
  EXPECT_EQ(values(dash->figuresGrid())["Total Produk"], "1 Produk");
  EXPECT_TRUE(dash->yearOptions().startsWith("2023_!_"));
  EXPECT_TRUE(w.grab("shell_dashboard.png"));
  dash->findChild<QScrollArea*>("dashboardScroll")->verticalScrollBar()->setValue(100000);
  EXPECT_TRUE(w.grab("shell_dashboard_chart.png"));

  // "Lihat Data" reloads with the chosen payment kind.
  auto* payment = dash->findChild<SpinnerStandar*>("dropDown3");
  ASSERT_NE(payment, nullptr);
  payment->choose({"NON TUNAI", "NON TUNAI"});
  // Choosing an entry writes it into slot "3" straight away, but the figures change after "Lihat
  // Data" is pressed.
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("3"), "NON TUNAI");
  ShellWindow::tap(dash->findChild<QWidget*>("lihatData1")->findChild<QPushButton*>());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dash->totalsGrid() != nullptr; }, 5000));
  // Every stored row was paid in cash, so the filter "NON TUNAI" leaves nothing to add up and the
  // 250,000 from before becomes 0.
  EXPECT_EQ(values(dash->totalsGrid())["Total Pemasukan Lainnya "], "Rp.0");
}

// The chart names the months as the app does, short enough to fit; its value axis steps in whole
// amounts, also with nothing sold; the date filters read as the app writes dates.
TEST(DashboardScreen, ChartAxesAndDatesReadAsTheAppWritesThem) {
  struct Step {
    double raw, step;
  };
  // The raw step is rounded up to a round figure and never falls below 1: 0 and 0.3 both give 1,
  // 24 gives 25, and 260 goes up to 500, not 300. The zero case keeps the axis usable when there
  // are no sales.
  for (auto c : {Step{0, 1}, Step{0.3, 1}, Step{3, 5}, Step{1.5, 2}, Step{24, 25}, Step{260, 500}, Step{275000, 500000}})
    EXPECT_EQ(wholeAxisStep(c.raw), c.step) << c.raw;

  ShellWindow w;
  Context& ctx = w.context();
  // A fixed date in slot "1" makes the text checked at the end independent of the day the test
  // runs.
  ctx.formSlots.setDate("1", "2026-01-01");
  auto* dash = w.show(new Dashboard(ctx));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dash->chart() != nullptr; }, 5000));
  // The chart is read through its objects' properties: the charts library is the module's alone.
  auto* view = qobject_cast<QGraphicsView*>(dash->chart());
  ASSERT_NE(view, nullptr);
  QStringList months;
  QObject* y = nullptr;
  for (QGraphicsItem* item : view->scene()->items()) {
    QGraphicsObject* object = item->toGraphicsObject();
    // Plain graphics items are not QObjects and give null here. The class is compared by name,
    // which works without the charts headers.
    if (!object || !object->inherits("QChart")) continue;
    for (QObject* a : object->findChildren<QObject*>()) {
      if (a->inherits("QBarCategoryAxis")) months = a->property("categories").toStringList();
      if (a->inherits("QValueAxis")) y = a;
    }
  }
  ASSERT_EQ(months.size(), 12);
  EXPECT_EQ(months[0], "Jan");
  // The list counts from 0, so index 7 is August, a month whose short Indonesian name differs from
  // the English one.
  EXPECT_EQ(months[7], "Agu");
  EXPECT_EQ(months[8], "Sep");
  // The full names are kept beside the short ones, on the chart view itself, while the axis
  // carries the short form.
  EXPECT_EQ(dash->chart()->property("monthNames").toStringList()[8], "September");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->property("min").toDouble(), 0);
  // Nothing was sold, so the step is the smallest one, 1. Four steps from 0 end at 4, and both
  // ends count as ticks, which gives the five ticks 0, 1, 2, 3, 4.
  EXPECT_EQ(y->property("max").toDouble(), 4);
  EXPECT_EQ(y->property("tickCount").toInt(), 5);
  auto dates = dash->findChildren<Datetime*>();
  ASSERT_FALSE(dates.empty());
  EXPECT_EQ(dates[0]->shownText(), "01/01/2026");
}

TEST(DashboardScreen, AFailingLoaderShowsItsText) {
  ShellWindow w;
  Context& ctx = w.context();
  // Adds an active menu entry whose id '777' leads to no known table, so the Dashboard's loader
  // fails when it reaches it. The failure must end as text on the screen, not as a page that waits
  // forever.
  db::insertSqlite(ctx.db(), "m_mobile_menu", "nama, status, flag_active, urutan, id_mobile_sqlite",
                   "'Gudang', 'Otomatis', '1', 0, '777'");
  auto* dash = w.show(new Dashboard(ctx));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dash->findChild<QLabel*>("dashboardError") != nullptr; }, 5000));
  EXPECT_EQ(dash->findChild<QLabel*>("dashboardError")->text(), "Data Tabel Gudang Tidak Di Temukan");
}

TEST(MasterOverview, WarnsOfMissingRowsAndNeedsAShift) {
  ShellWindow w;
  Context& ctx = w.context();
  // The table is recorded as having 3 rows while none are stored locally, and that difference is
  // the 3 in the warning.
  db::updateSqlite(ctx.db(), "m_mobile_sqlite", "total_data = 3", "nama = ?", {w.table("_member")});
  auto* master = w.show(new Master(ctx));
  auto* member = master->findChild<QWidget*>("masterRow_Member");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->findChild<QLabel*>("masterWarning")->text(), "Silahkan Sync Data, Ada 3 Data Yang Belum Masuk");
  EXPECT_TRUE(w.grab("shell_master.png"));
  ShellWindow::tap(member);
  EXPECT_EQ(w.lastToast(), "Silahkan Sync Data, Ada 3 Data Yang Belum Masuk");
  ctx.akun.status_work = "OFF";
  // "Produk" has no missing rows, so its tap gets past that check and is stopped by the shift
  // alone.
  ShellWindow::tap(master->findChild<QWidget*>("masterRow_Produk"));
  EXPECT_EQ(w.lastToast(), "Silahkan Lakukan Start Work");
  ctx.akun.status_work = "ON";
  ShellWindow::tap(master->findChild<QWidget*>("masterRow_Produk"));
  // The navigator counts Master itself, so 2 means exactly one screen was opened on top of it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.root->navigator()->count() == 2; }, 2000));
  EXPECT_EQ(w.root->navigator()->top()->objectName(), "koneksiWidget");
}

// Walks through the off-shift refusals first and the same controls on shift afterwards. The
// refusals are counted one by one, because they leave the same kind of message behind.
TEST(TabbedMainMenu, TabsGridAndCentreButton) {
  ShellWindow w;
  Context& ctx = w.context();
  auto* main = w.show(new HalamanUtama(ctx));
  EXPECT_NE(main->findChild<QWidget*>("menuUtama_Data Master"), nullptr);
  EXPECT_TRUE(w.grab("shell_main_menu.png"));
  ctx.akun.status_work = "OFF";
  ShellWindow::tap(main->findChild<QWidget*>("tab_public"));
  EXPECT_EQ(main->currentIndex(), 0);
  EXPECT_EQ(w.lastToast(), "Silahkan Lakukan Start Work");
  ShellWindow::tap(main->findChild<QWidget*>("posButton"));
  EXPECT_EQ(w.ui.toasts.size(), 2u);
  ShellWindow::tap(main->findChild<QWidget*>("menuUtama_Data Master"));
  EXPECT_EQ(w.ui.toasts.size(), 3u);
  ShellWindow::tap(main->findChild<QWidget*>("tab_person"));
  // The person tab opens with the shift off, unlike the public tab, which left the index at 0.
  EXPECT_EQ(main->currentIndex(), 3);

  ctx.akun.status_work = "ON";
  ShellWindow::tap(main->findChild<QWidget*>("tab_home"));
  ShellWindow::tap(main->findChild<QWidget*>("menuUtama_Data Master"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.root->navigator()->top()->objectName() == "Master"; }, 2000));
  // Finish is given a widget from inside Master and closes the screen it belongs to. The main menu
  // has to be on top again before its centre button is tapped.
  Finish(w.root->navigator()->top()->findChild<QWidget*>());
  QTest::qWait(10);
  ShellWindow::tap(main->findChild<QWidget*>("posButton"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.root->navigator()->top()->objectName() == "setPOSProvider"; }, 2000));
}

TEST(TabbedMainMenu, ATileWithMissingRowsShowsItsCount) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  db::updateSqlite(ctx.db(), "m_mobile_menu", "total_data = 45", "nama = 'Pengeluaran Lainnya'");
  // Rows of kind 4 are the ones counted for "Pengeluaran Lainnya". With 45 expected and 40 stored,
  // the badge shows the 5 that are missing.
  for (int i = 0; i < 40; ++i)
    lumora::testing::insertRow(ctx.db(), w.table("_transaksi_log"), {{"id_jenis_transaksi", 4}, {"total", 1}});
  auto* main = w.show(new HalamanUtama(ctx));
  auto* t = main->findChild<QWidget*>("menuUtama_Pengeluaran Lainnya");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->findChild<QLabel*>("menuUtamaBadge")->text(), "5");
  ShellWindow::tap(t);
  EXPECT_EQ(w.lastToast(), "Maaf Menu Ini Tidak Bisa di Buka, Mohon Anda Singkronkan Data Di Menu Syncdata");
  // The tap was refused although the shift is on: missing rows block a tile by themselves, and
  // nothing was put on top of the menu.
  EXPECT_EQ(w.root->navigator()->count(), 1);
}

TEST(MenuLockSettings, SaveAndReopen) {
  ShellWindow w;
  Context& ctx = w.context();
  auto* k = w.show(new KunciMenu(ctx));
  ShellWindow::tap(k->findChild<QWidget*>("kunciPinSwitch"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return k->pinOn(); }, 1000));
  QTest::qWait(10);
  // The two locks exclude each other: while the PIN lock is on, the fingerprint switch is refused
  // with a message to turn the PIN off first.
  ShellWindow::tap(k->findChild<QWidget*>("kunciSidikJariSwitch"));
  EXPECT_EQ(w.lastToast(), "Mohon Non Aktifkan Kunci Menu Kode Pin");
  auto fields = k->findChildren<SetEditTex*>();
  ASSERT_EQ(fields.size(), 2);
  QTest::keyClicks(fields[0]->lineEdit(), "123");
  ShellWindow::tap(k->findChild<QWidget*>("simpanKunciMenu"));
  EXPECT_EQ(w.lastToast(), "Kode PIN Harus 4 Angka");
  // Typing adds to what the field holds, so "123" becomes "1234". With the length now right, the
  // save goes on to compare it with the confirmation "1235" and fails there.
  QTest::keyClicks(fields[0]->lineEdit(), "4");
  QTest::keyClicks(fields[1]->lineEdit(), "1235");
  ShellWindow::tap(k->findChild<QWidget*>("simpanKunciMenu"));
  EXPECT_EQ(w.lastToast(), "Kode PIN Tidak Sesuai Dengan Konfirmasi Kode PIN");
  // The field must be emptied first, or the new digits would be added behind "1235".
  fields[1]->lineEdit()->clear();
  QTest::keyClicks(fields[1]->lineEdit(), "1234");
  EXPECT_EQ(fields[0]->floatingLabelText(), "* Kode PIN");  // no copy of the digits
  // Finds a menu's box by its text. The cast on the last line gives both returns the same type,
  // which a lambda without a declared return type requires.
  auto tick = [](QWidget* screen, const QString& name) {
    for (auto* box : screen->findChild<CheckBox*>()->rows())
      if (box->text() == name) return box;
    return static_cast<QCheckBox*>(nullptr);
  };
  tick(k, "Dashboard")->click();
  tick(k, "Produk")->click();
  EXPECT_TRUE(w.grab("shell_kunci_menu.png"));
  ShellWindow::tap(k->findChild<QWidget*>("simpanKunciMenu"));
  w.answer("alertYes");
  EXPECT_EQ(w.lastToast(), "Data Berhasil Tersimpan");
  // Two menus were ticked and two rows are stored, one for each locked menu.
  EXPECT_EQ(w.count("m_kunci_aplikasi", "where kunci = 2"), 2);

  // A second screen built on the same context shows what was really saved, not what the first one
  // still holds in its widgets.
  auto* again = w.show(new KunciMenu(ctx));
  EXPECT_TRUE(again->pinOn());
  EXPECT_TRUE(tick(again, "Produk")->isChecked());
  // The stored PIN is not put back into the fields, although the switch and the ticked menus are
  // restored.
  for (auto* f : again->findChildren<SetEditTex*>()) EXPECT_EQ(f->text(), "");
  // The fingerprint lock cannot be switched on here: there is no reader.
  ShellWindow::tap(again->findChild<QWidget*>("kunciPinSwitch"));
  QTest::qWait(10);
  EXPECT_FALSE(again->pinOn());
  ShellWindow::tap(again->findChild<QWidget*>("kunciSidikJariSwitch"));
  QTest::qWait(10);
  EXPECT_FALSE(again->sidikJariOn());
  EXPECT_EQ(w.lastToast(), kBiometrikTidakTersedia);
}

}  // namespace
}  // namespace lumora::app

namespace lumora::app {
namespace {

// Rows that arrived while the Dashboard was on screen show once a top-menu sheet closes.
TEST(Sidebar, TheDashboardReadsItsFiguresAgainWhenATopMenuSheetCloses) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  auto* home = w.show(new HomePage(ctx));
  // Reads the figure the user sees now. During a reload old tiles can exist beside new ones, so a
  // tile or Dashboard marked "cleared" is skipped. An empty string means there is no current
  // figure yet, and the first wait below relies on that.
  auto totalProduk = [&]() -> QString {
    QWidget* dashboard = shownChild(home, "Dashboard");
    if (!dashboard) return "";
    for (QWidget* t : dashboard->findChildren<QWidget*>("dashboardTile"))
      if (t->property("judul").toString() == "Total Produk" && !t->property("cleared").toBool() &&
          !shownChild(home, "Dashboard")->property("cleared").toBool())
        return t->property("total").toString();
    return "";
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !totalProduk().isEmpty(); }, 3000));
  const QString before = totalProduk();
  lumora::testing::insertRow(ctx.db(), w.table("_produk"), lumora::testing::produkRow(901, "Sabun Baru", 10000, 10));
  EXPECT_EQ(totalProduk(), before) << "nothing reads the store by itself";
  ShellWindow::tap(shownChild(home, "menuAtas_Resubmit Data"));
  ASSERT_NE(w.dialog(), nullptr);
  w.root->dialogs()->popDialog();
  // Closing the sheet starts a new read that finishes later. While the old tiles are being
  // replaced the lambda can briefly give an empty string.
  ASSERT_TRUE(QTest::qWaitFor([&] { return totalProduk() != before; }, 3000));
  EXPECT_NE(totalProduk(), before);
}

TEST(Sidebar, TopMenuGatesAndThePrinterReminder) {
  ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "OFF";
  // The waiting change and the unfinished download are stored before the home screen is built,
  // because the sidebar is checked for both as soon as it shows.
  db::insertSqlite(ctx.db(), "m_resubmit", "nama_tabel, status, isi_data", "'t', 'insert', ''");
  db::updateSqlite(ctx.db(), "m_mobile_sqlite", "status_sync = 1", "nama = ?", {w.table("_produk")});
  auto* home = w.show(new HomePage(ctx));
  // A download is unfinished: "Sync Data" shows the loading picture and the sidebar looks again later.
  EXPECT_NE(lumora::app::shownChild(home, "menuAtas_Sync Data")->findChild<QLabel*>("menuAtasLoading"), nullptr);
  EXPECT_TRUE(home->sidebar()->refreshPending());

  // "Start Work" with changes waiting: refused before any wait dialog.
  ShellWindow::tap(lumora::app::shownChild(home, "menuAtas_Start Work"));
  EXPECT_EQ(w.lastToast(), "Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Melakukan Start Work");
  EXPECT_EQ(w.dialog(), nullptr);

  // "Resubmit Data" opens its screen in a dialog that a click outside does not close.
  ShellWindow::tap(lumora::app::shownChild(home, "menuAtas_Resubmit Data"));
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->objectName(), "menuAtasDialog");
  QTest::mouseClick(w.dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  // The same click that dismisses the PIN and password dialogs must do nothing here, so the dialog
  // has to be closed through its host.
  EXPECT_NE(w.dialog(), nullptr);
  w.root->dialogs()->popDialog();
  QTest::qWait(10);

  // With the printer reminder on and no printer connected, "Menu POS" opens only the printer page.
  ctx.akun.status_work = "ON";
  db::insertSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "'Koneksi Printer', 'Ingat', 1");
  // The reminder was switched on after the home screen was built, so it is looked up at the tap.
  // The printer page opens in place of the cashier, and the page key stays as it was.
  ShellWindow::tap(card(home, "Menu POS"));
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->objectName(), "PrinterBluetoth");
  EXPECT_EQ(ctx.home.home_page, "halaman_utama");
  w.root->dialogs()->popDialog();
  ctx.printer.connected = true;
  // With a printer connected the reminder, still switched on, no longer holds the tap back, and
  // the cashier page opens.
  ShellWindow::tap(card(home, "Menu POS"));
  EXPECT_EQ(ctx.home.home_page, "pos");
}

}  // namespace
}  // namespace lumora::app
