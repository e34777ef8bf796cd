#pragma once
// The payment keypad (left page 1): the paid amount typed on screen or on the keyboard, what remains,
// the VAT switched on or off for this sale, and the ways on to the checkout.
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

#include "sales/pos_calculator.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class SetPOSProvider;

// A key cap: the label centred and bold on its ground, inset a little; a tap runs the action.
class MyButton : public QAbstractButton {
  Q_OBJECT
 public:
  MyButton(QColor background, QColor textColor, const QString& label, std::function<void()> onTap, double textSize,
           QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor background_;
  double textSize_;
};

// A line of text that runs an action when it is clicked.
class TapLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TapLabel(std::function<void()> onTap, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::function<void()> onTap_;
};

class SetCalculator : public QWidget {
  Q_OBJECT
 public:
  explicit SetCalculator(SetPOSProvider& screen, QWidget* parent = nullptr);

  sales::PosCalculator& state() { return state_; }
  QLabel* paidLine() const { return paid_; }
  QLabel* remainingLine() const { return remaining_; }
  // Null when the shop has no VAT rate.
  QLabel* ppnLine() const { return ppn_; }
  MyButton* key(const QString& label) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void redraw();
  void run(const std::function<void()>& change);
  void quickChoice(const char* jenisPembayaran, const char* status);

  SetPOSProvider& screen_;
  Context& ctx_;
  sales::PosCalculator state_;
  QLabel* paid_ = nullptr;
  TapLabel* remaining_ = nullptr;
  TapLabel* ppn_ = nullptr;
  std::vector<MyButton*> keys_;
};

}  // namespace lumora::app
