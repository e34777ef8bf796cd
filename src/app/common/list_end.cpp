/*
 * Watches one scroll area for its end. A moved scroll bar and a wheel turned down over the
 * viewport both feed reached(), which may come again while the bar stands at its maximum, so a
 * receiver must bear repeats.
 */
#include "app/common/list_end.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace lumora::app {

ListEnd::ListEnd(QScrollArea* area) : QObject(area), area_(area) {
  QScrollBar* bar = area->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
    if (bar->maximum() > 0 && bar->value() >= bar->maximum()) emit reached();
  });
  area->viewport()->installEventFilter(this);
}

bool ListEnd::eventFilter(QObject* o, QEvent* e) {
  if (o == area_->viewport() && e->type() == QEvent::Wheel && static_cast<QWheelEvent*>(e)->angleDelta().y() < 0) {
    QScrollBar* bar = area_->verticalScrollBar();
    if (bar->value() >= bar->maximum()) emit reached();
  }
  // Never consumed: the area still gets the event and scrolls as usual.
  return false;
}

}  // namespace lumora::app
