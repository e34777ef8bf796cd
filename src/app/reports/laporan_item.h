#pragma once
// The item report frame: LaporanProduk, LaporanMenu and LaporanJasa, the filter screen of one
// product, menu-item or service sub-report (dates, status, payment kind, sort column, direction,
// paper) with "Lihat Data" (the table page) and "Cetak Data" (the PDF page).
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

#include "db/database.h"
#include "reports/laporan_item.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class LaporanItem : public QWidget {
  Q_OBJECT
 public:
  LaporanItem(Context& ctx, reports::ItemKind kind, db::SqlValues kinds, nlohmann::ordered_json entry,
              QWidget* parent = nullptr);
  QString title() const { return title_; }
  reports::ItemKind kind() const { return kind_; }
  // setAksidata with "lihat" and with "cetak".
  void lihatData();
  void cetakData();

 private:
  // The report of either button; nothing when a check stopped it or the read failed (the user has
  // been told). The service reports show no wait dialog.
  std::optional<reports::ReportTable> read(bool forPdf);
  Context& ctx_;
  reports::ItemKind kind_;
  db::SqlValues kinds_;
  nlohmann::ordered_json entry_;
  QString title_;
};

}  // namespace lumora::app
