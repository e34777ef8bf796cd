#pragma once
// The lines tab of a reopened sale: the return page, where a tap on a line opens the return editor, and the
// credit sale's lines tab, read-only. Both list products, menu items, services and other lines, discounts
// and VAT, then "Total <title>= " and the sale's total, under a search header.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

#include "backoffice/stock_form.h"

class QLabel;
class QScrollArea;

namespace lumora {
class Context;
}

namespace lumora::app {

namespace produk_list {
class HeaderProduk;
}

class SaleLinesPage : public QWidget {
  Q_OBJECT
 public:
  // setListdata: the list built again from the database, with the search text of slot 11.
  void setListdata();
  void onSearchTextChanged(const QString& text);
  produk_list::HeaderProduk* header() const { return header_; }
  // The entries of the list, in order.
  const std::vector<QWidget*>& entries() const { return entries_; }
  // "Total <title>= Rp..." while the list has lines; null otherwise.
  QLabel* totalLabel() const { return total_; }
  QString title() const { return title_; }
  // The editor on a row; the credit lines tab has none.
  virtual void editProduct(const nlohmann::ordered_json& row) = 0;

 protected:
  SaleLinesPage(Context& ctx, backoffice::StockForm form, bool returns, QWidget* parent);

  Context& ctx_;
  backoffice::StockForm form_;

 private:
  bool returns_;
  QString title_;
  produk_list::HeaderProduk* header_ = nullptr;
  QScrollArea* area_ = nullptr;
  std::vector<QWidget*> entries_;
  QLabel* total_ = nullptr;
};

// The return page: each line opens the return editor ("Tersimpan" or "Return").
class ProdukMasukAddReturn : public SaleLinesPage {
  Q_OBJECT
 public:
  ProdukMasukAddReturn(Context& ctx, backoffice::StockForm form, QWidget* parent = nullptr);
  void editProduct(const nlohmann::ordered_json& row) override;
};

// The credit sale's lines tab, without its payment rows; nothing opens from it.
class ProdukMasukAddKredit : public SaleLinesPage {
  Q_OBJECT
 public:
  ProdukMasukAddKredit(Context& ctx, backoffice::StockForm form, QWidget* parent = nullptr);
  void editProduct(const nlohmann::ordered_json&) override {}
};

}  // namespace lumora::app
