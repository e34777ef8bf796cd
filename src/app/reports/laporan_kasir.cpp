/*
 * Puts two cashier reports behind one tab bar: a searchable list of shifts and a finance ledger
 * with table and PDF output. The shift list runs its search into a row holder reached through the
 * context and draws its rows from it; a tapped row opens a dialog whose summary can be printed.
 * The ledger reads its table and pushes a page only when one came back. Both tabs are built in the
 * same constructor and share the form slots, so the shift tab, which empties them, has to be built
 * before the ledger tab.
 */
#include "app/reports/laporan_kasir.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/theme.h"
#include "app/forms/datetime.h"
#include "app/forms/list_icons.h"
#include "app/printing/print_runner.h"
#include "app/printing/printer_bluetoth.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/report_parts.h"
#include "app/reports/report_row_list.h"
#include "app/reports/set_data_table.h"
#include "app/shell/shell_support.h"
#include "app/shift/data_stop_work.h"
#include "common/context.h"
#include "common/dates.h"
#include "layout/layout_records.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_keuangan.h"
#include "shift/stop_work_report.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

QString textAt(const Json& row, const char* key) { return rowText(row, key); }

// The rule selects by object name, so the colour stays on the bar and does not spread to the
// widgets put inside it. name must therefore work as a style sheet id, without spaces.
QWidget* themedBar(const Context& ctx, const char* name) {
  auto* bar = new QWidget;
  bar->setObjectName(name);
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, themeColor(ctx).name()));
  return bar;
}

}  // namespace

QTabBar* reportTabBar(const Context& ctx, const QStringList& labels, const char* name) {
  auto* tabs = new QTabBar;
  tabs->setObjectName(name);
  tabs->setExpanding(true);
  tabs->setDrawBase(false);
  // "&" is shown, not taken as a shortcut marker.
  for (const auto& l : labels) tabs->addTab(QString(l).replace('&', "&&"));
  // Unselected tabs carry a transparent border as thick as the chosen tab's 3 px, so a label does
  // not shift when its tab is chosen.
  tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: white; background: transparent; padding: 10px 16px; "
                                     "border: none; border-bottom: 3px solid transparent; }"
                                     "QTabBar::tab:selected { color: yellow; border-bottom: 3px solid %1; }"
                                     "QTabBar::tab:focus { text-decoration: underline; }")
                          .arg(themeBackgroundColor(ctx).name()));
  return tabs;
}

QWidget* reportTabHeader(const Context& ctx, const QString& title, QWidget* screen, QTabBar* tabs) {
  QWidget* header = themedBar(ctx, "reportTabHeader");
  auto* col = new QVBoxLayout(header);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(reportTitleBar(ctx, title, screen));
  col->addWidget(tabs);
  return header;
}

// ---- the shift list

LaporanKasirShift::LaporanKasirShift(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("LaporanKasirShift");
  guarded(ctx, "LaporanKasirShift", [&] {
    // The reset comes first: run after initShiftFilters it would wipe the values just set. The
    // date fields below are created later still and work on slots 18 and 19.
    ctx.formSlots.setResetdata();
    reports::initShiftFilters(ctx);
  });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  QWidget* bar = themedBar(ctx, "laporanKasirShiftBar");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(8);
  row->addWidget(reportSearchBox(ctx, "laporanKasirSearch", [this] { cari(); }), 1);
  auto* dates = new QHBoxLayout;
  dates->setSpacing(6);
  const QDate first(2024, 1, 1);
  auto* mulai = new Datetime(ctx, "date", "", "18", "", first, std::nullopt);
  mulai->setObjectName("tanggalMulai");
  mulai->showAsDayMonthYear();
  auto* akhir = new Datetime(ctx, "date", "", "19", "", first, std::nullopt);
  akhir->setObjectName("tanggalBerakhir");
  akhir->showAsDayMonthYear();
  dates->addWidget(mulai, 3);
  dates->addWidget(akhir, 3);
  auto* search = new QToolButton;
  search->setObjectName("pencarian");
  search->setToolTip("Pencarian");
  search->setCursor(Qt::PointingHandCursor);
  search->setIcon(listIcon(ListIcon::search, Qt::white, 22));
  search->setIconSize(QSize(22, 22));
  search->setStyleSheet("QToolButton { border: none; background: transparent; padding: 4px; }"
                        "QToolButton:focus { background: rgba(255,255,255,60); border-radius: 12px; }");
  connect(search, &QToolButton::clicked, this, [this] { cari(); });
  dates->addWidget(search);
  row->addLayout(dates, 1);
  col->addWidget(bar);

  // Loads the first rows before the list widget is built over the same holder. It calls the search
  // directly, without the range check that cari makes.
  guarded(ctx, "LaporanKasirShift", [&] { reports::laporanKasirList(ctx).onSearchTextChanged(ctx); });
  QPointer<LaporanKasirShift> self(this);
  // A tap handler keeps its own copy of the record and a QPointer to the screen, so a tap that
  // arrives after the screen is destroyed does nothing.
  list_ = new ReportRowList(ctx, reports::laporanKasirList(ctx), "laporanKasirList", reports::kShiftKasirKosong,
                            [self](const Json& r, size_t i) -> QWidget* {
                              Context& c = self->ctx_;
                              const QString title = textAt(r, "nama_kasir") + " - " + textAt(r, "keterangan");
                              const QString subtitle =
                                  QString::fromStdString(UbahDateTime3(textAt(r, "waktu_start").toStdString()) + ", - " +
                                                         UbahDateTime3(textAt(r, "waktu_stop").toStdString()));
                              return reportListRow(c, QString("laporanKasirRow_%1").arg(i), title, subtitle, [self, r] {
                                if (self) guardedTap(self->ctx_, "LaporanKasirShift", [&] { self->openShift(r); });
                              });
                            });
  col->addWidget(list_, 1);
}

