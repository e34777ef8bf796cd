#pragma once
// LaporanStokBahan: the restaurant's ingredient stock under one bar with three tabs: the portions
// each menu item's ingredients still allow ("Stok & Takaran Menu"), the stock per ingredient ("Stok
// Bahan"), both read when the screen is built, and the moves of a date range (StokBahanTransaksi:
// the table page or the PDF page).
#include <QWidget>
#include <optional>

#include "reports/report_table.h"

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class StokBahanTransaksi : public QWidget {
  Q_OBJECT
 public:
  explicit StokBahanTransaksi(Context& ctx, QWidget* parent = nullptr);
  // "lihat" views, anything else prints; the sort choices are checked first.
  void setAksidata(const QString& mode);

 private:
  std::optional<reports::ReportTable> read();
  Context& ctx_;
};

class LaporanStokBahan : public QWidget {
  Q_OBJECT
 public:
  explicit LaporanStokBahan(Context& ctx, QWidget* parent = nullptr);
  QTabBar* tabs() const { return tabs_; }
  QStackedWidget* tab_bar() const { return pages_; }
  // The first two views: their tiles once read (the error view when a read failed).
  QWidget* takaranView() const { return takaran_; }
  QWidget* bahanView() const { return bahan_; }

 signals:
  void built();

 private:
  void LaporanStokTakaranBahan();
  void stokBahanView();
  void place(QWidget*& slot, QWidget* view);
  Context& ctx_;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* takaran_ = nullptr;
  QWidget* bahan_ = nullptr;
};

}  // namespace lumora::app
