// The cashier screen's frame: the two panes, the page switches, the state a new sale starts from, and
// the ways it is opened and left.
#include "app/cashier/pos_screen.h"
#include "app/counters/set_klinik.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/cashier/pos_produk.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/placeholder_page.h"
#include "app/shell/home_page.h"
#include "cashier_fixture.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::saleLine;
using lumora::testing::saveGrab;

// The pictures are kept for viewing; the test itself only fails when a grab can't be saved.
TEST(CashierScreen, GrabsOfARetailARestoAndARentalShop) {
  struct Case {
    const char* kode;
    int64_t shop;
    const char* name;
  };
  for (const Case& c : {Case{"10002", 2, "retail"}, Case{"10003", 3, "resto"}, Case{"10008", 8, "rental"}}) {
    // The widest common window and the smallest the screen allows.
    for (QSize size : {QSize(1366, 768), QSize(480, 600)}) {
      // A new fixture for each shop and size, so no cart, page or window size carries over from
      // the previous picture.
      CashierFixture f(c.kode, c.shop, size);
      f.open();
      // The event loop runs for a moment so that layout and painting can settle before the grab.
      QTest::qWait(30);
      EXPECT_TRUE(saveGrab(f.root.get(), QString("cashier_%1_%2x%3.png").arg(c.name).arg(size.width()).arg(size.height())));
    }
  }
}

TEST(CashierScreen, AsTheHomeScreensPosPage) {
  CashierFixture f("10002", 2);
  f.ctx->akun.status_work = "ON";
  f.ctx->home.home_page = "pos";
  f.ctx->home.home_index = 1;
  auto* home = new HomePage(*f.ctx);
  f.root->navigator()->push(home);
  f.showWindow();
  home->onTabTapped(1, "pos");
  auto* s = home->findChild<SetPOSProvider*>();
  ASSERT_TRUE(s);
  // Reached through the home page's tab, the screen doesn't count as pushed on its own, so its
  // back button stays hidden. The window has to be shown first, because isVisible() is false for
  // every child of a hidden window.
  EXPECT_FALSE(s->pushedWithoutHome());
  EXPECT_FALSE(s->tampilanKiri()->backButton()->isVisible());
  s->cart().addProdukProvider(*f.ctx, "200001", "Air Mineral 250 ml");
  QTest::qWait(30);
  EXPECT_TRUE(saveGrab(f.root.get(), "cashier_in_home_retail_1366x768.png"));
}

TEST(CashierScreen, NarrowWindowsStackThePanesAndGiveOtherLeftPagesTheWholeScreen) {
  // The two widths sit on either side of the limit: 499 is below 500 and stacks the right pane
  // under the left at the same x, while 500 puts them side by side at the same y.
  for (int width : {499, 500}) {
    SCOPED_TRACE(width);
    CashierFixture f("10002", 2, QSize(width, 760));
    SetPOSProvider* s = f.open();
    const bool narrow = width < 500;
    EXPECT_EQ(s->ukuranLayara(), narrow);
    QWidget* kiri = s->tampilanKiri();
    QWidget* kanan = s->tampilanKanan();
    if (narrow) {
      EXPECT_GT(kanan->y(), kiri->y());
      EXPECT_EQ(kanan->x(), kiri->x());
    } else {
      EXPECT_GT(kanan->x(), kiri->x());
      EXPECT_EQ(kanan->y(), kiri->y());
    }
    // Page 1 hides the right pane at 499 but leaves it at 500; going back to page 0 must show it
    // again at both widths.
    s->onTabTappedAtas(1);
    EXPECT_EQ(kanan->isVisible(), !narrow) << "the keypad takes a narrow window alone";
    s->onTabTappedAtas(0);
    EXPECT_TRUE(kanan->isVisible());
  }
}

TEST(CashierScreen, PageSwitchesRememberTheWayBackAndEmptyDropDownNine) {
  CashierFixture f("10002", 2);
  SetPOSProvider* s = f.open();
  auto& pos = f.ctx->pos;
  struct Step {
    int to, back;
  };
  // The steps build on each other, starting from page 0. The way back is the page just left: 1 to
  // 4 remembers 1, and 5 to 8 remembers 5. Page 0 is the exception: 4 to 0 remembers 0, not 4.
  for (const Step& step : {Step{1, 0}, Step{4, 1}, Step{0, 0}, Step{5, 0}, Step{8, 5}}) {
    // Filled again before each switch, so an empty slot afterwards proves that this very switch
    // cleared it.
    f.ctx->formSlots.setSpinnertxt(9, "Bu Ani");
    s->onTabTappedAtas(step.to);
    EXPECT_EQ(pos.left_page, step.to);
    EXPECT_EQ(pos.back_page, step.back) << step.to;
    EXPECT_EQ(f.ctx->formSlots.getSpinnertxt(9), "");
  }
  // Switching the right pane clears the same slot, even when it is asked for page 0.
  f.ctx->formSlots.setSpinnertxt(9, "Bu Ani");
  s->onTabTappedBawah(0);
  EXPECT_EQ(f.ctx->formSlots.getSpinnertxt(9), "");
}

