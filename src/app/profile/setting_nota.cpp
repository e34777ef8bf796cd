/*
 * Runs three settings screens from one class, where the kind given by each subclass picks the
 * control and the save function. The stored choice is put into slot "1" of the context's form
 * slots, the control is built on that slot, and simpan reads the slot back. The slot, not the
 * widget, therefore carries the value from loading to saving.
 */
#include "app/profile/setting_nota.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/forms/check_box.h"
#include "app/profile/settings_widgets.h"
#include "common/context.h"

namespace lumora::app {

SettingRowsScreen::SettingRowsScreen(Context& ctx, profile::SettingKind kind, const char* name, const char* title,
                                     QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind) {
  auto* col = settingsColumn(this, name);
  col->addWidget(appBarWithSave(ctx, title, "simpanData", &simpan_));
  connect(simpan_, &QAbstractButton::clicked, this, &SettingRowsScreen::simpan);
  auto* save = new QShortcut(QKeySequence::Save, this);
  // The save key acts only while the focus is inside this screen, so it does not fire for other
  // widgets of the window.
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, this, &SettingRowsScreen::simpan);
  auto* holder = new QWidget;
  holder->setObjectName("settingRowsBody");
  body_ = new QVBoxLayout(holder);
  body_->setContentsMargins(24, 20, 24, 20);
  auto* scroll = settingsScroll(holder);
  col->addWidget(scroll, 1);
  // The slots are shared through the context, so leftovers of another form are dropped first.
  // Resetting after setData would wipe the choice just loaded.
  ctx_.formSlots.setResetdata();
  guarded(ctx_, "setData", [&] { setData(); });
}

void SettingRowsScreen::setData() {
  const std::string chosen = profile::settingChosen(ctx_, kind_);
  if (kind_ == profile::SettingKind::nota)
    ctx_.formSlots.setCheckBox("1", chosen);
  else
    ctx_.formSlots.setSpinnertxt("1", chosen);
  // Comes after the slot is filled, so the control is built over the stored choice.
  getData();
}

void SettingRowsScreen::getData() {
  const QString choices = QString::fromStdString(profile::settingChoices(ctx_, kind_));
  // Every kind needs a case here: control_ starts out null and is used right after the switch.
  switch (kind_) {
    case profile::SettingKind::nota:
      control_ = new CheckBox(ctx_, "Tambahkan Konten Di Nota", "", choices, "1");
      break;
    case profile::SettingKind::koneksi:
      control_ = new RadioBottomm(ctx_, "Pilih Pengaturan Koneksi", "", choices, "1");
      break;
    case profile::SettingKind::ppn:
      control_ = new RadioBottomm(ctx_, "Pilih Pengaturan PPN", "", choices, "1");
      break;
  }
  control_->setObjectName("settingChoice");
  body_->addWidget(control_);
  body_->addStretch();
}

void SettingRowsScreen::simpan() {
  yakinSimpan(this, [this] {
    guarded(ctx_, "simpan setting", [&] {
      // The slot is read when the callback runs, not when the icon is pressed. Each getter must
      // match the setter used in setData: check boxes for nota, the spinner text for the other
      // two.
      switch (kind_) {
        case profile::SettingKind::nota:
          profile::SImpanNota(ctx_, ctx_.formSlots.getCheckBox("1"));
          break;
        case profile::SettingKind::koneksi:
          profile::SimpanKoneksi(ctx_, ctx_.formSlots.getSpinnertxt("1"));
          break;
        case profile::SettingKind::ppn:
          profile::SimpanPPN(ctx_, ctx_.formSlots.getSpinnertxt("1"));
          break;
      }
    });
  });
}

// The subclasses add no behaviour; they fix the kind, the object name and the title.
SettingNota::SettingNota(Context& ctx, QWidget* parent)
    : SettingRowsScreen(ctx, profile::SettingKind::nota, "SettingNota", "PENGATURAN NOTA", parent) {}

SettingKoneksi::SettingKoneksi(Context& ctx, QWidget* parent)
    : SettingRowsScreen(ctx, profile::SettingKind::koneksi, "SettingKoneksi", "PENGATURAN KONEKSI TRANSAKSI", parent) {}

SettingPPN::SettingPPN(Context& ctx, QWidget* parent)
    : SettingRowsScreen(ctx, profile::SettingKind::ppn, "SettingPPN", "PENGATURAN PPN", parent) {}

}  // namespace lumora::app
