/*
 * Runs the shift screen: a map with the held position and one button that starts or stops work.
 * prosesData checks for a mocked location and leftover data, then shift::prosesStep picks the
 * path. A start goes through startWork, with or without a staff choice, to startOnServer, which
 * closes the screen on success. A stop goes through setupAlertTotalTunai, stopWork and
 * stopOnServer, with two dialogs stacked on one host. Form slots 10, 11 and 24 carry the entered
 * values, and handlers hold QPointers because a dialog or the screen may be gone when they run.
 */
#include "app/shift/get_view_maps.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/money.h"
#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/printing/print_runner.h"
#include "app/printing/printer_bluetoth.h"
#include "app/shell/menu_atas.h"
#include "app/shell/shell_support.h"
#include "app/shift/data_stop_work.h"
#include "app/shift/tile_map.h"
#include "build_config.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/location.h"
#include "db/db_helper.h"
#include "shift/shift.h"
#include "shift/stop_work_report.h"

namespace lumora::app {
namespace {

// One string shared by the getter and setter below. GetViewMaps reads it in its constructor, so a
// new pattern reaches the maps made after the change.
QString& tilePattern() {
  static QString pattern = QString::fromUtf8(build::kMapTiles);
  return pattern;
}

// Needs both coordinates; with one missing there is no position at all. The test is for presence,
// so a held 0.0 counts.
std::optional<GeoPoint> storedPosition(const Context& ctx) {
  if (!ctx.setting.latitude || !ctx.setting.longitude) return std::nullopt;
  return GeoPoint{*ctx.setting.latitude, *ctx.setting.longitude};
}

QWidget* iconButton(const QString& icon, const QString& tip, const QString& name, std::function<void()> onTap) {
  auto* b = new TapArea(std::move(onTap));
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setCursor(Qt::PointingHandCursor);
  auto* l = new QHBoxLayout(b);
  l->setContentsMargins(6, 0, 6, 0);
  l->addWidget(shellIcon(icon, 26, Qt::white));
  return b;
}

// A dialog card: white, rounded, a bold title with a close icon in its corner.
QWidget* dialogCard(const QString& name, const QString& title, QVBoxLayout*& body, std::function<void()> onClose) {
  auto* card = new QWidget;
  card->setObjectName(name);
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#" + name + " { background: white; border-radius: 10px; }");
  body = new QVBoxLayout(card);
  body->setContentsMargins(16, 12, 16, 16);
  auto* head = new QHBoxLayout;
  auto* t = new QLabel(title);
  t->setObjectName(name + "Title");
  t->setFont(sizedFont(15, true));
  t->setWordWrap(true);
  head->addWidget(t, 1);
  // An empty onClose gives a card with no close icon, as the cash count uses; such a card needs a
  // button of its own to close it.
  if (onClose) head->addWidget(iconButton("close", "Tutup", name + "Close", std::move(onClose)));
  body->addLayout(head);
  return card;
}

// Callers find the button by the card's name plus Close, so the name given to dialogCard and the
// one looked up must match, or closeButton is null.
QWidget* darkClose(QWidget* closeButton) {
  // The close icon of a white card is drawn dark.
  if (auto* icon = closeButton->findChild<QLabel*>()) setShellIcon(icon, "close", 24, QColor(0x44, 0x44, 0x44));
  return closeButton;
}

QString question(const char* what) { return QString("Yakin Untuk Melakukan ") + what + " ?"; }

}  // namespace

QString mapTilePattern() { return tilePattern(); }
void setMapTilePattern(const QString& pattern) { tilePattern() = pattern; }

GetViewMaps::GetViewMaps(Context& ctx, const QString& judul, QWidget* parent)
    : QWidget(parent), ctx_(ctx), judul_(judul) {
  setObjectName("getViewMaps");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* bar = new QWidget;
  bar->setObjectName("shiftBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet("#shiftBar { background: " + themeColor(ctx).name() + "; }");
  bar->setFixedHeight(52);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(6, 0, 6, 0);
  h->addWidget(iconButton("arrow_back", "Kembali", "shiftBack", [this] { Finish(this); }));
  auto* title = new QLabel(judul_);
  title_ = title;
  title->setObjectName("shiftTitle");
  title->setFont(sizedFont(16, true));
  title->setStyleSheet("color: white; background: transparent;");
  h->addWidget(title, 1);
  h->addWidget(iconButton("my_location", "Posisi Sekarang", "posisiSekarang", [this] {
    guardedTap(ctx_, "posisiSekarang", [&] { posisiSekarang(); });
  }));
  h->addWidget(iconButton("check", "Proses Data", "prosesData", [this] {
    guardedTap(ctx_, "prosesData", [&] { prosesData(); });
  }));
  col->addWidget(bar);

  map_ = new TileMap(mapTilePattern());
  map_->setCenter(storedPosition(ctx_), 16);
  map_->setPosition(storedPosition(ctx_));
  col->addWidget(map_, 1);
}

void GetViewMaps::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Each showing asks for a fresh position; the map keeps its centre until "Posisi Sekarang".
  QPointer<GetViewMaps> self(this);
  // Put off to the event loop so that the showing is finished first. self is tested again after
  // getalamat because the screen may be gone by then.
  ctx_.ui().later(0, [self] {
    if (!self) return;
    guarded(self->ctx_, "getalamat", [&] { getalamat(self->ctx_); });
    if (self) self->map_->setPosition(storedPosition(self->ctx_));
  });
}

void GetViewMaps::setJudul(const QString& judul) {
  judul_ = judul;
  title_->setText(judul);
}

// Centres on the position already held, so the map answers at once, and then asks for a new one.
// That request does not touch the map: what it stores is picked up at the next tap or showing.
void GetViewMaps::posisiSekarang() {
  map_->setCenter(storedPosition(ctx_), 16);
  map_->setPosition(storedPosition(ctx_));
  QPointer<GetViewMaps> self(this);
  ctx_.ui().later(0, [self] {
    if (self) guarded(self->ctx_, "getalamat", [&] { getalamat(self->ctx_); });
  });
}

// True when the leftover-data check passes and context still exists. On a mismatch it also opens
// the syncdata menu entry and hands closed on to it; with no such menu row, closed is dropped and
// not called.
bool sisaDataPasses(Context& ctx, QWidget* context, std::function<void()> closed) {
  QPointer<QWidget> where(context);
  const shift::SisaData sisa = shift::getSisaDataAll(ctx);
  if (sisa == shift::SisaData::mismatch && where) {
    auto rows = db::selectSqlite(ctx.db(), "m_mobile_menu", "*", "where class = 'syncdata'", "limit 1");
    if (!rows.empty()) onAddDataMenuHeader(ctx, where, rows[0], std::move(closed));
  }
  return where && shift::passes(sisa);
}

void GetViewMaps::prosesData() {
  // The mocked-location test comes first, so such a position stops both starting and stopping
  // before any data is compared or a dialog opens.
  if (getMocked(ctx_)) {
    ctx_.ui().toast(shift::kMockLocation);
    return;
  }
  QPointer<GetViewMaps> self(this);
  if (!sisaDataPasses(ctx_, this) || !self) return;
  switch (shift::prosesStep(ctx_)) {
    case shift::Proses::resubmitFirst: ctx_.ui().toast(shift::kResubmitDulu); break;
    case shift::Proses::cashEntry: setupAlertTotalTunai(this); break;
    case shift::Proses::start: startWork(); break;
  }
}

void GetViewMaps::startWork() {
  // Taken when the dialog is asked for and carried to the server call, so time spent choosing does
  // not move the start of the shift.
  const std::string t0 = getDateTime(ctx_.clock());
  const std::vector<std::string> staff = shift::staffNames(ctx_);
  QPointer<GetViewMaps> self(this);
  // Without staff names there is nothing to choose: a plain question is asked, and name and shift
  // go out empty.
  if (staff.empty()) {
    showAlertDialogProses(this, question("Start work"), [self, t0] {
      if (!self) return;
      popDialog(self);
      self->startOnServer({}, {}, t0);
    });
    return;
  }
  // The confirm button reads these slots, not the drop-downs, so the preset values are what is
  // sent when the user chooses nothing.
  ctx_.formSlots.setSpinnertxt(10, "Shift 1");
  ctx_.formSlots.setSpinnertxt(11, staff.front());
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  QVBoxLayout* body = nullptr;
  // The close icon and a click outside only close the dialog.
  auto holder = std::make_shared<QPointer<QWidget>>();
  // The close handler is made before the card it closes exists, so it shares a holder that is
  // filled in right after.
  QWidget* card = dialogCard("startWorkDialog", question("Start work"), body, [holder] {
    if (*holder) Finish(*holder);
  });
  *holder = card;
  darkClose(card->findChild<QWidget*>("startWorkDialogClose"));
  const int quarter = window()->width() / 4;
  std::string names;
  // Puts the separator between names and none in front of the first: A and B give A_!_B.
  for (const auto& n : staff) names += (names.empty() ? "" : "_!_") + n;
  auto* jenis = new SpinnerStandar(ctx_, optionChoices(shift::kShiftChoices), "Shift 1", "10", "Jenis Shift");
  jenis->comboBox()->setObjectName("jenisShift");
  jenis->setFixedWidth(std::max(quarter, 220));
  auto* kasir = new SpinnerStandar(ctx_, optionChoices(QString::fromStdString(names)),
                                   QString::fromStdString(staff.front()), "11", "Nama Kasir");
  kasir->comboBox()->setObjectName("namaKasir");
  kasir->setFixedWidth(std::max(quarter, 220));
  body->addWidget(jenis);
  body->addWidget(kasir);
  QPointer<QWidget> cardRef(card);
  body->addWidget(Button(ctx_, card, "", "Start Work", [self, cardRef, t0] {
    if (!self) return;
    const QString nama = QString::fromStdString(self->ctx_.formSlots.getSpinnertxt(11));
    const QString shiftName = QString::fromStdString(self->ctx_.formSlots.getSpinnertxt(10));
    if (auto* h = dialogHostOf(self); h && cardRef) h->closeDialog(cardRef);
    self->startOnServer(nama, shiftName, t0);
  }));
  card->adjustSize();
  host->open(card, true);
}

// started stays false when the start is refused or an error ends in the guard; the screen then
// stays open for another try.
void GetViewMaps::startOnServer(const QString& namaKasir, const QString& keterangan, const std::string& waktuStart) {
  bool started = false;
  QPointer<GetViewMaps> self(this);
  guardedTap(ctx_, "startWork", [&] {
    started = shift::startWork(ctx_, waktuStart, namaKasir.toStdString(), keterangan.toStdString());
  });
  if (started && self) Finish(self);
}

void GetViewMaps::setupAlertTotalTunai(QWidget* context) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  QVBoxLayout* body = nullptr;
  QWidget* card = dialogCard("totalTunaiDialog", "Silahkan Masukkan Total Uang Tunai", body, {});
  // At least 300 x 220, and as large as the field and both buttons need, so what is typed is seen.
  card->setMinimumSize(300, 220);
  // Every stop counts the drawer afresh: a count left from a stop that was not made is not offered.
  ctx_.formSlots.setEdit(24)->setText("");
  auto* field = EditTextOtomatis(ctx_, "24", "* Total Uang Tunai", false, "", "number");
  field->setObjectName("totalTunai");
  field->setAmountDigits(kAmountDigits);
  body->addWidget(field);
  body->addStretch();
  QPointer<GetViewMaps> self(this);
  QPointer<QWidget> cardRef(card);
  body->addWidget(Button(ctx_, card, "", "Simpan", [self, cardRef] {
    if (!self || !cardRef) return;
    // An amount that cashAmount turns down leaves the dialog open with a message, so the count can
    // be corrected.
    const auto amount = shift::cashAmount(self->ctx_.formSlots.EditTextku(24));
    if (!amount) {
      self->ctx_.ui().toast(shift::kTunaiKurang);
      return;
    }
    // Nothing is written yet: the count goes to the server with the stop itself.
    self->stopWork(cardRef, *amount);
  }));
  auto* tutup = Button(ctx_, card, "", "Tutup / Close", [cardRef] {
    if (cardRef) Finish(cardRef);
  });
  body->addWidget(tutup);
  host->open(card, true);
}

