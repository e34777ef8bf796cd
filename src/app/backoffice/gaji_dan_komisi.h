#pragma once
// The salary and commission hub: one total card per entry over the entry rows; a row opens its entry
// in the page of menus' pane in place of the hub, or, where there is no pane, as a page of its own
// after which the hub reads its totals again.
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

class GajidanKomisi : public QWidget {
  Q_OBJECT
 public:
  // entries: the "isi" of the hub's stored screen; open: the pane's open-entry handler (empty where
  // the hub stands on a page of its own).
  GajidanKomisi(Context& ctx, nlohmann::ordered_json entries,
                std::function<void(const nlohmann::ordered_json&)> open = {}, QWidget* parent = nullptr);

  // Reads the totals and shows the band; a failed read shows the error page in its place.
  void getdataList();
  // The amounts as shown ("Rp.1,250,000"), in entry order.
  std::vector<QString> amounts() const;
  const std::vector<QWidget*>& rows() const { return rows_; }
  // The card widgets, in entry order.
  std::vector<QWidget*> cards() const;
  void openEntry(int index);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  int bandHeight() const;

  Context& ctx_;
  nlohmann::ordered_json entries_;
  std::function<void(const nlohmann::ordered_json&)> open_;
  QVBoxLayout* bandSlot_ = nullptr;
  QWidget* band_ = nullptr;
  std::vector<FittedLabel*> amounts_;
  std::vector<QWidget*> rows_;
};

}  // namespace lumora::app
