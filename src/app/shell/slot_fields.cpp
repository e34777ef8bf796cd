/*
 * Builds form controls that each mirror one slot of ctx.formSlots. Each constructor adds a
 * caption, fills the control from the slot and then connects the change signal, so filling does
 * not write back; from then on a user's change goes straight to the slot. Nothing flows the other
 * way after construction, so a slot changed elsewhere shows when the control is built anew. The
 * handlers hold ctx by reference, so the context must outlive the widgets.
 */
#include "app/shell/slot_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

#include "app/common/theme.h"
#include "common/context.h"
#include "common/dates.h"

namespace lumora::app {
namespace {

QLabel* caption(const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName("slotCaption");
  l->setStyleSheet("color: #0f2e48; font-weight: bold;");
  return l;
}

const QString kFieldStyle = QStringLiteral(
    "background: white; border: 1px solid #c5cfdb; border-radius: 6px; padding: 4px 8px; min-height: 24px;");

}  // namespace

SlotDateField::SlotDateField(Context& ctx, const QString& slot, const QString& label, const QDate& first,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName("slotDate" + slot);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  col->addWidget(caption(label));
  edit_ = new QDateEdit;
  edit_->setObjectName("dateEdit" + slot);
  edit_->setCalendarPopup(true);
  edit_->setDisplayFormat("dd/MM/yyyy");
  edit_->setMinimumDate(first);
  edit_->setMaximumDate(QDate(2102, 12, 31));
  edit_->setStyleSheet("QDateEdit { " + kFieldStyle + " }");
  QString held = QString::fromStdString(ctx.formSlots.getDateku(slot.toStdString()));
  // Today is written to the slot as well as shown: the signal is not connected yet, and a reader
  // of the slot would find it empty until the user changed the date.
  if (held.isEmpty()) {
    held = QString::fromStdString(getDate(ctx.clock()));
    ctx.formSlots.setDate(slot.toStdString(), held.toStdString());
  }
  edit_->setDate(QDate::fromString(held, "yyyy-MM-dd"));
  connect(edit_, &QDateEdit::dateChanged, this, [&ctx, slot](const QDate& d) {
    ctx.formSlots.setDate(slot.toStdString(), d.toString("yyyy-MM-dd").toStdString());
  });
  col->addWidget(edit_);
}

SlotDropDown::SlotDropDown(Context& ctx, const QString& options, const QString& slot, const QString& title,
                           QWidget* parent)
    : QWidget(parent) {
  setObjectName("slotDropDown" + slot);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  col->addWidget(caption(title));
  combo_ = new QComboBox;
  combo_->setObjectName("dropDown" + slot);
  combo_->setStyleSheet("QComboBox { " + kFieldStyle + " }");
  combo_->setPlaceholderText("Pilih " + title);
  combo_->addItems(options.split("_!_"));
  // findText gives -1 for a held text that is not among the options; no entry is chosen then and
  // the placeholder shows.
  combo_->setCurrentIndex(combo_->findText(QString::fromStdString(ctx.formSlots.getSpinnertxt(slot.toStdString()))));
  // textActivated fires on a choice by the user and not on a change made by the program.
  connect(combo_, &QComboBox::textActivated, this, [&ctx, slot](const QString& text) {
    ctx.formSlots.setSpinnertxt(slot.toStdString(), text.toStdString());
  });
  col->addWidget(combo_);
}

SlotCheckList::SlotCheckList(Context& ctx, const QString& title, const QStringList& options, const QString& slot,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName("slotCheckList" + slot);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  col->addWidget(caption("Pilih " + title));
  const QString held = QString::fromStdString(ctx.formSlots.getCheckBox(slot.toStdString()));
  // Splitting an empty string yields one empty name and not an empty list, hence the separate case
  // here and in the handler.
  const QStringList ticked = held.isEmpty() ? QStringList() : held.split("_!_");
  for (const QString& option : options) {
    auto* box = new QCheckBox(option);
    box->setObjectName("check_" + option);
    box->setChecked(ticked.contains(option));
    connect(box, &QCheckBox::toggled, this, [&ctx, slot, option](bool on) {
      // The slot is read again at each toggle because the other boxes write to it too. Removing
      // the name before adding it keeps it from standing twice and puts it last: from A_!_B,
      // unticking A leaves B, and ticking it again gives B_!_A.
      const QString now = QString::fromStdString(ctx.formSlots.getCheckBox(slot.toStdString()));
      QStringList names = now.isEmpty() ? QStringList() : now.split("_!_");
      names.removeAll(option);
      if (on) names.append(option);
      ctx.formSlots.setCheckBox(slot.toStdString(), names.join("_!_").toStdString());
    });
    boxes_.append(box);
    col->addWidget(box);
  }
}

}  // namespace lumora::app
