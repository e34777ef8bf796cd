/*
 * Turns lists of choices into drop-down controls that read and write one form slot each. A control
 * gives an empty slot its starting value, builds its title and field, and calls redraw, which
 * reads the slot again for the text it shows. A pick from a popup, a dialog or a combo box arrives
 * as an index into choices_ and goes through choose, which runs the change action or writes the
 * slot itself, then redraws. The two searchable controls share ChoiceList, which reports picks by
 * signal and leaves closing to whoever opened it. Those indexes hold because the lists are built
 * in the order of choices_ and never re-sorted.
 */
#include "app/forms/spinner.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QApplication>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/forms/set_edit_tex.h"
#include "common/context.h"
#include "sales/commission_text.h"

namespace lumora::app {
namespace {

const QColor kBoxBorder(0xd0, 0xd5, 0xdd);

forms::SlotKey keyOf(const QString& no) { return forms::SlotKey(no.toStdString()); }

// A white rounded box with a thin border, painted by itself.
class WhiteBox : public QFrame {
 public:
  explicit WhiteBox(double radius) : radius_(radius) { setAttribute(Qt::WA_TranslucentBackground); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1 wide and centred on the path, so moving the path in by half a pixel keeps the
    // whole line inside the widget. At width 100 the edges run at 0.5 and 99.5, and the strokes
    // cover 0 to 1 and 99 to 100.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, radius_, radius_);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(hasFocus() || isAncestorOf(focusWidget()) ? QColor(0x21, 0x96, 0xf3) : kBoxBorder, 1));
    p.drawPath(path);
  }

 private:
  double radius_;
};

QLabel* plainLabel(const QString& text, double size, bool bold) {
  auto* l = new QLabel(text);
  l->setTextFormat(Qt::PlainText);
  l->setFont(sizedFont(size, bold));
  l->setWordWrap(true);
  return l;
}

}  // namespace

namespace {

class WheelOnlyWithFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Wheel) return false;
    auto* w = qobject_cast<QWidget*>(o);
    // The focus may sit in a child of w, such as an inner editor, and that counts as w being in
    // use. With no focus widget at all, isAncestorOf answers false and the wheel is held back.
    if (!w || w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) return false;
    // Left to the widgets around it: the form or dialog scrolls.
    e->ignore();
    // Returning true keeps the event from w. The ignored state set above is still needed, because
    // it is what makes Qt offer the wheel to the parent.
    return true;
  }
};

}  // namespace

void wheelOnlyWithFocus(QWidget* w) {
  if (!w) return;
  // With WheelFocus, Qt would focus w on the wheel event itself, and the filter's focus test would
  // then let the wheel through. Other policies stay as they are.
  if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
  // The filter is a child of w and is deleted with it. Each call adds another filter, so one call
  // per widget is enough.
  w->installEventFilter(new WheelOnlyWithFocus(w));
}

// extraStyle is appended last, so its rules win over the ones here where they are equally
// specific. The 26 px drop-down width matches the strip in which paintEvent draws the arrow, so
// change both together.
FlatComboBox::FlatComboBox(const QString& extraStyle, QWidget* parent) : QComboBox(parent) {
  setStyleSheet("QComboBox { border: none; background: transparent; padding: 6px 4px; color: black; }"
                "QComboBox::drop-down { border: none; width: 26px; }" + extraStyle);
  // Reached by the keyboard only: neither a wheel passing over it nor a choice made with the mouse leaves
  // it with the focus, so scrolling the form or dialog afterwards never turns it.
  setFocusPolicy(Qt::TabFocus);
}

void FlatComboBox::wheelEvent(QWheelEvent* e) {
  if (!hasFocus()) {
    e->ignore();
    return;
  }
  QComboBox::wheelEvent(e);
}

void FlatComboBox::paintEvent(QPaintEvent* e) {
  QComboBox::paintEvent(e);
  QPainter p(this);
  // Drawn after the base class so that the arrow lies on top. In a box 36 high the 24 px icon
  // starts at (36 - 24) / 2 = 6, and it leaves 2 px free at the right edge.
  paintFormIcon(p, FormIcon::dropDown, QRectF(width() - 26, (height() - 24) / 2.0, 24, 24), QColor(0x61, 0x61, 0x61));
}

std::vector<forms::OptionChoice> optionChoices(const QString& data) { return forms::choicesOf(data.toStdString()); }

