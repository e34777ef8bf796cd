#pragma once
#include <QWidget>
#include <functional>
#include <vector>

class QScrollArea;

namespace lumora::app {

class AfterFrameCall;

// The cart list's lines stacked top to bottom in a scroll area, each row the column's width (less a
// margin of 4) and as tall as that width asks. A cart may hold hundreds of lines: only the lines in
// view and a screen above and below it have a row (a widget); each other line is a height, told by
// the caller without a row. A row is made when its line comes near the view and let go when it is
// far from it, unless it holds the keyboard focus. Placed by hand: a changed row is measured and
// placed on its own, and the rows under it move only when its height changed. A row is a widget with
// a layout of its own: its layout tells when its content changed size.
class CartRows : public QWidget {
  Q_OBJECT
 public:
  // make: the row of line i. height: the height line i's row takes at a row width, measured without
  // making it (-1: the row is made to be measured).
  using Make = std::function<QWidget*(size_t line)>;
  using Height = std::function<int(size_t line, int width)>;
  CartRows(QScrollArea* scroll, Make make, Height height);

  // The lines anew: was[i] is the line that line i was before when it shows the same (its row and
  // height are kept), else -1 (measured anew, its row made when near the view). The rows of lines
  // not kept are let go.
  void setLines(const std::vector<int>& was);
  // Line i shows something else: its row is let go, and the line measured and made again.
  void remake(size_t i);
  // Line i changed in its row's own labels: a row made takes it itself; a line without a row (a
  // screen or more from the view) is measured again after the frame, or before rows are placed for
  // a scroll that comes first.
  void remeasure(size_t i);
  size_t count() const { return rows_.size(); }
  // The row of line i, made now when it has none.
  QWidget* row(size_t i);
  // The row of line i when it has one now, else nullptr.
  QWidget* madeRow(size_t i) const { return rows_.at(i); }
  // The height the rows take together, margins included.
  int contentHeight() const { return contentHeight_; }
  // A row the maker hands out again (the empty cart's): let go, it is only hidden. The row kept
  // before goes once no line shows it.
  void keep(QWidget* row);
  QWidget* kept() const { return kept_; }

  // The height of row at a row width, as the column sizes it (a box layout's way: the height its
  // width asks, within its own bounds).
  static int measure(QWidget* row, int width);

 signals:
  // A row was made for line i and placed.
  void made(size_t line, QWidget* row);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  static constexpr int kMargin = 4;
  int rowWidth() const;
  // Heights are known once the column has been shown at a width (a cart opened with many lines
  // measures nothing before).
  bool laidOut() const { return width_ >= 0; }
  int heightOf(size_t i);
  QWidget* makeRow(size_t i);
  void place(size_t i);
  void take(QWidget* row);
  void drop(QWidget* row);
  // Places the lines from `from` down, each under the one before, and sizes the column.
  void placeFrom(size_t from);
  void measureAll();
  // Measures the lines owed a measure; answers whether a height changed (the rows are placed anew).
  bool takeOwed();
  void remeasureChanged();
  // Makes the rows near the view and lets go of those far from it. With reach view (the column
  // measured anew: opened, or at a new width) only the rows in view are made at once, and those a
  // screen above and below it after the frame that shows the view.
  enum class Reach { view, near };
  void fill(Reach reach = Reach::near);

  QScrollArea* scroll_;
  Make make_;
  Height height_;
  std::vector<QWidget*> rows_;  // nullptr: the line has no row now
  std::vector<int> heights_;
  std::vector<int> tops_;
  std::vector<QWidget*> changed_;  // rows whose own layout asked to be measured again
  int width_ = -1;                 // the row width the heights were measured at
  int contentHeight_ = 2 * kMargin;
  bool filling_ = false;
  bool nearOwed_ = false;  // the rows near the view are to be made after the frame
  AfterFrameCall* fillNear_ = nullptr;  // ... by this call
  std::vector<size_t> owed_;  // lines without a row that changed, measured after the frame
  AfterFrameCall* measureOwed_ = nullptr;
  QWidget* kept_ = nullptr;
};

}  // namespace lumora::app
