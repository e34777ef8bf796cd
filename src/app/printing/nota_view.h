#pragma once
// The on-screen receipt of a stored sale: the shop's head lines as the receipt flags ask, the code,
// payment kind and date, the lines grouped by cart item, the totals, the credit or cash block and
// the name logo, in a white card with zig-zag edges on the theme colour. It reads the shop's sale
// tables and writes nothing.
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "sales/row_values.h"

class QPainter;

namespace lumora {
class Context;
}

namespace lumora::app {

inline constexpr char kTransaksiTidakDitemukan[] = "Transaksi Tidak Ditemukan";

// ZigZagClipper: the card's outline in a box of that size, the top and bottom edges zig-zagging 15
// deep in 24 segments.
QPainterPath ZigZagClipper(const QSizeF& size);

// The card: the receipt column on a white zig-zag ground, on the theme colour with the receipt's
// side margin left and right and 20 above and below.
class NotaCard : public QWidget {
  Q_OBJECT
 public:
  NotaCard(const Context& ctx, QWidget* column, QWidget* parent = nullptr);
  QWidget* column() const { return column_; }
  // Where the white ground is, in the card's coordinates.
  QRect groundRect() const;
  // With the full coloured margin beside the receipt (a narrow pane may give less).
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void drawGround(QPainter& p) const;
  QColor color_;
  QWidget* column_;
  int side_ = 0;  // the coloured margin beside the receipt where the card is wide enough
};

// One receipt row (setListView): detailed rows show the name after its code, "quantity x price",
// the bonus and the discount under it; plain rows the name (30 characters at most, then "...").
// The amount is the line's total less the discount.
QWidget* setListView(const Context& ctx, const sales::Row& line, int64_t bonus, int64_t potongan, bool detailed);

// notaColumn: the receipt column of the sale, its rows made of labels (as the share picture has
// them, drawn once off screen) or drawn by one NotaText (as the screens show them); share selects
// the share picture's top space and footer. Null when the code has no sale.
QWidget* notaColumn(Context& ctx, const std::string& kodeTransaksi, bool share, bool labels);
// notset: the receipt column of the sale, for the share picture; null when the code has no sale.
QWidget* notset(Context& ctx, const std::string& kodeTransaksi);
// setNotaThema: notset in the card; null when the code has no sale.
NotaCard* setNotaThema(Context& ctx, const std::string& kodeTransaksi);
// setNota: the receipt in its card as the pages show it, filling the page's width; a code with no
// sale shows "Transaksi Tidak Ditemukan".
QWidget* setNota(Context& ctx, const std::string& kodeTransaksi);

// ShareNota: a holder that shows one view and nothing else.
class ShareNota : public QWidget {
  Q_OBJECT
 public:
  explicit ShareNota(QWidget* view, QWidget* parent = nullptr);
};

}  // namespace lumora::app