ChoiceControl::ChoiceControl(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value,
                             const QString& no, const QString& judul, ChoiceAction onChanged, QWidget* parent)
    : QWidget(parent), ctx_(ctx), choices_(std::move(choices)), value_(value), no_(no), judul_(judul),
      onChanged_(std::move(onChanged)) {
  // Maximum makes the size hint the upper limit for the height, so spare space in a form does not
  // stretch the control.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // Must run before a derived constructor calls redraw, which reads the slot. Only the text is
  // filled in; the slot's id stays as it was.
  if (ctx_.formSlots.getSpinnertxt(keyOf(no_)).empty()) ctx_.formSlots.setSpinnertxt(keyOf(no_), value_.toStdString());
}

QString ChoiceControl::slotText() const { return QString::fromStdString(ctx_.formSlots.getSpinnertxt(keyOf(no_))); }

// Does not touch the slot. The text shown still comes from there, so a new value here affects only
// the title line's colour.
void ChoiceControl::setValue(const QString& value) {
  value_ = value;
  redraw();
}

void ChoiceControl::choose(const forms::OptionChoice& choice) {
  if (onChanged_) {
    // On this path neither the slot nor value_ is written here. value_ keeps its old content until
    // setValue is called, even when the action has changed the slot.
    guarded(ctx_, "drop-down change", [&] { onChanged_(choice); });
  } else {
    ctx_.formSlots.setSpinnertxt(keyOf(no_), choice.text);
    // The id goes in along with the text, because two choices may share a text and only the id
    // then tells them apart.
    ctx_.formSlots.setSpinnerId(keyOf(no_), choice.id);
    value_ = QString::fromStdString(choice.text);
  }
  redraw();
}

// Installs the layout on the control itself, so a derived constructor calls it once, and before
// redraw, since colourTitleLine uses titleLine_ without a null check. With lineWhenEmpty the title
// line keeps its place even when the title is empty.
QVBoxLayout* ChoiceControl::addTitle(double headingSize, double lineSize, bool lineWhenEmpty) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, 6, 10, 6);
  col->setSpacing(4);
  heading_ = plainLabel(judul_, headingSize, true);
  heading_->setObjectName("choiceHeading");
  // Placed before shown: a label shown with no parent would open as a window of its own and take
  // the keyboard from the main window.
  col->addWidget(heading_);
  heading_->setVisible(!judul_.isEmpty());
  titleLine_ = plainLabel(judul_, lineSize, false);
  titleLine_->setObjectName("choiceTitleLine");
  col->addWidget(titleLine_);
  titleLine_->setVisible(lineWhenEmpty || !judul_.isEmpty());
  return col;
}

void ChoiceControl::colourTitleLine(bool red) {
  // Starts from the label's current palette so that only the text colour changes and the other
  // roles are kept.
  QPalette pal = titleLine_->palette();
  pal.setColor(QPalette::WindowText, red ? kRequiredEmptyColor : kLabelColor);
  titleLine_->setPalette(pal);
}

ChoiceList::ChoiceList(const std::vector<forms::OptionChoice>& choices, const QString& judul, double fontSize,
                       QWidget* parent)
    : QWidget(parent), choices_(choices) {
  setObjectName("choiceList");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(8, 8, 8, 8);
  col->setSpacing(6);
  search_ = new QLineEdit;
  search_->setObjectName("choiceSearch");
  search_->setPlaceholderText("Pencarian " + judul);
  search_->setFont(sizedFont(fontSize));
  search_->setClearButtonEnabled(true);
  search_->setStyleSheet("QLineEdit { border: 1px solid #c7ccd4; border-radius: 8px; padding: 6px 8px; background: white; }");
  col->addWidget(search_);
  list_ = new QListWidget;
  list_->setObjectName("choiceItems");
  list_->setFont(sizedFont(fontSize));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setStyleSheet(
      "QListWidget { background: white; outline: none; }"
      "QListWidget::item { padding: 7px 6px; color: black; }"
      "QListWidget::item:selected { background: #e3f2fd; color: black; }"
      "QListWidget::item:hover { background: #f1f5fb; }");
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideRight);
  // Indexed in step with choices_ below, so it must hold one text for each choice.
  const auto texts = forms::shownTexts(choices_);
  for (size_t i = 0; i < choices_.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(texts[i]), list_);
    // The row carries its index in choices_. That number is what chosen sends, and the search
    // hides rows without removing them, so it stays valid.
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  col->addWidget(list_, 1);

  delay_ = new QTimer(this);
  delay_->setObjectName("searchDelay");
  delay_->setSingleShot(true);
  delay_->setInterval(1000);
  connect(delay_, &QTimer::timeout, this, &ChoiceList::applySearch);
  // Each change starts the timer afresh. Keystrokes at 0 s and 0.4 s lead to a single search at
  // 1.4 s. The empty qOverload picks the start() that uses the interval set above.
  connect(search_, &QLineEdit::textChanged, delay_, qOverload<>(&QTimer::start));
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit chosen(item->data(Qt::UserRole).toInt()); });
  // Covers Enter pressed while the list itself has the focus; eventFilter watches only the search
  // box.
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { emit chosen(item->data(Qt::UserRole).toInt()); });
  search_->installEventFilter(this);
  // Giving the focus to the ChoiceList puts the cursor in the search box, from where the arrow
  // keys and Enter also work the list.
  setFocusProxy(search_);
}

