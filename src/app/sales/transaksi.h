#pragma once
// The generic transaction list: the transactions of one kind from the shop's local tables, 18 a
// page, with search, status chips, the filter panel and the pull and push of a date range.
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/common/elided_label.h"
#include "app/common/tap_row.h"
#include "app/forms/list_icons.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// One row of the list: the round picture, the title, the line under it and the value at the right.
class TransaksiTile : public TapRow {
  Q_OBJECT
 public:
  // kananColumn: the column the right-hand text comes from (an amount shows in the money format).
  TransaksiTile(Context& ctx, const nlohmann::ordered_json& row, const QString& fallbackIcon,
                const std::string& kananColumn = "", QWidget* parent = nullptr);
  const nlohmann::ordered_json& row() const { return row_; }
  QString judul() const;
  QString isi() const;
  QString kanan() const;

 private:
  nlohmann::ordered_json row_;
  ElidedLabel *judul_, *isi_ = nullptr;
  QLabel* kanan_ = nullptr;
};

class Transaksi : public QWidget {
  Q_OBJECT
 public:
  Transaksi(Context& ctx, nlohmann::ordered_json isi, QWidget* parent = nullptr);
  ~Transaksi() override;

  const nlohmann::ordered_json& isi() const { return isi_; }
  QLineEdit* searchField() const { return search_; }
  QScrollArea* listArea() const { return area_; }
  std::vector<TransaksiTile*> tiles() const { return tiles_; }
  QWidget* filterPanel() const { return panel_; }
  // The text the empty list shows; empty while rows are shown.
  QString emptyText() const;

  // Redraws from the state holder (its listeners call this).
  void refresh();
  // _scrollListener: the next page once more than 17 rows are shown and the list is at its end.
  void onScrolled();
  // onAddData: the entry screen of "add" in a dialog, for row (none: a new transaction).
  void onAddData(const std::optional<nlohmann::ordered_json>& row);
  // onAlertWithCustomContent: the date-range dialog of mode "Sync" or "Resubmit".
  void onAlertWithCustomContent(const QString& mode);

 private:
  void setstatusmenu(const QString& status);
  void toggleFilter();
  void rebuildPanel();
  void rebuildList();
  void onSearchTextChanged();
  void onTile(TransaksiTile* tile);
  QString fallbackIcon() const;

  Context& ctx_;
  nlohmann::ordered_json isi_;
  int listener_ = 0;
  QWidget* bar_ = nullptr;
  QLabel* halaman_ = nullptr;
  QLineEdit* search_ = nullptr;
  ListIconButton* arrow_ = nullptr;
  QWidget* panel_ = nullptr;
  QHBoxLayout* panelRow_ = nullptr;
  QScrollArea* area_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyText_ = nullptr;
  std::vector<TransaksiTile*> tiles_;
  std::vector<QAbstractButton*> chips_;
  ListIconButton* add_ = nullptr;
};

}  // namespace lumora::app
