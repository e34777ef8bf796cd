#pragma once
// HomePage: the screen the user works in after start-up and login: the sidebar on the left and the
// content pane showing the page of home.home_page, with a small title bar over the top right corner.
#include <QWidget>

#include "app/shell/page_switch.h"

class QHBoxLayout;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Page1;

class HomePage : public QWidget {
  Q_OBJECT
 public:
  explicit HomePage(Context& ctx, QWidget* parent = nullptr);
  // _HomePageState.onTabTapped: shows the page of pageKey and selects card index.
  void onTabTapped(int index, const QString& pageKey);
  PageSwitch pageSwitch();
  // _HomePageState.setDataWidget: the page for a key.
  QWidget* setDataWidget(const QString& pageKey);
  QWidget* page() const { return page_; }
  Page1* sidebar() const { return sidebar_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void placeTitleBar();
  Context& ctx_;
  Page1* sidebar_;
  QVBoxLayout* pane_;
  QWidget* page_ = nullptr;
  QString shownKey_;
  QWidget* titleBar_;
};

}  // namespace lumora::app