std::vector<int> ChoiceList::shownIndexes() const {
  std::vector<int> out;
  for (int i = 0; i < list_->count(); ++i)
    if (!list_->item(i)->isHidden()) out.push_back(list_->item(i)->data(Qt::UserRole).toInt());
  return out;
}

void ChoiceList::applySearch() {
  // When Enter applies the search early, the pending timer would otherwise run the same search
  // again.
  delay_->stop();
  const QString wanted = search_->text();
  for (int i = 0; i < list_->count(); ++i)
    list_->item(i)->setHidden(!list_->item(i)->text().contains(wanted, Qt::CaseInsensitive));
  // A hidden row must not stay current. With none current, currentRow is -1, so the next Down key
  // starts looking at row 0.
  if (list_->currentItem() && list_->currentItem()->isHidden()) list_->setCurrentItem(nullptr);
}

bool ChoiceList::eventFilter(QObject* o, QEvent* e) {
  if (o == search_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
      int step = k->key() == Qt::Key_Down ? 1 : -1;
      int row = list_->currentRow();
      // Steps over rows the search has hidden: with only rows 0 and 3 shown and 0 current, Down
      // passes 1 and 2 and lands on 3. If no shown row is left in that direction, the current one
      // stays.
      for (int r = row + step; r >= 0 && r < list_->count(); r += step)
        if (!list_->item(r)->isHidden()) {
          list_->setCurrentRow(r);
          break;
        }
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      emit cancelled();
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Within a second of the last keystroke the list may still show the old matches, so the
      // typed text is applied before anything is picked.
      if (delay_->isActive()) applySearch();
      QListWidgetItem* item = list_->currentItem();
      if (!item || item->isHidden()) {
        auto shown = shownIndexes();
        // Nothing matches: the key is swallowed and the list stays open for another search.
        if (shown.empty()) return true;
        emit chosen(shown.front());
      } else {
        emit chosen(item->data(Qt::UserRole).toInt());
      }
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

Spinner::Spinner(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value, const QString& no,
                 const QString& judul, ChoiceAction onChanged, QWidget* parent)
    : ChoiceControl(ctx, std::move(choices), value, no, judul, std::move(onChanged), parent) {
  setObjectName("Spinner");
  const auto& sz = ctx.setting_size;
  QVBoxLayout* col = addTitle(sz.font_kecil, sz.font_sedang - 3, true);

  auto* box = new WhiteBox(10);
  field_ = box;
  box->setObjectName("spinnerField");
  box->setCursor(Qt::PointingHandCursor);
  box->setFocusPolicy(Qt::StrongFocus);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(14, 10, 8, 10);
  fieldLabel_ = new QLabel;
  fieldLabel_->setObjectName("spinnerText");
  fieldLabel_->setTextFormat(Qt::PlainText);
  fieldLabel_->setFont(sizedFont(sz.font_sedang));
  // Ignored keeps a long slot text from widening the form; the label takes whatever width the row
  // has left.
  fieldLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Holds the height of one text line, so the field does not shrink while the slot is empty.
  fieldLabel_->setMinimumHeight(QFontMetrics(fieldLabel_->font()).height());
  row->addWidget(fieldLabel_, 1);
  auto* arrow = new QLabel;
  arrow->setPixmap(formIcon(FormIcon::dropDown, QColor(0x61, 0x61, 0x61), 22).pixmap(22, 22));
  row->addWidget(arrow);
  box->installEventFilter(this);
  col->addWidget(box);
  // Needs both titleLine_ and fieldLabel_ to exist, so it comes last. Being called from the
  // constructor, it runs Spinner's own redraw even if a subclass overrides it.
  redraw();
}

double Spinner::fontSize() const { return ctx_.setting_size.font_sedang; }

QString Spinner::fieldText() const { return fieldLabel_->text(); }

void Spinner::redraw() {
  fieldLabel_->setText(slotText());
  // The colour follows value_ while the text follows the slot, so the two can differ. A title such
  // as "* Nama" is red with an empty value_ and turns blue once choose has stored a text.
  red_ = isRequiredLabel(judul_) && value_.isEmpty();
  colourTitleLine(red_);
}

bool Spinner::eventFilter(QObject* o, QEvent* e) {
  if (o == field_) {
    if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      // Opens on release, and only inside the field, so pressing and then dragging away cancels.
      // open is virtual, so a SpinnerDialog shows its dialog from here.
      if (m->button() == Qt::LeftButton && field_->rect().contains(m->position().toPoint())) open();
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        open();
        return true;
      }
    }
    // The border's colour depends on the focus, so the box is repainted; the event itself still
    // goes on to it.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) field_->update();
  }
  return ChoiceControl::eventFilter(o, e);
}

