/*
 * Shows the filters of one item report and turns them into a page with a table or a PDF. The
 * constructor sets up the filter values first and then builds the drop-downs, each tied to a
 * numbered form slot. Both buttons go through read, which asks for a refusal text and then runs
 * the query with or without the PDF flag. A page is pushed only when a table came back.
 */
#include "app/reports/laporan_item.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/report_parts.h"
#include "app/reports/set_data_table.h"
#include "common/context.h"
#include "reports/laporan_keuangan.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

LaporanItem::LaporanItem(Context& ctx, reports::ItemKind kind, db::SqlValues kinds, Json entry, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), kinds_(std::move(kinds)), entry_(std::move(entry)) {
  // Indexed by the numeric value of kind, so the names have to stay in the order of the ItemKind
  // enumerators.
  static const char* kNames[] = {"LaporanProduk", "LaporanMenu", "LaporanJasa"};
  setObjectName(kNames[static_cast<int>(kind)]);
  const std::string label = reports::entryText(entry_, "label");
  title_ = "Laporan " + QString::fromStdString(label);
  std::vector<std::string> words;
  QString statusOptions, sortOptions;
  // words stays empty when an earlier call in this block throws, and the status drop-down is then
  // left out.
  guarded(ctx, objectName().toStdString().c_str(), [&] {
    reports::initItemFilters(ctx);
    statusOptions = QString::fromStdString(reports::statusOptions(entry_));
    sortOptions = QString::fromStdString(reports::sortOptions(kind_, label));
    words = reports::statusWords(entry_);
  });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, title_));
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = dateFilterBody(ctx, "laporanItem", 20, &list);
  if (!words.empty())
    list->addWidget(reportDropDown(ctx, "4", statusOptions, reports::kSemuaStatusTransaksi, "statusTransaksi"));
  if (reports::itemShowsPayment(kind_, label))
    list->addWidget(reportDropDown(ctx, "5", reports::kOpsiJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran"));
  list->addWidget(reportDropDown(ctx, "8", sortOptions, "* Berdasarkan Urutan", "berdasarkanUrutan"));
  list->addWidget(reportDropDown(ctx, "7", reports::kOpsiJenisUrut, "* Urut Berdasarkan", "urutBerdasarkan"));
  QWidget* buttons = dateFilterFoot(ctx, this, list, [this] { lihatData(); }, [this] { cetakData(); });
  col->addWidget(scroll, 1);
  col->addWidget(buttons);
}

std::optional<reports::ReportTable> LaporanItem::read(bool forPdf) {
  const std::string label = reports::entryText(entry_, "label");
  std::string refusal;
  guarded(ctx_, objectName().toStdString().c_str(), [&] { refusal = reports::itemRefusal(ctx_, kind_, label); });
  if (!refusal.empty()) {
    ctx_.ui().toastWarning(refusal);
    return std::nullopt;
  }
  const bool wait = kind_ != reports::ItemKind::jasa;
  // This test and the one after the read must agree, or popDialog would close a dialog this method
  // never opened.
  if (wait) showLoaderDialog(this);
  std::optional<reports::ReportTable> table;
  guarded(ctx_, objectName().toStdString().c_str(),
          [&] { table = reports::laporanItem(ctx_, kind_, kinds_, entry_, forPdf); });
  if (wait) popDialog(this);
  return table;
}

void LaporanItem::lihatData() {
  if (auto table = read(false)) pushReportPage(this, new setDataTable(ctx_, *table));
}

void LaporanItem::cetakData() {
  // Copied out of slot 6 before the read, so the PDF gets the paper word that stood there when the
  // button was pressed.
  const std::string orientation = ctx_.formSlots.getSpinnertxt("6");
  if (auto table = read(true)) pushReportPage(this, new CetakPDF(ctx_, *table, orientation));
}

}  // namespace lumora::app
