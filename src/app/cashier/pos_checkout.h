#pragma once
// The checkout form (left page 4): the sale's code and name, the payment kind with its QRIS payment
// code, the status and the credit terms, and the amounts. Enter saves the sale.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "forms/set_text_edit_controller.h"

class QComboBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;
class SetPOSProvider;

class SetPOSCheckOut : public QWidget {
  Q_OBJECT
 public:
  explicit SetPOSCheckOut(SetPOSProvider& screen, QWidget* parent = nullptr);

  // Draws the form again for the slots as they are now (the monthly instalment worked out first).
  void redraw();
  // The field of a label ("* Nama Transaksi"), the drop-down of a slot ("12", "13", "14"); null when
  // the form does not show it now.
  SetEditTex* field(const QString& label) const;
  QComboBox* choice(const QString& slot) const;
  QPushButton* qrisButton() const { return qris_; }
  // "Pembayaran QRIS": the payment codes for what the customer pays in all.
  void pembayaranQris();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool handleKey(QKeyEvent* e);
  void build();
  void redrawLater();

  SetPOSProvider& screen_;
  Context& ctx_;
  QScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QPointer<QPushButton> qris_;
  // The VAT field's text: not one of the numbered slots.
  std::shared_ptr<forms::TextSlot> ppn_ = std::make_shared<forms::TextSlot>();
  bool redrawQueued_ = false;
};

}  // namespace lumora::app
