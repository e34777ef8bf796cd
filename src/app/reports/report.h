#pragma once
// Report: the reports tab of the tabbed main page: a strip of the "Menu Laporan" entries, each opened
// through the menu lock, over the summary tiles. Its reads run when it opens and again after a
// report it opened has closed.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

#include "reports/report_hub.h"

class QHBoxLayout;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// setDataBar: one summary tile.
QWidget* reportTile(const Context& ctx, const reports::ReportTile& tile);

class Report : public QWidget {
  Q_OBJECT
 public:
  explicit Report(Context& ctx, QWidget* parent = nullptr);
  // Reads the entries and the tiles again and shows them.
  void rebuild();
  // The strip's items and the tile column (null while loading; the error view when the tiles failed).
  QList<QWidget*> stripItems() const;
  QWidget* tileColumn() const { return tiles_; }
  // The tap on the strip item of entry.
  void openReport(const nlohmann::ordered_json& entry);

 signals:
  void rebuilt();

 private:
  void getdataList();
  void getdataDashboard();
  Context& ctx_;
  QHBoxLayout* strip_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QWidget* tiles_ = nullptr;
  int generation_ = 0;
};

}  // namespace lumora::app
