// The tabbed main menu reached as a user reaches it: the demo rental shop from the login on, a shift
// open, the rental counter from the sidebar, its back step and "Ya". The menu stands alone over the
// home screen; its four tabs, the master overview, a report from the reports tab and the cashier
// through the centre button each open and close again, and its back arrow leads home.
#include <gtest/gtest.h>

#include "app/counters/set_rental.h"
#include "app/profile/profile_tab.h"
#include "app/reports/report.h"
#include "app/shell/halaman_utama.h"
#include "app/shell/master.h"
#include "app/shell/page_menu.h"
#include "counter_shop.h"

namespace lumora::app {
namespace {

constexpr int64_t kRental = 8;

struct RentalRoad : CounterShop {
  RentalRoad() : CounterShop("rental", kRental, LocalTime{2024, 5, 1, 10, 0, 0}) { startShift(); }
  Navigator* nav() { return root->navigator(); }
  HalamanUtama* menu() { return qobject_cast<HalamanUtama*>(nav()->top()); }
  HomePage* homeBelow() { return qobject_cast<HomePage*>(nav()->widget(0)); }
  void key(Qt::Key k) {
    QTest::keyClick(root->windowHandle(), k);
    QApplication::processEvents();
  }
  // The rental counter from the sidebar, its back step and "Ya".
  void toMenu() {
    tap(card("Menu POS"));
    auto* counter = qobject_cast<SetRental*>(home()->page());
    ASSERT_TRUE(counter);
    counter->leftPage()->setFocus();
    key(Qt::Key_Escape);
    answer("alertYes");
    QApplication::processEvents();
    ASSERT_TRUE(menu());
  }
  template <typename T>
  T* shownIn(QWidget* w) {
    for (T* t : w->findChildren<T*>())
      if (t->isVisible()) return t;
    return nullptr;
  }
  // A screen pushed over the menu, and the menu again once its own back control is pressed.
  void backTo(QWidget* screen, const char* control) {
    ASSERT_TRUE(screen);
    auto* back = screen->findChild<QAbstractButton*>(control);
    ASSERT_TRUE(back && back->isVisible()) << control;
    tap(back);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu() != nullptr; }, 3000));
  }
};

TEST(HalamanUtamaRoad, TheRentalCountersYaOpensTheTabbedMenuOverTheHomeScreenAlone) {
  RentalRoad r;
  r.tap(r.card("Menu POS"));
  auto* counter = qobject_cast<SetRental*>(r.home()->page());
  ASSERT_TRUE(counter);
  // The back step asks; "Tidak" stays on the counter.
  counter->leftPage()->setFocus();
  r.key(Qt::Key_Escape);
  ASSERT_TRUE(r.top());
  EXPECT_EQ(r.top()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Keluar Dari Halaman Ini ?,");
  r.answer("alertNo");
  ASSERT_TRUE(qobject_cast<SetRental*>(r.home()->page()));
  r.key(Qt::Key_Escape);
  r.answer("alertYes");
  QApplication::processEvents();

  // Every screen between the home screen and the menu is gone; the home screen beneath shows its
  // page of menus.
  ASSERT_TRUE(r.menu());
  EXPECT_EQ(r.nav()->count(), 2);
  ASSERT_TRUE(r.homeBelow());
  EXPECT_TRUE(qobject_cast<PageMenu*>(r.homeBelow()->page()));
  EXPECT_EQ(r.ctx->home.home_page, "halaman_utama");
  HalamanUtama* m = r.menu();
  EXPECT_EQ(m->currentIndex(), 0);
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(r.root.get(), "e2e_halaman_utama_menu.png"));

  // The master overview from the "Data Master" tile, and back by its close control.
  r.tap(shownChild(m, "menuUtama_Data Master"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<Master*>(r.nav()->top()) != nullptr; }, 3000));
  EXPECT_TRUE(r.nav()->top()->findChild<QWidget*>("masterRow_Produk"));
  r.backTo(r.nav()->top(), "closeButton");

  // The reports tab and a report from its strip, left by its back arrow.
  r.tap(m->findChild<QWidget*>("tab_public"));
  ASSERT_EQ(m->currentIndex(), 1);
  auto* report = r.shownIn<Report>(m);
  ASSERT_TRUE(report);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !report->stripItems().isEmpty(); }, 3000));
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(r.root.get(), "e2e_halaman_utama_report.png"));
  QWidget* saldoKas = nullptr;
  for (QWidget* item : report->stripItems())
    if (item->objectName() == "report_Saldo Kas") saldoKas = item;
  ASSERT_TRUE(saldoKas);
  r.tap(saldoKas);
  ASSERT_TRUE(QTest::qWaitFor([&] { return r.nav()->top()->objectName() == "SaldoKas"; }, 3000));
  r.backTo(r.nav()->top(), "backButton");
  EXPECT_EQ(r.menu()->currentIndex(), 1);

  // Online orders and the profile tab.
  r.tap(m->findChild<QWidget*>("tab_shopping_cart"));
  EXPECT_EQ(m->currentIndex(), 2);
  EXPECT_TRUE(r.shownIn<OrderanOnline>(m));
  r.tap(m->findChild<QWidget*>("tab_person"));
  EXPECT_EQ(m->currentIndex(), 3);
  EXPECT_TRUE(r.shownIn<Profile>(m));
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(r.root.get(), "e2e_halaman_utama_profile.png"));
  r.tap(m->findChild<QWidget*>("tab_home"));
  EXPECT_EQ(m->currentIndex(), 0);

  // The centre button: the rental shop's counter choice, then the cashier screen over the menu.
  r.tap(m->findChild<QWidget*>("posButton"));
  ASSERT_TRUE(r.top());
  ASSERT_EQ(r.top()->objectName(), "pilihMetodePos");
  r.tap(r.top()->findChild<QAbstractButton*>("pilihKasir"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QWidget* t = r.nav()->top();
        return qobject_cast<SetPOSProvider*>(t) || t->findChild<SetPOSProvider*>();
      },
      3000));
  EXPECT_EQ(r.nav()->count(), 3);
  r.key(Qt::Key_Escape);
  if (r.top()) r.answer("alertYes");  // the cashier's own leave question
  ASSERT_TRUE(QTest::qWaitFor([&] { return r.menu() != nullptr; }, 3000));

  // Home: the back arrow (Escape does the same), the home screen as it was left.
  r.tap(m->findChild<QWidget*>("halamanUtamaBack"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return r.home() != nullptr; }, 3000));
  EXPECT_EQ(r.nav()->count(), 1);
  EXPECT_TRUE(qobject_cast<PageMenu*>(r.home()->page()));
}

// Escape alone leads home from the menu, whatever tab it shows.
TEST(HalamanUtamaRoad, EscapeLeadsHome) {
  RentalRoad r;
  r.toMenu();
  r.tap(r.menu()->findChild<QWidget*>("tab_person"));
  r.key(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return r.home() != nullptr; }, 3000));
  EXPECT_EQ(r.nav()->count(), 1);
}

}  // namespace
}  // namespace lumora::app
