#include "app/common/toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "app/common/dialogs.h"

namespace lumora::app {

ToastHost::ToastHost(QWidget* window) : QObject(window), window_(window) {
  setObjectName("toastHost");
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ToastHost::dismissCurrent);
  window_->installEventFilter(this);
  if (DialogHost* host = dialogHostOf(window_)) connect(host, &DialogHost::stackChanged, this, &ToastHost::place);
}

void ToastHost::show(const QString& text, bool warning) {
  queue_.emplace_back(text, warning);
  if (!current_) showNext();
}

void ToastHost::showNext() {
  if (queue_.empty()) return;
  auto [text, warning] = queue_.front();
  queue_.pop_front();
  auto* frame = new QFrame(window_);
  frame->setObjectName("toast");
  frame->setProperty("warning", warning);
  frame->setAttribute(Qt::WA_StyledBackground);
  frame->setStyleSheet(QStringLiteral("#toast { background: %1; border-radius: 10px; }")
                           .arg(warning ? "#f44336" : "#323232"));
  frame->setFixedWidth(500);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(20, 10, 20, 10);
  auto* label = new QLabel(text);
  label->setObjectName("toastText");
  label->setWordWrap(true);  // long texts wrap inside the width, never cut
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet("color: white;");
  row->addWidget(label, 1);
  auto* close = new QToolButton;
  close->setObjectName("toastClose");
  close->setText(QString::fromUtf8("\u2715"));
  close->setStyleSheet("QToolButton { color: white; border: none; background: transparent; }");
  close->setCursor(Qt::PointingHandCursor);
  row->addWidget(close, 0, Qt::AlignTop);
  connect(close, &QToolButton::clicked, this, &ToastHost::dismissCurrent);
  current_ = frame;
  held_ = false;
  timer_.start(kDurationMs);
  place();
}

void ToastHost::dismissCurrent() {
  timer_.stop();
  held_ = false;
  if (current_) {
    current_->hide();
    current_->deleteLater();
    current_ = nullptr;
  }
  showNext();
}

void ToastHost::place() {
  if (!current_) return;
  // 500 wide; a window narrower than that (the splash) gets a message that still fits inside it, so
  // no text is cut by the window's edge.
  const int w = std::min(500, std::max(120, window_->width() - 20));
  current_->setFixedWidth(w);
  current_->adjustSize();
  int h = current_->heightForWidth(w);
  if (h <= 0) h = current_->sizeHint().height();
  // Outer margins 50 left and right and 80 at the bottom, centred.
  int x = w < 500 ? (window_->width() - w) / 2 : std::max(50, (window_->width() - w) / 2);
  QRect spot(x, std::max(0, window_->height() - 80 - h), w, h);
  bool room = true;
  DialogHost* host = dialogHostOf(window_);
  if (host && host->topCard()) {
    QWidget* card = host->topCard();
    const QRect cardRect(card->mapTo(window_, QPoint(0, 0)), card->size());
    if (spot.intersects(cardRect)) {
      const int gap = 12;
      if (cardRect.bottom() + gap + h <= window_->height() - 8)
        spot.moveTop(cardRect.bottom() + gap);
      else if (cardRect.top() - gap - h >= 8)
        spot.moveTop(cardRect.top() - gap - h);
      else
        room = false;
    }
  }
  if (!room) {
    if (!held_) {
      held_ = true;
      remainingMs_ = std::max(1000, timer_.remainingTime());
      timer_.stop();
    }
    current_->hide();
    return;
  }
  if (held_) {
    held_ = false;
    timer_.start(remainingMs_);
  }
  current_->setGeometry(spot);
  current_->show();
  current_->raise();  // above the scrim of a dialog, beside its card
}

bool ToastHost::eventFilter(QObject* o, QEvent* e) {
  // After the dialogs have followed the new size.
  if (o == window_ && e->type() == QEvent::Resize) QMetaObject::invokeMethod(this, &ToastHost::place, Qt::QueuedConnection);
  return false;
}

}  // namespace lumora::app
