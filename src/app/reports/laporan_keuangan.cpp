#include "app/reports/laporan_keuangan.h"

#include <QDate>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/text_view.h"
#include "app/forms/datetime.h"
#include "app/forms/spinner.h"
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
  QScrollArea* scroll = reportScroll("laporanKeuangan", &list);
  list->setContentsMargins(16, 0, 16, 0);
  list->setSpacing(8);
  list->addSpacing(20);
  const QDate first(2024, 1, 1);
  auto* mulai = new Datetime(ctx, "date", "", "1", "* Tanggal Mulai", first, std::nullopt);
  mulai->setObjectName("tanggalMulai");
  list->addWidget(mulai);
  auto* akhir = new Datetime(ctx, "date", "", "2", "* Tanggal Berakhir", first, std::nullopt);
  akhir->setObjectName("tanggalBerakhir");
  list->addWidget(akhir);
  auto dropDown = [&](const QString& slot, const QString& options, const QString& judul, const char* name) {
    auto* d = new SpinnerStandar(ctx, optionChoices(options),
                                 QString::fromStdString(ctx.formSlots.getSpinnertxt(slot.toStdString())), slot, judul);
    d->setObjectName(name);
    list->addWidget(d);
  };
  if (!words.empty()) dropDown("4", statusOptions_, "Status Transaksi", "statusTransaksi");
  dropDown("5", reports::kOpsiJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran");
  list->addSpacing(20);
  QWidget* lihat = Button(ctx, this, "edit", "Lihat Data", [this] { lihatData(); });
  lihat->setObjectName("lihatData");
  list->addWidget(lihat);
  list->addSpacing(20);
  dropDown("6", reports::kOpsiUkuran, "Ukuran", "ukuran");
  QWidget* cetak = Button(ctx, this, "", "Cetak Data", [this] { cetakData(); });
  cetak->setObjectName("cetakData");
  list->addWidget(cetak);
  list->addSpacing(50);
  list->addStretch(1);
  col->addWidget(scroll, 1);
}

std::optional<reports::ReportTable> LaporanKeuangan::read() {
  const auto& form = ctx_.formSlots;
  if (auto refusal = reports::rangeRefusal(form.getDateku("1"), form.getDateku("2")); !refusal.empty()) {
    ctx_.ui().toastWarning(refusal);
    return std::nullopt;
  }
  showLoaderDialog(this);
  std::optional<reports::ReportTable> table;
  guarded(ctx_, "LaporanKeuangan", [&] { table = reports::laporanKeuangan(ctx_, kinds_, entry_); });
  popDialog(this);
  return table;
}

void LaporanKeuangan::lihatData() {
  if (auto table = read()) pushReportPage(this, new setDataTable(ctx_, *table));
}

void LaporanKeuangan::cetakData() {
  const std::string orientation = ctx_.formSlots.getSpinnertxt("6");
  if (auto table = read()) pushReportPage(this, new CetakPDF(ctx_, *table, orientation));
}

}  // namespace lumora::app
