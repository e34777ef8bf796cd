#include "app/profile/pushed_page.h"

#include <QBoxLayout>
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

void showAsPage(Context& ctx, QWidget* screen) {
  // The bar is made again with the back arrow in front of its title, in the same place.
  if (auto* bar = screen->findChild<TitleBar*>(); bar && bar->style().button == TitleBar::Button::none) {
    QWidget* holder = bar->parentWidget();
    auto* box = holder ? qobject_cast<QBoxLayout*>(holder->layout()) : nullptr;
    const int at = box ? box->indexOf(bar) : -1;
    if (at >= 0) {
      TitleBar::Style style = bar->style();
      style.button = TitleBar::Button::back;
      const int stretch = box->stretch(at);
      auto* back = new TitleBar(ctx, bar->fullTitle(), style);
      back->setObjectName(bar->objectName());
      back->setSizePolicy(bar->sizePolicy());
      back->setMinimumWidth(bar->minimumWidth());
      back->setMaximumWidth(bar->maximumWidth());
      box->insertWidget(at, back, stretch);
      delete bar;
    }
  }
  screen->installEventFilter(new EscapeGoesBack(screen));
  screen->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace lumora::app
