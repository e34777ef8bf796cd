/*
 * Two option controls that keep their state in a form slot of the Context, found by the number
 * given as no. Each fills an empty slot first, then builds its buttons and marks them from what
 * the slot holds. A click changes the slot before the marks are drawn again, so the slot decides
 * and the buttons only mirror it. Options and buttons are paired by index, so both lists must stay
 * in the same order and of the same length.
 */
#include "app/forms/check_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "common/context.h"
#include "forms/option_text.h"

namespace lumora::app {
namespace {

forms::SlotKey keyOf(const QString& no) { return forms::SlotKey(no.toStdString()); }

// An option as a button's label: "&" shown as itself, not as a shortcut mark ("Online & Offline").
QString buttonText(QString option) { return option.replace('&', QStringLiteral("&&")); }

std::vector<QString> optionsOf(const QString& data) {
  std::vector<QString> out;
  for (const auto& part : forms::splitOptions(data.toStdString())) out.push_back(QString::fromStdString(part));
  return out;
}

}  // namespace

CheckBox::CheckBox(Context& ctx, const QString& judul, const QString& value, const QString& data, const QString& no,
                   QWidget* parent)
    : QWidget(parent), ctx_(ctx), no_(no), options_(optionsOf(data)) {
  setObjectName("CheckBox");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // Seeding comes before any row exists because the setIsidata call at the end of the constructor
  // marks the rows from the slot alone and never looks at value.
  if (ctx_.formSlots.getCheckBox(keyOf(no_)).empty()) ctx_.formSlots.setCheckBox(keyOf(no_), value.toStdString());

  auto* column = new QWidget;
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  auto* title = new QLabel("Pilih " + judul);
  title->setObjectName("checkBoxTitle");
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setAlignment(Qt::AlignCenter);
  title->setFont(sizedFont(ctx.setting_size.font_sedang, true));
  col->addWidget(title);
  for (const QString& option : options_) {
    auto* row = new QCheckBox(buttonText(option));
    row->setObjectName("checkBoxRow");
    row->setFont(sizedFont(ctx.setting_size.font_kecil));
    row->setCursor(Qt::PointingHandCursor);
    // clicked fires for the user's clicks but not for setChecked, so setIsidata can set the marks
    // without coming back here. The lambda keeps the raw option, since the row's own text has its
    // "&" doubled and would not match the slot.
    connect(row, &QCheckBox::clicked, this, [this, option](bool ticked) { clickCheckBox(option, ticked); });
    rows_.push_back(row);
    col->addWidget(row);
  }
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 6, 10, 6);
  outer->addWidget(getdiv(column));
  setIsidata();
}

QString CheckBox::slotText() const { return QString::fromStdString(ctx_.formSlots.getCheckBox(keyOf(no_))); }

void CheckBox::setIsidata() {
  const std::string slot = ctx_.formSlots.getCheckBox(keyOf(no_));
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->setChecked(forms::detectData(slot, options_[i].toStdString()));
}

// Works out the new slot text from the current one, stores it, then marks all rows again and not
// just the clicked one. Two options with the same text therefore show the same mark.
void CheckBox::clickCheckBox(const QString& option, bool ticked) {
  auto key = keyOf(no_);
  ctx_.formSlots.setCheckBox(key, forms::clickCheckBoxText(ctx_.formSlots.getCheckBox(key), option.toStdString(), ticked));
  setIsidata();
}

RadioBottomm::RadioBottomm(Context& ctx, const QString& judul, const QString& value, const QString& data,
                           const QString& no, QWidget* parent)
    : QWidget(parent), ctx_(ctx), no_(no), options_(optionsOf(data)) {
  setObjectName("RadioBottomm");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto key = keyOf(no_);
  if (ctx_.formSlots.getSpinnertxt(key).empty()) ctx_.formSlots.setSpinnertxt(key, value.toStdString());
  selection_ = QString::fromStdString(ctx_.formSlots.getSpinnertxt(key));

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 6, 0, 6);
  col->setSpacing(0);
  auto* title = TextViewgrey(ctx, judul, ctx.setting_size.tinggi_bar);
  title->setObjectName("radioTitle");
  col->addWidget(title);
  col->addWidget(Margin(10));
  // Each radio button gets its own rowBox as parent, and Qt's automatic exclusion works only
  // between siblings. The group is what makes the buttons exclude one another.
  auto* group = new QButtonGroup(this);
  for (const QString& option : options_) {
    auto* b = new QRadioButton(buttonText(option));
    b->setObjectName("radioOption");
    b->setFont(sizedFont(ctx.setting_size.font_kecil));
    b->setCursor(Qt::PointingHandCursor);
    b->setContentsMargins(20, 0, 0, 0);
    group->addButton(b);
    connect(b, &QRadioButton::clicked, this, [this, option] { choose(option); });
    buttons_.push_back(b);
    auto* rowBox = new QWidget;
    auto* row = new QVBoxLayout(rowBox);
    row->setContentsMargins(24, 4, 10, 4);
    row->addWidget(b);
    col->addWidget(rowBox);
  }
  getDataRadio();
}

// The option is not checked against options_: a text outside the list is stored all the same and
// leaves every button unmarked.
void RadioBottomm::choose(const QString& option) {
  ctx_.formSlots.setSpinnertxt(keyOf(no_), option.toStdString());
  selection_ = option;
  getDataRadio();
}

void RadioBottomm::getDataRadio() {
  QButtonGroup* group = buttons_.empty() ? nullptr : buttons_.front()->group();
  // An exclusive group refuses to uncheck its checked button, so exclusion is off while the marks
  // are set. Otherwise a selection matching no option would leave the old mark standing.
  if (group) group->setExclusive(false);
  bool marked = false;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // Only the first match is marked: with options A, B, A and selection A, index 0 goes on and
    // index 2 stays off.
    bool on = !marked && options_[i] == selection_;
    buttons_[i]->setChecked(on);
    marked = marked || on;
  }
  if (group) group->setExclusive(true);
}

}  // namespace lumora::app
