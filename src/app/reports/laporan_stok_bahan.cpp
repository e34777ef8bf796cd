/*
 * Shows material stock in three tabs: portions per menu item, stock per material, and a filter
 * form for material transactions. The first two start as progress indicators, are read once on the
 * next turn of the event loop, and are swapped by place() for a list of collapsible tiles or an
 * error view. The form reads each time one of its buttons is pressed and pushes a table or PDF
 * page. Tab and page share one index, so the pages must be added in the order of the tab titles.
 */
#include "app/reports/laporan_stok_bahan.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/progress.h"
#include "app/common/text_view.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/laporan_kasir.h"
#include "app/reports/report_parts.h"
#include "app/reports/set_data_table.h"
#include "common/context.h"
#include "common/log.h"
#include "reports/stok_bahan.h"

namespace lumora::app {
namespace {

// Appends to children without clearing it, so several calls can fill one tile. An empty label
// stands for a dividing line and its value is not shown. Rows A, empty, B become five widgets: A,
// gap, line, B, gap.
void tileBody(const Context& ctx, const reports::LabelRows& rows, QList<QWidget*>& children) {
  for (const auto& [label, value] : rows) {
    if (label.empty()) {
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setStyleSheet("color: #d9dee5;");
      children << line;
      continue;
    }
    QWidget* row = TextColom(QString::fromStdString(label), QString::fromStdString(value), ctx.setting_size.font_kecil);
    row->setProperty("label", QString::fromStdString(label));
    row->setProperty("value", QString::fromStdString(value));
    children << row;
    auto* gap = new QWidget;
    gap->setFixedHeight(10);
    children << gap;
  }
}

// A scrolling column of tiles on the grey ground.
QScrollArea* tileList(const char* name, QVBoxLayout** list) {
  QScrollArea* scroll = reportScroll(name, list);
  (*list)->setContentsMargins(12, 12, 12, 12);
  (*list)->setSpacing(8);
  return scroll;
}

QWidget* waiting(const char* name) {
  auto* w = new CircularProgress;
  w->setObjectName(name);
  return w;
}

}  // namespace

// ---- the transactions tab

StokBahanTransaksi::StokBahanTransaksi(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("StokBahanTransaksi");
  // Guarded, so the form is still built when preparing the filters fails.
  guarded(ctx, "StokBahanTransaksi", [&] { reports::initStokBahanFilters(ctx); });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = dateFilterBody(ctx, "stokBahanTransaksi", 20, &list);
  list->addWidget(reportDropDown(ctx, "5", reports::kOpsiJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran"));
  list->addWidget(reportDropDown(ctx, "8", reports::kOpsiUrutanBahan, "* Berdasarkan Urutan", "berdasarkanUrutan"));
  list->addWidget(reportDropDown(ctx, "7", reports::kOpsiJenisUrut, "* Urut Berdasarkan", "urutBerdasarkan"));
  // Both buttons share setAksidata() and differ in the mode word. The foot goes into the outer
  // column, under the scroll area, so it stays in view while the filters scroll.
  QWidget* buttons = dateFilterFoot(ctx, this, list, [this] { setAksidata("lihat"); }, [this] { setAksidata("cetak"); });
  col->addWidget(scroll, 1);
  col->addWidget(buttons);
}

// The sort check runs first and its text goes along with the query, which is passed as a function
// and not run here. If the check itself throws, refusal stays empty.
std::optional<reports::ReportTable> StokBahanTransaksi::read() {
  std::string refusal;
  guarded(ctx_, "StokBahanTransaksi", [&] { refusal = reports::sortRefusal(ctx_); });
  return readReportTable(ctx_, this, "StokBahanTransaksi", [this] { return reports::laporanStokBahanTransaksi(ctx_); },
                         refusal);
}

// Any mode other than "lihat" leads to the PDF page, the one place where the orientation is used.
// Without a table no page opens.
void StokBahanTransaksi::setAksidata(const QString& mode) {
  const std::string orientation = ctx_.formSlots.getSpinnertxt("6");
  auto table = read();
  if (!table) return;
  if (mode == "lihat")
    pushReportPage(this, new setDataTable(ctx_, *table));
  else
    pushReportPage(this, new CetakPDF(ctx_, *table, orientation));
}

// ---- the screen

LaporanStokBahan::LaporanStokBahan(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("LaporanStokBahan");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  tabs_ = reportTabBar(ctx, {"Stok & Takaran Menu", "Stok Bahan", "Transaksi Bahan"}, "laporanStokBahanTabs");
  col->addWidget(reportTabHeader(ctx, "Laporan Stok Bahan", this, tabs_));
  pages_ = new QStackedWidget;
  pages_->setObjectName("laporanStokBahanPages");
  pages_->setStyleSheet("#laporanStokBahanPages > QWidget { background: #f2f2f2; }");
  takaran_ = waiting("takaranLoading");
  bahan_ = waiting("bahanLoading");
  pages_->addWidget(takaran_);
  pages_->addWidget(bahan_);
  pages_->addWidget(new StokBahanTransaksi(ctx));
  col->addWidget(pages_, 1);
  // The tab index is used directly as the page index; place() therefore has to keep each view at
  // its position.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  // Both views are read once the screen shows its indicators, whichever tab is chosen.
  QPointer<LaporanStokBahan> self(this);
  // A delay of 0 lets the constructor return first. Each view catches its own read failure, so the
  // second is read even when the first fails, and built() follows once both indicators have been
  // replaced.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->LaporanStokTakaranBahan();
    self->stokBahanView();
    emit self->built();
  });
}

// Puts view at the index of the old widget and makes slot, a reference to takaran_ or bahan_,
// point to it. The stack keeps following the old widget: with page 0 shown, the insert moves it to
// 1, and its removal would leave the materials page showing under the first tab. Hence the index
// is set again at the end, when this page was the current one.
void LaporanStokBahan::place(QWidget*& slot, QWidget* view) {
  const int index = pages_->indexOf(slot);
  const bool current = pages_->currentIndex() == index;
  pages_->insertWidget(index, view);
  pages_->removeWidget(slot);
  // removeWidget() takes the page out of the stack but does not delete it.
  slot->deleteLater();
  slot = view;
  if (current) pages_->setCurrentIndex(index);
}

void LaporanStokBahan::LaporanStokTakaranBahan() {
  std::vector<reports::MenuStock> menu;
  // The read comes before any list widget is created, so on failure there is just the indicator to
  // replace.
  try {
    menu = reports::stokTakaranMenu(ctx_);
  } catch (const std::exception& e) {
    logLine(std::string("material stock per menu item: ") + errorText(e));
    place(takaran_, ErrorLoad(window()));
    return;
  }
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = tileList("takaranList", &list);
  for (const auto& m : menu) {
    QList<QWidget*> children;
    // The materials of one menu item all go into the same list and so share its tile.
    for (const auto& b : m.bahan) tileBody(ctx_, reports::takaranRows(b), children);
    auto* tile = new CollapseSection(ctx_, QString::fromStdString(reports::takaranTitle(m)), children);
    tile->setObjectName("takaranTile");
    list->addWidget(tile);
  }
  // Takes up the spare height, so a few tiles stay at the top instead of spreading out.
  list->addStretch(1);
  place(takaran_, scroll);
}

// Works like LaporanStokTakaranBahan(), but with one tile for each material, so tileBody() runs
// once per tile.
void LaporanStokBahan::stokBahanView() {
  std::vector<reports::BahanStock> all;
  try {
    all = reports::stokBahan(ctx_);
  } catch (const std::exception& e) {
    logLine(std::string("material stock: ") + errorText(e));
    place(bahan_, ErrorLoad(window()));
    return;
  }
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = tileList("bahanList", &list);
  for (const auto& b : all) {
    QList<QWidget*> children;
    tileBody(ctx_, reports::bahanRows(b), children);
    auto* tile = new CollapseSection(ctx_, QString::fromStdString(reports::bahanTitle(b)), children);
    tile->setObjectName("bahanTile");
    list->addWidget(tile);
  }
  list->addStretch(1);
  place(bahan_, scroll);
}

}  // namespace lumora::app
