#include "app/startup/start_pool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThreadPool>
#include <QWidget>

namespace lumora::app {
namespace {

// The pool serves with one thread from the start until the window has drawn once after the release:
// not before the release, not during that paint, and all its threads again right after it.
TEST(StartPool, OneThreadUntilTheWindowHasDrawnAfterTheRelease) {
  QThreadPool* threads = QThreadPool::globalInstance();
  const int all = threads->maxThreadCount();
  QWidget window;
  window.resize(200, 100);
  int duringPaint = 0;
  struct PaintSpy : QObject {
    int* seen;
    explicit PaintSpy(int* s) : seen(s) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) *seen = QThreadPool::globalInstance()->maxThreadCount();
      return false;
    }
  } spy(&duringPaint);
  {
    StartPool pool(&window);
    EXPECT_EQ(threads->maxThreadCount(), 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    EXPECT_EQ(threads->maxThreadCount(), 1);  // drawn, but not yet released
    window.installEventFilter(&spy);
    pool.releaseAfterNextPaint();
    EXPECT_EQ(threads->maxThreadCount(), 1);
    window.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return threads->maxThreadCount() == all; }, 2000));
    EXPECT_EQ(duringPaint, 1);
    window.removeEventFilter(&spy);
  }
  EXPECT_EQ(threads->maxThreadCount(), all);
  // Gone before the release (the program closed on its splash): the threads come back all the same.
  { StartPool pool(&window); }
  EXPECT_EQ(threads->maxThreadCount(), all);
}

}  // namespace
}  // namespace lumora::app
