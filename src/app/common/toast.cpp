#include "app/common/toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace lumora::app {

ToastHost::ToastHost(QWidget* window) : QObject(window), window_(window) {
  setObjectName("toastHost");
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ToastHost::dismissCurrent);
  window_->installEventFilter(this);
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
  place();
  frame->show();
  frame->raise();
  timer_.start(kDurationMs);
}

void ToastHost::dismissCurrent() {
  timer_.stop();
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
  current_->resize(w, h);
  // Outer margins 50 left and right and 80 at the bottom, centred.
  int x = w < 500 ? (window_->width() - w) / 2 : std::max(50, (window_->width() - w) / 2);
  current_->move(x, std::max(0, window_->height() - 80 - h));
}

bool ToastHost::eventFilter(QObject* o, QEvent* e) {
  if (o == window_ && e->type() == QEvent::Resize) place();
  return false;
}

}  // namespace lumora::app
