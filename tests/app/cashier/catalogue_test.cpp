// The catalogue pane: search, categories, the kinds menu, the grids and their pages, taps into the
// cart, and the cart list's row buttons on what the taps put there.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStaticText>
#include <QTest>
#include <QToolButton>

#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/image_service.h"
#include "app/common/images.h"
#include "app/common/qt_ui.h"
#include "app/common/theme.h"
#include "cashier_fixture.h"
#include "sales/transaksi_tables.h"
#include "support/picture_server.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::chooseFromMenu;
using lumora::testing::menuTexts;

// Null when the right pane shows a page that is not a POSGrid, because qobject_cast checks the
// type at run time.
POSGrid* gridOf(SetPOSProvider* s) { return qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan()); }

// The names come in grid order, so comparing the whole list checks which products are shown and in
// which order.
QStringList tileNames(POSGrid* g) {
  QStringList out;
  for (int i = 0; i < g->tileCount(); ++i) out.append(g->tile(i)->nameText());
  return out;
}

// Pending events run first so that the scroll bar's range fits the tiles just laid out; a stale
// maximum would stop short of the end. The second round lets whatever the scrolling set off finish
// before the caller counts tiles.
void scrollToEnd(POSGrid* g) {
  QApplication::processEvents();
  g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  QApplication::processEvents();
}

TEST(CatalogueTiles, NamesStockAndPrices) {
  // The cut is at 20 characters. A name of exactly 20 loses nothing but still gets the dots, one
  // of 19 stays as it is, and one of 21 loses its last letter.
  EXPECT_EQ(ProdukTile::tileName("Sabun Mandi Cair 1 L"), "Sabun Mandi Cair 1 L...");  // 20 characters
  EXPECT_EQ(ProdukTile::tileName("Sabun Mandi Cair 1L"), "Sabun Mandi Cair 1L");      // 19
  EXPECT_EQ(ProdukTile::tileName("Sabun Mandi Cair 1 Li"), "Sabun Mandi Cair 1 L...");
  using J = nlohmann::ordered_json;
  // 10 + 5 - 12 - 3 = 0: opening stock plus what came in, less what went out and what expired.
  EXPECT_EQ(ProdukTile::stokOf(J{{"stok_awal", 10}, {"total_masuk", 5}, {"total_keluar", 12}, {"total_expired", 3}}), "0");
  // 1 + 0 - 4 - 0 = -3: a stock below zero is shown as it is, not held at 0.
  EXPECT_EQ(ProdukTile::stokOf(J{{"stok_awal", 1}, {"total_masuk", 0}, {"total_keluar", 4}, {"total_expired", 0}}), "-3");
  // A number stored as text counts too, and the three fields left out count as nothing.
  EXPECT_EQ(ProdukTile::stokOf(J{{"stok_awal", "7"}}), "7");
  EXPECT_EQ(rupiahText(15000), "Rp15.000");
}

// A tap's new stock is measured from its text laid out once, as the badge font's metrics measure it.
TEST(CatalogueTiles, AStockTextLaidOutMeasuresAsTheBadgeFontsMetrics) {
  for (int px = 8; px <= 16; ++px) {
    QFont font = sizedFont(10, true);
    // The pixel size replaces the size sizedFont() gave, so each pass measures the same face and
    // weight at another height.
    font.setPixelSize(px);
    const QFontMetrics fm(font);
    // One sample gives the line height for every text, so the check below also shows that the
    // height does not depend on the digits, the minus or the point.
    const int line = fm.size(Qt::TextSingleLine, "Stok 0").height();
    for (const char* text : {"Stok 0", "Stok 27", "Stok -3", "Stok 12.5", "Stok 1000000", "Stok 999999999999999"}) {
      QStaticText laid(text);
      // Without this QStaticText would guess whether the text is rich text, and might lay it out
      // another way.
      laid.setTextFormat(Qt::PlainText);
      // The layout depends on the font, so size() measures the badge's font only after preparing
      // with it.
      laid.prepare(QTransform(), font);
      // QStaticText gives a fractional width and QFontMetrics whole pixels, so the width is
      // rounded up before the two are compared.
      EXPECT_EQ(QSize(static_cast<int>(std::ceil(laid.size().width())), line), fm.size(Qt::TextSingleLine, text))
          << px << " px, " << text;
    }
  }
}

