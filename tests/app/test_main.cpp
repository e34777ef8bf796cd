// Screen tests run inside one QApplication on the offscreen platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // The web view's pages are drawn without a GPU here, by Qt Quick's software renderer.
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QApplication app(argc, argv);
  QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
