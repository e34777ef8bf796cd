/*
 * Shows the filters of a finance ledger and turns them into a table page or a PDF page. The
 * constructor fills the filter values and status choices before it builds the drop-downs that use
 * them. Both buttons call read, and an empty result ends the action without a new page.
 */
#include "app/reports/laporan_keuangan.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/text_view.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/report_parts.h"
#include "app/reports/set_data_table.h"
#include "common/context.h"
#include "reports/laporan_keuangan.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

LaporanKeuangan::LaporanKeuangan(Context& ctx, db::SqlValues kinds, Json entry, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kinds_(std::move(kinds)), entry_(std::move(entry)) {
  setObjectName("LaporanKeuangan");
  title_ = "Laporan " + QString::fromStdString(reports::entryText(entry_, "label"));
  std::vector<std::string> words;
  // If one of these calls throws, words is still empty, because it is filled last; the status
  // drop-down is then left out and the rest of the screen is built.
  guarded(ctx, "LaporanKeuangan", [&] {
    reports::initLedgerFilters(ctx);
    statusOptions_ = QString::fromStdString(reports::statusOptions(entry_));
    words = reports::statusWords(entry_);
  });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, title_));
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = dateFilterBody(ctx, "laporanKeuangan", 16, &list);
  if (!words.empty()) list->addWidget(reportDropDown(ctx, "4", statusOptions_, "Status Transaksi", "statusTransaksi"));
  list->addWidget(reportDropDown(ctx, "5", reports::kOpsiJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran"));
  QWidget* buttons = dateFilterFoot(ctx, this, list, [this] { lihatData(); }, [this] { cetakData(); });
  col->addWidget(scroll, 1);
  col->addWidget(buttons);
}

std::optional<reports::ReportTable> LaporanKeuangan::read() {
  return readReportTable(ctx_, this, "LaporanKeuangan", [this] { return reports::laporanKeuangan(ctx_, kinds_, entry_); });
}

void LaporanKeuangan::lihatData() {
  if (auto table = read()) pushReportPage(this, new setDataTable(ctx_, *table));
}

void LaporanKeuangan::cetakData() {
  // Read from slot 6 before the query, so the PDF uses the paper choice made when the button was
  // pressed.
  const std::string orientation = ctx_.formSlots.getSpinnertxt("6");
  if (auto table = read()) pushReportPage(this, new CetakPDF(ctx_, *table, orientation));
}

}  // namespace lumora::app
