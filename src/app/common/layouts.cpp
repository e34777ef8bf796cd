#include "app/common/layouts.h"

#include <QApplication>
#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace lumora::app {

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hiding the focused widget would pass the focus along the chain, and a scroll area would
      // scroll to wherever it lands: the list holds it until the caller places it.
      if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f))) {
        if (QWidget* holder = layout->parentWidget()) holder->setFocus(Qt::OtherFocusReason);
        else f->clearFocus();
      }
      w->setProperty("cleared", true);
      w->hide();
      w->deleteLater();
    }
    if (QLayout* inner = item->layout()) clearLayout(inner);
    delete item;
  }
}

QWidget* shownChild(const QWidget* parent, const QString& name) {
  auto cleared = [parent](const QWidget* w) {
    for (; w && w != parent; w = w->parentWidget())
      if (w->property("cleared").toBool()) return true;
    return false;
  };
  for (QWidget* w : parent->findChildren<QWidget*>(name))
    if (!cleared(w)) return w;
  return nullptr;
}

}  // namespace lumora::app