// A tile that went through changes of stock, texts, size and picture looks, after each, exactly as a
// tile made afresh with what it holds then: nothing it drew before stays on it.
TEST(CatalogueTiles, LookAsNewTilesAfterEachChange) {
  lumora::testing::PictureServer server;
  lumora::testing::TempDir dir;
  QtUi ui;
  Context ctx(ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", server.url("/").toStdString(), ""},
              ui);
  lumora::setSize(ctx.setting_size, ctx.setting.ukuran_tulisan, 1366, 768);
  // The image service is one shared instance. An empty directory of this test's own and a cleared
  // memory keep pictures loaded earlier from standing in for those the tile has to fetch.
  ImageService::instance().setCacheDirectory(QString::fromStdString((dir.path() / "pictures").string()));
  ImageService::instance().clearMemory();
  QWidget host;
  host.resize(500, 300);
  host.show();
  using J = nlohmann::ordered_json;
  // The stock starts at 27. The changes below add up on this one entry: 27 - 2 = 25 after the
  // first, then 27 + 1000 - 2 = 1025, later 1018 and 1015.
  J entry{{"id", 1},          {"nama", "Teh Melati 250 ml"}, {"kode_produk", "BRG-1"}, {"harga_jual", 4700},
          {"gambar", ""},     {"stok_awal", 27},             {"total_masuk", 0},       {"total_keluar", 0},
          {"total_expired", 0}};
  // The tile is a child of host but lives on the stack. Declared after host, it is destroyed first
  // and takes itself out of the parent, which would otherwise delete it.
  ProdukTile kept(ctx, true, &host);
  kept.setGeometry(10, 10, 150, 182);
  kept.setEntry(entry);
  kept.show();
  (void)kept.grab();  // drawn once before the first change
  // One step in the kept tile's life. apply edits the entry, the size or both in place, and what
  // it leaves is where the next step starts.
  struct Change {
    const char* what;
    std::function<void(J&, QSize&)> apply;
  };
  // The order matters, since each step starts from what the tile drew before: stock changes come
  // both at a new size and after it, and the pictures go from one that loads to a missing one to
  // none.
  const Change changes[] = {
      {"two sold", [](J& e, QSize&) { e["total_keluar"] = 2; }},
      {"a thousand came in", [](J& e, QSize&) { e["total_masuk"] = 1000; }},
      {"new price and name", [](J& e, QSize&) {
         e["harga_jual"] = 125000;
         e["nama"] = "Sabun Mandi Cair Wangi Melati 1 L";
       }},
      {"a picture", [](J& e, QSize&) { e["gambar"] = "produk.png"; }},
      {"a narrow window", [](J&, QSize& s) { s = QSize(100, 122); }},
      {"sold again while narrow", [](J& e, QSize&) { e["total_keluar"] = 9; }},
      {"a short tile, its texts near the border", [](J&, QSize& s) { s = QSize(150, 112); }},
      {"sold again while short", [](J& e, QSize&) { e["total_keluar"] = 12; }},
      {"a wide window again", [](J&, QSize& s) { s = QSize(150, 182); }},
      {"a missing picture", [](J& e, QSize&) { e["gambar"] = "bukan-gambar.png"; }},
      {"no picture", [](J& e, QSize&) { e["gambar"] = ""; }},
  };
  // The same size as the kept tile's first geometry, so the steps before the narrow window change
  // no size.
  QSize size(150, 182);
  // Waits up to five seconds for a picture still loading, then for its fade. A tile that is not
  // loading returns at once, so steps without a new picture cost no wait.
  auto settled = [](ProdukTile& t) {
    if (t.picture()->state() != PictureView::State::loading) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.picture()->state() != PictureView::State::loading; }, 5000));
    QTest::qWait(400);  // a picture that came fades in
  };
  for (const Change& c : changes) {
    c.apply(entry, size);
    kept.setEntry(entry);
    kept.resize(size);
    (void)kept.grab();  // drawn as it is now, while a picture may still be on its way
    settled(kept);
    // Made anew in each pass and gone at its end. It stands at x = 200 while the kept tile ends at
    // 160 at the widest, so it never covers the part of the window grabbed below.
    ProdukTile fresh(ctx, true, &host);
    fresh.setGeometry(200, 10, size.width(), size.height());
    fresh.setEntry(entry);
    fresh.show();
    settled(fresh);
    kept.clearFocus();  // the first tile shown takes the keyboard, and draws a border for it
    fresh.clearFocus();
    const QImage shown = kept.grab().toImage();
    EXPECT_EQ(shown, fresh.grab().toImage()) << c.what;
    // A repaint of two parts of the tile draws them as a paint of the whole tile does.
    const QRegion parts = QRegion(0, 0, kept.width(), kept.height() / 3) +
                          QRect(kept.width() / 2, kept.height() / 2, kept.width() / 2, kept.height() / 2);
    // Same size, format and pixel ratio as the full picture, so the two can be compared pixel by
    // pixel.
    QImage inParts(shown.size(), shown.format());
    inParts.setDevicePixelRatio(shown.devicePixelRatio());
    inParts.fill(Qt::transparent);
    kept.render(&inParts, {}, parts);
    int differing = 0;
    // Only pixels inside the two parts count; the rest of inParts was never painted and stays
    // transparent.
    for (const QRect& r : parts)
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) differing += inParts.pixel(x, y) != shown.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.what << ": drawn in two parts";
    EXPECT_EQ(kept.stokText(), fresh.stokText()) << c.what;
    // The window shows the tile as drawn afresh: no part of it was left out of a repaint.
    QTest::qWait(30);
    // QImage's comparison looks at the format too, so the tile's own picture is brought to the
    // opaque one expected from the screen.
    EXPECT_EQ(host.screen()->grabWindow(host.winId(), kept.x(), kept.y(), kept.width(), kept.height()).toImage(),
              shown.convertToFormat(QImage::Format_RGB32))
        << c.what;
    // The stock badge's band shows what the tile would paint there itself.
    auto* band = kept.findChild<QWidget*>("produkTileStokBand");
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->isVisible()) << c.what;
    EXPECT_EQ(band->accessibleName(), kept.stokText()) << c.what << ": what a screen reader finds in it";
    // With the band hidden the tile has to paint its badge itself, and the picture must not
    // change. The band is shown again because the next pass expects it visible.
    band->hide();
    EXPECT_EQ(kept.grab().toImage(), shown) << c.what;
    band->show();
  }
}

