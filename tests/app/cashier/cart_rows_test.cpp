// The cart list's column of rows: stacked at the viewport's width, each as tall as that width asks,
// following a row whose text grows, a row put in another's place and a narrower window; in a long
// cart only the lines near the view have rows, placed where the heights told for the others say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/cashier/cart_rows.h"

namespace lumora::app {
namespace {

// A row as the cart makes them: a widget whose layout holds a wrapping text.
QWidget* wrapped(const QString& text) {
  auto* row = new QWidget;
  auto* l = new QLabel(text, row);
  l->setWordWrap(true);
  (new QVBoxLayout(row))->addWidget(l);
  return row;
}
QLabel* textOf(QWidget* row) { return row->findChild<QLabel*>(); }

// Every line's row at the viewport's width less the margins, as tall as its width asks, right under
// the one before; the column as tall as its rows or the viewport.
void expectStacked(QScrollArea& scroll, CartRows* column) {
  const int width = scroll.viewport()->width() - 8;
  int y = 4;
  for (size_t i = 0; i < column->count(); ++i) {
    QWidget* row = column->madeRow(i);
    ASSERT_TRUE(row) << "row " << i;
    EXPECT_EQ(row->geometry(), QRect(4, y, width, row->heightForWidth(width))) << "row " << i;
    EXPECT_TRUE(row->isVisible()) << "row " << i;
    y += row->height();
  }
  EXPECT_EQ(column->contentHeight(), y + 4);
  EXPECT_EQ(column->size(), QSize(scroll.viewport()->width(), std::max(y + 4, scroll.viewport()->height())));
  EXPECT_EQ(scroll.verticalScrollBar()->maximum(), std::max(0, y + 4 - scroll.viewport()->height()));
}

// The height a line's row takes at a width, told from a row of the same text that is never shown (a
// child, as the rows are: a window's layout keeps other margins).
int toldHeight(const QString& text, int width) {
  QWidget holder;
  QWidget* probe = wrapped(text);
  probe->setParent(&holder);
  return CartRows::measure(probe, width);
}

// The scroll area the cart list's column sits in, 320 by 240, never scrolled sideways.
void narrow(QScrollArea& scroll) {
  scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll.resize(320, 240);
}

// Lines of one short text each: "Baris 0", "Baris 1", ...
std::vector<QString> shortLines(int n) {
  std::vector<QString> texts;
  for (int i = 0; i < n; ++i) texts.push_back("Baris " + QString::number(i));
  return texts;
}

TEST(CartRows, RowsFollowTheirTextsTheirReplacementsAndTheWindowsWidth) {
  QScrollArea scroll;
  narrow(scroll);
  std::vector<QString> texts = shortLines(6);
  // Every row made to be measured.
  auto* column = new CartRows(&scroll, [&](size_t i) { return wrapped(texts.at(i)); }, [](size_t, int) { return -1; });
  column->setLines(std::vector<int>(6, -1));
  scroll.show();
  QApplication::processEvents();
  expectStacked(scroll, column);
  const int oneLine = column->madeRow(0)->height();

  // A row whose text wraps onto more lines pushes the rows under it down; the rows above stay.
  const QRect first = column->madeRow(0)->geometry();
  textOf(column->madeRow(1))->setText(QString("Air Mineral Pegunungan Segar Dingin ").repeated(4));
  QApplication::processEvents();
  EXPECT_GT(column->madeRow(1)->height(), oneLine);
  EXPECT_EQ(column->madeRow(0)->geometry(), first);
  expectStacked(scroll, column);

  // A taller row in another's place, and a row of the same height that moves nothing under it.
  texts[3] = QString("Kopi Susu Gula Aren ").repeated(5);
  QWidget* old = column->madeRow(3);
  column->remake(3);
  EXPECT_NE(column->madeRow(3), old);
  QApplication::processEvents();
  expectStacked(scroll, column);
  const QRect last = column->madeRow(5)->geometry();
  texts[4] = "Baris baru";
  column->remake(4);
  EXPECT_EQ(column->madeRow(5)->geometry(), last);
  QApplication::processEvents();
  expectStacked(scroll, column);

  // Lines taken away and the others put in a new order, keeping their rows; then a narrower window
  // measures every row again.
  const std::vector<QWidget*> kept{column->madeRow(5), column->madeRow(0), column->madeRow(3)};
  column->setLines({5, 0, 3});
  ASSERT_EQ(column->count(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(column->madeRow(i), kept[i]);
  QApplication::processEvents();
  expectStacked(scroll, column);
  scroll.resize(180, 240);
  QApplication::processEvents();
  expectStacked(scroll, column);
}

// A cart of 300 lines, some wrapping onto several: rows are made only near the view, each where the
// heights told for the lines above put it, so nothing moves as the list scrolls; scrolled to the end
// the rows far above are let go, but not the one holding the keyboard focus.
TEST(CartRows, ALongCartHasRowsOnlyNearTheView) {
  QScrollArea scroll;
  narrow(scroll);
  scroll.show();
  scroll.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&scroll));
  std::vector<QString> texts;
  for (int i = 0; i < 300; ++i)
    texts.push_back(i % 7 == 3 ? QString("Air Mineral Pegunungan %1 ").arg(i).repeated(1 + i % 4) : "Baris " + QString::number(i));
  int made = 0;
  auto* column = new CartRows(
      &scroll,
      [&](size_t i) {
        ++made;
        return wrapped(texts.at(i));
      },
      [&](size_t i, int width) { return toldHeight(texts.at(i), width); });
  column->setLines(std::vector<int>(300, -1));
  QApplication::processEvents();
  EXPECT_GT(made, 0);
  EXPECT_LT(made, 40) << "rows are made only within a screen of the view";
  EXPECT_EQ(column->madeRow(299), nullptr);
  const int width = scroll.viewport()->width() - 8;
  std::vector<int> tops{4};
  for (const auto& t : texts) tops.push_back(tops.back() + toldHeight(t, width));
  EXPECT_EQ(column->contentHeight(), tops.back() + 4);

  column->row(0)->setFocusPolicy(Qt::StrongFocus);
  column->row(0)->setFocus();
  QWidget* focused = column->row(0);
  QScrollBar* bar = scroll.verticalScrollBar();
  for (int value = 0; value < bar->maximum(); value += 120) {
    bar->setValue(value);
    QApplication::processEvents();
  }
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  ASSERT_TRUE(column->madeRow(299));
  EXPECT_EQ(column->madeRow(0), focused) << "the row holding the focus stays";
  int rows = 0;
  for (size_t i = 0; i < column->count(); ++i) {
    QWidget* row = column->madeRow(i);
    if (!row) continue;
    ++rows;
    EXPECT_EQ(row->geometry(), QRect(4, tops[i], width, tops[i + 1] - tops[i])) << "row " << i;
  }
  EXPECT_LT(rows, 40);
  EXPECT_EQ(column->madeRow(150), nullptr) << "rows far above the view are let go";
  EXPECT_EQ(bar->maximum(), tops.back() + 4 - scroll.viewport()->height());
}

// A long cart opened: the rows in view are made before its frame, those a screen below it once the
// loop has turned past that frame.
TEST(CartRows, AnOpenedCartMakesTheRowsInViewFirstAndThoseNearItAfterTheFrame) {
  QScrollArea scroll;
  narrow(scroll);
  const std::vector<QString> texts = shortLines(300);
  auto* column = new CartRows(&scroll, [&](size_t i) { return wrapped(texts.at(i)); },
                              [&](size_t i, int width) { return toldHeight(texts.at(i), width); });
  column->setLines(std::vector<int>(300, -1));
  scroll.show();
  const int view = scroll.viewport()->height();
  const int lineHeight = toldHeight(texts[0], scroll.viewport()->width() - 8);
  const auto inView = static_cast<size_t>((view - 4) / lineHeight);
  const size_t below = inView + 2;  // within a screen under the view
  ASSERT_LT(below, static_cast<size_t>(2 * view / lineHeight));
  EXPECT_TRUE(column->madeRow(0));
  EXPECT_TRUE(column->madeRow(inView));
  EXPECT_EQ(column->madeRow(below), nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(column->madeRow(below));
  EXPECT_EQ(column->madeRow(299), nullptr);
}

// A line told too short: its row, made as it comes near the view from below it, is as tall as it
// asks; the rows under it move down and the view with them, so what is in view stays on screen.
TEST(CartRows, AHeightToldWrongIsPutRightWithoutMovingTheView) {
  QScrollArea scroll;
  narrow(scroll);
  scroll.show();
  const QString longText = QString("Air Mineral Pegunungan Segar Dingin ").repeated(4);
  const int oneLine = toldHeight("Baris", 312);
  auto* column = new CartRows(
      &scroll, [&](size_t i) { return wrapped(i == 150 ? longText : "Baris " + QString::number(i)); },
      [&](size_t, int) { return oneLine; });
  column->setLines(std::vector<int>(300, -1));
  QApplication::processEvents();
  QScrollBar* bar = scroll.verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  ASSERT_EQ(column->madeRow(150), nullptr);

  const int under = 4 + 151 * oneLine + 100;
  bar->setValue(under);
  QApplication::processEvents();
  ASSERT_TRUE(column->madeRow(150));
  const int taller = column->madeRow(150)->height() - oneLine;
  EXPECT_GT(taller, 0);
  EXPECT_EQ(column->contentHeight(), 300 * oneLine + taller + 8);
  EXPECT_EQ(bar->value(), under + taller);
  ASSERT_TRUE(column->madeRow(160));
  EXPECT_EQ(column->madeRow(160)->y() - bar->value(), 4 + 160 * oneLine - under);
}

// A line far from the view whose text grows (a tap on its product) is measured once the frame is
// out, or before rows are placed for a scroll or a new order of lines that comes first: the column
// ends as tall as its lines, and the rows under it where its new height puts them.
TEST(CartRows, AFarLineThatGrowsIsMeasuredAfterTheFrameOrBeforeTheNextPlacing) {
  enum class Then { loop, scroll, reorder };
  for (Then then : {Then::loop, Then::scroll, Then::reorder}) {
    SCOPED_TRACE(static_cast<int>(then));
    QScrollArea scroll;
    narrow(scroll);
    scroll.show();
    std::vector<QString> texts = shortLines(300);
    auto* column = new CartRows(&scroll, [&](size_t i) { return wrapped(texts.at(i)); },
                                [&](size_t i, int width) { return toldHeight(texts.at(i), width); });
    column->setLines(std::vector<int>(300, -1));
    QApplication::processEvents();
    const int width = scroll.viewport()->width() - 8;
    const int oneLine = toldHeight(texts[0], width);
    ASSERT_EQ(column->madeRow(100), nullptr);

    texts[100] = QString("Air Mineral Pegunungan Segar Dingin ").repeated(4);
    const int taller = toldHeight(texts[100], width) - oneLine;
    ASSERT_GT(taller, 0);
    column->remeasure(100);
    size_t grown = 100;
    if (then == Then::scroll) {
      // The rows the scroll brings into view, far under the grown line, are placed at once where its
      // new height puts them.
      scroll.verticalScrollBar()->setValue(4 + 200 * oneLine);
      ASSERT_EQ(column->madeRow(100), nullptr);
      ASSERT_TRUE(column->madeRow(201));
      EXPECT_EQ(column->madeRow(201)->y(), 4 + 201 * oneLine + taller);
    } else if (then == Then::reorder) {
      // The grown line moves to the end, still far from the view; the others keep their order.
      std::vector<int> was;
      for (int i = 0; i < 300; ++i)
        if (i != 100) was.push_back(i);
      was.push_back(100);
      std::vector<QString> moved;
      for (int j : was) moved.push_back(texts[static_cast<size_t>(j)]);
      texts = moved;
      column->setLines(was);
      grown = 299;
    }
    QApplication::processEvents();
    EXPECT_EQ(column->contentHeight(), 300 * oneLine + taller + 8);
    scroll.verticalScrollBar()->setValue(4 + static_cast<int>(grown) * oneLine);
    QApplication::processEvents();
    ASSERT_TRUE(column->madeRow(grown));
    EXPECT_EQ(column->madeRow(grown)->height(), oneLine + taller);
    if (grown + 1 < column->count()) {
      ASSERT_TRUE(column->madeRow(grown + 1));
      EXPECT_EQ(column->madeRow(grown + 1)->y(), 4 + static_cast<int>(grown + 1) * oneLine + taller);
    }
  }
}

}  // namespace
}  // namespace lumora::app
