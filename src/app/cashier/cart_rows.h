#pragma once
#include <QWidget>
#include <vector>

class QScrollArea;

namespace lumora::app {

// The cart list's rows stacked top to bottom in a scroll area, each the column's width (less a margin
// of 4) and as tall as that width asks. Placed by hand: a changed row is measured and placed on its
// own, and the rows under it move only when its height changed, where a box layout measures every
// row again (each label's text laid out anew) whenever one of them changes. A row is a widget with a
// layout of its own: its layout tells when its content changed size.
class CartRows : public QWidget {
  Q_OBJECT
 public:
  explicit CartRows(QScrollArea* scroll);

  // The rows in order; rows not shown before are taken in and shown, the others keep their places
  // unless a row above them changed. Rows left out are the caller's to drop.
  void setRows(const std::vector<QWidget*>& rows);
  // Row i becomes row (the old one is the caller's to drop).
  void replaceRow(size_t i, QWidget* row);
  // The height the rows take together, margins included.
  int contentHeight() const { return contentHeight_; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  static constexpr int kMargin = 4;
  int rowWidth() const;
  int measure(QWidget* row) const;
  void take(QWidget* row);
  // Places rows from index `from` down, each under the one before, and sizes the column.
  void placeFrom(size_t from);
  void measureAll();
  void remeasureChanged();

  QScrollArea* scroll_;
  std::vector<QWidget*> rows_;
  std::vector<int> heights_;
  std::vector<QWidget*> changed_;  // rows whose own layout asked to be measured again
  int width_ = -1;                 // the row width the heights were measured at
  int contentHeight_ = 2 * kMargin;
};

}  // namespace lumora::app
