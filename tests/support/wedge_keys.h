#pragma once
// Keys typed as a keyboard-wedge scanner sends them. The wedge groups characters that come within its
// pause; on a loaded machine two key events of a test can lie further apart than that, so while the code
// is typed the wedges' clocks stand still, and afterwards they run again.
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "app/common/barcode_listener.h"

namespace lumora::testing {

inline void typeAsScanner(QWidget* root, const std::string& code) {
  const auto wedges = root->findChildren<app::KeyboardWedge*>();
  for (auto* w : wedges) w->setClock([] { return qint64{0}; });
  for (char c : code) QTest::keyClick(root->windowHandle(), c);
  QTest::keyClick(root->windowHandle(), Qt::Key_Return);
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  // A clock that starts well after the stilled one, so the next person's key is not taken for part of a scan.
  for (auto* w : wedges) w->setClock([timer] { return timer->elapsed() + 1'000'000; });
}

}  // namespace lumora::testing
