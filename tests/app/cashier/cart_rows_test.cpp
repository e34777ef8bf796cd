// The cart list's column of rows: stacked at the viewport's width, each as tall as that width asks,
// following a row whose text grows, a row put in another's place and a narrower window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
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

// Every row at the viewport's width less the margins, as tall as its width asks, right under the one
// before; the column as tall as its rows or the viewport.
void expectStacked(QScrollArea& scroll, CartRows* column, const std::vector<QWidget*>& rows) {
  const int width = scroll.viewport()->width() - 8;
  int y = 4;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->geometry(), QRect(4, y, width, rows[i]->heightForWidth(width))) << "row " << i;
    EXPECT_TRUE(rows[i]->isVisible()) << "row " << i;
    y += rows[i]->height();
  }
  EXPECT_EQ(column->contentHeight(), y + 4);
  EXPECT_EQ(column->size(), QSize(scroll.viewport()->width(), std::max(y + 4, scroll.viewport()->height())));
  EXPECT_EQ(scroll.verticalScrollBar()->maximum(), std::max(0, y + 4 - scroll.viewport()->height()));
}

TEST(CartRows, RowsFollowTheirTextsTheirReplacementsAndTheWindowsWidth) {
  QScrollArea scroll;
  scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll.resize(320, 240);
  auto* column = new CartRows(&scroll);
  std::vector<QWidget*> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(wrapped("Baris " + QString::number(i)));
  column->setRows(rows);
  scroll.show();
  QApplication::processEvents();
  expectStacked(scroll, column, rows);
  const int oneLine = rows[0]->height();

  // A row whose text wraps onto more lines pushes the rows under it down; the rows above stay.
  const QRect first = rows[0]->geometry();
  textOf(rows[1])->setText(QString("Air Mineral Pegunungan Segar Dingin ").repeated(4));
  QApplication::processEvents();
  EXPECT_GT(rows[1]->height(), oneLine);
  EXPECT_EQ(rows[0]->geometry(), first);
  expectStacked(scroll, column, rows);

  // A taller row in another's place, and a row of the same height that moves nothing under it.
  QWidget* old = rows[3];
  rows[3] = wrapped(QString("Kopi Susu Gula Aren ").repeated(5));
  column->replaceRow(3, rows[3]);
  delete old;
  QApplication::processEvents();
  expectStacked(scroll, column, rows);
  const QRect last = rows[5]->geometry();
  old = rows[4];
  rows[4] = wrapped("Baris baru");
  column->replaceRow(4, rows[4]);
  delete old;
  EXPECT_EQ(rows[5]->geometry(), last);
  QApplication::processEvents();
  expectStacked(scroll, column, rows);

  // Rows taken away and put in a new order; then a narrower window measures every row again.
  const std::vector<QWidget*> gone{rows[1], rows[2], rows[4]};
  rows = {rows[5], rows[0], rows[3]};
  column->setRows(rows);
  qDeleteAll(gone);
  QApplication::processEvents();
  expectStacked(scroll, column, rows);
  scroll.resize(180, 240);
  QApplication::processEvents();
  expectStacked(scroll, column, rows);
}

}  // namespace
}  // namespace lumora::app
