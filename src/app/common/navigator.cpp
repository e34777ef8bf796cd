/*
 * Stacks pages and keeps one close callback for each in onClosed_, in the same order, so the last
 * callback belongs to the top page; a push, replace or pop changes both together. The free
 * functions climb from any widget to the navigator that holds it, so a screen opens or closes
 * pages without being handed the stack.
 */
#include "app/common/navigator.h"

#include <QKeyEvent>
#include <QPointer>

#include "app/common/dialogs.h"

namespace lumora::app {

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent) { setObjectName("navigator"); }

void Navigator::push(QWidget* page, std::function<void()> onClosed) {
  addWidget(page);
  onClosed_.push_back(std::move(onClosed));
  setCurrentWidget(page);
}

// The old page's callback passes to the new page instead of running: whoever pushed the old one is
// answered when its replacement is popped.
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
  // Called last, when the page below is current and both lists agree again, so the callback may
  // itself push or pop.
  if (cb) cb();
}

// The callbacks of the removed pages are dropped without being run. With three pages, indexes 2
// and 1 go, index 0 stays, and page becomes the new index 1.
void Navigator::pushOverFirst(QWidget* page) {
  while (count() > 1) {
    QWidget* old = widget(count() - 1);
    onClosed_.pop_back();
    removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  push(page);
}

// Only a direct child of the window counts as its root, so a navigator nested in a content pane is
// not taken for it; without a direct one the nearest is used.
Navigator* rootNavigatorOf(QWidget* w) {
  if (!w) return nullptr;
  if (auto* root = w->window()->findChild<Navigator*>("navigator", Qt::FindDirectChildrenOnly)) return root;
  return navigatorOf(w);
}

// Climbs to the ancestor that is itself a page of nav, since screen may sit deep inside it. Index
// 0 is the first page, with nothing below, and gives false.
bool pushedAsPage(const QWidget* screen) {
  Navigator* nav = navigatorOf(const_cast<QWidget*>(screen));
  if (!nav) return false;
  for (const QWidget* w = screen; w; w = w->parentWidget())
    if (w->parentWidget() == nav) return nav->indexOf(const_cast<QWidget*>(w)) > 0;
  return false;
}

namespace {

// Owned by the screen it filters, so it goes with it; the button is held by a QPointer because it
// may be deleted sooner.
class BackWhenPushed : public QObject {
 public:
  BackWhenPushed(QWidget* screen, QWidget* back) : QObject(screen), screen_(screen), back_(back) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != screen_) return false;
    if (e->type() == QEvent::Show) {
      // Decided at each show, because the screen may be built before it is put into a navigator.
      if (back_) back_->setVisible(pushedAsPage(screen_));
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
               static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && pushedAsPage(screen_)) {
      Finish(screen_);
      return true;
    }
    return false;
  }

 private:
  QWidget* screen_;
  QPointer<QWidget> back_;
};

}  // namespace

void backWhenPushed(QWidget* screen, QWidget* backButton) {
  if (!screen) return;
  screen->installEventFilter(new BackWhenPushed(screen, backButton));
}

Navigator* navigatorOf(QWidget* w) {
  Navigator* found = nullptr;
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* n = qobject_cast<Navigator*>(p)) {
      found = n;
      break;
    }
  // A widget outside any navigator still reaches one that lies somewhere in its window.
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
