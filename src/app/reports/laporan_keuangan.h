#pragma once
// LaporanKeuangan: the finance ledger's filter screen (dates, status, payment kind, paper) with
// "Lihat Data" (the table page) and "Cetak Data" (the PDF page).
#include <QWidget>
#include <nlohmann/json.hpp>

#include "db/database.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class LaporanKeuangan : public QWidget {
  Q_OBJECT
 public:
  LaporanKeuangan(Context& ctx, db::SqlValues kinds, nlohmann::ordered_json entry, QWidget* parent = nullptr);
  QString title() const { return title_; }
  QString statusOptions() const { return statusOptions_; }
  void lihatData();
  void cetakData();

 private:
  // The table of both buttons, read under the wait dialog; nothing when the range is refused or the
  // read failed (the user has been told).
  std::optional<reports::ReportTable> read();
  Context& ctx_;
  db::SqlValues kinds_;
  nlohmann::ordered_json entry_;
  QString title_;
  QString statusOptions_;
};

}  // namespace lumora::app
