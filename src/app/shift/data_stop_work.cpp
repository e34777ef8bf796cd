/*
 * Builds the whole summary in redraw() from figures read afresh for one shift id. One constructor
 * takes a cash count for the current shift, the other an id for a report. Both end in redraw(),
 * which throws the old body away and puts a list, or another view when reading failed, into
 * outer_. The print switches write through pointers to members or to ctx.printstopwork and then
 * ask for another redraw, so their state lives outside the widgets being replaced.
 */
#include "app/shift/data_stop_work.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "app/common/guard.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "shift/stop_work_report.h"

namespace lumora::app {
namespace {

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet("color: #d6d6d6;");
  return line;
}

// A list row: the leading icon, the label as its title and the value at its end.
QWidget* valueRow(const QString& icon, const QString& label, const QString& value, bool bold, double size,
                  const QString& name) {
  auto* row = new QWidget;
  row->setObjectName(name);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(4, 6, 4, 6);
  h->addWidget(shellIcon(icon, 22, QColor(0x55, 0x55, 0x55)));
  auto* l = new QLabel(label);
  l->setFont(sizedFont(size, bold));
  h->addWidget(l, 1);
  auto* v = new QLabel(value);
  v->setObjectName(name + "_value");
  v->setFont(sizedFont(size, bold));
  v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  h->addWidget(v);
  return row;
}

QString count(int64_t n) { return QString::fromStdString(currencyFormatter(static_cast<double>(n))); }
QString money(double v) { return QString::fromStdString(rupiah(v)); }

}  // namespace

// report_ stays false, so redraw() takes the shift id from ctx_.akun at each call and shows the
// count kept here, not one read from the shift.
DataStopWork::DataStopWork(Context& ctx, int64_t totalTunai, QWidget* parent)
    : QWidget(parent), ctx_(ctx), counted_(totalTunai) {
  setObjectName("dataStopWork");
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  redraw();
}

// foot is kept and called on each redraw that has figures, because the widget it made before goes
// with the old body; it must return a new widget each time. It may be empty.
DataStopWork::DataStopWork(Context& ctx, std::string idChecking, std::function<QWidget*()> foot, QWidget* parent)
    : QWidget(parent), ctx_(ctx), report_(true), id_(std::move(idChecking)), foot_(std::move(foot)) {
  setObjectName("dataStopWork");
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  redraw();
}

