// The counter screen changes only what a step changed: a tap one cart row, the total bar and the
// tapped tile's stock; a search the tiles in view first, a newer key taking the rest's place; the
// next sale the same cart list and catalogue; a choice on the held-sales, member and promo pages
// what lies under the choice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <map>

#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/set_calculator.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/cashier/transaksi_draft.h"
#include "app/forms/spinner.h"
#include "app/printing/receipt_dialogs.h"
#include "cashier_fixture.h"
#include "app/printing/nota_text.h"
#include "app/printing/preview_nota.h"
#include "support/printing_app.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;

struct Counter {
  CashierFixture f{"10002", 2};
  SetPOSProvider* s = f.open();
  POSGrid* grid() { return qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan()); }
  DataListKeranjang* list() { return qobject_cast<DataListKeranjang*>(s->tampilanKiri()->page()); }
  void tap(int tile) {
    QTest::mouseClick(grid()->tile(tile), Qt::LeftButton);
    QApplication::processEvents();
  }
  // The cart paid in full and saved: "Bayar", the keypad's exact amount, "Lanjut", "Simpan".
  void save() {
    s->payStep();
    qobject_cast<SetCalculator*>(s->tampilanKiri()->page())->state().payRemaining();
    s->payStep();
    s->payStep();
  }
  std::vector<QWidget*> rows() {
    std::vector<QWidget*> out;
    for (int i = 0; i < list()->rowCount(); ++i) out.push_back(list()->row(i));
    return out;
  }
};

TEST(CounterUpdates, ATapChangesOneCartRowAndOneStockLabel) {
  Counter c;
  for (int i = 0; i < 5; ++i) c.tap(i);
  ASSERT_EQ(c.list()->rowCount(), 5);
  const int made = c.list()->rowsMade();
  const auto before = c.rows();
  const QString stock0 = c.grid()->tile(0)->stokText(), stock1 = c.grid()->tile(1)->stokText();
  std::vector<ProdukTile*> tiles;
  for (int i = 0; i < c.grid()->tileCount(); ++i) tiles.push_back(c.grid()->tile(i));

  // The cart keeps its items in their own order: the row of tile 2's product.
  const auto id = c.grid()->tile(2)->entry()["id"];
  size_t row = 0;
  while (row < c.s->cart().listKeranjang.size() && c.s->cart().listKeranjang[row].data_keranjang["id_produk"] != id) ++row;
  const QRect placed = c.list()->row(static_cast<int>(row))->geometry();
  c.tap(2);
  // Its row shows the new quantity in place: no row is made, none moves.
  EXPECT_EQ(c.list()->rowsMade(), made);
  const auto after = c.rows();
  EXPECT_EQ(after, before);
  EXPECT_NE(c.list()->row(static_cast<int>(row))->findChild<QLabel*>("rowJumlah")->text().indexOf("2 x"), -1);
  EXPECT_EQ(c.list()->row(static_cast<int>(row))->geometry(), placed);
  EXPECT_EQ(c.grid()->tile(0)->stokText(), stock0);
  EXPECT_EQ(c.grid()->tile(1)->stokText(), stock1);
  for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(c.grid()->tile(static_cast<int>(i)), tiles[i]);
  EXPECT_EQ(c.s->tampilanKiri()->totalLabel()->text(),
            "Total :  " + rupiahText(static_cast<double>(lumora::testing::cartSumOf(*c.f.ctx))));

  // A search changes the catalogue, not the cart: no row is made again.
  c.s->tampilanKanan()->searchField()->setText("Air");
  QApplication::processEvents();
  EXPECT_EQ(c.list()->rowsMade(), made);
  EXPECT_EQ(c.rows(), after);
  // The minus of a row of one unit takes it away and leaves the others as they are.
  const size_t one = row == 0 ? 1 : 0;
  QTest::mouseClick(c.list()->row(static_cast<int>(one))->findChild<QToolButton*>("cartMinus"), Qt::LeftButton);
  QApplication::processEvents();
  auto left = after;
  left.erase(left.begin() + static_cast<std::ptrdiff_t>(one));
  EXPECT_EQ(c.rows(), left);
}

// What each tile repainted, in its own coordinates: by the tile itself, or by the band across its
// stock badge that it paints through.
struct TilePaints : QObject {
  std::map<QObject*, QRegion> painted;
  std::map<QObject*, int> byTile;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    const QRegion region = static_cast<QPaintEvent*>(e)->region();
    if (qobject_cast<ProdukTile*>(o)) {
      painted[o] += region;
      ++byTile[o];
    } else if (auto* w = qobject_cast<QWidget*>(o); w && qobject_cast<ProdukTile*>(w->parentWidget())) {
      painted[w->parentWidget()] += region.translated(w->pos());
    }
    return false;
  }
};

