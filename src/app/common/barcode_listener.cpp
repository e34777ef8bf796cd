#include "app/common/barcode_listener.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/common/dialogs.h"

namespace lumora::app {

KeyboardWedge::KeyboardWedge(QWidget* page) : QObject(page), page_(page) {
  steady_.start();
  now_ = [this] { return steady_.elapsed(); };
  page->installEventFilter(this);
  attach();
}

KeyboardWedge::~KeyboardWedge() {
  if (window_) window_->removeEventFilter(this);
}

void KeyboardWedge::attach() {
  QWindow* w = page_ ? page_->window()->windowHandle() : nullptr;
  if (w == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = w;
  if (window_) window_->installEventFilter(this);
}

bool KeyboardWedge::keysCount() const {
  if (!page_ || !window_ || !window_->isActive()) return false;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  DialogHost* host = dialogHostOf(page_);
  if (!host || host->openCount() == 0) return true;
  QWidget* top = host->topCard();
  return top && top->isAncestorOf(page_);
}

bool KeyboardWedge::pageInView() const { return page_ && page_->isVisible() && !page_->visibleRegion().isEmpty(); }

bool KeyboardWedge::typingIntoField() {
  QWidget* f = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(f)) return !line->isReadOnly();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(f)) return !plain->isReadOnly();
  if (auto* rich = qobject_cast<QTextEdit*>(f)) return !rich->isReadOnly();
  return qobject_cast<QAbstractSpinBox*>(f) != nullptr;
}

bool KeyboardWedge::eventFilter(QObject* o, QEvent* e) {
  if (o == page_) {
    // The page may be shown in another window than the one it was made in.
    if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange) attach();
    return false;
  }
  if (o != window_ || (e->type() != QEvent::KeyRelease && e->type() != QEvent::KeyPress)) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  const bool enter = ke->key() == Qt::Key_Return || (scannerEnter_ && ke->key() == Qt::Key_Enter);
  if (e->type() == QEvent::KeyPress) {
    if (!enter) {
      collect(ke);
      return false;
    }
    // A scan's Enter is the wedge's alone: it never also presses the focused tile or button.
    if ((ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) return false;
    if (ke->isAutoRepeat()) return swallowing_;
    // Only while the page that takes scans is in view: the pay keypad takes typed digits and Enter
    // itself. A page with a scanner's Enter also takes codes typed into its own fields.
    swallowing_ = keysCount() && pageInView() && (scannerEnter_ || !typingIntoField()) && !buffer_.isEmpty() &&
                  now_() - last_ <= kPauseMs;
    return swallowing_;
  }
  if (ke->isAutoRepeat()) return false;
  if (!keysCount()) {
    // What a person types into a dialog never joins a scan.
    buffer_.clear();
    return false;
  }
  if ((ke->modifiers() & Qt::KeypadModifier) && !(enter && scannerEnter_)) return false;
  if (!enter) return false;
  const bool swallowed = swallowing_;
  swallowing_ = false;
  const QString text = buffer_;
  buffer_.clear();
  // Enter in a text field ends what the person typed there (a search), never a scan.
  if (!scannerEnter_ && typingIntoField() && !swallowed) return false;
  emit scanned(text);
  return swallowed;
}

void KeyboardWedge::collect(const QKeyEvent* ke) {
  // The character the key made as it went down: at its release the modifiers may already be up
  // (a scanner that lets go of Shift before the letter), and the text then reads "b" for "B".
  if (ke->isAutoRepeat() || (ke->modifiers() & Qt::KeypadModifier)) return;
  if (!keysCount()) {
    buffer_.clear();
    return;
  }
  const QString t = ke->text();
  if (t.size() != 1 || !t.at(0).isPrint()) {
    // A key that makes no character (Tab, an arrow) is a person's: what came before is no code.
    // A scanner's Shift for a capital is pressed in the middle of a code and counts for nothing.
    switch (ke->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_Meta:
      case Qt::Key_CapsLock:
        break;
      default:
        buffer_.clear();
    }
    return;
  }
  const qint64 now = now_();
  if (now - last_ > kPauseMs) buffer_.clear();
  buffer_ += t;
  last_ = now;
}

}  // namespace lumora::app
