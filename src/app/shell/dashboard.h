#pragma once
// Dashboard: the shop's balances, the menu figures grid, the money totals of a period and the
// monthly income and expense chart.
#include <QWidget>
#include <vector>

#include "shell/dashboard_totals.h"

class QVBoxLayout;
class QGridLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// _Dashboard.setDataBar: one figure tile (number 1..9 picks its ground).
QWidget* setDataBar(const Context& ctx, int number, const QString& judul, const QString& total, const QString& icon);
// _Dashboard.setDataBar1: a balance card.
QWidget* setDataBar1(const Context& ctx, const QString& judul, const QString& total, int number);

class Dashboard : public QWidget {
  Q_OBJECT
 public:
  explicit Dashboard(Context& ctx, QWidget* parent = nullptr);
  // Both "Lihat Data" buttons: the three loaders run again with the current filter slots.
  void reload();
  QWidget* figuresGrid() const { return figures_; }
  QWidget* totalsGrid() const { return totals_; }
  // The monthly chart (from the charts module).
  QWidget* chart() const { return chart_; }
  QString yearOptions() const { return years_; }

 private:
  void build();
  QWidget* dropDown(const QString& slot, const QString& options, const QString& title);
  QWidget* grid(const std::vector<shell::DashboardTile>& tiles, const QString& name);
  void load();
  Context& ctx_;
  QString years_;
  QVBoxLayout* body_ = nullptr;
  QWidget* figuresSlot_ = nullptr;
  QWidget* totalsSlot_ = nullptr;
  QWidget* chartSlot_ = nullptr;
  QWidget* figures_ = nullptr;
  QWidget* totals_ = nullptr;
  QWidget* chart_ = nullptr;
  int generation_ = 0;
};

// The step of the chart's value axis: the smallest of 1, 2, 5 or 10 times a power of ten (2.5 when
// that is whole) at or above raw, and never below 1, so the axis reads in whole amounts.
double wholeAxisStep(double raw);

}  // namespace lumora::app