ChoiceList* Spinner::open() {
  // Closes a popup left from an earlier call, so a spinner has at most one open.
  closeList();
  auto* popup = new QFrame(this, Qt::Popup);
  popup->setObjectName("spinnerPopup");
  // close() deletes the popup later, from the event loop, so the list can still return from the
  // signal whose handler closed it.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setStyleSheet("#spinnerPopup { background: white; border: 1px solid #c7ccd4; border-radius: 4px; }");
  auto* col = new QVBoxLayout(popup);
  col->setContentsMargins(1, 1, 1, 1);
  auto* list = new ChoiceList(choices_, judul_, fontSize());
  col->addWidget(list);
  connect(list, &ChoiceList::chosen, this, [this](int i) {
    // The popup goes away before the change action runs. The index fits choices_ because the list
    // was filled from a copy of the same vector.
    closeList();
    choose(choices_.at(static_cast<size_t>(i)));
    field_->setFocus();
  });
  connect(list, &ChoiceList::cancelled, this, [this] {
    closeList();
    field_->setFocus();
  });
  popup_ = popup;
  openList_ = list;

  // As wide as the field, at most 350 high, under the field (above it when there is no room below).
  const int width = std::max(field_->width(), 200);
  // Asked only after the list is in the layout, as the hint depends on the contents.
  int height = std::min(350, popup->sizeHint().height());
  QPoint at = field_->mapToGlobal(QPoint(0, field_->height() + 2));
  if (QScreen* screen = field_->screen()) {
    QRect area = screen->availableGeometry();
    // Example: a field 40 high at y = 900 puts the list at 942. With a height of 350 it would end
    // at 1292, past a screen bottom of 1039, so it moves to 942 - 40 - 350 - 4 = 548 and ends 2
    // above the field. If it fits neither way, it stays below.
    if (at.y() + height > area.bottom() && at.y() - field_->height() - height - 4 >= area.top())
      at.setY(at.y() - field_->height() - height - 4);
  }
  popup->setGeometry(QRect(at, QSize(width, height)));
  popup->show();
  list->searchBox()->setFocus();
  return list;
}

void Spinner::closeList() {
  // popup_ is a QPointer and turns null when the popup is deleted after closing by itself, for
  // example on a click outside. SpinnerDialog never sets it, so this does not close a dialog.
  if (popup_) popup_->close();
  popup_ = nullptr;
  openList_ = nullptr;
}

SpinnerDialog::SpinnerDialog(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value,
                             const QString& no, const QString& judul, ChoiceAction onChanged, QWidget* parent)
    : Spinner(ctx, std::move(choices), value, no, judul, std::move(onChanged), parent) {
  setObjectName("SpinnerDialog");
}

