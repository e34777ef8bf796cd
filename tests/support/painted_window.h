#pragma once
// A shown window that notes each of its paints in a shared order of events, for tests of what comes
// before or after a frame.
#include <QCoreApplication>
#include <QWidget>
#include <QtTest/QTest>
#include <string>
#include <vector>

namespace lumora::testing {

class PaintedWindow final : public QWidget {
 public:
  std::vector<std::string> order;

  // Shown, exposed and painted once; order starts empty.
  bool showAndSettle() {
    resize(120, 80);
    show();
    if (!QTest::qWaitForWindowExposed(this)) return false;
    QCoreApplication::processEvents();
    order.clear();
    return true;
  }
  // Turns the loop until n events are noted (or a few turns went by).
  void turnUntil(size_t n) {
    for (int i = 0; i < 5 && order.size() < n; ++i) QCoreApplication::processEvents();
  }

 protected:
  void paintEvent(QPaintEvent*) override { order.push_back("paint"); }
};

}  // namespace lumora::testing