void DataStopWork::redraw() {
  if (body_) {
    outer_->removeWidget(body_);
    // deleteLater keeps the old body alive until control is back in the event loop, while its
    // removal from the layout makes room for the new one at once.
    body_->deleteLater();
  }
  std::optional<shift::ShiftFigures> f;
  const std::string id = report_ ? id_ : ctx_.akun.id_checking;
  // An error while reading becomes a message inside guarded and leaves f empty, which the next
  // test catches.
  guarded(ctx_, "DataStopWork", [&] { f = shift::readShiftFigures(ctx_, id); });
  if (!f) {
    // The report names a shift that is there or not: waiting would never end.
    body_ = report_ ? ErrorLoad(window()) : new CircularProgress;
    outer_->addWidget(body_);
    // Nothing below may run without figures. The indicator or error view stays until redraw() is
    // called again.
    return;
  }
  auto* scroll = new QScrollArea;
  scroll->setObjectName("dataStopWorkList");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget;
  list->setObjectName("dataStopWorkBody");
  list->setAttribute(Qt::WA_StyledBackground);
  list->setStyleSheet("#dataStopWorkBody { background: white; }");
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(20, 20, 20, 20);
  col->setSpacing(2);
  const double size = ctx_.setting_size.font_kecil > 0 ? ctx_.setting_size.font_kecil : 12;
  // Reads a shift field as text whatever its JSON type: a string as it is, null or a missing key
  // as empty, anything else dumped, so the number 7 becomes the text 7.
  const auto text = [&](const char* key) {
    const auto& v = f->shift.contains(key) ? f->shift[key] : nlohmann::ordered_json();
    return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
  };

  col->addWidget(divider());
  auto* times = new QHBoxLayout;
  for (const auto& [title, key, name] : {std::tuple{"WAKTU BUKA KASIR", "waktu_start", "waktuBuka"},
                                         std::tuple{"WAKTU TUTUP KASIR", "waktu_stop", "waktuTutup"}}) {
    auto* half = new QVBoxLayout;
    auto* t = new QLabel(title);
    t->setFont(sizedFont(size, true));
    t->setAlignment(Qt::AlignCenter);
    auto* v = new QLabel(QString::fromStdString(UbahDateTime3(text(key))));
    v->setObjectName(name);
    v->setFont(sizedFont(size));
    v->setAlignment(Qt::AlignCenter);
    half->addWidget(t);
    half->addWidget(v);
    times->addLayout(half, 1);
  }
  col->addLayout(times);
  col->addWidget(divider());
  const std::string kasir = text("nama_kasir"), jadwal = text("keterangan");
  // A report keeps the row even without a value; the stop confirmation leaves it out. The schedule
  // row below follows the same rule.
  if (report_ || !kasir.empty())
    col->addWidget(valueRow("person", "Nama Kasir ", QString::fromStdString(kasir), true, size, "namaKasir"));
  if (report_ || !jadwal.empty())
    col->addWidget(valueRow("calendar_today", "Schedule ", QString::fromStdString(jadwal), true, size, "schedule"));
  col->addWidget(divider());
  col->addWidget(valueRow("payments", "TUNAI ", money(f->tunai), false, size, "tunai"));
  col->addWidget(valueRow("credit_card", "NON TUNAI ", money(f->nonTunai), false, size, "nonTunai"));
  col->addWidget(divider());
  col->addWidget(valueRow("account_balance_wallet", "TOTAL KESELURUHAN ", money(f->tunai + f->nonTunai), true, size,
                          "totalKeseluruhan"));
  // The type is checked before get<double>(), which would throw on null or text. Without a count a
  // report gets 0 here, but that 0 is not shown, as the row then depends on hasCounted.
  const bool hasCounted = f->shift.contains("total_tunai") && f->shift["total_tunai"].is_number();
  const double counted =
      !report_ ? static_cast<double>(counted_) : hasCounted ? f->shift["total_tunai"].get<double>() : 0;
  if (!report_ || hasCounted) {
    col->addWidget(divider());
    col->addWidget(valueRow("point_of_sale", "TOTAL TUNAI DI KASIR ", money(counted), true, size, "totalTunaiDiKasir"));
  }
  col->addWidget(divider());
  col->addWidget(valueRow("check_circle", "Transaksi Selesai ", count(f->selesai), false, size, "transaksiSelesai"));
  col->addWidget(valueRow("drafts", "Transaksi Draft ", count(f->draft), false, size, "transaksiDraft"));
  col->addWidget(valueRow("schedule", "Transaksi Kredit ", count(f->kredit), false, size, "transaksiKredit"));
  col->addWidget(valueRow("undo", "Transaksi Return ", count(f->retur), false, size, "transaksiReturn"));
  col->addWidget(divider());
  col->addWidget(valueRow("receipt_long", "TOTAL KESELURUHAN TRANSAKSI ", count(f->jumlah()), true, size,
                          "totalTransaksi"));
  col->addWidget(divider());
  // A reference, so that ticking a box in the stop confirmation changes the run's own switches,
  // which GetViewMaps::stopOnServer reads afterwards.
  auto& sw = ctx_.printstopwork;
  std::vector<std::tuple<const char*, const char*, bool*, const char*>> switches = {
      {"store", "Cetak Produk", report_ ? &produk_ : &sw.cetak_produk, "cetakProduk"},
      {"description", "Cetak Transaksi", report_ ? &transaksi_ : &sw.cetak_transaksi, "cetakTransaksi"}};
  // Inserted at the front, so the printer switch stands above the two others; a report has no such
  // switch.
  if (!report_) switches.insert(switches.begin(), {"print", "Cetak di Printer", &sw.cetak_printer, "cetakPrinter"});
  for (const auto& [icon, label, value, name] : switches) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 4, 4, 4);
    h->addWidget(shellIcon(icon, 22, QColor(0x55, 0x55, 0x55)));
    auto* l = new QLabel(label);
    l->setFont(sizedFont(size));
    h->addWidget(l, 1);
    auto* box = new QCheckBox;
    box->setObjectName(name);
    // Set before the connect: toggled would otherwise fire for each box that starts ticked, and
    // each redraw would cause the next without end.
    box->setChecked(*value);
    // The handler outlives the vector of switches, so it takes a copy of the pointer, whose target
    // is a member of this widget or the context's switch.
    bool* target = value;
    connect(box, &QCheckBox::toggled, this, [this, target](bool on) {
      *target = on;
      // Redrawn after the click has returned: the box is among what the redraw replaces.
      QTimer::singleShot(0, this, [this] { redraw(); });
    });
    h->addWidget(box);
    col->addWidget(row);
  }
  if (foot_) {
    col->addSpacing(10);
    col->addWidget(foot_());
  }
  col->addWidget(divider());
  if (report_) col->addSpacing(30);
  col->addStretch();
  scroll->setWidget(list);
  body_ = scroll;
  outer_->addWidget(body_);
}

}  // namespace lumora::app
