/*
 * Lays out each period statement as a scrolling pane of filters, subtitle and table, and fills it
 * from a fresh read. The base class builds the frame with a progress indicator in the table area;
 * a derived constructor then prepares its filters, adds its controls to filters_ and calls
 * getData() last. getData() and cetakData() both go through the virtual read(), which takes no
 * filter values as arguments: the choices reach it through the context. The opening-capital dialog
 * gets its amounts through the context's form slots too, and its closing triggers a new read.
 */
#include "app/reports/laporan_periode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/report.h"
#include "app/reports/report_parts.h"
#include "app/reports/set_data_table.h"
#include "common/context.h"
#include "common/dates.h"
#include "reports/laba_rugi.h"
#include "reports/laporan_keuangan.h"
#include "reports/saldo_kas.h"
#include "sales/transaksi_tables.h"
#include "shell/dashboard_totals.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

// Hands the same widget back, so a button can be named inside the expression that creates it.
QWidget* named(QWidget* w, const char* name) {
  w->setObjectName(name);
  return w;
}

}  // namespace

// Must not call getData() itself: read() is pure virtual, and during this constructor the derived
// part does not exist yet. Each derived constructor calls it once its own widgets are in place.
LaporanPeriode::LaporanPeriode(Context& ctx, Json description, const char* name, QWidget* parent)
    : QWidget(parent), ctx_(ctx), description_(std::move(description)) {
  setObjectName(name);
  const QString judul = QString::fromStdString(reports::entryText(description_, "judul"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(reportTitleBar(ctx, judul, this));
  QScrollArea* scroll = reportScroll(QString(name) + "Scroll", &list_);
  list_->setContentsMargins(16, 10, 16, 0);
  list_->setSpacing(8);
  // Added to the column while still empty; the derived constructors fill it later, and their
  // controls still land above the subtitle and the table.
  filters_ = new QVBoxLayout;
  filters_->setSpacing(8);
  list_->addLayout(filters_);
  list_->addSpacing(20);
  subtitle_ = new QLabel;
  subtitle_->setObjectName("subtitle");
  subtitle_->setWordWrap(true);
  subtitle_->setFont(sizedFont(ctx.setting_size.font_kecil));
  list_->addWidget(subtitle_);
  // Holds the table's place until the first read, so getData() has a widget to replace from the
  // start.
  table_ = new CircularProgress;
  list_->addWidget(table_);
  list_->addSpacing(50);
  list_->addStretch(1);
  col->addWidget(scroll, 1);
}

// A read that throws leaves t empty, which selects the error view; the subtitle then keeps the
// text of the last good read.
void LaporanPeriode::getData() {
  std::optional<reports::ReportTable> t;
  guarded(ctx_, objectName().toStdString().c_str(), [&] { t = read(false); });
  QWidget* next = nullptr;
  if (t) {
    subtitle_->setText(QString::fromStdString(t->subtitle));
    // The row count sets the minimum height below, with one extra line of 40 and a margin of 16: 3
    // rows give (3 + 1) * 40 + 16 = 176, and from 16 rows on it stays at 17 * 40 + 16 = 696.
    const int rows = static_cast<int>(t->rows.size());
    next = new DataTableShow(ctx_, t->headers, t->rows, t->widths);
    next->setObjectName("dataTable");
    // A statement is a few rows: the page scrolls, the table shows them all.
    next->setMinimumHeight((std::min(rows, 16) + 1) * 40 + 16);
  } else {
    next = ErrorLoad(window());
    next->setObjectName("errorLoad");
  }
  list_->replaceWidget(table_, next);
  // The old widget goes on the next turn of the event loop, after events already under way for it.
  // table_ moves on last, because the replacement above needs it to name the widget still in the
  // layout.
  table_->deleteLater();
  table_ = next;
}

QWidget* LaporanPeriode::lihatButton() {
  return named(Button(ctx_, this, "edit", "Lihat Data", [this] { getData(); }), "lihatData");
}

QWidget* LaporanPeriode::cetakButton() {
  return named(Button(ctx_, this, "", "Cetak Data", [this] { cetakData(); }), "cetakData");
}

// Reads again instead of reusing the table on screen, so the PDF follows the filters as they stand
// now, even when "Lihat Data" was not pressed after a change. No page opens when the read fails.
void LaporanPeriode::cetakData() {
  // Slot "6" belongs to the "Ukuran" drop-down that each statement adds to its filters.
  const std::string orientation = ctx_.formSlots.getSpinnertxt("6");
  std::optional<reports::ReportTable> t;
  guarded(ctx_, objectName().toStdString().c_str(), [&] { t = read(true); });
  if (t) pushReportPage(this, new CetakPDF(ctx_, *t, orientation));
}

// ---- Profit and loss ----

LabaRugi::LabaRugi(Context& ctx, Json description, QWidget* parent)
    : LaporanPeriode(ctx, std::move(description), "LabaRugi", parent) {
  QString years;
  // If either call throws, years stays empty and the page is still built.
  guarded(ctx, "LabaRugi", [&] {
    reports::initLabaRugiFilters(ctx);
    years = QString::fromStdString(reports::labaRugiYearOptions(ctx));
  });
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  auto* period = new QHBoxLayout;
  period->setSpacing(8);
  period->addWidget(reportDropDown(ctx, "1", reports::kOpsiBulan, "Pilih Bulan", "pilihBulan"), 1);
  period->addWidget(reportDropDown(ctx, "2", years, "Pilih Tahun", "pilihTahun"), 1);
  left->addLayout(period);
  auto* kinds = new QHBoxLayout;
  kinds->setSpacing(8);
  kinds->addWidget(reportDropDown(ctx, "5", reports::kOpsiJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran"), 1);
  kinds->addWidget(reportDropDown(ctx, "6", reports::kOpsiUkuran, "Ukuran", "ukuran"), 1);
  left->addLayout(kinds);
  left->addSpacing(10);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lihatButton());
  buttons->addWidget(cetakButton());
  left->addLayout(buttons);
  filters_->addLayout(left);
  // The three tiles side by side under the filters: each takes a third of the pane, its figure whole.
  tiles_ = new QHBoxLayout;
  tiles_->setSpacing(8);
  filters_->addSpacing(10);
  filters_->addLayout(tiles_);
  // Has to come after tiles_ is created, since read(false) fills that row.
  getData();
}

// One read gives both the table and the figures of the tiles, which come back through d. The tiles
// are touched after the read has succeeded, so a failing one leaves the former tiles standing, and
// printing does not rebuild them.
reports::ReportTable LabaRugi::read(bool forPdf) {
  reports::LabaRugiData d;
  reports::ReportTable t = reports::labaRugiTable(ctx_, description_, &d);
  if (!forPdf) {
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here, the widget first because it is reached through the item. Without this, each "Lihat
    // Data" would add three more tiles to the row.
    while (QLayoutItem* item = tiles_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    const std::string icon = ctx_.home.menu_icon;
    const std::pair<int, std::pair<const char*, std::string>> tiles[] = {
        {4, {"PENDAPATAN", d.tilePendapatan}}, {5, {"BEBAN USAHA", d.tileBeban}}, {2, {"LABA BERSIH", d.tileBersih}}};
    for (const auto& [picture, tile] : tiles) {
      // With tilePendapatan "1.500", for example, the first tile is titled "TOTAL PENDAPATAN" and
      // shows "Rp.1.500".
      QWidget* w = reportTile(ctx_, {picture, std::string("TOTAL ") + tile.first, "Rp." + tile.second, icon});
      // The tile takes its third of the row, up to its own width.
      w->setMinimumWidth(0);
      w->setMaximumWidth(static_cast<int>(ctx_.setting_size.lebar_panel));
      tiles_->addWidget(w, 1);
    }
  }
  return t;
}

// ---- Income tax ----

PajakPPh::PajakPPh(Context& ctx, Json description, QWidget* parent)
    : LaporanPeriode(ctx, std::move(description), "PajakPPh", parent) {
  QString years;
  guarded(ctx, "PajakPPh", [&] {
    reports::initPajakFilters(ctx);
    years = QString::fromStdString(shell::yearOptions(ctx));
  });
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(reportDropDown(ctx, "2", years, "Pilih Tahun", "pilihTahun"), 1);
  row->addWidget(reportDropDown(ctx, "6", reports::kOpsiUkuran, "Ukuran", "ukuran"), 1);
  row->addWidget(lihatButton(), 1);
  row->addWidget(cetakButton(), 1);
  filters_->addLayout(row);
  filters_->addSpacing(10);
  // The checks come before the lookup because operator[] on a non-const object would insert a
  // missing "isi" into description_, and would throw on an array or a string. The conditional
  // yields a temporary copy, which the const reference keeps alive to the end of the constructor.
  const Json& isi = description_.is_object() && description_.contains("isi") ? description_["isi"] : Json();
  auto* keterangan = new QLabel(QString::fromStdString(reports::entryText(isi, "keterangan")));
  keterangan->setObjectName("keterangan");
  keterangan->setWordWrap(true);
  filters_->addWidget(keterangan);
  getData();
}

// The one statement that passes forPdf down to its table; LabaRugi uses it for its tiles alone and
// SaldoKas ignores it.
reports::ReportTable PajakPPh::read(bool forPdf) { return reports::pajakTable(ctx_, description_, forPdf); }

// ---- Cash balance ----

SaldoKas::SaldoKas(Context& ctx, Json description, QWidget* parent)
    : LaporanPeriode(ctx, std::move(description), "SaldoKas", parent) {
  QString years;
  guarded(ctx, "SaldoKas", [&] {
    reports::initSaldoKasFilters(ctx);
    years = QString::fromStdString(shell::yearOptions(ctx));
  });
  QString months;
  // Joins the twelve month names into one option string; the test on m puts "_!_" between names,
  // eleven times, and not before the first.
  for (int m = 1; m <= 12; ++m) months += (m > 1 ? "_!_" : "") + QString::fromStdString(setMonth(m));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(reportDropDown(ctx, "1", months, "* Pilih Bulan", "pilihBulan"), 1);
  row->addWidget(reportDropDown(ctx, "2", years, "* Pilih Tahun", "pilihTahun"), 1);
  row->addWidget(reportDropDown(ctx, "6", reports::kOpsiUkuran, "Ukuran", "ukuran"), 1);
  filters_->addLayout(row);
  // The buttons under the drop-downs, side by side: a narrow pane keeps them inside it.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(lihatButton(), 1);
  buttons->addWidget(cetakButton(), 1);
  filters_->addLayout(buttons);
  filters_->addWidget(named(Button(ctx, this, "edit", "Tambah Saldo Awal", [this] { tambahSaldoAwal(); }),
                            "tambahSaldoAwal"));
  getData();
}

reports::ReportTable SaldoKas::read(bool) { return reports::saldoKasTable(ctx_, description_); }

void SaldoKas::tambahSaldoAwal() {
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  // Must run before the card is built, because the card's constructor copies slots 17 and 18 into
  // its fields. A failed read opens no dialog, so amounts that were not loaded are not offered for
  // editing.
  if (!guarded(ctx_, "getSaldoAwal", [&] { reports::getSaldoAwal(ctx_); })) return;
  auto* card = new AddSaldoAwal(ctx_);
  const QWidget* w = window();
  // A window 360 wide and 900 high gives a card of 340 by 750; from 420 wide on, the width stays
  // at 400.
  card->setFixedSize(std::min(400, w->width() - 20), static_cast<int>(w->height() / 1.2));
  QPointer<SaldoKas> self(this);
  // Hangs on the card's destruction and not on a save, so the statement is read again however the
  // dialog was closed. The QPointer keeps the callback off a page that is itself being torn down.
  connect(card, &QObject::destroyed, this, [self] {
    if (self) self->getData();
  });
  host->open(card, false, true);
}

AddSaldoAwal::AddSaldoAwal(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("AddSaldoAwal");
  // A QWidget subclass does not paint its style sheet background without this attribute. The
  // selector in the sheet matches the object name, so the two must change together, and it keeps
  // the rule off the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#AddSaldoAwal { background: white; border-radius: 10px; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = new QWidget;
  bar->setObjectName("saldoAwalBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QString("#saldoAwalBar { background: %1; border-top-left-radius: 10px; border-top-right-radius: "
                             "10px; border-bottom-left-radius: 16px; border-bottom-right-radius: 16px; }")
                         .arg(themeColor(ctx).name()));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(8, 8, 8, 8);
  auto* back = new QToolButton;
  back->setObjectName("backButton");
  back->setText("←");
  back->setToolTip("Kembali");
  back->setStyleSheet("color: white; background: transparent; border: none; font-size: 18px;");
  // Leaves without going through simpan(), so nothing is written.
  connect(back, &QToolButton::clicked, this, [this] { Finish(this); });
  barRow->addWidget(back);
  auto* title = new QLabel("Saldo Awal");
  title->setFont(sizedFont(ctx.setting_size.font_judul, true));
  title->setStyleSheet("color: white; background: transparent;");
  barRow->addWidget(title, 1);
  auto* check = new QToolButton;
  check->setObjectName("simpanSaldoAwal");
  check->setText("✓");
  check->setToolTip("Simpan");
  check->setStyleSheet("color: white; background: transparent; border: none; font-size: 20px;");
  connect(check, &QToolButton::clicked, this, [this] { simpan(); });
  barRow->addWidget(check);
  col->addWidget(bar);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 10, 16, 20);
  body->setSpacing(8);
  // The key "17" and EditTextku(17) name the same slot: the field opens with the amount that
  // tambahSaldoAwal() loaded. The field below does the same with 18.
  auto* tunai = EditTextOtomatis(ctx, "17", "* Saldo Awal Tunai", false,
                                 QString::fromStdString(ctx.formSlots.EditTextku(17)), "number");
  tunai->setObjectName("saldoAwalTunai");
  body->addWidget(tunai);
  auto* nonTunai = EditTextOtomatis(ctx, "18", "* Saldo Awal Non Tunai", false,
                                    QString::fromStdString(ctx.formSlots.EditTextku(18)), "number");
  nonTunai->setObjectName("saldoAwalNonTunai");
  body->addWidget(nonTunai);
  body->addStretch(1);
  col->addLayout(body, 1);
}

// Checks the input before any write; a refusal shows its reason and leaves the dialog open for
// correction.
void AddSaldoAwal::simpan() {
  const std::string refusal = reports::saldoAwalRefusal(ctx_);
  if (!refusal.empty()) {
    ctx_.ui().toastWarning(refusal);
    return;
  }
  // Set after the write has returned, and used instead of the result of guarded(): the inner catch
  // swallows IdTransaksiError, so guarded() would see that failure as a normal run. Any failure
  // thus keeps the dialog open with the amounts still in it.
  bool saved = false;
  guarded(ctx_, "simpanSaldoAwal", [&] {
    try {
      reports::simpanSaldoAwal(ctx_);
      saved = true;
    } catch (const sales::IdTransaksiError&) {
      ctx_.ui().toastWarning(sales::kIdTransaksiTerlaluPanjang);
    }
  });
  if (saved) Finish(this);
}

}  // namespace lumora::app