// Opens the confirmation on top of the cash dialog, which stays open beneath. The close icon and
// stopOnServer call popDialog twice for that reason; a change in how many dialogs are stacked must
// change those calls too.
void GetViewMaps::stopWork(QWidget* context, int64_t totalTunai) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  QPointer<DialogHost> hostRef(host);
  QVBoxLayout* body = nullptr;
  QWidget* card = dialogCard("stopWorkDialog", question("Stop Work"), body, [hostRef] {
    // Closes the confirmation and the window beneath it.
    if (!hostRef) return;
    hostRef->popDialog();
    hostRef->popDialog();
  });
  darkClose(card->findChild<QWidget*>("stopWorkDialogClose"));
  auto* summary = new DataStopWork(ctx_, totalTunai);
  const QWidget* win = context->window();
  // A window of 1280 x 1000 gives 426 x 714; the floor of 360 x 320 holds in small ones.
  summary->setFixedSize(std::max(360, win->width() / 3), std::max(320, static_cast<int>(win->height() / 1.4)));
  body->addWidget(summary);
  QPointer<GetViewMaps> self(this);
  QPointer<QWidget> cardRef(card);
  body->addWidget(Button(ctx_, card, "", "Stop Work", [self, cardRef, totalTunai] {
    if (self && cardRef) guardedTap(self->ctx_, "stopWork", [&] { self->stopOnServer(cardRef, totalTunai); });
  }));
  host->open(card, true);
}

