/*
 * Lets the user choose a PIN or fingerprint lock for the menu and mark the entries it covers. The
 * two switches live in pin_ and sidikJari_, while the typed PINs and the ticked entries live in
 * the context's form slots under "1" and "2". getMenu loads both at construction, and redraw then
 * builds the widgets from them. A tap on a switch goes through setPin or setSidikJari, which
 * change the state and redraw; nothing is stored until SImpanKunciMenu has checked the PIN and the
 * user has confirmed.
 */
#include "app/shell/kunci_menu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/theme.h"
#include "app/forms/check_box.h"
#include "app/forms/set_edit_tex.h"
#include "app/shell/bio_metric.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "shell/menu_lock.h"

namespace lumora::app {
namespace {

// A tile with an icon, a title and subtitle, and a switch.
QWidget* switchTile(const Context& ctx, const QString& name, const QString& icon, const QString& title,
                    const QString& subtitle, bool on, std::function<void(bool)> toggled) {
  auto* tile = new QWidget;
  tile->setObjectName(name);
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 8, 12, 8);
  row->addWidget(shellIcon(icon, 26, themeColor(ctx)));
  auto* texts = new QVBoxLayout;
  auto* t = new QLabel(title);
  t->setStyleSheet("color: #0f2e48; font-weight: bold;");
  auto* s = new QLabel(subtitle);
  s->setStyleSheet("color: #6b778c;");
  texts->addWidget(t);
  texts->addWidget(s);
  row->addLayout(texts, 1);
  auto* box = new QCheckBox;
  box->setObjectName(name + "Switch");
  box->setChecked(on);
  box->setCursor(Qt::PointingHandCursor);
  box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 40px; height: 22px; border-radius: 11px;"
                                    " background: #c5cfdb; }"
                                    "QCheckBox::indicator:checked { background: %1; }")
                         .arg(themeColor(ctx).name()));
  // The switch shows the screen's state; a tap asks the screen, which redraws.
  QObject::connect(box, &QCheckBox::clicked, box, [box, on, toggled](bool wanted) {
    // Qt has already flipped the box by the time clicked arrives, so it is put back first; a
    // refused change then leaves the switch as it was. setChecked does not emit clicked, so this
    // handler is not entered again.
    box->setChecked(on);
    toggled(wanted);
  });
  row->addWidget(box);
  return tile;
}

}  // namespace

KunciMenu::KunciMenu(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("KunciMenu");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#KunciMenu { background: white; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* barRow = new QHBoxLayout;
  barRow->setSpacing(0);
  auto* bar = ColorBarr3(ctx, "PENGATURAN KUNCI MENU");
  barRow->addWidget(bar, 1);
  auto* save = new QPushButton;
  save->setObjectName("simpanKunciMenu");
  save->setToolTip("Simpan Data");
  save->setCursor(Qt::PointingHandCursor);
  // Takes the title bar's height so that the two form one band.
  save->setFixedSize(48, bar->sizeHint().height());
  save->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }").arg(themeColor(ctx).name()));
  auto* saveRow = new QHBoxLayout(save);
  saveRow->setContentsMargins(0, 0, 0, 0);
  saveRow->addWidget(shellIcon("save", 24, Qt::white));
  barRow->addWidget(save);
  col->addLayout(barRow);
  connect(save, &QPushButton::clicked, this, [this] { guardedTap(ctx_, "SImpanKunciMenu", [&] { SImpanKunciMenu(); }); });
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  body->setObjectName("kunciMenuBody");
  body_ = new QVBoxLayout(body);
  body_->setContentsMargins(16, 12, 16, 16);
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  getMenu();
}

// Loads the stored lock into the members and the slots. If reading fails, both switches keep their
// initial off state and the screen is still drawn.
void KunciMenu::getMenu() {
  // Must precede setCheckBox below, or the loaded ticks would be wiped; it also drops values
  // another form left in the shared slots.
  ctx_.formSlots.setResetdata();
  guarded(ctx_, "getMenu", [&] {
    auto s = shell::getMenu(ctx_);
    pin_ = s.pin;
    sidikJari_ = s.sidikJari;
    ctx_.formSlots.setCheckBox("1", s.menu);
  });
  redraw();
}