TEST(CounterUpdates, ATapRepaintsOnlyTheStockBadgeAndTheKeysFocusIsMarked) {
  Counter c;
  c.tap(1);
  c.tap(0);
  TilePaints paints;
  qApp->installEventFilter(&paints);
  c.tap(1);  // one more of a product in the cart; the focus goes from tile 0 to tile 1 by the mouse
  qApp->removeEventFilter(&paints);
  ProdukTile* tapped = c.grid()->tile(1);
  ASSERT_TRUE(tapped->hasFocus());
  ASSERT_EQ(paints.painted.count(tapped), 1u);
  // The stock badge's band, not the frame or the picture around it; the tile paints it through the
  // band alone, so the screen beneath its rounded corners is not painted either.
  EXPECT_LT(paints.painted[tapped].boundingRect().height() * 4, tapped->height());
  EXPECT_GE(paints.painted[tapped].boundingRect().left(), 5);
  EXPECT_LE(paints.painted[tapped].boundingRect().right(), tapped->width() - 6);
  EXPECT_EQ(paints.byTile.count(tapped), 0u);
  EXPECT_EQ(paints.painted.count(c.grid()->tile(0)), 0u);

  // The left edge of a tile: blue where the keys' focus is, grey after a click.
  auto edge = [](ProdukTile* t) { return t->grab().toImage().pixelColor(1, t->height() / 2); };
  const QColor blue(0x02, 0x56, 0xb1);
  EXPECT_NE(edge(tapped), blue);
  QTest::keyClick(tapped, Qt::Key_Right);
  QApplication::processEvents();
  ProdukTile* next = c.grid()->tile(2);
  ASSERT_TRUE(next->hasFocus());
  EXPECT_EQ(edge(next), blue);
  EXPECT_NE(edge(tapped), blue);
  // A click on the tile the keys chose keeps it marked: it is still where the keys are.
  c.tap(2);
  EXPECT_EQ(edge(next), blue);
}

TEST(CounterUpdates, ASearchDrawsTheTilesInViewFirstAndANewerKeyTakesTheRestsPlace) {
  Counter c;
  POSGrid* grid = c.grid();
  ASSERT_EQ(grid->tileCount(), 72);
  QLineEdit* search = c.s->tampilanKanan()->searchField();
  search->setText("a");
  EXPECT_GT(grid->pendingTiles(), 0) << "the tiles out of view wait for the frame after";
  EXPECT_LT(grid->pendingTiles(), grid->tileCount());
  search->setText("ai");  // typed before the rest was drawn
  const auto& list = c.s->cart().listProduk;
  QApplication::processEvents();
  EXPECT_EQ(grid->pendingTiles(), 0);
  ASSERT_EQ(grid->tileCount(), static_cast<int>(list.size()));
  for (int i = 0; i < grid->tileCount(); ++i) EXPECT_EQ(grid->tile(i)->entry(), list[static_cast<size_t>(i)]) << i;
}

