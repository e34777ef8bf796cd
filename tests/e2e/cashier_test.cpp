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

namespace lumora::app {
namespace {

using lumora::testing::chooseFromMenu;
using Json = nlohmann::ordered_json;

// One demo shop of the devserver, logged in and synced, with the tabbed main menu's page open.
struct DemoShop {
  std::unique_ptr<devserver::DevServer> server;
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  explicit DemoShop(const std::string& word) {
    devserver::DevServerOptions options;
    options.defaultToken = lumora::testing::kTestDefaultToken;
    options.demoRows = true;
    server = std::make_unique<devserver::DevServer>(options);
    server->start();
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    root->navigator()->push(new PlaceholderPage(*ctx, "menu", "Menuutama", "Menu Utama"));
    root->show();
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    EXPECT_TRUE(account::setLogin(*ctx, word + "@lumora.test", "demo12345"));
    EXPECT_TRUE(startup::ModulLoading(*ctx).has_value());
    sync::simpandatasinkornisasi(*ctx);
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2024, 5, 1, 10, 0, 0}));
    EXPECT_EQ(ctx->pos.tabel_kode, word);
  }
  ~DemoShop() {
    root.reset();
    ctx.reset();
    server->stop();
  }

  // POS.getPOSset, choosing the shop counter where the kind asks.
  SetPOSProvider* openCashier(const QString& cashierButton = "") {
    POS::getPOSset(*ctx, root.get());
    if (!cashierButton.isEmpty()) {
      auto* b = root->dialogs()->topCard()->findChild<QPushButton*>("pilihKasir");
      EXPECT_EQ(b->text(), cashierButton);
      QTest::mouseClick(b, Qt::LeftButton);
    }
    QApplication::processEvents();
    return qobject_cast<SetPOSProvider*>(root->navigator()->top());
  }
  Json cart() { return lumora::testing::cartLinesOf(*ctx); }
  int64_t cartSum() { return lumora::testing::cartSumOf(*ctx); }
  bool toasted(const std::string& t) { return std::find(ui.toasts.begin(), ui.toasts.end(), t) != ui.toasts.end(); }
  void kind(SetPOSProvider* s, const QString& text) {
    QTest::mouseClick(s->tampilanKanan()->kindsButton(), Qt::LeftButton);
    ASSERT_TRUE(chooseFromMenu(s->tampilanKanan()->openMenu(), text));
  }
  void openRow(SetPOSProvider* s, int i) {
    auto* list = qobject_cast<LayananList*>(s->tampilanKanan()->getDataKanan());
    ASSERT_TRUE(list);
    QApplication::processEvents();  // the list drawn anew after the cart changed is laid out
    QTest::mouseClick(list->row(i)->findChild<QWidget*>("layananRow"), Qt::LeftButton);
    ASSERT_TRUE(root->dialogs()->topCard());
  }
  void tick(const QString& name) {
    for (auto* box : root->dialogs()->topCard()->findChildren<QCheckBox*>("pekerjaOption"))
      if (box->text() == name) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  }
  void tambahkan() {
    QTest::mouseClick(root->dialogs()->topCard()->findChild<QPushButton*>("tambahkanYa"), Qt::LeftButton);
  }
  // What the cart pane shows agrees with the core's totals and the lines.
  void expectTotals(SetPOSProvider* s) {
    EXPECT_EQ(ctx->pos.total, cartSum());
    EXPECT_EQ(s->tampilanKiri()->totalLabel()->text(), "Total :  " + rupiahText(static_cast<double>(cartSum())));
  }
};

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

  // A scan of a code on the keyboard adds its product.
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
