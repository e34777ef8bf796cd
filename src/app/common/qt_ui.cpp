/*
 * Carries the core's requests to the window: messages to toasts and desktop notifications, waits
 * to the loader dialog. What is put off to the event loop is tied to guard_, so it is dropped when
 * this object is destroyed.
 */
#include "app/common/qt_ui.h"

#include <QTimer>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/notifications.h"
#include "app/common/toast.h"

namespace lumora::app {

void QtUi::setRoot(QWidget* root, ToastHost* toasts) {
  root_ = root;
  toasts_ = toasts;
}

void QtUi::message(const std::string& text, bool warning) {
  QString t = QString::fromStdString(text);
  // root_ turns null when the window is destroyed, and toasts_ is then left alone.
  if (root_ && toasts_) toasts_->show(t, warning);
  raiseNotification(t);
}

void QtUi::toast(const std::string& text) { message(text, false); }
void QtUi::toastWarning(const std::string& text) { message(text, true); }

void QtUi::toastOnScreen(const std::string& text) {
  if (root_ && toasts_) toasts_->show(QString::fromStdString(text), false);
}

// Only the first request schedules the opening; later ones just count. Two calls and one
// closeWait() before the loop turns leave a count of 1, so one dialog opens.
void QtUi::showWait() {
  if (!root_) return;
  if (waitsToOpen_++ > 0) return;
  QTimer::singleShot(0, guard_.get(), [this] {
    for (; waitsToOpen_ > 0; --waitsToOpen_)
      if (root_) showLoaderDialog(root_);
  });
}

void QtUi::closeWait() {
  // A wait not yet open is cancelled by the count alone; otherwise an open dialog is popped.
  if (waitsToOpen_ > 0) --waitsToOpen_;
  else if (root_) popDialog(root_);
}

void QtUi::startForcedLogout(const std::string& text) {
  QString t = QString::fromStdString(text);
  auto fn = forcedLogout_;
  // Run from the event loop, so the handler does not start inside the code that asked for the
  // logout.
  QTimer::singleShot(0, guard_.get(), [this, fn, t] {
    if (fn) guardedUi(*this, "forced logout", [&] { fn(t); });
  });
}

void QtUi::later(int delayMs, std::function<void()> fn) {
  // Work started without waiting runs from the event loop: an error there must not end the process.
  QTimer::singleShot(delayMs, guard_.get(), [this, fn = std::move(fn)] { guardedUi(*this, "scheduled work", fn); });
}

}  // namespace lumora::app