TEST(Catalogue, CategorySearchAndPagesOfARetailShop) {
  CashierFixture f("10002", 2);
  SetPOSProvider* s = f.open();
  TampilanKanan* pane = s->tampilanKanan();
  POSGrid* grid = gridOf(s);
  ASSERT_TRUE(grid);
  // A full page is 72 tiles.
  EXPECT_EQ(grid->tileCount(), 72);
  EXPECT_FALSE(pane->kindsButton()->isVisible()) << "a retail shop sells products only";

  // The next page comes once a full page is scrolled to its end.
  scrollToEnd(grid);
  EXPECT_EQ(grid->tileCount(), 144);
  // The offset is where the last page read begins, not the number of tiles: 72 once rows 72 to 143
  // are in.
  EXPECT_EQ(s->cart().pageOffset, 72);

  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  EXPECT_EQ(menuTexts(pane->openMenu()), (QStringList{"Semua", "Minuman", "Makanan Ringan", "Sembako",
                                                       "Perlengkapan Mandi", "Kebutuhan Rumah", "Alat Tulis"}));
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Minuman"));
  EXPECT_EQ(f.ctx->pos.category, "Minuman");
  EXPECT_EQ(grid->tileCount(), 24);
  // Fewer than 72 tiles never ask for more.
  scrollToEnd(grid);
  EXPECT_EQ(grid->tileCount(), 24);
  // Choosing a category starts again from the first page; the 72 left by the scrolling above would
  // skip all 24 products.
  EXPECT_EQ(s->cart().pageOffset, 0);

  QTest::keyClicks(pane->searchField(), "Teh");
  // The typed text is also kept in form slot 1, which has to stay in step with the field.
  EXPECT_EQ(f.ctx->formSlots.EditTextku(1), "Teh");
  EXPECT_EQ(tileNames(grid), (QStringList{"Teh Melati 250 ml", "Teh Melati 600 ml", "Teh Melati 1,5 L",
                                          "Teh Hijau 250 ml", "Teh Hijau 600 ml", "Teh Hijau 1,5 L"}));
  // Another category keeps the search text.
  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Makanan Ringan"));
  // The kept text "Teh" matches nothing among the snacks, so the grid is empty rather than showing
  // the whole category.
  EXPECT_EQ(tileNames(grid), QStringList{});
  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Semua"));
  // With all categories back the same six teas return, which again shows that the text was kept.
  EXPECT_EQ(grid->tileCount(), 6);
  // "Reset Pencarian" empties the text and keeps the category.
  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Alat Tulis"));
  QTest::mouseClick(pane->findChild<QToolButton*>("posSearchReset"), Qt::LeftButton);
  EXPECT_EQ(pane->searchField()->text(), "");
  EXPECT_EQ(f.ctx->formSlots.EditTextku(1), "");
  EXPECT_EQ(f.ctx->pos.category, "Alat Tulis");
  EXPECT_EQ(grid->tileCount(), 24);
}

