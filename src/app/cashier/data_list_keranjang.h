#pragma once
#include <QScrollArea>
#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "sales/provide_controller.h"

namespace lumora::app {

class CartRows;
class KeyboardWedge;
class SetPOSProvider;

// The cart list (left page 0): one row per cart item in the form of its kind, with the row actions;
// Ctrl+Enter runs the pay step and a keyboard-wedge scan adds the scanned product.
class DataListKeranjang : public QWidget {
  Q_OBJECT
 public:
  explicit DataListKeranjang(SetPOSProvider& screen, QWidget* parent = nullptr);
  ~DataListKeranjang() override;

  // True while some of the page is on screen: only then does a scan add a product.
  bool visibleOnScreen() const;
  KeyboardWedge* wedge() const { return wedge_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  QWidget* row(int i) const { return rows_.at(static_cast<size_t>(i)); }
  // Rows made since the list was opened (a changed item updates or makes its row, the others stay).
  int rowsMade() const { return made_; }

  // A delivered scan.
  void onScanned(const QString& text);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void rebuild();
  QWidget* rowOf(const sales::ItemKeranjang& item, int group);
  QWidget* productRow(const sales::ItemKeranjang& item);
  QWidget* serviceRow(const sales::ItemKeranjang& item, bool rental);
  QWidget* specialRow(const sales::ItemKeranjang& item);
  bool updateInPlace(QWidget* row, const sales::ItemKeranjang& was, const sales::ItemKeranjang& now);
  QWidget* emptyCart();

  SetPOSProvider& screen_;
  Context& ctx_;
  QScrollArea* scroll_;
  CartRows* column_;
  std::vector<QWidget*> rows_;
  std::vector<sales::ItemKeranjang> shown_;  // the item of each row; empty for the empty cart's row
  std::unordered_map<std::string, size_t> indexOf_;  // the row of each shown item's id_transaksi
  int made_ = 0;
  KeyboardWedge* wedge_;
  int listener_ = 0;
};

}  // namespace lumora::app