ChoiceList* SpinnerDialog::open() {
  DialogHost* host = dialogHostOf(this);
  // Without a dialog host there is nowhere to show the card, so callers must be ready for null.
  if (!host) return nullptr;
  auto* card = new QFrame;
  card->setObjectName("spinnerDialog");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#spinnerDialog { background: white; border-radius: 8px; }");
  card->setFixedWidth(500);
  card->setMaximumHeight(600);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(4, 8, 4, 8);
  auto* list = new ChoiceList(choices_, judul_, fontSize());
  col->addWidget(list);
  // The connections below belong to the card, not to the spinner, so the dialog can outlast the
  // control. The pointer then reads null: the card still closes and the choice is dropped.
  QPointer<SpinnerDialog> self(this);
  connect(list, &ChoiceList::chosen, card, [self, card](int i) {
    popDialog(card);
    if (self) self->choose(self->choices_.at(static_cast<size_t>(i)));
  });
  connect(list, &ChoiceList::cancelled, card, [card] { popDialog(card); });
  openList_ = list;
  host->open(card, true);
  list->searchBox()->setFocus();
  return list;
}

SpinnerStandar::SpinnerStandar(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value,
                               const QString& no, const QString& judul, ChoiceAction onChanged, QWidget* parent)
    : ChoiceControl(ctx, std::move(choices), value, no, judul, std::move(onChanged), parent) {
  setObjectName("SpinnerStandar");
  const auto& sz = ctx.setting_size;
  QVBoxLayout* col = addTitle(sz.font_kecil, sz.font_kecil - 2, false);

  auto* box = new WhiteBox(10);
  box->setObjectName("spinnerStandarBox");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(8, 4, 8, 4);
  combo_ = new FlatComboBox;
  combo_->setObjectName("spinnerStandarCombo");
  combo_->setFont(sizedFont(sz.font_kecil));
  // The width hint comes from a minimum of 4 characters instead of the longest entry, so long
  // choices do not widen the form. The Expanding policy then fills the row.
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setMinimumContentsLength(4);
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  combo_->setPlaceholderText("Pilih " + judul_);
  for (const auto& text : forms::shownTexts(choices_)) combo_->addItem(QString::fromStdString(text));
  // activated fires only on the user's choice, not on setCurrentIndex, so redraw can move the
  // selection without calling choose again.
  connect(combo_, &QComboBox::activated, this, [this](int i) {
    if (i >= 0 && static_cast<size_t>(i) < choices_.size()) choose(choices_[static_cast<size_t>(i)]);
  });
  row->addWidget(combo_);
  col->addWidget(box);
  redraw();
}

void SpinnerStandar::showFractionsAsPercent() {
  for (size_t i = 0; i < choices_.size(); ++i) {
    const std::string& text = choices_[i].text;
    const std::string percent = sales::percentOfFraction(nlohmann::ordered_json(text));
    // A text that percentOfFraction gives back unchanged keeps its label, except "0", which gets
    // the percent sign anyway. Only the combo's labels change; choices_ keeps the fractions, so
    // redraw still finds the slot's text.
    if (percent != text || text == "0") combo_->setItemText(static_cast<int>(i), QString::fromStdString(percent + " %"));
  }
}

bool SpinnerStandar::hintShown() const { return combo_->currentIndex() < 0; }

void SpinnerStandar::redraw() {
  // The entry whose text and id the slot holds; by text alone when none carries that id.
  const std::string slot = slotText().toStdString();
  const std::string id = ctx_.formSlots.getSpinnerId(keyOf(no_));
  int byText = -1, byBoth = -1;
  // With choices A/1 and A/2 and a slot holding A with id 2, byText is 0 and byBoth is 1, so the
  // second entry is selected. With an id that no A carries, the first A is taken.
  for (size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i].text != slot) continue;
    if (byText < 0) byText = static_cast<int>(i);
    if (byBoth < 0 && choices_[i].id == id) byBoth = static_cast<int>(i);
  }
  const int index = byBoth >= 0 ? byBoth : byText;
  // An index of -1 clears the selection, which makes the combo show its placeholder.
  combo_->setCurrentIndex(index);
  QFont f = combo_->font();
  f.setBold(index < 0);  // the hint is bold
  combo_->setFont(f);
  red_ = value_.section(' ', 0, 0) == "*";
  colourTitleLine(red_);
}

}  // namespace lumora::app
