#pragma once
// The other-transactions hub: the shop's all-time income and expense on two picture cards, and one
// row per back-office entry the server lists; a row opens its screen, and coming back reads the
// totals again.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/common/fitted_label.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class TransaksiLainnya : public QWidget {
  Q_OBJECT
 public:
  // entries: the "isi" of the hub's stored screen; back: what the back arrow does where no page is
  // below the hub (the page of menus' pane shows its first entry again).
  TransaksiLainnya(Context& ctx, nlohmann::ordered_json entries, std::function<void()> back = {},
                   QWidget* parent = nullptr);

  // Reads the two totals and shows them; a failed read shows the error page in the band's place.
  void getdataList();
  // The two amounts as shown ("Rp.1,250,000"); empty while the band shows the error page.
  QString pemasukan() const;
  QString pengeluaran() const;
  // The entry rows, in list order.
  const std::vector<QWidget*>& rows() const { return rows_; }
  // Opens the screen of the entry at index; the totals are read again once it is closed.
  void openEntry(int index);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QWidget* band();
  // A quarter of the window's height, never too low for the cards' texts.
  int bandHeight() const;
  void TransaksiLainnyaList(QVBoxLayout* column);

  Context& ctx_;
  nlohmann::ordered_json entries_;
  std::function<void()> back_;
  QVBoxLayout* bandSlot_ = nullptr;
  QWidget* band_ = nullptr;
  FittedLabel* pemasukan_ = nullptr;
  FittedLabel* pengeluaran_ = nullptr;
  std::vector<QWidget*> rows_;
};

}  // namespace lumora::app