// The category menu lists the categories as stored when it opens, not as they were when the screen
// last switched pages.
TEST(Catalogue, TheCategoryMenuListsWhatIsStoredWhenItOpens) {
  CashierFixture f("10002", 2);
  SetPOSProvider* s = f.open();
  TampilanKanan* pane = s->tampilanKanan();
  auto& db = f.ctx->db();
  // The category is added after the screen has opened, so a list read at opening would lack it. It
  // carries the shop's own business code, bound as an integer though the account holds it as text.
  db.run("insert into m_kategori_produk (id, nama_kategori_produk, kode_jenis_usaha) values (990, 'Mainan', ?)",
         {int64_t{std::stoll(f.ctx->akun.kode_jenis_usaha)}});
  const std::string table = sales::shopTable(*f.ctx, "_produk");
  // Just one product, the one with the lowest id, moves to the new category; hence the single tile
  // expected at the end.
  db.run("update " + table + " set id_kategori_produk = 990 where id = (select min(id) from " + table + ")");
  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  EXPECT_TRUE(menuTexts(pane->openMenu()).contains("Mainan")) << menuTexts(pane->openMenu()).join(", ").toStdString();
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Mainan"));
  EXPECT_EQ(gridOf(s)->tileCount(), 1);
}

TEST(Catalogue, TapsPutProductsInTheCartAndTheRowButtonsChangeThem) {
  CashierFixture f("10002", 2);
  SetPOSProvider* s = f.open();
  POSGrid* grid = gridOf(s);
  EXPECT_EQ(grid->tile(0)->stokText(), "Stok 27");
  EXPECT_EQ(grid->tile(0)->priceText(), "Rp4.700");
  QTest::mouseClick(grid->tile(0), Qt::LeftButton);
  QTest::mouseClick(grid->tile(1), Qt::LeftButton);
  // Tiles 0, 1 and 0 again: the third tap raises the first line to 2 instead of adding a third
  // line.
  QTest::mouseClick(grid->tile(0), Qt::LeftButton);
  auto lines = f.cartLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["jumlah"], 2);
  EXPECT_EQ(lines[1]["jumlah"], 1);
  // 27 in stock less 2 in the cart is 25.
  EXPECT_EQ(grid->tile(0)->stokText(), "Stok 25") << "units in the cart count against the stock";
  // A keyboard user adds with Enter on a tile.
  grid->tile(2)->setFocus();
  QTest::keyClick(grid->tile(2), Qt::Key_Return);
  ASSERT_EQ(f.cartLines().size(), 3u);

  auto* list = qobject_cast<DataListKeranjang*>(s->tampilanKiri()->page());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->rowCount(), 3);
  // Looks the button up afresh on each call, because a change to the cart may replace the rows and
  // leave an older pointer dangling.
  auto rowButton = [&](int row, const char* name) {
    QApplication::processEvents();  // the rows drawn anew are laid out
    return list->row(row)->findChild<QToolButton*>(name);
  };
  QTest::mouseClick(rowButton(1, "cartPlus"), Qt::LeftButton);
  EXPECT_EQ(f.cartLines()[1]["jumlah"], 2);
  QTest::mouseClick(rowButton(0, "cartMinus"), Qt::LeftButton);
  // Two units less one leaves the line at 1; the minus takes a line away only when its last unit
  // goes.
  EXPECT_EQ(f.cartLines()[0]["jumlah"], 1);
  QTest::mouseClick(rowButton(2, "cartMenu"), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(list->row(2)->findChild<QMenu*>("cartRowMenu"), "Hapus"));
  EXPECT_EQ(f.cartLines().size(), 2u);
  EXPECT_EQ(list->rowCount(), 2);

  // The pane shows the core's totals.
  EXPECT_EQ(f.ctx->pos.total, f.cartSum());
  EXPECT_EQ(s->tampilanKiri()->totalLabel()->text(), "Total :  " + rupiahText(static_cast<double>(f.cartSum())));
  EXPECT_EQ(list->row(0)->findChild<QLabel*>("rowJumlah")->text(), "1 x Rp4.700 = Rp4.700");
}

