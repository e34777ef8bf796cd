#pragma once
// Profile: the fourth tab of the tabbed home page: the shop's logo and unit name, four shortcuts and
// the tiles "Setting", "Bantuan" and "Logout". It reads the globals at every rebuild, so a new logo,
// name or theme shows once a page it opened is closed.
#include <QWidget>

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Profile : public QWidget {
  Q_OBJECT
 public:
  explicit Profile(Context& ctx, QWidget* parent = nullptr);
  // setProfile: the scrolling body, made again from the globals.
  void setProfile();

 private:
  // Pushes screen as a page of its own; the tab rebuilds when it is closed.
  void push(QWidget* screen);

  Context& ctx_;
  QWidget* header_;
  QVBoxLayout* body_;
};

}  // namespace lumora::app
