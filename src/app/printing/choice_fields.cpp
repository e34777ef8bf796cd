/*
 * Builds the form fields whose values live in the context's form slots: a drop-down and a date.
 * Each fills itself from its slot when built and writes the user's choice back, so the slot holds
 * the value and the widget only shows it. Nothing here watches the slots: after a change from
 * elsewhere, a drop-down shows it only once redraw() runs.
 */
#include "app/printing/choice_fields.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/common/assets.h"
#include "app/common/theme.h"
#include "common/context.h"
#include "common/dates.h"

namespace lumora::app {
namespace {

const char* kFieldStyle =
    "QComboBox, QDateEdit { background: white; border: 1px solid #c7ccd4; border-radius: 8px; padding: 6px 10px;"
    " color: black; }"
    "QComboBox:focus, QDateEdit:focus { border: 1px solid #2196f3; }"
    "QComboBox::drop-down, QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
    " width: 22px; border: none; }"
    "QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/images/arrow_down.png); width: 12px; height: 8px; }";

QLabel* caption(const Context& ctx, const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName("fieldCaption");
  // Plain text, so a caption holding "<" or "&" shows as written.
  l->setTextFormat(Qt::PlainText);
  l->setFont(sizedFont(ctx.setting_size.font_kecil, true));
  l->setStyleSheet("color: rgba(0,0,0,222);");
  return l;
}

}  // namespace

ChoiceBox::ChoiceBox(Context& ctx, const QStringList& choices, const QString& slot, const QString& title,
                     bool searchable, std::function<void(const QString&)> onChosen, QWidget* parent)
    : QWidget(parent), ctx_(ctx), slot_(slot), combo_(new QComboBox) {
  initAssets();  // the arrow picture of the style
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, 6, 10, 6);
  col->setSpacing(4);
  if (!title.isEmpty()) col->addWidget(caption(ctx, title));
  combo_->setObjectName("choice_" + slot);
  combo_->setStyleSheet(kFieldStyle);
  combo_->setFont(sizedFont(ctx.setting_size.font_kecil));
  combo_->addItems(choices);
  combo_->setPlaceholderText("Pilih " + title);
  combo_->setMinimumContentsLength(8);
  if (searchable) {
    // Comes first: the line edit and the completer used below exist only in an editable box.
    combo_->setEditable(true);
    // Typed text is only a search and never joins the choices.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->lineEdit()->setPlaceholderText("Pencarian " + title);
    // Finds the typed letters anywhere in a choice: "opi" finds "Kopi".
    combo_->completer()->setFilterMode(Qt::MatchContains);
    combo_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    combo_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  }
  col->addWidget(combo_);
  redraw();
  connect(combo_, &QComboBox::activated, this, [this, onChosen](int index) {
    if (syncing_ || index < 0) return;
    const QString choice = combo_->itemText(index);
    // onChosen takes the place of the slot write. The redraw below reads the slot again, so with a
    // named slot onChosen has to store the choice there, or the box falls back to the old one.
    if (onChosen) onChosen(choice);
    else ctx_.formSlots.setSpinnertxt(slot_.toStdString(), choice.toStdString());
    redraw();
  });
}

void ChoiceBox::redraw() {
  if (slot_.isEmpty()) return;  // bound to no slot: its owner shows the choice
  // While this is set, the activated handler returns at once, so showing a value is not taken for
  // a choice.
  syncing_ = true;
  const QString value = QString::fromStdString(ctx_.formSlots.getSpinnertxt(slot_.toStdString()));
  // A value not among the choices gives index -1, which selects nothing. An editable box still
  // shows that value, through the edit text set next.
  combo_->setCurrentIndex(combo_->findText(value));
  if (combo_->isEditable()) combo_->setEditText(value);
  syncing_ = false;
}

DateBox::DateBox(Context& ctx, const QString& slot, const QString& label, QDate first, QWidget* parent)
    : QWidget(parent), ctx_(ctx), slot_(slot), edit_(new QDateEdit) {
  initAssets();
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, 6, 10, 6);
  col->setSpacing(4);
  col->addWidget(caption(ctx, label));
  const std::string key = slot.toStdString();
  // An empty slot gets the clock's date right away, so the form has a date even if the user never
  // touches the field.
  if (ctx.formSlots.getDateku(key).empty()) ctx.formSlots.setDate(key, getDate(ctx.clock()));
  edit_->setObjectName("date_" + slot);
  edit_->setStyleSheet(kFieldStyle);
  edit_->setFont(sizedFont(ctx.setting_size.font_kecil));
  edit_->setCalendarPopup(true);
  edit_->setDisplayFormat("d MMM yyyy");
  edit_->setMinimumDate(first);
  edit_->setMaximumDate(QDate(2102, 1, 1));
  edit_->setDate(QDate::fromString(QString::fromStdString(ctx.formSlots.getDateku(key)), "yyyy-MM-dd"));
  col->addWidget(edit_);
  // Connected after the first setDate, so filling the field does not write to the slot. The
  // display and the slot differ in form: "5 Mar 2024" is stored as "2024-03-05".
  connect(edit_, &QDateEdit::dateChanged, this, [this](QDate d) {
    ctx_.formSlots.setDate(slot_.toStdString(), d.toString("yyyy-MM-dd").toStdString());
  });
}

}  // namespace lumora::app