TEST(Catalogue, ARestoShowsMenuItemsAndItsCategoriesFollowTheKindShown) {
  CashierFixture f("10003", 3);
  SetPOSProvider* s = f.open();
  TampilanKanan* pane = s->tampilanKanan();
  POSGrid* grid = gridOf(s);
  ASSERT_EQ(grid->kind(), POSGrid::Kind::menu);
  EXPECT_EQ(grid->tileCount(), 20);
  EXPECT_EQ(grid->tile(0)->stokText(), "") << "menu tiles carry no stock";
  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  EXPECT_EQ(menuTexts(pane->openMenu()), (QStringList{"Semua", "Makanan", "Minuman", "Camilan"}));
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Minuman"));
  EXPECT_EQ(grid->tileCount(), 6);
  QTest::mouseClick(grid->tile(0), Qt::LeftButton);
  auto lines = f.cartLines();
  ASSERT_EQ(lines.size(), 1u);
  // A menu line's name is the item's code and its name, joined by " / ".
  EXPECT_EQ(lines[0]["nama_transaksi"], "MNU-0003-013 / Es Teh Manis");
  EXPECT_EQ(lines[0]["id_menu"], 300013);

  QTest::mouseClick(pane->kindsButton(), Qt::LeftButton);
  EXPECT_EQ(menuTexts(pane->openMenu()), (QStringList{"Menu Cafe & Resto", "Data Produk"}));
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), "Data Produk"));
  // The pane has another page now, so it is asked again here; the grid pointer taken at the start
  // belongs to the earlier page.
  EXPECT_EQ(pane->getDataKanan()->objectName(), "setPOSProdukList");
  EXPECT_FALSE(f.ctx->pos.menu_mode);
  EXPECT_EQ(f.ctx->pos.category, "Minuman") << "the category stays across kinds";
  QTest::mouseClick(pane->categoryButton(), Qt::LeftButton);
  // "Minuman" is still the chosen category although this kind does not offer it.
  EXPECT_EQ(menuTexts(pane->openMenu()), QStringList{"Semua"}) << "the resto sells no products";
}

// Each row gives a business code, its shop, the kinds its menu offers and whether categories can
// be chosen. The two buttons are independent: 10001 has only categories, 10008 only kinds, and
// 10006 neither.
TEST(Catalogue, TheKindsMenuOfEachBusinessGroup) {
  struct Case {
    const char* kode;
    int64_t shop;
    QStringList kinds;  // empty: no menu
    bool category;
  };
  const Case cases[] = {
      {"10001", 1, {}, true},
      {"10004", 4, {"Data Produk", "Layanan Jasa"}, true},
      {"10005", 5, {"Data Produk", "Layanan Jasa"}, true},
      {"10006", 6, {}, false},
      {"10007", 7, {"Data Produk", "Layanan Jasa"}, true},
      {"10008", 8, {"Layanan Rental", "Layanan Pekerja"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kode);
    // A fixture for each case, so no chosen kind or category carries over to the next shop.
    CashierFixture f(c.kode, c.shop);
    TampilanKanan* pane = f.open()->tampilanKanan();
    EXPECT_EQ(pane->categoryButton()->isVisible(), c.category);
    EXPECT_EQ(pane->kindsButton()->isVisible(), !c.kinds.isEmpty());
    // Without kinds the button is hidden and there is no menu to read.
    if (c.kinds.isEmpty()) continue;
    QTest::mouseClick(pane->kindsButton(), Qt::LeftButton);
    EXPECT_EQ(menuTexts(pane->openMenu()), c.kinds);
    // Closed here so that the popup does not outlast the check into the teardown of the fixture.
    pane->openMenu()->close();
  }
}

}  // namespace
}  // namespace lumora::app