void GetViewMaps::stopOnServer(QWidget* confirmation, int64_t totalTunai) {
  // Checked before the server is asked: with printing wanted and no printer connected, the shift
  // stays open, the printer sheet comes up and the user has to press Stop Work again.
  if (ctx_.printstopwork.cetak_printer && !ctx_.printer.connected) {
    openPrinterSheet(ctx_, confirmation);
    return;
  }
  QPointer<DialogHost> host(dialogHostOf(confirmation));
  QPointer<GetViewMaps> self(this);
  QPointer<QWidget> window(confirmation->window());
  Context& ctx = ctx_;  // the screen may be gone once the server answered
  // A refused stop returns before anything is closed, so both dialogs and the count are still
  // there.
  if (!shift::stopWork(ctx, true, totalTunai)) return;
  if (ctx.printstopwork.cetak_printer && window) {
    // The report is built once its pictures are loaded; the stop does not wait for the printer.
    const bool produk = ctx.printstopwork.cetak_produk, transaksi = ctx.printstopwork.cetak_transaksi;
    // Copied along with the two switches because the printout is built later, when the context may
    // hold other values.
    const std::string id = ctx.akun.id_checking;
    runPrintout(ctx, window, [&ctx, produk, transaksi, id](const printing::NotaPictures& pictures) {
      return shift::printNotaStopWork(ctx, produk, transaksi, id, pictures);
    });
  }
  if (host) {
    host->popDialog();
    host->popDialog();
  }
  // The shift is closed: said, and the screen now offers the next start.
  if (self) self->setJudul(QString::fromUtf8(shift::kStartWork));
  ctx.ui().toast(shift::kStopWorkBerhasil);
}

}  // namespace lumora::app
