#pragma once
// Choosing in a plain drop-down by keyboard, as a user would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "app/forms/spinner.h"

namespace lumora::testing {

inline void pickChoice(app::SpinnerStandar* box, const QString& choice) {
  ASSERT_TRUE(box);
  QComboBox* combo = box->comboBox();
  const int at = combo->findText(choice);
  ASSERT_GE(at, 0) << choice.toStdString();
  combo->setFocus();
  while (combo->currentIndex() < at) QTest::keyClick(combo, Qt::Key_Down);
  while (combo->currentIndex() > at) QTest::keyClick(combo, Qt::Key_Up);
}

}  // namespace lumora::testing
