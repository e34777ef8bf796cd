// The cart list: its rows by kind of item, the edit action, Ctrl+Enter and the keyboard-wedge scanner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/cashier/cart_rows.h"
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
  CartList(const char* kode, int64_t shop, QSize size = {1366, 768}) : f(kode, shop, size) { f.open(); }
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

// Each emptied cart shows the empty cart's row again: one of it, shown, never a second left behind.
TEST(CartList, TheEmptyCartComesBackAsOneRow) {
  CartList t("10002", 2);
  for (int sale = 0; sale < 3; ++sale) {
    t.add(saleLine(11 + sale, "BRG-0002-0001 / Air Mineral 250 ml", 1, 4700, "Keranjang", {{"id_produk", 200001}}));
    t.reload();
    ASSERT_EQ(t.list()->rowCount(), 1);
    EXPECT_FALSE(t.list()->row(0)->findChild<QLabel*>("cartEmptyText"));
    t.f.ctx->db().run("DELETE FROM t_" + t.f.ctx->pos.tabel_kode + "_transaksi_log WHERE status_transaksi = 'Keranjang'");
    t.reload();
    QApplication::processEvents();
    ASSERT_EQ(t.list()->rowCount(), 1);
    auto* text = t.list()->row(0)->findChild<QLabel*>("cartEmptyText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Silahkan Tambahkan Produk");
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(t.list()->findChildren<QWidget*>("cartEmpty").size(), 1);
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

// A long cart of items of every shape the shop's kind shows: names from a word to several lines,
// with and without bonus, discount, salesperson, workers and picture, promo lines among them.
std::vector<sales::ItemKeranjang> longCart(const Context& ctx, size_t lines, bool promos = true) {
  std::vector<sales::ItemKeranjang> out;
  const bool produk = ctx.pos.tabel_kode != "jasa" && ctx.pos.tabel_kode != "rental";
  const bool rental = ctx.pos.tabel_kode == "rental";
  for (size_t i = 0; i < lines; ++i) {
    const auto id = static_cast<int64_t>(i + 1);
    std::string nama = "Barang " + std::to_string(i);
    for (size_t w = 0; w < i % 6; ++w) nama += " Kemasan Besar Isi Ulang";
    if (promos && i % 9 == 4) nama = "Promo " + nama;
    sales::ItemKeranjang item;
    item.tabel_kode = ctx.pos.tabel_kode;
    item.data_keranjang = lumora::testing::saleLine(id, nama, 1 + static_cast<int64_t>(i % 4), 4700, "Keranjang",
                                                    {{"id_produk", 200001}});
    item.sales = i % 5 == 2 ? "Sales Bima / 5 %" : "";
    item.potongan = i % 4 == 1 ? "1500" : "";
    item.gambar = i % 2 ? "produk/" + std::to_string(i) + ".jpg" : "";
    if (produk && i % 25 == 24) {
      item.status = "potongan_member";
      item.data_keranjang["nama_transaksi"] = "Potongan Harga Keseluruhan";
      item.data_keranjang["total"] = -1000;
    } else if (produk) {
      item.status = "produk";
      item.nama_produk = nama;
      item.bonus = i % 3 == 0 ? std::to_string(1 + i % 4) : "";
    } else {
      item.status = "layanan_jasa";
      item.nama_produk = i % 3 == 0 && rental ? "" : "Dewi Anggraini, Budi";
      item.bonus = rental ? "01/05/2024 10:00 Sampai 02/05/2024 10:00" : "";
    }
    out.push_back(std::move(item));
  }
  return out;
}

void showItems(CashierFixture& f, std::vector<sales::ItemKeranjang> items) {
  auto& cart = f.screen->cart();
  cart.changedItems.reset();
  cart.listKeranjang = std::move(items);
  cart.RefreshData();
  QApplication::processEvents();
}

// A long cart makes rows only near the view; every line is as tall as it was measured without its
// row (the heights told add up to the rows' own, none moves when made), for products, services and
// rentals, at both screen sizes.
TEST(CartList, ALongCartsLinesAreMeasuredAsTallAsTheirRows) {
  struct Case {
    const char* kode;
    int64_t shop;
    QSize size;
    const char* grab;
  };
  for (const Case& c : {Case{"10002", 2, {1366, 768}, "cashier_long_cart_1366.png"},
                        Case{"10002", 2, {1024, 600}, "cashier_long_cart_1024.png"},
                        Case{"10006", 6, {1024, 600}, "cashier_long_cart_services.png"},
                        Case{"10008", 8, {1366, 768}, "cashier_long_cart_rentals.png"}}) {
    SCOPED_TRACE(c.grab);
    CartList t(c.kode, c.shop, c.size);
    showItems(t.f, longCart(*t.f.ctx, 200));
    auto* column = t.list()->findChild<CartRows*>("cartRows");
    ASSERT_TRUE(column);
    ASSERT_EQ(t.list()->rowCount(), 200);
    int made = 0;
    for (size_t i = 0; i < column->count(); ++i) made += column->madeRow(i) != nullptr;
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 40) << "rows only near the view";
    const int told = column->contentHeight();
    int rows = 8;
    for (int i = 0; i < t.list()->rowCount(); ++i) rows += t.list()->row(i)->height();
    EXPECT_EQ(rows, told);
    EXPECT_EQ(column->contentHeight(), told);

    auto* bar = t.list()->findChild<QScrollArea*>("cartScroll")->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    QTest::qWait(20);
    EXPECT_TRUE(lumora::testing::saveGrab(t.f.root.get(), c.grab));
  }
}

// The line of the cart whose row holds w, or -1.
int lineHolding(DataListKeranjang* list, QWidget* w) {
  auto* column = list->findChild<CartRows*>("cartRows");
  for (size_t i = 0; w && i < column->count(); ++i)
    if (column->madeRow(i) && column->madeRow(i)->isAncestorOf(w)) return static_cast<int>(i);
  return -1;
}

// Tab goes from the list into the rows' buttons line after line, the view following, past the rows
// made when the cart opened; the row holding the focus stays while the list scrolls far from it.
TEST(CartList, TabWalksALongCartLineByLineAndTheFocusedRowOutlivesScrolling) {
  CartList t("10002", 2);
  showItems(t.f, longCart(*t.f.ctx, 120, false));
  t.list()->setFocus();
  int line = 0;
  for (int key = 0; key < 3 * 40; ++key) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const int now = lineHolding(t.list(), QApplication::focusWidget());
    ASSERT_GE(now, line) << "key " << key;
    ASSERT_LE(now, line + 1) << "key " << key << ": a line was passed over";
    line = now;
  }
  EXPECT_GE(line, 35);
  QWidget* focused = QApplication::focusWidget();
  auto* bar = t.list()->findChild<QScrollArea*>("cartScroll")->verticalScrollBar();
  EXPECT_GT(bar->value(), 0) << "the view followed the focus";
  for (int value : {0, bar->maximum(), 0}) {
    bar->setValue(value);
    QApplication::processEvents();
  }
  EXPECT_EQ(QApplication::focusWidget(), focused);
  EXPECT_EQ(lineHolding(t.list(), focused), line);
}

