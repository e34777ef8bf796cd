// The cart list: its rows by kind of item, the edit action, Ctrl+Enter and the keyboard-wedge scanner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_edit_keranjang.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/barcode_listener.h"
#include "app/common/placeholder_page.h"
#include "app/forms/set_edit_tex.h"
#include "cashier_fixture.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::chooseFromMenu;
using lumora::testing::saleLine;
using Json = nlohmann::ordered_json;

struct CartList {
  CashierFixture f;
  qint64 now = 0;
  CartList(const char* kode, int64_t shop) : f(kode, shop) { f.open(); }
  DataListKeranjang* list() { return qobject_cast<DataListKeranjang*>(f.screen->tampilanKiri()->page()); }
  void add(const Json& line) {
    lumora::testing::insertRow(f.ctx->db(), "t_" + f.ctx->pos.tabel_kode + "_transaksi_log", line);
  }
  void reload() { f.screen->cart().setDataKeranjang(*f.ctx); }
  QStringList texts(int row) {
    QStringList out;
    for (auto* l : list()->row(row)->findChildren<QLabel*>())
      if (!l->text().isEmpty()) out.append(l->objectName() + "=" + l->text());
    out.sort();
    return out;
  }
  QToolButton* button(int row, const char* name) {
    QApplication::processEvents();  // the rows drawn anew are laid out
    return list()->row(row)->findChild<QToolButton*>(name);
  }
  bool has(int row, const char* button) { return list()->row(row)->findChild<QToolButton*>(button) != nullptr; }
  // A scanner: every key within a millisecond of the last, then Enter.
  void scan(const QString& code) {
    list()->wedge()->setClock([this] { return now; });
    list()->setFocus();
    for (QChar c : code) {
      now += 1;
      QTest::keyClick(f.window(), c.toLatin1());
    }
    f.pressEnter();
  }
};

TEST(CartList, AnEmptyCartAsksForProductsOrServices) {
  struct Case {
    const char* kode;
    int64_t shop;
    const char* text;
  };
  for (const Case& c : {Case{"10002", 2, "Silahkan Tambahkan Produk"}, Case{"10006", 6, "Silahkan Tambahkan Layanan"},
                        Case{"10008", 8, "Silahkan Tambahkan Layanan"}}) {
    CartList t(c.kode, c.shop);
    ASSERT_EQ(t.list()->rowCount(), 1);
    EXPECT_EQ(t.list()->row(0)->findChild<QLabel*>("cartEmptyText")->text(), c.text);
    EXPECT_TRUE(t.list()->row(0)->findChild<QWidget*>("cartEmptyPicture"));
  }
}

TEST(CartList, RowsOfProductsPromosAndSpecialLines) {
  CartList t("10002", 2);
  lumora::testing::insertRow(t.f.ctx->db(), "t_retail_sales", {{"id", 5}, {"nama_sales", "Bima"}});
  t.add(saleLine(11, "BRG-0002-0001 / Air Mineral 250 ml", 3, 4700, "Keranjang",
                 {{"id_produk", 200001}, {"id_sales", 5}, {"persen_komisi", "0.05"}}));
  t.add(saleLine(11, "BRG-0002-0001 / Air Mineral 250 ml", 2, 0, "Keranjang", {{"id_produk", 200001}}));
  t.add(saleLine(11, "BRG-0002-0001 / Air Mineral 250 ml", 1, -500, "Keranjang", {{"id_produk", 200001}}));
  t.add(saleLine(12, "Promo Hemat", 1, 9000, "Keranjang", {{"id_produk", 200002}}));
  t.add(saleLine(13, "Potongan Harga Keseluruhan", 1, -1000, "Keranjang", {{"id_produk", -1}}));
  t.reload();
  ASSERT_EQ(t.list()->rowCount(), 3);
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(t.f.root.get(), "cashier_retail_cart_rows.png"));
  EXPECT_EQ(t.texts(0), (QStringList{"rowBonus=Bonus 2", "rowJumlah=3 x Rp4.700 = Rp14.100", "rowNama=Air Mineral 250 ml",
                                     "rowPotongan=Potongan Rp500", "rowSales=Sales Bima / 5 %"}));
  for (const char* b : {"cartPlus", "cartMinus", "cartMenu"}) {
    EXPECT_TRUE(t.has(0, b)) << b;
    EXPECT_FALSE(t.has(1, b)) << "a promo line has no " << b;
  }
  EXPECT_EQ(t.list()->row(2)->objectName(), "cartSpecialRow");
  EXPECT_EQ(t.texts(2), (QStringList{"rowNama=Potongan Harga Keseluruhan", "rowTotal=Total = -Rp1.000"}));
  QTest::mouseClick(t.button(2, "cartDelete"), Qt::LeftButton);
  EXPECT_EQ(t.list()->rowCount(), 2);
  EXPECT_EQ(t.f.ctx->pos.total, 14100 - 500 + 9000);

  // "Edit" opens the line edit page on the item.
  QTest::mouseClick(t.button(0, "cartMenu"), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(t.list()->row(0)->findChild<QMenu*>("cartRowMenu"), "Edit"));
  EXPECT_EQ(t.f.ctx->pos.edit_id_transaksi, "11");
  EXPECT_TRUE(qobject_cast<POSEditKeranjang*>(t.f.screen->tampilanKiri()->page()));
}

