#pragma once
// Steps the screen and end-to-end tests take on a running app: a tap, a button pressed by its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "support/shop_settings.h"

namespace lumora::testing {

// A mouse tap at the widget's centre, its events handled.
inline void tapWidget(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  QApplication::processEvents();
}

// Taps the push button of `in` that reads `text`.
inline void pressButton(QWidget* in, const QString& text) {
  ASSERT_NE(in, nullptr);
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text) return tapWidget(b);
  ADD_FAILURE() << "no button " << text.toStdString();
}

}  // namespace lumora::testing
