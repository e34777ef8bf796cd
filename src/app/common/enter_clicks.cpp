#include "app/common/enter_clicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>

namespace lumora::app {
namespace {

constexpr const char* kKeepsItsEnter = "lumoraKeepsItsEnter";

bool insidePageWithOwnEnter(const QWidget* w) {
  for (; w && !w->isWindow(); w = w->parentWidget())
    if (w->property(kKeepsItsEnter).toBool()) return true;
  return false;
}

}  // namespace

void keepsItsEnter(QWidget* page) { page->setProperty(kKeepsItsEnter, true); }

EnterClicksButtons::EnterClicksButtons(QWidget* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
}

bool EnterClicksButtons::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::FocusIn) return false;
  auto* button = qobject_cast<QAbstractButton*>(o);
  // Check boxes and radio buttons keep their own keys.
  if (!button || qobject_cast<QCheckBox*>(o) || qobject_cast<QRadioButton*>(o)) return false;
  if (e->type() == QEvent::FocusIn) {
    // Switching windows gives the focus back where it was: the button keeps how it got it.
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    reachedByKeys_ = reason == Qt::MouseFocusReason ? nullptr : button;
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(e);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) return false;
  if (button != reachedByKeys_ || button->window() != window_ || !button->hasFocus() || !button->isEnabled() ||
      !button->isVisible() || insidePageWithOwnEnter(button))
    return false;
  // The click may close the page that holds the button; nothing of it is touched afterwards.
  button->click();
  return true;
}

}  // namespace lumora::app