// Throws away the whole body and builds it again, because the PIN fields and the entry list appear
// or vanish with the switches. Typed text survives in the slots, not in the widgets.
void KunciMenu::redraw() {
  clearLayout(body_);
  QPointer<KunciMenu> self(this);
  // Puts the change off to the next turn of the event loop: redraw removes the switch whose click
  // is still being handled. The pointer test covers a screen closed in between.
  auto later = [self](std::function<void(KunciMenu*)> fn) {
    QTimer::singleShot(0, self, [self, fn] {
      if (self) fn(self);
    });
  };
  body_->addWidget(switchTile(ctx_, "kunciPin", "pin", "Kunci Menu Kode PIN", "Aktifkan Kunci Menu Kode PIN", pin_,
                              [later](bool on) { later([on](KunciMenu* k) { k->setPin(on); }); }));
  if (pin_) {
    body_->addWidget(EditTextOtomatis(ctx_, "1", "* Kode PIN", true, "", "number"));
    body_->addWidget(EditTextOtomatis(ctx_, "2", "* Konfirmasi Kode PIN", true, "", "number"));
  }
  body_->addWidget(switchTile(ctx_, "kunciSidikJari", "fingerprint", "Kunci Menu Sidik Jari",
                              "Aktifkan Kunci Menu Sidik Jari", sidikJari_,
                              [later](bool on) { later([on](KunciMenu* k) { k->setSidikJari(on); }); }));
  // The entries can be picked under either lock. Their names go to CheckBox as one string, so "A"
  // and "B" become "A_!_B", and slot "1" holds the ticks.
  if (pin_ || sidikJari_) {
    QStringList names;
    guarded(ctx_, "lockableNames", [&] {
      for (const auto& n : shell::lockableNames(ctx_)) names << QString::fromStdString(n);
    });
    body_->addWidget(new CheckBox(ctx_, "Menu", "", names.join("_!_"), "1"));
  }
  body_->addStretch();
}

// One lock at a time: the change is refused while the fingerprint lock is on, and the user has to
// switch that one off first.
void KunciMenu::setPin(bool on) {
  if (sidikJari_) {
    ctx_.ui().toast("Mohon Non Aktifkan Kunci Menu Sidik Jari");
    return;
  }
  // Emptied when switching on as well as off, so an earlier PIN and its confirmation do not
  // reappear in the new fields.
  ctx_.formSlots.setEdit("1")->setText("");
  ctx_.formSlots.setEdit("2")->setText("");
  pin_ = on;
  redraw();
}

void KunciMenu::setSidikJari(bool on) {
  if (pin_) {
    ctx_.ui().toast("Mohon Non Aktifkan Kunci Menu Kode Pin");
    return;
  }
  // The reader is asked just when switching on; switching off skips the call.
  if (on && !authenticateWithBiometrics()) {
    // No reader here: the lock is not switched on, and the user is told why.
    ctx_.ui().toast(kBiometrikTidakTersedia);
    return;
  }
  sidikJari_ = on;
  redraw();
}

// Checks first and asks second, so the question appears just for input that can be saved. An empty
// string from validasiKunciMenu means no objection; other text is shown as it stands.
void KunciMenu::SImpanKunciMenu() {
  const std::string pin = ctx_.formSlots.EditTextku("1");
  const std::string konfirmasi = ctx_.formSlots.EditTextku("2");
  const std::string salah = shell::validasiKunciMenu(pin_, pin, konfirmasi);
  if (!salah.empty()) {
    ctx_.ui().toast(salah);
    return;
  }
  QPointer<KunciMenu> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menyimpan Data ?", [self] {
    if (!self) return;
    popDialog(self);
    Context& ctx = self->ctx_;
    // Switches, ticks and PIN are read at the moment of confirmation, so what is saved is what the
    // screen holds then. The edit slot "1" and the check box slot "1" are separate.
    auto done = shell::SImpanKunciMenu(ctx, self->pin_, self->sidikJari_, ctx.formSlots.getCheckBox("1"),
                                       ctx.formSlots.EditTextku("1"));
    // A result carries the message to show; an empty one means the save failed, and the screen
    // keeps its entries for another try.
    if (done)
      ctx.ui().toast(*done);
    else
      ctx.ui().toastWarning(shell::kKunciGagal);
  });
}

}  // namespace lumora::app
