#include "app/common/enter_clicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace lumora::app {

EnterClicksButtons::EnterClicksButtons(QWidget* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
}

bool EnterClicksButtons::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* button = qobject_cast<QAbstractButton*>(o);
  // Check boxes and radio buttons keep their own keys.
  if (!button || qobject_cast<QCheckBox*>(o) || qobject_cast<QRadioButton*>(o)) return false;
  auto* key = static_cast<QKeyEvent*>(e);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) return false;
  if (button->window() != window_ || !button->hasFocus() || !button->isEnabled() || !button->isVisible()) return false;
  button->click();
  return true;
}

}  // namespace lumora::app
