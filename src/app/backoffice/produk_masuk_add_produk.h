#pragma once
// The lines tab of a product stock-in or stock-out, or of a raw-material purchase: the transaction's lines
// with their bonus and discount, the net total, a search, and while the transaction is new or held, the
// product (or material) picker and, for products, the camera scan and a keyboard-wedge scanner. A tap on
// a line opens its editor. Materials are searched row by row: "Bonus" finds the bonus rows alone.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

#include "backoffice/stock_form.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class KeyboardWedge;

namespace produk_list {
class HeaderProduk;
}

class ProdukMasukAddProduk : public QWidget {
  Q_OBJECT
 public:
  ProdukMasukAddProduk(Context& ctx, backoffice::StockForm form, QWidget* parent = nullptr);

  // setListdata: the list built again from the database, with the search text of slot 11.
  void setListdata();
  void onSearchTextChanged(const QString& text);
  // addProduct: the picker sheet over the kind's products.
  QWidget* addProduct();
  // editProduct: the editor sheet for the line whose main row is given.
  QWidget* editProduct(const nlohmann::ordered_json& main);

  produk_list::HeaderProduk* header() const { return header_; }
  // The entries of the list, in order; each opens its editor on a click or Enter.
  const std::vector<QWidget*>& entries() const { return entries_; }
  // "Total <title>= Rp..." while the list has lines; null otherwise.
  QLabel* totalLabel() const { return total_; }
  // The "Tambah Data" button under the lines, present while lines may be added.
  QAbstractButton* addButton() const { return add_; }
  QString title() const { return title_; }
  // The keyboard-wedge listener, present while lines may be added.
  KeyboardWedge* wedge() const { return wedge_; }
  // A code the wedge handed over: added as a line or its line raised by one, while the page shows.
  void onScanned(const QString& code);

 private:
  bool bahan() const;

  Context& ctx_;
  backoffice::StockForm form_;
  QString title_;
  produk_list::HeaderProduk* header_ = nullptr;
  QScrollArea* area_ = nullptr;
  QWidget* list_ = nullptr;
  std::vector<QWidget*> entries_;
  QLabel* total_ = nullptr;
  QAbstractButton* add_ = nullptr;
  KeyboardWedge* wedge_ = nullptr;
};

}  // namespace lumora::app
