#pragma once
// The rental status board: the booking rows of one state, searched by unit name, limited by header
// date, 18 more at each scroll to the end; a row opens its booking. Compact inside the cashier screen
// and the rental counter (with the home screen's page switch), full when opened from the menu.
#include <QAbstractButton>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/common/tap_row.h"
#include "app/forms/list_icons.h"
#include "app/shell/page_switch.h"
#include "counters/rental.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// One board row: the name, the booking line under it and the derived state in its colour.
class StatusRentalTile : public TapRow {
  Q_OBJECT
 public:
  StatusRentalTile(Context& ctx, const counters::Booking& row, QWidget* parent = nullptr);
  const counters::Booking& row() const { return row_; }
  QString nama() const;
  QString line() const;
  QString state() const;
  QColor stateColor() const;

 private:
  counters::Booking row_;
  QLabel *nama_, *line_, *state_;
};

class StatusTransaksi : public QWidget {
  Q_OBJECT
 public:
  // onTabTapped: the home screen's page switch (compact form); none for the full form.
  StatusTransaksi(Context& ctx, std::optional<PageSwitch> onTabTapped, QWidget* parent = nullptr);
  ~StatusTransaksi() override;

  bool compact() const { return switch_.has_value(); }
  QLineEdit* searchField() const { return search_; }
  QScrollArea* listArea() const { return area_; }
  QWidget* filterPanel() const { return panel_; }
  const std::vector<StatusRentalTile*>& tiles() const { return tiles_; }
  const std::vector<QAbstractButton*>& chips() const { return chips_; }
  QString emptyText() const;

  void refresh();
  // The next page once 18 or more rows are shown and the list is at its end.
  void onScrolled();
  // "DATA LAYANAN RENTAL" of a row.
  QWidget* openBooking(const counters::Booking& row);

 private:
  void reload();
  void toggleFilter();
  void rebuildList();

  Context& ctx_;
  std::optional<PageSwitch> switch_;
  int listener_ = 0;
  QLabel* halaman_ = nullptr;
  QLineEdit* search_ = nullptr;
  ListIconButton* arrow_ = nullptr;
  QWidget* panel_ = nullptr;
  QScrollArea* area_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyText_ = nullptr;
  std::vector<StatusRentalTile*> tiles_;
  std::vector<QAbstractButton*> chips_;
};

}  // namespace lumora::app
