#include "app/common/after_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "support/painted_window.h"

namespace lumora::app {
namespace {

// A page switched away from is let go after the frame that shows its successor, not before it; one
// gone already by then is simply gone.
TEST(AfterFrame, APageIsLetGoAfterThePendingRepaint) {
  lumora::testing::PaintedWindow window;
  ASSERT_TRUE(window.showAndSettle());
  auto* page = new QObject(&window);
  QObject::connect(page, &QObject::destroyed, [&window] { window.order.push_back("let go"); });
  window.update();
  deleteAfterFrame(page);
  window.turnUntil(2);
  EXPECT_EQ(window.order, (std::vector<std::string>{"paint", "let go"}));

  QPointer<QObject> early = new QObject(&window);
  deleteAfterFrame(early);
  delete early.data();
  QCoreApplication::processEvents();
  EXPECT_TRUE(early.isNull());
}

// A hidden page goes without a further frame: nothing of it is on screen.
TEST(AfterFrame, AHiddenPageGoesWithoutAFurtherFrame) {
  lumora::testing::PaintedWindow window;
  auto* page = new QWidget(&window);
  page->setGeometry(10, 10, 60, 40);
  ASSERT_TRUE(window.showAndSettle());
  page->hide();
  QCoreApplication::processEvents();
  QTest::qWait(30);
  window.order.clear();
  QObject::connect(page, &QObject::destroyed, [&window] { window.order.push_back("let go"); });
  window.update();
  deleteAfterFrame(page);
  window.turnUntil(2);
  QTest::qWait(30);
  EXPECT_EQ(window.order, (std::vector<std::string>{"paint", "let go"}));
}

}  // namespace
}  // namespace lumora::app
