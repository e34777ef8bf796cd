/*
 * Lays out three password fields on text slots "1" to "3" of the context's form slots, each with
 * an eye button floating over its right end. An eye flips the field's flag and has the field built
 * anew, with the typed text carried over by the slot. Saving checks all three slots, asks, sends
 * the current and the new password, and empties the slots on success. The slots belong to the
 * context, so the constructor resets them and the destructor empties them.
 */
#include "app/profile/setting_password.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/eye_button.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/forms/set_edit_tex.h"
#include "app/profile/settings_widgets.h"
#include "common/context.h"
#include "profile/password.h"

namespace lumora::app {
namespace {

const char* const kLabels[] = {"* Password Sekarang", "* Password Baru", "* Konfirmasi Password Baru"};
const char* const kNames[] = {"passwordSekarang", "passwordBaru", "konfirmasiPasswordBaru"};

QString slotOf(int i) { return QString::number(i + 1); }

}  // namespace

SettingPassword::SettingPassword(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  ctx_.formSlots.setResetdata();
  auto* col = settingsColumn(this, "SettingPassword");
  col->addWidget(ColorBarr3(ctx, "PENGATURAN PASSWORD"));
  auto* body = new QWidget;
  body->setObjectName("settingPasswordBody");
  auto* fields = new QVBoxLayout(body);
  fields->setContentsMargins(24, 20, 24, 20);
  fields->setSpacing(6);
  for (int i = 0; i < 3; ++i) {
    // The box stays while the field inside it is replaced. The eye is its child too but not in its
    // layout, so it can lie over the field.
    boxes_[i] = new QWidget;
    boxes_[i]->setObjectName(QString(kNames[i]) + "Box");
    auto* l = new QVBoxLayout(boxes_[i]);
    l->setContentsMargins(0, 0, 0, 0);
    auto* eye = new EyeButton(boxes_[i]);
    eye->setObjectName(QString(kNames[i]) + "Eye");
    connect(eye, &QAbstractButton::clicked, this, [this, i] { toggle(i); });
    eyes_[i] = eye;
    fields->addWidget(boxes_[i]);
    // Box and eye must exist by now, because buildField fills the one and places the other.
    buildField(i);
  }
  QWidget* button = Button(ctx_, this, "", "Simpan", [this] { guarded(ctx_, "SimpanPassword", [&] { SimpanPassword(); }); });
  simpan_ = button->findChild<QPushButton*>();
  simpan_->setObjectName("simpanPassword");
  fields->addSpacing(10);
  fields->addWidget(button);
  fields->addStretch();
  auto* scroll = settingsScroll(body);
  col->addWidget(scroll, 1);
  fixTabOrder();
}

SettingPassword::~SettingPassword() {
  for (int i = 0; i < 3; ++i) ctx_.formSlots.setEdit(slotOf(i).toStdString())->setText("");
}

// Replaces field i by one with the current hidden flag. The new field starts with the slot's text,
// so pressing the eye loses nothing typed.
void SettingPassword::buildField(int i) {
  auto* fresh = EditTextOtomatis(ctx_, slotOf(i), kLabels[i], hidden_[i],
                                 QString::fromStdString(ctx_.formSlots.EditTextku(slotOf(i).toStdString())), "varchar");
  fresh->setObjectName(kNames[i]);
  // Keeps 40 px free on the right, so the text does not run under the eye.
  fresh->lineEdit()->setTextMargins(0, 0, 40, 0);
  auto* layout = static_cast<QVBoxLayout*>(boxes_[i]->layout());
  // Asked before the old field is hidden, since hiding it takes its focus away. On the first build
  // there is no old field and this is false.
  const bool hadFocus = fields_[i] && fields_[i]->lineEdit()->hasFocus();
  if (fields_[i]) {
    layout->removeWidget(fields_[i]);
    fields_[i]->hide();
    fields_[i]->deleteLater();
  }
  fields_[i] = fresh;
  layout->addWidget(fresh);
  fresh->show();
  // Forces the layout to run now; otherwise placeEye would measure a field that has no final
  // geometry yet.
  layout->activate();
  connect(fresh->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { guarded(ctx_, "SimpanPassword", [&] { SimpanPassword(); }); });
  static_cast<EyeButton*>(eyes_[i])->setCrossed(!hidden_[i]);
  fresh->installEventFilter(this);
  placeEye(i);
  if (hadFocus) fresh->lineEdit()->setFocus();
  fixTabOrder();
}

void SettingPassword::placeEye(int i) {
  if (!fields_[i]) return;
  // At the right end of the field's frame.
  QWidget* frame = fields_[i]->lineEdit()->parentWidget();
  const QPoint topLeft = frame->mapTo(boxes_[i], QPoint(0, 0));
  // A frame 300 wide and 44 high at 0, 20 puts a 24 px eye at x = 300 - 24 - 6 = 270 and y = 20 +
  // (44 - 24) / 2 = 30.
  eyes_[i]->move(topLeft.x() + frame->width() - eyes_[i]->width() - 6,
                 topLeft.y() + (frame->height() - eyes_[i]->height()) / 2);
  eyes_[i]->raise();
}

// Moves the eye along whenever its field is moved, resized or shown. The event itself is passed on
// to the base class.
bool SettingPassword::eventFilter(QObject* o, QEvent* e) {
  for (int i = 0; i < 3; ++i)
    if (o == fields_[i] && (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show ||
                            e->type() == QEvent::LayoutRequest))
      placeEye(i);
  return QWidget::eventFilter(o, e);
}

void SettingPassword::fixTabOrder() {
  // The first calls come from buildField during construction, when later fields are still null.
  // simpan_ is set after all three exist, so testing it covers them too.
  if (!simpan_) return;
  // The eyes come last, so Tab leads from field to field and on to the save button without
  // stopping at them.
  QWidget* chain[] = {fields_[0]->lineEdit(), fields_[1]->lineEdit(), fields_[2]->lineEdit(), simpan_,
                      eyes_[0], eyes_[1], eyes_[2]};
  for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void SettingPassword::toggle(int i) {
  hidden_[i] = !hidden_[i];
  buildField(i);
}

void SettingPassword::SimpanPassword() {
  auto slot = [&](int i) { return ctx_.formSlots.EditTextku(slotOf(i).toStdString()); };
  // An empty string means the check passed; otherwise it is the message to show, and no question
  // is asked.
  const std::string refused = profile::cekPassword(slot(0), slot(1), slot(2));
  if (!refused.empty()) {
    ctx_.ui().toast(refused);
    return;
  }
  QPointer<SettingPassword> self(this);
  showAlertDialogProses(this, profile::kYakinUbahPassword, [self] {
    if (!self) return;
    popDialog(self);
    // Taken out of self first, because the screen may be gone by the time the request returns.
    Context& ctx = self->ctx_;
    auto slot = [&](int i) { return ctx.formSlots.EditTextku(slotOf(i).toStdString()); };
    bool ok = false;
    guarded(ctx, "ubah-password", [&] { ok = profile::SimpanPassword(ctx, slot(0), slot(1)); });
    // After a failure the fields keep their text for another try. If the screen has gone, its
    // destructor has already emptied the slots.
    if (!ok || !self) return;
    // The passwords are not kept on the screen once the server has the new one.
    for (int i = 0; i < 3; ++i) ctx.formSlots.setEdit(slotOf(i).toStdString())->setText("");
  });
}

}  // namespace lumora::app
