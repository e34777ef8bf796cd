#include "app/common/toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "app/common/dialogs.h"
#include "app/common/page_card.h"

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
  const int W = window_->width(), H = window_->height();
  // 500 wide; a window narrower than that (the splash) gets a message that still fits inside it, so
  // no text is cut by the window's edge.
  const int widest = std::max(120, W - 20);
  const int w = std::min(500, widest);
  auto heightAt = [this](int width) {
    current_->setFixedWidth(width);
    int h = current_->heightForWidth(width);
    if (h <= 0) {
      current_->adjustSize();
      h = current_->sizeHint().height();
    }
    return h;
  };
  auto centred = [W](int width) { return std::max(0, (W - width) / 2); };
  // Centred, 80 above the bottom.
  int h = heightAt(w);
  QRect spot(centred(w), std::max(0, H - 80 - h), w, h);
  DialogHost* host = dialogHostOf(window_);
  if (host && host->topCard() && !host->topCard()->property(kToastsOver).toBool()) {
    QWidget* card = host->topCard();
    const QRect cardRect(card->mapTo(window_, QPoint(0, 0)), card->size());
    if (spot.intersects(cardRect)) {
      // Beside the card where there is room: below or above it, else to its left or right, else
      // below or above it as wide as the window.
      const int gap = 12;
      std::optional<QRect> found;
      auto belowOrAbove = [&](int width) {
        const int hh = heightAt(width);
        if (cardRect.bottom() + gap + hh <= H - 8) found = QRect(centred(width), cardRect.bottom() + gap, width, hh);
        else if (cardRect.top() - gap - hh >= 8) found = QRect(centred(width), cardRect.top() - gap - hh, width, hh);
      };
      belowOrAbove(w);
      if (!found) {
        const int left = cardRect.left() - 2 * gap, right = W - cardRect.right() - 1 - 2 * gap;
        const int side = std::max(left, right);
        if (side >= 160) {
          const int width = std::min(500, side);
          const int hh = heightAt(width);
          if (hh <= H - 16) {
            const int x = left >= right ? (cardRect.left() - width) / 2 : cardRect.right() + 1 + (right + 2 * gap - width) / 2;
            found = QRect(x, std::clamp(H - 80 - hh, 8, H - 8 - hh), width, hh);
          }
        }
      }
      if (!found) belowOrAbove(widest);
      if (!found) {
        // A card that fills the window (the splash's question): the message waits, its time
        // stopped, and shows when the window grows or the card closes; it never hides the question.
        if (!held_) {
          held_ = true;
          remainingMs_ = std::max(1000, timer_.remainingTime());
          timer_.stop();
        }
        current_->hide();
        return;
      }
      spot = *found;
    }
  }
  if (held_) {
    held_ = false;
    timer_.start(remainingMs_);
  }
  current_->setFixedWidth(spot.width());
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
