// The cashier screen against the devserver's stocked demo shops: logged in, rows downloaded by
// "Sync Data", the screen opened from the tabbed main menu's entry and driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "account/login.h"
#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_layanan.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/placeholder_page.h"
#include "app/startup/my_app.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "startup/startup.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"
#include "sync/sync_download.h"
#include "app/cashier/cashier_fixture.h"
#include "demo_shop.h"

namespace lumora::app {
namespace {

using lumora::testing::chooseFromMenu;
using Json = nlohmann::ordered_json;

TEST(CashierEndToEnd, ARetailShopFindsTapsRaisesLowersAndRemoves) {
  DemoShop shop("retail");
  SetPOSProvider* s = shop.openCashier();
  ASSERT_TRUE(s);
  TampilanKanan* pane = s->tampilanKanan();
  auto* grid = qobject_cast<POSGrid*>(pane->getDataKanan());
  ASSERT_EQ(grid->tileCount(), 72);
  QApplication::processEvents();
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  EXPECT_EQ(grid->tileCount(), 144);

  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Sembako"));
  EXPECT_EQ(grid->tileCount(), 24);
  QTest::keyClicks(pane->searchField(), "Beras");
  ASSERT_EQ(grid->tileCount(), 3);
  EXPECT_EQ(grid->tile(0)->nameText(), "Beras Pandan Wangi 1...");
  const QString stokBefore = grid->tile(0)->stokText();
  QTest::mouseClick(grid->tile(0), Qt::LeftButton);
  QTest::mouseClick(grid->tile(1), Qt::LeftButton);
  ASSERT_EQ(shop.cart().size(), 2u);

  auto* list = qobject_cast<DataListKeranjang*>(s->tampilanKiri()->page());
  // Rows follow the item ids, not the order of the taps: each press finds its row by name, and
  // every change draws the rows anew.
  auto press = [&](const QString& nama, const char* name) {
    QApplication::processEvents();  // the new rows are laid out
    for (int i = 0; i < list->rowCount(); ++i)
      if (list->row(i)->findChild<QLabel*>("rowNama")->text() == nama) {
        QTest::mouseClick(list->row(i)->findChild<QToolButton*>(name), Qt::LeftButton);
        return list->row(i);
      }
    ADD_FAILURE() << "no row " << nama.toStdString();
    return static_cast<QWidget*>(nullptr);
  };
  const QString first = "Beras Pandan Wangi 1 kg", second = "Beras Pandan Wangi 2 kg";
  press(first, "cartPlus");
  press(first, "cartPlus");
  press(first, "cartMinus");
  QWidget* row = press(second, "cartMenu");
  ASSERT_TRUE(row);
  ASSERT_TRUE(chooseFromMenu(row->findChild<QMenu*>("cartRowMenu"), "Hapus"));
  auto lines = shop.cart();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["nama_transaksi"], "BRG-0002-0049 / Beras Pandan Wangi 1 kg");
  EXPECT_EQ(lines[0]["jumlah"], 2);
  shop.expectTotals(s);
  // The tile's stock counts the two units in the cart.
  EXPECT_EQ(grid->tile(0)->stokText(), "Stok " + QString::number(stokBefore.mid(5).toInt() - 2));

  // A scan of a code on the keyboard adds its product. This platform made the removed row's menu the
  // active window while it was open; a desktop gives the window its keys back once the menu is gone.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  shop.root->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shop.root.get()));
  list = qobject_cast<DataListKeranjang*>(s->tampilanKiri()->page());
  list->setFocus();
  for (QChar c : QString("BRG-0002-0010")) QTest::keyClick(shop.root->windowHandle(), c.toLatin1());
  QTest::keyClick(shop.root->windowHandle(), Qt::Key_Return);
  ASSERT_EQ(shop.cart().size(), 2u);
  EXPECT_EQ(shop.cart()[1]["nama_transaksi"], "BRG-0002-0010 / Jus Jeruk 250 ml");
  shop.expectTotals(s);
}

TEST(CashierEndToEnd, ARestoAddsAMenuItem) {
  DemoShop shop("resto");
  SetPOSProvider* s = shop.openCashier("CAFE");
  ASSERT_TRUE(s);
  auto* grid = qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan());
  ASSERT_EQ(grid->kind(), POSGrid::Kind::menu);
  QTest::mouseClick(grid->tile(2), Qt::LeftButton);
  QTest::mouseClick(grid->tile(2), Qt::LeftButton);
  auto lines = shop.cart();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["nama_transaksi"], "MNU-0003-003 / Sate Ayam 10 Tusuk");
  EXPECT_EQ(lines[0]["total"], 56000);
  shop.expectTotals(s);
}

TEST(CashierEndToEnd, AnElectronicsShopAddsAServiceWithATechnician) {
  DemoShop shop("elektronik");
  SetPOSProvider* s = shop.openCashier();
  ASSERT_TRUE(s);
  shop.kind(s, "Layanan Jasa");
  shop.openRow(s, 3);
  shop.tick("Dewi Anggraini");
  shop.tambahkan();
  auto lines = shop.cart();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["nama_transaksi"], "Cuci AC");
  auto* list = qobject_cast<DataListKeranjang*>(s->tampilanKiri()->page());
  EXPECT_EQ(list->row(0)->findChild<QLabel*>("rowDikerjakan")->text(), "Dikerjakan Oleh : Dewi Anggraini");
  shop.expectTotals(s);
}

TEST(CashierEndToEnd, ARentalShopBooksAPeriodRefusesAnOverlapAndHiresAWorker) {
  DemoShop shop("rental");
  SetPOSProvider* s = shop.openCashier("KASIR RENTAL");
  ASSERT_TRUE(s);
  shop.openRow(s, 4);
  shop.tick("Tidak Ada");
  shop.tambahkan();
  ASSERT_EQ(shop.cart().size(), 1u);
  shop.openRow(s, 4);
  shop.tick("Tidak Ada");
  shop.tambahkan();
  EXPECT_TRUE(shop.toasted("Layanan Rental Untuk Drone Kamera Sudah Terpakai Pada Tanggal 01/05/2024 10:00 Sampai "
                           "02/05/2024 10:00"));
  EXPECT_EQ(shop.cart().size(), 1u);
  shop.kind(s, "Layanan Pekerja");
  shop.openRow(s, 2);
  shop.tambahkan();
  auto lines = shop.cart();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["nama_transaksi"], "Dewi Anggraini - 1 Hari");
  shop.expectTotals(s);
  QTest::qWait(20);
  lumora::testing::saveGrab(shop.root.get(), "e2e_cashier_rental.png");
}

}  // namespace
}  // namespace lumora::app
