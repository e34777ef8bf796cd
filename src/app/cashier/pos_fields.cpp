/*
 * Builds input widgets tied to named form slots of the Context. Each builder reads its slot once
 * to choose the starting state and only then connects the change signal, so building a field never
 * writes the slot and an untouched field leaves it as it was. Later changes go one way, from
 * widget to slot. The handlers keep a plain pointer to the Context, which must outlive the
 * widgets.
 */
#include "app/cashier/pos_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QVBoxLayout>

#include "common/context.h"

namespace lumora::app {
namespace {

constexpr const char* kJoin = "_!_";

// The layout makes label and field children of the returned box, which has no parent yet: the
// caller must place or delete it.
QWidget* titled(const QString& title, QWidget* field, const QString& objectName) {
  auto* box = new QWidget;
  box->setObjectName(objectName + "Box");
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 6, 0, 6);
  col->setSpacing(4);
  auto* label = new QLabel(title);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet("color: #2196F3; font-weight: bold;");
  col->addWidget(label);
  col->addWidget(field);
  return box;
}

const char* kFieldStyle =
    "QComboBox, QDateTimeEdit { border: 1px solid #c5ccd6; border-radius: 8px; padding: 6px 10px; background: white;"
    " color: #1f2937; min-height: 22px; }";

}  // namespace

QStringList splitOptions(const QString& joined) {
  // Splitting an empty string would give one empty name, not none.
  if (joined.isEmpty()) return {};
  return joined.split(kJoin);
}

QWidget* posSpinner(Context& ctx, const QStringList& options, const QString& slot, const QString& title,
                    const QString& objectName) {
  auto* combo = new QComboBox;
  combo->setObjectName(objectName);
  combo->setStyleSheet(kFieldStyle);
  combo->addItems(options);
  const QString current = QString::fromStdString(ctx.formSlots.getSpinnertxt(slot.toStdString()));
  // A slot text that is not among the options gives -1: the first option stays shown and the slot
  // keeps its text until a change.
  const int at = combo->findText(current);
  if (at >= 0) combo->setCurrentIndex(at);
  Context* c = &ctx;
  const std::string key = slot.toStdString();
  QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                   [c, key](const QString& text) { c->formSlots.setSpinnertxt(key, text.toStdString()); });
  return titled(title, combo, objectName);
}

QWidget* posCheckList(Context& ctx, const QString& title, const QStringList& options, const QString& slot,
                      const QString& objectName) {
  auto* list = new QWidget;
  list->setObjectName(objectName);
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(4, 0, 0, 0);
  col->setSpacing(2);
  Context* c = &ctx;
  const std::string key = slot.toStdString();
  const QStringList ticked = splitOptions(QString::fromStdString(ctx.formSlots.getCheckBox(key)));
  for (const QString& option : options) {
    auto* box = new QCheckBox(option);
    box->setObjectName(objectName + "Option");
    box->setChecked(ticked.contains(option));
    QObject::connect(box, &QCheckBox::toggled, box, [c, key, option](bool on) {
      // Read again at each toggle, since the other boxes write the same slot. Removing before
      // appending keeps a name once and moves it to the end: with "A_!_B", unticking A leaves "B"
      // and ticking it again gives "B_!_A".
      QStringList names = splitOptions(QString::fromStdString(c->formSlots.getCheckBox(key)));
      names.removeAll(option);
      if (on) names.append(option);
      c->formSlots.setCheckBox(key, names.join(kJoin).toStdString());
    });
    col->addWidget(box);
  }
  return titled("Pilih " + title, list, objectName);
}

QWidget* posDateTime(Context& ctx, const QString& slot, const QString& label, QDate first, const QString& objectName) {
  auto* edit = new QDateTimeEdit;
  edit->setObjectName(objectName);
  edit->setStyleSheet(kFieldStyle);
  edit->setDisplayFormat("dd/MM/yyyy HH:mm");
  edit->setCalendarPopup(true);
  edit->setMinimumDateTime(QDateTime(first, QTime(0, 0)));
  const std::string key = slot.toStdString();
  // Only the first 16 characters are parsed, so a time stored as 09:30:15 is read as 09:30. An
  // empty or unreadable slot shows the present time instead, without writing it.
  const QDateTime held =
      QDateTime::fromString(QString::fromStdString(ctx.formSlots.getDateku(key)).left(16), "yyyy-MM-dd HH:mm");
  edit->setDateTime(held.isValid() ? held : QDateTime::currentDateTime());
  Context* c = &ctx;
  QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [c, key](const QDateTime& t) {
    c->formSlots.setDate(key, t.toString("yyyy-MM-dd HH:mm").toStdString());
  });
  return titled(label, edit, objectName);
}

}  // namespace lumora::app
