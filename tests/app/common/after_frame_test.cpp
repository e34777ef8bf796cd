#include "app/common/after_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QtTest/QTest>
#include <string>
#include <vector>

namespace lumora::app {
namespace {

struct Window final : QWidget {
  std::vector<std::string>* order = nullptr;
  void paintEvent(QPaintEvent*) override { order->push_back("paint"); }
};

// A page switched away from is let go after the frame that shows its successor, not before it; one
// gone already by then is simply gone.
TEST(AfterFrame, APageIsLetGoAfterThePendingRepaint) {
  std::vector<std::string> order;
  Window window;
  window.order = &order;
  window.resize(120, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();

  auto* page = new QObject(&window);
  QObject::connect(page, &QObject::destroyed, [&order] { order.push_back("let go"); });
  order.clear();
  window.update();
  deleteAfterFrame(page);
  for (int i = 0; i < 5 && order.size() < 2; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"paint", "let go"}));

  QPointer<QObject> early = new QObject(&window);
  deleteAfterFrame(early);
  delete early.data();
  QCoreApplication::processEvents();
  EXPECT_TRUE(early.isNull());
}

}  // namespace
}  // namespace lumora::app
