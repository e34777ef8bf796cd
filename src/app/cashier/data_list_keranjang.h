#pragma once
#include <QLabel>
#include <QLayout>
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
// Ctrl+Enter runs the pay step and a keyboard-wedge scan adds the scanned product. Only the lines near
// the view have a row (CartRows); the height of a line without one is measured on a probe row of its
// shape holding its texts, so it is the height its own row takes.
class DataListKeranjang : public QWidget {
  Q_OBJECT
 public:
  explicit DataListKeranjang(SetPOSProvider& screen, QWidget* parent = nullptr);
  ~DataListKeranjang() override;

  // True while some of the page is on screen: only then does a scan add a product.
  bool visibleOnScreen() const;
  KeyboardWedge* wedge() const { return wedge_; }
  int rowCount() const;
  // The row of line i, made now when the line has none (far from the view).
  QWidget* row(int i) const;
  // Rows made since the list was opened (a changed item updates or makes its row, the others stay; a
  // line coming near the view gets its row).
  int rowsMade() const { return made_; }

  // A delivered scan.
  void onScanned(const QString& text);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // A probe row of one shape: the row, its texts' labels in their order, its layouts and the widgets
  // they lay out.
  struct Probe {
    QWidget* row = nullptr;
    std::vector<QLabel*> texts;
    std::vector<QLayout*> layouts;
    std::vector<QWidget*> holders;
  };

  void rebuild();
  QWidget* rowOf(const sales::ItemKeranjang& item, int group);
  // Line i's row, and its height at a row width without making it (CartRows asks for both).
  QWidget* makeLine(size_t i);
  int lineHeight(size_t i, int width);
  // Rows are made after the catalogue's tiles: Tab goes from the list straight into the row's buttons,
  // after those of the nearest row above.
  void orderTabs(size_t i);
  QWidget* productRow(const sales::ItemKeranjang& item);
  QWidget* serviceRow(const sales::ItemKeranjang& item, bool rental);
  QWidget* specialRow(const sales::ItemKeranjang& item);
  bool updateInPlace(QWidget* row, const sales::ItemKeranjang& was, const sales::ItemKeranjang& now);
  QWidget* emptyCart();

  SetPOSProvider& screen_;
  Context& ctx_;
  QScrollArea* scroll_;
  CartRows* column_;
  std::vector<sales::ItemKeranjang> shown_;  // the item of each row; empty for the empty cart's row
  std::unordered_map<std::string, size_t> indexOf_;  // the row of each shown item's id_transaksi
  std::unordered_map<std::string, Probe> probes_;  // by shape
  int made_ = 0;
  // What the empty cart's row (kept by the column, shown again after every sale) was made for.
  QString emptyFor_;
  KeyboardWedge* wedge_;
  int listener_ = 0;
};

}  // namespace lumora::app