TEST(CashierScreen, ANewSaleStartsOnTheKindsOwnPage) {
  struct Case {
    const char* kode;
    int64_t shop;
    const char* page;
    bool service, menu;
  };
  const Case cases[] = {
      {"10004", 4, "setPOSProdukList", false, false}, {"10001", 1, "setPOSProdukList", false, false},
      {"10003", 3, "setPOSMenuList", false, true},    {"10008", 8, "setPOSRentalList", true, false},
      {"10006", 6, "setPOSServiceList", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kode);
    CashierFixture f(c.kode, c.shop);
    auto& pos = f.ctx->pos;
    // What an earlier visit left behind.
    pos.right_page = 1;
    // True for every shop, so the rows expecting false prove that opening the screen turns it off.
    pos.service_mode = true;
    // Preset to the value expected afterwards, so the later check shows that opening leaves this
    // one as it was.
    pos.menu_mode = c.menu;
    pos.category = "Minuman";
    pos.pay_label = "Simpan";
    pos.total = 5000;
    SetPOSProvider* s = f.open();
    // The kind's own page has to appear although right_page was left at 1.
    EXPECT_EQ(s->tampilanKanan()->getDataKanan()->objectName(), c.page);
    EXPECT_EQ(pos.category, "Semua");
    EXPECT_EQ(pos.pay_label, "Bayar");
    EXPECT_EQ(pos.total, 0);
    EXPECT_EQ(pos.left_page, 0);
    EXPECT_EQ(pos.service_mode, c.service);
    EXPECT_EQ(pos.menu_mode, c.menu);
    EXPECT_EQ(s->tampilanKiri()->payButton()->text(), "Bayar");
    // A service shop goes back to its services after any switch.
    s->rightSwitch()(0);
    // The other kinds go through the same switch, but the page they land on is not checked here.
    if (std::string(c.kode) == "10006") {
      EXPECT_EQ(s->tampilanKanan()->getDataKanan()->objectName(), "setPOSServiceList");
    }
  }
}

TEST(CashierScreen, ATableOrderLoadedByTheCounterKeepsItsCartAndCategory) {
  CashierFixture f("10003", 3);
  auto& pos = f.ctx->pos;
  // The row must be in the table before the screen opens, since the totals below come from it: 2 x
  // 25,000 = 50,000. The item count is 2 because it counts units, not cart lines.
  lumora::testing::insertRow(f.ctx->db(), "t_resto_transaksi_log",
                             saleLine(5, "MNU-0003-001 / Nasi Goreng Spesial", 2, 25000, "Keranjang", {{"id_menu", 300001}}));
  // With this flag set, opening keeps "Minuman" instead of going back to "Semua". The pay label
  // and the left page are still reset as for a new sale.
  pos.meja_open = true;
  pos.category = "Minuman";
  pos.pay_label = "Selesai";
  SetPOSProvider* s = f.open();
  EXPECT_EQ(pos.category, "Minuman");
  EXPECT_EQ(pos.total, 50000);
  EXPECT_EQ(pos.item_count, 2);
  EXPECT_EQ(pos.pay_label, "Bayar");
  EXPECT_EQ(pos.left_page, 0);
  EXPECT_EQ(s->tampilanKanan()->getDataKanan()->objectName(), "setPOSMenuList");
  EXPECT_TRUE(s->tampilanKiri()->backButton()->isVisible()) << "a loaded order can be left";
}

