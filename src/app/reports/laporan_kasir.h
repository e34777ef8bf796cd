#pragma once
// LaporanKasir: the cashier report, two tabs under one bar: the shifts of a date range
// (LaporanKasirShift; a tap opens the shift's summary, LaporanKasirShiftDetail, in a dialog) and the
// cashier finance ledger (LaporanKasirTransaksi: the table page or the PDF page).
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

#include "reports/report_table.h"

class QTabBar;
class QStackedWidget;

namespace lumora {
class Context;
}

namespace lumora::app {

class DataStopWork;
class ReportRowList;

class LaporanKasirShift : public QWidget {
  Q_OBJECT
 public:
  explicit LaporanKasirShift(Context& ctx, QWidget* parent = nullptr);
  ReportRowList* list() const { return list_; }
  // The search icon ("Pencarian") and every edit of the search text; a range that ends before it
  // starts warns and searches nothing.
  void cari();
  // The tap on a shift: its summary in a dialog.
  void openShift(const nlohmann::ordered_json& row);

 private:
  Context& ctx_;
  ReportRowList* list_ = nullptr;
};

class LaporanKasirShiftDetail : public QWidget {
  Q_OBJECT
 public:
  LaporanKasirShiftDetail(Context& ctx, nlohmann::ordered_json shift, QWidget* parent = nullptr);
  DataStopWork* summary() const { return summary_; }
  // "Print Data": the closing report on the connected printer, else the printer sheet.
  void printData();

 private:
  Context& ctx_;
  nlohmann::ordered_json shift_;
  DataStopWork* summary_ = nullptr;
};

class LaporanKasirTransaksi : public QWidget {
  Q_OBJECT
 public:
  explicit LaporanKasirTransaksi(Context& ctx, QWidget* parent = nullptr);
  void lihatData();
  void cetakData();

 private:
  std::optional<reports::ReportTable> read();
  Context& ctx_;
};

class LaporanKasir : public QWidget {
  Q_OBJECT
 public:
  explicit LaporanKasir(Context& ctx, QWidget* parent = nullptr);
  QTabBar* tabs() const { return tabs_; }
  QStackedWidget* tab_bar() const { return pages_; }
  LaporanKasirShift* shiftTab() const { return shift_; }
  LaporanKasirTransaksi* ledgerTab() const { return ledger_; }

 private:
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  LaporanKasirShift* shift_ = nullptr;
  LaporanKasirTransaksi* ledger_ = nullptr;
};

// The tab strip of the report screens with two tabs: white labels, the chosen one yellow, on the
// theme colour, its indicator in the theme's background colour.
QTabBar* reportTabBar(const Context& ctx, const QStringList& labels, const char* name);
// The theme-coloured header of a tabbed report: the title bar (a back arrow when pushed) over tabs.
QWidget* reportTabHeader(const Context& ctx, const QString& title, QWidget* screen, QTabBar* tabs);

}  // namespace lumora::app
