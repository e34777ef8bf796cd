#include "app/reports/report_parts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/header.h"
#include "app/common/navigator.h"

namespace lumora::app {
namespace {

class BackWhenPushed : public QObject {
 public:
  BackWhenPushed(QWidget* screen, TitleBar* bar) : QObject(screen), screen_(screen), bar_(bar) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != screen_) return false;
    if (e->type() == QEvent::Show) {
      if (bar_)
        if (auto* back = bar_->findChild<QWidget*>("backButton")) back->setVisible(pushedAsPage(screen_));
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
               pushedAsPage(screen_)) {
      Finish(screen_);
      return true;
    }
    return false;
  }

 private:
  QWidget* screen_;
  QPointer<TitleBar> bar_;
};

}  // namespace

bool pushedAsPage(const QWidget* screen) {
  Navigator* nav = navigatorOf(const_cast<QWidget*>(screen));
  if (!nav) return false;
  for (const QWidget* w = screen; w; w = w->parentWidget())
    if (w->parentWidget() == nav) return nav->indexOf(const_cast<QWidget*>(w)) > 0;
  return false;
}

QScrollArea* reportScroll(const QString& name, QVBoxLayout** list) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(name);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, #%1Body { background: transparent; }").arg(name));
  auto* body = new QWidget;
  body->setObjectName(name + "Body");
  *list = new QVBoxLayout(body);
  (*list)->setContentsMargins(0, 0, 0, 0);
  (*list)->setSpacing(0);
  scroll->setWidget(body);
  return scroll;
}

TitleBar* reportTitleBar(const Context& ctx, const QString& title, QWidget* screen) {
  TitleBar* plain = ColorBarr3(ctx, title);
  TitleBar::Style style = plain->style();
  delete plain;
  style.button = TitleBar::Button::back;
  auto* bar = new TitleBar(ctx, title, style);
  bar->setObjectName("ColorBarr3");
  if (auto* back = bar->findChild<QWidget*>("backButton")) back->setVisible(false);
  screen->installEventFilter(new BackWhenPushed(screen, bar));
  return bar;
}

}  // namespace lumora::app
