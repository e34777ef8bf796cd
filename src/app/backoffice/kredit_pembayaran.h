#pragma once
// The credit sale's instalment tab: one row per month of the tenor, paid or "Belum Di Bayar", and the sum
// paid; while the sale is "Kredit" a row opens the instalment editor (pay, re-date, delete). A sale without
// months shows a notice instead.
#include <QWidget>
#include <vector>

#include "backoffice/kredit.h"
#include "backoffice/stock_form.h"

class QLabel;
class QScrollArea;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetKreditPembayaran : public QWidget {
  Q_OBJECT
 public:
  SetKreditPembayaran(Context& ctx, backoffice::StockForm form, QWidget* parent = nullptr);

  // setDataKredit: the schedule read again and shown.
  void setDataKredit();
  // The editor of one month; null when the sale is not "Kredit" (nothing opens).
  QWidget* editProduct(const backoffice::Angsuran& month);
  const std::vector<QWidget*>& rows() const { return rows_; }
  QLabel* totalLabel() const { return total_; }
  QWidget* notice() const { return notice_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Context& ctx_;
  backoffice::StockForm form_;
  QScrollArea* area_ = nullptr;
  std::vector<QWidget*> rows_;
  QLabel* total_ = nullptr;
  QWidget* notice_ = nullptr;
};

}  // namespace lumora::app