TEST(CartList, ServiceAndRentalRows) {
  {
    CartList t("10004", 4);
    t.add(saleLine(21, "Servis Televisi", 1, 0, "Keranjang", {{"id_jasa", 400001}, {"harga", 12500.5}, {"total", 12500.5}}));
    t.add(saleLine(22, "Promo Servis", 1, 20000, "Keranjang", {{"id_jasa", 400002}}));
    t.reload();
    ASSERT_EQ(t.list()->rowCount(), 2);
    EXPECT_EQ(t.texts(0), (QStringList{"rowDikerjakan=Dikerjakan Oleh : ", "rowJumlah=1 x Rp12.501 = Rp12.501",
                                       "rowNama=Servis Televisi"}));
    EXPECT_TRUE(t.has(0, "cartPlus"));
    EXPECT_FALSE(t.has(1, "cartPlus"));
    EXPECT_FALSE(t.has(1, "cartMinus"));
  }
  {
    CartList t("10008", 8);
    t.add(saleLine(31, "Proyektor - 1 Hari", 1, 200000, "Keranjang", {{"id_jasa", 800006}}));
    t.add(saleLine(32, "Promo Rental", 1, 50000, "Keranjang", {{"id_jasa", 800007}}));
    t.reload();
    ASSERT_EQ(t.list()->rowCount(), 2);
    EXPECT_EQ(t.list()->row(0)->objectName(), "cartRentalRow");
    EXPECT_FALSE(t.list()->row(0)->findChild<QLabel*>("rowDikerjakan"));
    EXPECT_TRUE(t.has(0, "cartDelete"));
    EXPECT_FALSE(t.has(1, "cartDelete"));
  }
}

