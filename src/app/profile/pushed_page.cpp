/*
 * Makes an already built screen leavable: the back arrow appears on the TitleBar found below it,
 * and an event filter owned by the screen turns Escape into Finish.
 */
#include "app/profile/pushed_page.h"

#include <QKeyEvent>
#include <QPointer>

#include "app/common/header.h"
#include "app/common/navigator.h"

namespace lumora::app {
namespace {

// Escape on the page, once no child took it, goes back.
class EscapeGoesBack : public QObject {
 public:
  explicit EscapeGoesBack(QWidget* screen) : QObject(screen), screen_(screen) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == screen_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      Finish(screen_);
      return true;
    }
    return false;
  }

 private:
  QWidget* screen_;
};

}  // namespace

void showAsPage(Context&, QWidget* screen) {
  if (!screen) return;
  if (auto* bar = screen->findChild<TitleBar*>()) bar->showBackButton();
  screen->installEventFilter(new EscapeGoesBack(screen));
  // Lets the screen hold the focus itself, so Escape reaches the filter with no child focused.
  screen->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace lumora::app
