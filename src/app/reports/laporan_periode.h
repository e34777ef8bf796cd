#pragma once
// The period statements shown in place under their filters: profit and loss (LabaRugi), income tax
// (PajakPPh) and the cash balance with its opening-capital dialog (SaldoKas). Each reads on opening,
// after "Lihat Data" and after the opening-capital dialog closes; never on a paint.
#include <QWidget>
#include <nlohmann/json.hpp>

#include "reports/report_table.h"

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// The common frame: title bar, a scrolling body with the filter part on top, then the subtitle
// and the table area.
class LaporanPeriode : public QWidget {
  Q_OBJECT
 public:
  LaporanPeriode(Context& ctx, nlohmann::ordered_json description, const char* name, QWidget* parent = nullptr);
  // Reads the statement again and shows it (the table area shows the error view when the read fails).
  void getData();
  void cetakData();
  // The table area's current widget: a DataTableShow, or the error view.
  QWidget* tableArea() const { return table_; }
  QLabel* subtitle() const { return subtitle_; }

 protected:
  // The table of the statement; throws when the read fails.
  virtual reports::ReportTable read(bool forPdf) = 0;
  // "Lihat Data" (getData) and "Cetak Data" (cetakData).
  QWidget* lihatButton();
  QWidget* cetakButton();
  QVBoxLayout* filters_ = nullptr;
  Context& ctx_;
  nlohmann::ordered_json description_;

 private:
  QLabel* subtitle_ = nullptr;
  QWidget* table_ = nullptr;
  QVBoxLayout* list_ = nullptr;
};

class LabaRugi : public LaporanPeriode {
  Q_OBJECT
 public:
  LabaRugi(Context& ctx, nlohmann::ordered_json description, QWidget* parent = nullptr);

 protected:
  reports::ReportTable read(bool forPdf) override;

 private:
  QHBoxLayout* tiles_ = nullptr;
};

class PajakPPh : public LaporanPeriode {
  Q_OBJECT
 public:
  PajakPPh(Context& ctx, nlohmann::ordered_json description, QWidget* parent = nullptr);

 protected:
  reports::ReportTable read(bool forPdf) override;
};

class SaldoKas : public LaporanPeriode {
  Q_OBJECT
 public:
  SaldoKas(Context& ctx, nlohmann::ordered_json description, QWidget* parent = nullptr);
  // "Tambah Saldo Awal": fills the amounts from the stored lines and opens AddSaldoAwal.
  void tambahSaldoAwal();

 protected:
  reports::ReportTable read(bool forPdf) override;
};

// AddSaldoAwal: the opening-capital page of the dialog; the check mark saves both amounts and closes.
class AddSaldoAwal : public QWidget {
  Q_OBJECT
 public:
  AddSaldoAwal(Context& ctx, QWidget* parent = nullptr);
  void simpan();

 private:
  Context& ctx_;
};

}  // namespace lumora::app