// Reached from the search box and the icon alike. An empty refusal means the range in slots 18 and
// 19 is accepted; otherwise the warning is shown and the rows already listed stay.
void LaporanKasirShift::cari() {
  const auto& form = ctx_.formSlots;
  if (auto refusal = reports::rangeRefusal(form.getDateku("18"), form.getDateku("19")); !refusal.empty()) {
    ctx_.ui().toastWarning(refusal);
    return;
  }
  guarded(ctx_, "LaporanKasirShift", [&] { reports::laporanKasirList(ctx_).onSearchTextChanged(ctx_); });
}

void LaporanKasirShift::openShift(const Json& row) {
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  const QWidget* w = window();
  auto* card = new Card(10, Qt::white, false);
  card->setObjectName("laporanKasirShiftDialog");
  // A third of the window's width but at least 320, and the height divided by 1.2: a window of
  // 1200 x 900 gives 400 x 750, one of 800 x 600 gives 320 x 500.
  card->setFixedSize(std::max(320, w->width() / 3), static_cast<int>(w->height() / 1.2));
  // The cast is unchecked and relies on Card using a QVBoxLayout.
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setContentsMargins(0, 8, 0, 8);
  col->addWidget(ColorBarr(ctx_, textAt(row, "nama_kasir") + " - " + textAt(row, "keterangan")));
  col->addWidget(new LaporanKasirShiftDetail(ctx_, row), 1);
  host->open(card, false, true);
}

// ---- the shift summary

LaporanKasirShiftDetail::LaporanKasirShiftDetail(Context& ctx, Json shift, QWidget* parent)
    : QWidget(parent), ctx_(ctx), shift_(std::move(shift)) {
  setObjectName("LaporanKasirShiftDetail");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->addSpacing(10);
  QPointer<LaporanKasirShiftDetail> self(this);
  // The print button is handed over as a function, so DataStopWork decides when it is made while
  // its click still comes back to printData.
  summary_ = new DataStopWork(ctx, textAt(shift_, "id").toStdString(), [self]() -> QWidget* {
    auto* button = Button(self->ctx_, self, "", "Print Data", [self] {
      if (self) guardedTap(self->ctx_, "LaporanKasirShiftDetail", [&] { self->printData(); });
    });
    button->setObjectName("printData");
    return button;
  });
  col->addWidget(summary_, 1);
}

// Without a connected printer it opens the printer sheet and returns. No printout is requested on
// that path, and the choices in the summary are not read.
void LaporanKasirShiftDetail::printData() {
  if (!ctx_.printer.connected) {
    openPrinterSheet(ctx_, this);
    return;
  }
  const bool produk = summary_->cetakProduk(), transaksi = summary_->cetakTransaksi();
  const std::string id = textAt(shift_, "id").toStdString();
  // The job captures this reference and copies of the choices and the id, never the widget, so it
  // does not depend on the dialog staying open. The Context itself has to outlive the job.
  Context& ctx = ctx_;
  runPrintout(ctx_, window(), [&ctx, produk, transaksi, id](const printing::NotaPictures& pictures) {
    return shift::printNotaStopWork(ctx, produk, transaksi, id, pictures);
  });
}

// ---- the cashier ledger

LaporanKasirTransaksi::LaporanKasirTransaksi(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("LaporanKasirTransaksi");
  guarded(ctx, "LaporanKasirTransaksi", [&] { reports::initKasirLedgerFilters(ctx); });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = dateFilterBody(ctx, "laporanKasirTransaksi", 20, &list);
  list->addWidget(reportDropDown(ctx, "5", reports::kOpsiJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran"));
  dateFilterFoot(ctx, this, list, [this] { lihatData(); }, [this] { cetakData(); });
  col->addWidget(scroll, 1);
}

// The query gets no flag telling the two buttons apart, so the table page and the PDF are built
// from the same kind of table.
std::optional<reports::ReportTable> LaporanKasirTransaksi::read() {
  return readReportTable(ctx_, this, "LaporanKasirTransaksi", [this] { return reports::laporanKasirTransaksi(ctx_); });
}

void LaporanKasirTransaksi::lihatData() {
  if (auto table = read()) pushReportPage(this, new setDataTable(ctx_, *table));
}

void LaporanKasirTransaksi::cetakData() {
  // Taken before the read, so what happens while the table is being read cannot change the paper
  // word used for the PDF.
  const std::string orientation = ctx_.formSlots.getSpinnertxt("6");
  if (auto table = read()) pushReportPage(this, new CetakPDF(ctx_, *table, orientation));
}

// ---- the two tabs

LaporanKasir::LaporanKasir(Context& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName("LaporanKasir");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  tabs_ = reportTabBar(ctx, {"Laporan Shift Kasir", "Laporan Keuangan Kasir"}, "laporanKasirTabs");
  col->addWidget(reportTabHeader(ctx, "Laporan Kasir", this, tabs_));
  pages_ = new QStackedWidget;
  pages_->setObjectName("laporanKasirPages");
  pages_->setStyleSheet("#laporanKasirPages > QWidget { background: #f2f2f2; }");
  // The shift list empties the form slots; the ledger then sets its own.
  shift_ = new LaporanKasirShift(ctx);
  ledger_ = new LaporanKasirTransaksi(ctx);
  pages_->addWidget(shift_);
  pages_->addWidget(ledger_);
  col->addWidget(pages_, 1);
  // The tab number is used directly as the page number, so pages must be added in the order of the
  // labels: 0 is the shift list, 1 the ledger.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

}  // namespace lumora::app
