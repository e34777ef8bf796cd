#include "app/cashier/cart_rows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <algorithm>
#include <unordered_map>

namespace lumora::app {

CartRows::CartRows(QScrollArea* scroll) : scroll_(scroll) {
  setObjectName("cartRows");
  scroll_->setWidgetResizable(false);
  scroll_->setWidget(this);
  scroll_->viewport()->installEventFilter(this);
}

int CartRows::rowWidth() const { return std::max(0, scroll_->viewport()->width() - 2 * kMargin); }

// As a box layout sizes a row at a given width: the height its width asks, within its own bounds.
int CartRows::measure(QWidget* row) const {
  const int w = std::clamp(width_, row->minimumWidth(), row->maximumWidth());
  int h = row->hasHeightForWidth() ? row->heightForWidth(w) : -1;
  if (h < 0) h = row->sizeHint().expandedTo(row->minimumSizeHint()).height();
  return std::max(0, std::clamp(h, row->minimumHeight(), row->maximumHeight()));
}

void CartRows::take(QWidget* row) {
  if (row->parentWidget() != this) row->setParent(this);
  row->installEventFilter(this);
  row->show();
}

void CartRows::placeFrom(size_t from) {
  int y = from == 0 ? kMargin : rows_[from - 1]->y() + heights_[from - 1];
  for (size_t i = from; i < rows_.size(); ++i) {
    const QRect r(kMargin, y, std::clamp(width_, rows_[i]->minimumWidth(), rows_[i]->maximumWidth()), heights_[i]);
    if (rows_[i]->geometry() != r) rows_[i]->setGeometry(r);
    y += heights_[i];
  }
  contentHeight_ = y + kMargin;
  const QSize size(scroll_->viewport()->width(), std::max(scroll_->viewport()->height(), contentHeight_));
  if (this->size() != size) resize(size);
}

void CartRows::measureAll() {
  width_ = rowWidth();
  heights_.resize(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) heights_[i] = measure(rows_[i]);
  changed_.clear();
  placeFrom(0);
}

void CartRows::setRows(const std::vector<QWidget*>& rows) {
  if (width_ != rowWidth()) {
    rows_ = rows;
    for (QWidget* r : rows_) take(r);
    measureAll();
    return;
  }
  std::unordered_map<QWidget*, int> known;
  for (size_t i = 0; i < rows_.size(); ++i) known.emplace(rows_[i], heights_[i]);
  rows_ = rows;
  heights_.resize(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto it = known.find(rows_[i]);
    if (it != known.end()) {
      heights_[i] = it->second;
    } else {
      take(rows_[i]);
      heights_[i] = measure(rows_[i]);
    }
  }
  placeFrom(0);
}

void CartRows::replaceRow(size_t i, QWidget* row) {
  take(row);
  rows_[i] = row;
  if (width_ != rowWidth()) {
    measureAll();
    return;
  }
  const int h = measure(row);
  if (h == heights_[i]) {
    // The rows under it stay where they are.
    const QRect r(kMargin, i == 0 ? kMargin : rows_[i - 1]->y() + heights_[i - 1],
                  std::clamp(width_, row->minimumWidth(), row->maximumWidth()), h);
    row->setGeometry(r);
    return;
  }
  heights_[i] = h;
  placeFrom(i);
}

void CartRows::remeasureChanged() {
  if (width_ != rowWidth()) {
    measureAll();
    return;
  }
  size_t from = rows_.size();
  for (QWidget* w : changed_) {
    auto at = std::find(rows_.begin(), rows_.end(), w);
    if (at == rows_.end()) continue;  // dropped since
    const auto i = static_cast<size_t>(at - rows_.begin());
    const int h = measure(w);
    if (h == heights_[i]) continue;
    heights_[i] = h;
    from = std::min(from, i);
  }
  changed_.clear();
  if (from < rows_.size()) placeFrom(from);
}

bool CartRows::event(QEvent* e) {
  if (e->type() == QEvent::LayoutRequest) remeasureChanged();
  return QWidget::event(e);
}

bool CartRows::eventFilter(QObject* o, QEvent* e) {
  if (o == scroll_->viewport()) {
    if (e->type() == QEvent::Resize) {
      if (width_ != rowWidth()) measureAll();
      else placeFrom(rows_.size());  // only the column's height follows the viewport's
    }
  } else if (e->type() == QEvent::LayoutRequest) {
    // A row's content changed its size: measured again with the next layout pass.
    auto* row = static_cast<QWidget*>(o);
    if (std::find(changed_.begin(), changed_.end(), row) == changed_.end()) changed_.push_back(row);
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace lumora::app