TEST(CartList, CtrlEnterRunsThePayStep) {
  CartList t("10002", 2);
  t.list()->setFocus();
  QTest::keyClick(t.f.window(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(t.f.toasted("Produk Belum Di Tambahkan"));
  t.f.screen->cart().addProdukProvider(*t.f.ctx, "200001", "Air Mineral 250 ml");
  t.list()->setFocus();
  QTest::keyClick(t.f.window(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(t.f.ctx->pos.left_page, 1);
  EXPECT_EQ(t.f.ctx->pos.pay_label, "Lanjut");
}

TEST(CartList, AKeyboardWedgeScanAddsTheProductOfTheCode) {
  CartList t("10002", 2);
  t.scan("BRG-0002-0005");
  auto lines = t.f.cartLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["id_produk"], 200005);
  t.scan("BRG-0002-0005");
  EXPECT_EQ(t.f.cartLines()[0]["jumlah"], 2);

  // An unknown code is told on the window only, never raised to the desktop.
  t.scan("XYZ-404");
  EXPECT_EQ(t.f.ui.screenToasts, std::vector<std::string>{"Produk Barcode XYZ-404 Tidak Di Temukan"});
  EXPECT_FALSE(t.f.toasted("Produk Barcode XYZ-404 Tidak Di Temukan"));

  // Enter alone delivers nothing worth looking up.
  t.f.ui.screenToasts.clear();
  t.f.pressEnter();
  EXPECT_TRUE(t.f.ui.screenToasts.empty());
  EXPECT_EQ(t.f.cartLines().size(), 1u);
}

// A tap leaves the focus on the tile; the scan that follows adds only the scanned product, its Enter
// never taps the tile. A tile reached by keys takes Enter, arrows move between tiles, and Ctrl+Enter
// pays from a tile too.
TEST(CartList, AScanAfterATapAddsOnlyTheScannedProduct) {
  CartList t("10002", 2);
  auto* grid = t.f.screen->findChild<POSGrid*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_GE(grid->tileCount(), 7);
  ProdukTile* tapped = grid->tile(0);
  QTest::mouseClick(tapped, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), tapped);
  const auto tappedId = tapped->entry()["id"];
  std::string code;
  for (int i = 1; i < grid->tileCount() && code.empty(); ++i)
    if (grid->tile(i)->entry()["id"] != tappedId) code = grid->tile(i)->entry()["kode_produk"].get<std::string>();
  ASSERT_FALSE(code.empty());

  t.list()->wedge()->setClock([&t] { return t.now; });
  for (QChar c : QString::fromStdString(code)) {
    t.now += 1;
    QTest::keyClick(t.f.window(), c.toLatin1());
  }
  t.f.pressEnter();
  auto lines = t.f.cartLines();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_EQ(l["jumlah"], 1) << l.dump();

  // By keys: an arrow moves to the next tile, Enter taps it; Ctrl+Enter from a tile is the pay step.
  QTest::keyClick(t.f.window(), Qt::Key_Right);
  ASSERT_EQ(QApplication::focusWidget(), grid->tile(1));
  QTest::keyClick(t.f.window(), Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), grid->tile(1 + POSGrid::kColumns));
  QTest::keyClick(t.f.window(), Qt::Key_Up);
  t.now += 1000;  // a person's keys, no scan
  QTest::keyClick(t.f.window(), Qt::Key_Return);
  int64_t units = 0;
  for (const auto& l : t.f.cartLines()) units += l["jumlah"].get<int64_t>();
  EXPECT_EQ(units, 3);
  QTest::keyClick(t.f.window(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(t.f.ctx->pos.pay_label, "Lanjut");
}

// A download that ends while the cashier screen is open shows its products in the catalogue.
TEST(CartList, TheCatalogueShowsDownloadedProducts) {
  CartList t("10002", 2);
  auto* grid = t.f.screen->findChild<POSGrid*>();
  ASSERT_NE(grid, nullptr);
  const int before = grid->tileCount();
  t.f.ctx->db().exec("DELETE FROM t_retail_produk");
  t.f.ctx->syncdata.downloaded.notifyListeners();
  QApplication::processEvents();
  EXPECT_EQ(grid->tileCount(), 0);
  lumora::testing::insertRow(t.f.ctx->db(), "t_retail_produk", lumora::testing::produkRow(900001, "Kopi Baru", 5000, 10));
  t.f.ctx->syncdata.downloaded.notifyListeners();
  QApplication::processEvents();
  ASSERT_EQ(grid->tileCount(), 1);
  EXPECT_EQ(grid->tile(0)->nameText(), "Kopi Baru");
  EXPECT_GT(before, 0);
}

TEST(CartList, APauseOfMoreThan200MsStartsTheCodeAgain) {
  CartList t("10002", 2);
  t.list()->wedge()->setClock([&t] { return t.now; });
  t.list()->setFocus();
  for (QChar c : QString("99")) {
    t.now += 5;
    QTest::keyClick(t.f.window(), c.toLatin1());
  }
  t.now += 201;
  for (QChar c : QString("BRG-0002-0003")) {
    QTest::keyClick(t.f.window(), c.toLatin1());
    t.now += 200;  // exactly 200 ms still joins
  }
  EXPECT_EQ(t.list()->wedge()->pending(), "BRG-0002-0003");
  t.f.pressEnter();
  ASSERT_EQ(t.f.cartLines().size(), 1u);
  EXPECT_EQ(t.f.cartLines()[0]["id_produk"], 200003);
}

TEST(CartList, NoScanWhileAnotherLeftPageOrADialogIsShown) {
  CartList t("10002", 2);
  // Keys typed into a dialog's field are the dialog's.
  t.f.screen->tampilanKiri()->chooseMenu("potongan");
  ASSERT_TRUE(t.f.topDialog());
  auto* field = t.f.topDialog()->findChild<SetEditTex*>();
  field->lineEdit()->setFocus();
  for (QChar c : QString("200001")) QTest::keyClick(t.f.window(), c.toLatin1());
  EXPECT_EQ(t.list()->wedge()->pending(), "");
  t.f.pressEnter();
  EXPECT_TRUE(t.f.cartLines().empty());
  t.f.root->dialogs()->popDialog();

  // On the keypad's page the cart list and its listener are gone.
  t.f.screen->cart().addProdukProvider(*t.f.ctx, "200001", "Air Mineral 250 ml");
  t.f.screen->onTabTappedAtas(1);
  EXPECT_FALSE(t.list());
  t.f.screen->setFocus();
  for (QChar c : QString("BRG-0002-0002")) QTest::keyClick(t.f.window(), c.toLatin1());
  t.f.pressEnter();
  EXPECT_EQ(t.f.cartLines().size(), 1u);
  EXPECT_TRUE(t.f.ui.screenToasts.empty());
}

}  // namespace
}  // namespace lumora::app
