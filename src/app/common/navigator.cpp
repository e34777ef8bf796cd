#include "app/common/navigator.h"

#include "app/common/dialogs.h"

namespace lumora::app {

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent) { setObjectName("navigator"); }

void Navigator::push(QWidget* page, std::function<void()> onClosed) {
  addWidget(page);
  onClosed_.push_back(std::move(onClosed));
  setCurrentWidget(page);
}

void Navigator::replaceTop(QWidget* page) {
  QWidget* old = currentWidget();
  std::function<void()> cb;
  if (old) {
    cb = std::move(onClosed_.back());
    onClosed_.pop_back();
    removeWidget(old);
    old->deleteLater();
  }
  addWidget(page);
  onClosed_.push_back(std::move(cb));
  setCurrentWidget(page);
}

void Navigator::pop() {
  if (!canPop()) return;
  QWidget* old = currentWidget();
  auto cb = std::move(onClosed_.back());
  onClosed_.pop_back();
  removeWidget(old);
  setCurrentIndex(count() - 1);
  old->deleteLater();
  if (cb) cb();
}

Navigator* navigatorOf(QWidget* w) {
  Navigator* found = nullptr;
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* n = qobject_cast<Navigator*>(p)) {
      found = n;
      break;
    }
  if (!found && w) found = w->window()->findChild<Navigator*>("navigator");
  return found;
}

void Navigate(QWidget* context, QWidget* screen, std::function<void()> onClosed) {
  if (auto* nav = navigatorOf(context)) nav->push(screen, std::move(onClosed));
}

void Finish(QWidget* context) {
  // Dialogs are routes above the pages: closing from inside one closes the dialog, not the page below.
  for (QWidget* p = context; p; p = p->parentWidget())
    if (auto* host = qobject_cast<DialogHost*>(p)) {
      host->popDialog();
      return;
    }
  Navigator* nav = navigatorOf(context);
  if (nav && nav->canPop()) nav->pop();
}

}  // namespace lumora::app
