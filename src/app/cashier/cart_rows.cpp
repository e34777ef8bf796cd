#include "app/cashier/cart_rows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "app/common/after_frame.h"

namespace lumora::app {

CartRows::CartRows(QScrollArea* scroll, Make make, Height height)
    : scroll_(scroll), make_(std::move(make)), height_(std::move(height)) {
  setObjectName("cartRows");
  scroll_->setWidgetResizable(false);
  scroll_->setWidget(this);
  scroll_->viewport()->installEventFilter(this);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
  fillNear_ = new AfterFrameCall(
      [this] {
        nearOwed_ = false;
        fill(Reach::near);
      },
      this);
  measureOwed_ = new AfterFrameCall(
      [this] {
        if (takeOwed()) fill();
      },
      this);
}

int CartRows::rowWidth() const { return std::max(0, scroll_->viewport()->width() - 2 * kMargin); }

int CartRows::measure(QWidget* row, int width) {
  const int w = std::clamp(width, row->minimumWidth(), row->maximumWidth());
  int h = row->hasHeightForWidth() ? row->heightForWidth(w) : -1;
  if (h < 0) h = row->sizeHint().expandedTo(row->minimumSizeHint()).height();
  return std::max(0, std::clamp(h, row->minimumHeight(), row->maximumHeight()));
}

void CartRows::take(QWidget* row) {
  if (row->parentWidget() != this) row->setParent(this);
  row->installEventFilter(this);
  row->show();
}

void CartRows::drop(QWidget* row) {
  row->removeEventFilter(this);
  changed_.erase(std::remove(changed_.begin(), changed_.end(), row), changed_.end());
  // Hidden at once, deleted once the frame that shows the cart without it is painted (the event that
  // led here may come from a button in it).
  row->hide();
  if (row != kept_) deleteAfterFrame(row);
}

void CartRows::keep(QWidget* row) {
  if (row == kept_) return;
  QWidget* before = kept_;
  kept_ = row;
  if (before && std::find(rows_.begin(), rows_.end(), before) == rows_.end()) deleteAfterFrame(before);
}

QWidget* CartRows::makeRow(size_t i) {
  QWidget* row = make_(i);
  rows_[i] = row;
  take(row);
  emit made(i, row);
  return row;
}

int CartRows::heightOf(size_t i) {
  if (rows_[i]) return measure(rows_[i], width_);
  const int told = height_(i, width_);
  return told >= 0 ? told : measure(makeRow(i), width_);
}

void CartRows::place(size_t i) {
  QWidget* row = rows_[i];
  const QRect r(kMargin, tops_[i], std::clamp(width_, row->minimumWidth(), row->maximumWidth()), heights_[i]);
  if (row->geometry() != r) row->setGeometry(r);
}

void CartRows::placeFrom(size_t from) {
  int y = from == 0 || from > rows_.size() ? kMargin : tops_[from - 1] + heights_[from - 1];
  for (size_t i = from; i < rows_.size(); ++i) {
    tops_[i] = y;
    if (rows_[i]) place(i);
    y += heights_[i];
  }
  contentHeight_ = y + kMargin;
  const QSize size(scroll_->viewport()->width(), std::max(scroll_->viewport()->height(), contentHeight_));
  if (this->size() != size) resize(size);
}

void CartRows::measureAll() {
  width_ = rowWidth();
  changed_.clear();
  owed_.clear();
  heights_.assign(rows_.size(), 0);
  tops_.assign(rows_.size(), 0);
  for (size_t i = 0; i < rows_.size(); ++i) heights_[i] = heightOf(i);
  placeFrom(0);
  fill(Reach::view);
}

void CartRows::setLines(const std::vector<int>& was) {
  // A line still owed its measure keeps the debt under its new place; the others are measured anew.
  std::vector<size_t> owed;
  for (size_t i = 0; i < was.size(); ++i)
    if (was[i] >= 0 && std::find(owed_.begin(), owed_.end(), static_cast<size_t>(was[i])) != owed_.end())
      owed.push_back(i);
  owed_.swap(owed);
  std::vector<QWidget*> rows(was.size(), nullptr);
  std::vector<int> heights(was.size(), -1);
  std::vector<bool> kept(rows_.size(), false);
  for (size_t i = 0; i < was.size(); ++i) {
    const int j = was[i];
    if (j < 0 || static_cast<size_t>(j) >= rows_.size() || kept[static_cast<size_t>(j)]) continue;
    kept[static_cast<size_t>(j)] = true;
    rows[i] = rows_[static_cast<size_t>(j)];
    heights[i] = heights_[static_cast<size_t>(j)];
  }
  for (size_t j = 0; j < rows_.size(); ++j)
    if (!kept[j] && rows_[j]) drop(rows_[j]);
  rows_.swap(rows);
  heights_.swap(heights);
  tops_.assign(rows_.size(), 0);
  if (!laidOut()) {
    if (scroll_->viewport()->isVisible()) measureAll();
    return;
  }
  for (size_t i = 0; i < rows_.size(); ++i)
    if (heights_[i] < 0) heights_[i] = heightOf(i);
  placeFrom(0);
  fill();
}

void CartRows::remake(size_t i) {
  if (rows_.at(i)) drop(rows_[i]);
  rows_[i] = nullptr;
  if (!laidOut()) return;
  const int h = heightOf(i);
  if (h != heights_[i]) {
    heights_[i] = h;
    placeFrom(i);
  } else if (rows_[i]) {
    place(i);
  }
  fill();
}

void CartRows::remeasure(size_t i) {
  if (rows_.at(i) || !laidOut()) return;  // a row measures itself when its layout asks
  // A line without a row lies a screen or more from the view: the frame that shows the change does
  // not wait for its measure.
  if (owed_.empty()) measureOwed_->post();  // one call takes every line owed by then
  if (std::find(owed_.begin(), owed_.end(), i) == owed_.end()) owed_.push_back(i);
}

bool CartRows::takeOwed() {
  std::vector<size_t> owed;
  owed.swap(owed_);
  if (!laidOut()) return false;
  size_t from = rows_.size();
  for (size_t i : owed) {
    if (i >= rows_.size()) continue;
    const int h = heightOf(i);
    if (h == heights_[i]) continue;
    heights_[i] = h;
    from = std::min(from, i);
  }
  if (from == rows_.size()) return false;
  placeFrom(from);
  return true;
}

QWidget* CartRows::row(size_t i) {
  if (rows_.at(i)) return rows_[i];
  QWidget* row = makeRow(i);
  if (laidOut()) {
    const int h = measure(row, width_);
    if (h != heights_[i]) {
      heights_[i] = h;
      placeFrom(i);
    } else {
      place(i);
    }
  }
  return row;
}

void CartRows::fill(Reach reach) {
  if (filling_ || !laidOut() || rows_.empty()) return;
  // A scroll before the owed measures were taken places the rows by the true heights.
  takeOwed();
  filling_ = true;
  QScrollBar* bar = scroll_->verticalScrollBar();
  const int view = scroll_->viewport()->height();
  const int top = bar->value();
  // Made within a screen above and below the view (Tab from the last row in view finds the next
  // one), let go beyond two.
  const int nearTop = top - view, nearBottom = top + 2 * view;
  const int makeTop = reach == Reach::near ? nearTop : top, makeBottom = reach == Reach::near ? nearBottom : top + view;
  const int farTop = top - 2 * view, farBottom = top + 3 * view;
  QWidget* focus = QApplication::focusWidget();
  bool nearLeft = false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const int rowTop = tops_[i], rowBottom = tops_[i] + heights_[i];
    if (!rows_[i] && rowBottom > makeTop && rowTop < makeBottom) {
      const int h = measure(makeRow(i), width_);
      if (h == heights_[i]) {
        place(i);
        continue;
      }
      // The height told differs from the row's own: the rows under it move, and above the view the
      // view moves with them, so what is in view stays where it is.
      const int delta = h - heights_[i];
      heights_[i] = h;
      placeFrom(i);
      if (rowBottom <= top) bar->setValue(bar->value() + delta);
    } else if (!rows_[i]) {
      nearLeft = nearLeft || (rowBottom > nearTop && rowTop < nearBottom);
    } else if ((rowBottom <= farTop || rowTop >= farBottom) && !(focus && rows_[i]->isAncestorOf(focus))) {
      drop(rows_[i]);
      rows_[i] = nullptr;
    }
  }
  filling_ = false;
  if (bar->value() != top) {
    fill(reach);
    return;
  }
  if (nearLeft && !nearOwed_) {
    nearOwed_ = true;
    fillNear_->post();
  }
}

void CartRows::remeasureChanged() {
  if (!laidOut()) return;
  if (width_ != rowWidth()) {
    measureAll();
    return;
  }
  size_t from = rows_.size();
  for (QWidget* w : changed_) {
    auto at = std::find(rows_.begin(), rows_.end(), w);
    if (at == rows_.end()) continue;  // let go since
    const auto i = static_cast<size_t>(at - rows_.begin());
    const int h = measure(w, width_);
    if (h == heights_[i]) continue;
    heights_[i] = h;
    from = std::min(from, i);
  }
  changed_.clear();
  if (from == rows_.size()) return;
  placeFrom(from);
  fill();
}

bool CartRows::event(QEvent* e) {
  if (e->type() == QEvent::LayoutRequest) remeasureChanged();
  return QWidget::event(e);
}

bool CartRows::eventFilter(QObject* o, QEvent* e) {
  if (o == scroll_->viewport()) {
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Show) && scroll_->viewport()->isVisible()) {
      if (width_ != rowWidth()) {
        measureAll();
      } else {
        placeFrom(rows_.size());  // only the column's height follows the viewport's
        fill();
      }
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