TEST(CounterUpdates, TheNextSaleFindsTheSameCartListAndCatalogue) {
  Counter c;
  c.tap(0);
  c.tap(1);
  DataListKeranjang* list = c.list();
  POSGrid* grid = c.grid();
  ProdukTile* first = grid->tile(0);
  c.save();
  ASSERT_EQ(c.f.ctx->pos.left_page, 6);
  c.s->payStep();  // "Selesai": the receipt dialog
  QTest::mouseClick(c.f.inDialog<QPushButton>("notaSelesai"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(c.f.ctx->pos.left_page, 0);
  EXPECT_EQ(c.list(), list) << "the cart list waited for the next sale";
  EXPECT_EQ(c.grid(), grid);
  EXPECT_EQ(grid->tile(0), first);
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_TRUE(list->row(0)->findChild<QLabel*>("cartEmptyText"));
  EXPECT_TRUE(list->isVisible());
  // The next customer's tap lands in the same list.
  c.tap(3);
  EXPECT_EQ(c.list(), list);
  EXPECT_EQ(list->rowCount(), 1);
  EXPECT_FALSE(list->row(0)->findChild<QLabel*>("cartEmptyText"));
}

// The way back to the next sale reads no cart rows again; a product tapped while the receipt was
// shown is still the next sale's, with its total.
TEST(CounterUpdates, ATapBesideTheReceiptStartsTheNextSale) {
  Counter c;
  c.tap(0);
  c.tap(1);
  c.save();
  ASSERT_EQ(c.f.ctx->pos.left_page, 6);
  c.tap(3);
  c.s->payStep();  // "Selesai": the receipt dialog
  QTest::mouseClick(c.f.inDialog<QPushButton>("notaSelesai"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(c.f.ctx->pos.left_page, 0);
  ASSERT_EQ(c.list()->rowCount(), 1);
  EXPECT_FALSE(c.list()->row(0)->findChild<QLabel*>("cartEmptyText"));
  const int64_t sum = lumora::testing::cartSumOf(*c.f.ctx);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(c.f.ctx->pos.total, sum);
  EXPECT_EQ(c.s->tampilanKiri()->totalLabel()->text(), "Total :  " + rupiahText(static_cast<double>(sum)));
}

// Sale after sale, the receipt page and dialog are those of the sale just saved, the dialog ready
// with its buttons, and it ends that sale; one left by Escape opens again.
TEST(CounterUpdates, EachSalesReceiptAndDialogAreItsOwn) {
  Counter c;
  std::vector<QString> kodes;
  for (int sale = 0; sale < 3; ++sale) {
    const QString sold = QString::fromStdString(c.grid()->tile(sale)->entry()["nama"].get<std::string>());
    c.tap(sale);
    c.save();
    ASSERT_EQ(c.f.ctx->pos.left_page, 6);
    const QString kode = QString::fromStdString(c.f.ctx->formSlots.EditTextku(10));
    kodes.push_back(kode);
    // The receipt page shows this sale's receipt (its one product), and only it.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* preview = qobject_cast<PreviewNota*>(c.s->tampilanKiri()->page());
    ASSERT_TRUE(preview);
    const auto receipts = preview->findChildren<NotaText*>();
    ASSERT_EQ(receipts.size(), 1);
    QStringList texts;
    for (const NotaText::Placed& t : receipts.front()->placed()) texts << t.text;
    EXPECT_TRUE(texts.contains(sold)) << sold.toStdString() << ": " << texts.join('|').toStdString();
    c.s->payStep();  // "Selesai": the receipt dialog
    auto* dialog = qobject_cast<NotaDialog*>(c.f.topDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kodeTransaksi(), kode);
    EXPECT_EQ(lumora::testing::labelTexts(dialog), (QStringList{"INFORMASI", "Cetak dan Share Bill Nota ?"}));
    for (auto* b : dialog->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), dialog->findChild<QPushButton*>("notaCetakSelesai"));
    if (sale == 1) {
      // Escape leaves the sale on its receipt; "Selesai" there opens the dialog again.
      QTest::keyClick(c.f.window(), Qt::Key_Escape);
      EXPECT_EQ(c.f.root->dialogs()->openCount(), 0);
      EXPECT_EQ(c.f.ctx->pos.left_page, 6);
      c.s->payStep();
      ASSERT_EQ(c.f.topDialog(), dialog);
      EXPECT_EQ(dialog->kodeTransaksi(), kode);
    }
    QTest::mouseClick(c.f.inDialog<QPushButton>("notaSelesai"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(c.f.root->dialogs()->openCount(), 0);
    EXPECT_EQ(c.f.ctx->pos.left_page, 0);
    EXPECT_EQ(c.f.ctx->pos.total, 0);
    EXPECT_EQ(c.f.ctx->pos.pay_label, "Bayar");
  }
  EXPECT_NE(kodes[0], kodes[1]);
  EXPECT_NE(kodes[1], kodes[2]);
}

TEST(CounterUpdates, ChoosingAHeldSaleRedrawsWhatLiesUnderTheChoice) {
  Counter c;
  const std::string word = c.f.ctx->pos.tabel_kode;
  lumora::testing::insertRow(c.f.ctx->db(), "t_" + word + "_transaksi",
                             {{"id", 0}, {"id_toko", 2}, {"kode_transaksi", "PJ-1"}, {"nama_transaksi", "Bu Rina"},
                              {"id_jenis_transaksi", 7}, {"total", 4700}, {"status", "MASUK"},
                              {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", "Draft"}, {"tgl", "2024-05-01"},
                              {"total_uang", 0}, {"total_kembalian", 0}});
  lumora::testing::insertRow(c.f.ctx->db(), "t_" + word + "_transaksi_log",
                             lumora::testing::saleLine(200001, "Air Mineral", 1, 4700, "Draft",
                                                       {{"id_produk", 200001}, {"kode_transaksi", "PJ-1"}}));
  c.s->onTabTappedAtas(5);
  auto* page = qobject_cast<TransaksiDraft*>(c.s->tampilanKiri()->page());
  ASSERT_TRUE(page);
  auto* choice = page->findChild<SpinnerDialog*>("transaksiDraft");
  ASSERT_TRUE(choice);
  const auto& choices = choice->choices();
  auto held = std::find_if(choices.begin(), choices.end(), [](const auto& o) { return o.id == "PJ-1"; });
  ASSERT_NE(held, choices.end());
  const forms::OptionChoice chosen = *held;
  choice->choose(chosen);
  QApplication::processEvents();
  EXPECT_EQ(page->findChild<SpinnerDialog*>("transaksiDraft"), choice) << "the drop-down stays";
  EXPECT_EQ(choice->value(), QString::fromStdString(chosen.text));
  EXPECT_EQ(page->kodeTransaksi(), "PJ-1");
  EXPECT_TRUE(page->findChild<QWidget*>("draftNota"));
}

}  // namespace
}  // namespace lumora::app