// With a long cart scrolled to its middle, a tap on a product in the cart and one new to it leave the
// view where it is, and the rows in view stay.
TEST(CartList, ATapKeepsWhereALongCartIsScrolled) {
  CartList t("10002", 2);
  auto* grid = t.f.screen->findChild<POSGrid*>();
  ASSERT_GE(grid->tileCount(), 61);
  for (int i = 0; i < 60; ++i) {
    const auto& produk = grid->tile(i)->entry();
    t.add(saleLine(100 + i, produk["kode_produk"].get<std::string>() + " / " + produk["nama"].get<std::string>(), 1,
                   produk["harga_jual"].get<int64_t>(), "Keranjang", {{"id_produk", produk["id"]}}));
  }
  t.reload();
  QApplication::processEvents();
  ASSERT_EQ(t.list()->rowCount(), 60);
  auto* bar = t.list()->findChild<QScrollArea*>("cartScroll")->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QApplication::processEvents();
  const int middle = bar->value();
  ASSERT_GT(middle, 0);
  const int inView = lineHolding(t.list(), t.list()->findChild<QScrollArea*>("cartScroll")->viewport()->childAt(20, 20));
  ASSERT_GE(inView, 0);
  QWidget* row = t.list()->row(inView);
  for (int tile : {0, inView, 60}) {
    QTest::mouseClick(grid->tile(tile), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), middle) << "tile " << tile;
    EXPECT_EQ(t.list()->row(inView), row) << "tile " << tile;
  }
  EXPECT_EQ(t.list()->rowCount(), 61);
  EXPECT_EQ(t.f.cartLines().size(), 61u);
}

}  // namespace
}  // namespace lumora::app