TEST(CashierScreen, FromTheTabbedMenuClinicsChooseTheirCounterAndShopsOpenAtOnce) {
  {
    CashierFixture f("10007", 7);
    // A page beneath the cashier, so popping the cashier later has somewhere to return to.
    f.root->navigator()->push(new PlaceholderPage(*f.ctx, "menu", "Menuutama", "Menu Utama"));
    f.root->show();
    // Set beforehand so that the check after "pilihKasir" shows the choice clearing it.
    f.ctx->pos.pasien_open = true;
    POS::getPOSset(*f.ctx, f.root.get());
    QWidget* choice = f.topDialog();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->objectName(), "pilihMetodePos");
    EXPECT_EQ(f.inDialog<QLabel>("pilihMetodeText")->text(), "Metode Kasir ada 2, khusus Apotik & Klinik");
    EXPECT_EQ(f.inDialog<QPushButton>("pilihKasir")->text(), "APOTIK");
    EXPECT_EQ(f.inDialog<QPushButton>("pilihCounter")->text(), "KLINIK");
    EXPECT_TRUE(saveGrab(f.root.get(), "cashier_pilih_metode_klinik.png"));
    QTest::mouseClick(f.inDialog<QPushButton>("pilihKasir"), Qt::LeftButton);
    EXPECT_FALSE(f.ctx->pos.pasien_open);
    EXPECT_TRUE(qobject_cast<SetPOSProvider*>(f.root->navigator()->top()));
    // Closing the cashier brings the choice back.
    f.root->navigator()->pop();
    ASSERT_TRUE(f.topDialog());
    EXPECT_EQ(f.topDialog()->objectName(), "pilihMetodePos");
    QTest::mouseClick(f.inDialog<QPushButton>("pilihCounter"), Qt::LeftButton);
    auto* counter = qobject_cast<SetKlinik*>(f.root->navigator()->top());
    ASSERT_TRUE(counter);
    EXPECT_TRUE(counter->pushed());
  }
  {
    // A retail shop gets no choice dialog: the same call puts the cashier on top straight away.
    CashierFixture f("10002", 2);
    f.root->show();
    POS::getPOSset(*f.ctx, f.root.get());
    EXPECT_FALSE(f.topDialog());
    EXPECT_TRUE(qobject_cast<SetPOSProvider*>(f.root->navigator()->top()));
  }
}

TEST(CashierScreen, APushedScreenIsLeftByTheQuestionAndTakesItsCartAlong) {
  CashierFixture f("10002", 2);
  f.root->navigator()->push(new PlaceholderPage(*f.ctx, "menu", "Menuutama", "Menu Utama"));
  f.showWindow();
  POS::getPOSset(*f.ctx, f.root.get());
  auto* s = qobject_cast<SetPOSProvider*>(f.root->navigator()->top());
  ASSERT_TRUE(s);
  s->cart().addProdukProvider(*f.ctx, "200001", "Air Mineral 250 ml");
  // Asserted because the later checks on keeping and emptying the cart mean nothing without a line
  // in it.
  ASSERT_EQ(f.cartLines().size(), 1u);

  QToolButton* back = s->tampilanKiri()->backButton();
  ASSERT_TRUE(back->isVisible());
  QTest::mouseClick(back, Qt::LeftButton);
  ASSERT_TRUE(f.inDialog<QLabel>("alertText"));
  EXPECT_EQ(f.inDialog<QLabel>("alertText")->text(), "Yakin Untuk Keluar Dari Halaman Ini ?, Data Keranjang Akan Di Hapus");
  // Answering no must leave both the cart line and the screen in place.
  QTest::mouseClick(f.inDialog<QPushButton>("alertNo"), Qt::LeftButton);
  EXPECT_EQ(f.cartLines().size(), 1u);
  EXPECT_EQ(f.root->navigator()->top(), s);

  // Keys sent to the window go to the widget with the focus, so the left page gets it before
  // Escape is pressed. Escape then has to raise the same question as the back button, or there
  // would be no "alertYes" to click.
  s->tampilanKiri()->page()->setFocus();
  QTest::keyClick(f.window(), Qt::Key_Escape);
  QTest::mouseClick(f.inDialog<QPushButton>("alertYes"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(f.cartLines().empty());
  // An empty cart alone would not show this: the product's own total_keluar must read 0 as well
  // once the screen is left.
  EXPECT_EQ(f.ctx->db().query("select total_keluar from t_retail_produk where id = 200001")[0]["total_keluar"], 0);
  EXPECT_FALSE(qobject_cast<SetPOSProvider*>(f.root->navigator()->top())) << "the screen closed";
}

TEST(CashierScreen, ACatalogueSwitchAfterTheScreenIsGoneOnlySaysSo) {
  CashierFixture f("10002", 2);
  SetPOSProvider* s = f.open();
  // Fetched while the screen still exists, because the point is to call it after the screen is
  // gone.
  auto switchRight = s->rightSwitch();
  // Another widget takes the top place first, so the navigator isn't left showing the screen that
  // is deleted next.
  f.root->navigator()->replaceTop(new QWidget);
  delete s;
  // The stored switch has to notice that its screen no longer exists and answer with a toast
  // instead of reaching into the deleted object.
  switchRight(1);
  EXPECT_TRUE(f.toasted("Widget Tidak Di temukan"));
}

}  // namespace
}  // namespace lumora::app
