/*
 * Date and date-time fields of the forms, with the picker dialog they open. A form slot holds each
 * field's text: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm" when the field itself writes it, or a given
 * value unchanged. redraw first runs setDataku, which settles the slot and parses it, and then
 * passes the result to the InputDropdown. A tap or key opens the picker, whose callback writes the
 * slot and redraws. Text that cannot be parsed is shown as it stands instead of being replaced.
 */
#include "app/forms/datetime.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "common/dates.h"

namespace lumora::app {
namespace {

forms::SlotKey keyOf(const QString& no) { return forms::SlotKey(no.toStdString()); }

// Takes the time from the context's clock, so default values and the picker's start follow the
// same clock. Seconds are dropped, as the slot format ends at minutes.
QDateTime nowOf(const Context& ctx) {
  LocalTime t = ctx.clock().now();
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute));
}

// std::clamp is undefined when the upper bound lies below the lower one, so last is raised to
// first. With first on 10 May and last on 1 May, any date becomes 10 May.
QDate clamp(QDate d, QDate first, QDate last) { return std::clamp(d, first, std::max(first, last)); }

QPushButton* flatButton(const QString& text, const QString& name) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(
      "QPushButton { color: #1565c0; background: transparent; border: none; border-radius: 2px; min-width: 72px;"
      " min-height: 36px; padding: 0 12px; font-weight: bold; }"
      "QPushButton:hover { background: rgba(21,101,192,20); }");
  return b;
}

}  // namespace

// Accepts one-digit months and days and ignores a time after a space or "T": "2024-3-7 10:15"
// reads as 7 March 2024. Other trailing text, as in "2024-03-07abc", fails the pattern, and a day
// that does not exist, such as 2024-02-30, fails isValid.
std::optional<QDate> readDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
  auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

// Needs both date and time, so "2024-03-07" alone gives nothing. The pattern has no end mark, so
// whatever follows the minutes is ignored: "2024-03-07 09:05:30" reads as 09:05.
std::optional<QDateTime> readDateTime(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})[ T](\\d{1,2}):(\\d{1,2})"));
  auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  QTime t(m.captured(4).toInt(), m.captured(5).toInt());
  if (!d.isValid() || !t.isValid()) return std::nullopt;
  return QDateTime(d, t);
}

// The locale is fixed so that the month names do not follow the system language: 7 March 2024 is
// always "Mar 7, 2024".
QString shortDateText(const QDate& d) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, "MMM d, yyyy"); }

InputDropdown::InputDropdown(Variant variant, const QString& label, double fontSize, std::function<void()> onTap,
                             QWidget* parent)
    : QWidget(parent), labelText_(label), onTap_(std::move(onTap)) {
  setObjectName("inputDropdown");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  // Without a label label_ stays null, which setValueText checks before colouring it.
  if (!label.isEmpty()) {
    label_ = new QLabel(label);
    label_->setObjectName("inputDropdownLabel");
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(sizedFont(fontSize));
    col->addWidget(label_);
  }
  auto* rowBox = new QWidget;
  auto* row = new QHBoxLayout(rowBox);
  text_ = new QLabel;
  text_->setObjectName("inputDropdownValue");
  text_->setTextFormat(Qt::PlainText);
  text_->setFont(sizedFont(fontSize));
  // The value's natural width is ignored so that a long text cannot widen the form; setValueText
  // sets the minimum a shown value needs. The minimum height below keeps the row one text line
  // high while it is empty.
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text_->setMinimumHeight(QFontMetrics(text_->font()).height());
  row->addWidget(text_, 1);
  auto* arrow = new QLabel;
  arrow->setPixmap(formIcon(FormIcon::dropDown, QColor(0x61, 0x61, 0x61), 22).pixmap(22, 22));
  row->addWidget(arrow);
  if (variant == Variant::date) {
    // A white box with a grey border around the value and the arrow.
    row->setContentsMargins(12, 8, 6, 8);
    rowBox->setObjectName("inputDropdownBox");
    rowBox->setAttribute(Qt::WA_StyledBackground);
    rowBox->setStyleSheet("#inputDropdownBox { background: white; border: 1px solid #bdbdbd; border-radius: 4px; }");
  } else {
    row->setContentsMargins(0, 2, 0, 2);
  }
  col->addWidget(rowBox);
}

// value_ keeps the real text, never the placeholder, so an empty field stays recognisable as
// empty. The label takes the colour of an empty required field until there is a value.
void InputDropdown::setValueText(const QString& text, const QString& placeholder) {
  value_ = text;
  text_->setText(text.isEmpty() ? placeholder : text);
  // A date is a figure: the field never grows narrower than the date it shows (a year cut to "2" reads
  // as another date).
  text_->setMinimumWidth(text.isEmpty() ? 0 : text_->fontMetrics().horizontalAdvance(text) + 2);
  text_->setStyleSheet(text.isEmpty() ? "color: rgba(0,0,0,110);" : "color: black;");
  if (label_) {
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, text.isEmpty() ? kRequiredEmptyColor : kLabelColor);
    label_->setPalette(pal);
  }
}

// Reacts on release and only inside the field, so a press can be taken back by sliding off before
// letting go.
void InputDropdown::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
}

// Makes the field usable from the keyboard, like a button. Keys it does not use go to the base
// class, which lets them travel on to the parent.
void InputDropdown::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(e);
}

DatePickerDialog::DatePickerDialog(const QDateTime& initial, QDate first, QDate last, bool withTime,
                                   std::function<void(const QDateTime&)> onPicked, QWidget* parent)
    : QWidget(parent), onPicked_(std::move(onPicked)) {
  setObjectName("datePicker");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#datePicker { background: white; border-radius: 8px; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(16, 16, 16, 8);
  col->setSpacing(10);
  calendar_ = new QCalendarWidget;
  calendar_->setObjectName("datePickerCalendar");
  calendar_->setGridVisible(false);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  calendar_->setMinimumDate(first);
  // Uses the same rule as clamp: a last date before first leaves first as the only day to choose.
  // The range and the selected date must agree, or the calendar would start on a day outside its
  // limits.
  calendar_->setMaximumDate(std::max(first, last));
  calendar_->setSelectedDate(clamp(initial.date(), first, last));
  calendar_->setMinimumSize(340, 260);
  col->addWidget(calendar_);
  // time_ exists only when a time is asked for; confirm relies on its being null otherwise and
  // then uses midnight.
  if (withTime) {
    time_ = new QTimeEdit(initial.time());
    wheelOnlyWithFocus(time_);
    time_->setObjectName("datePickerTime");
    time_->setDisplayFormat("HH:mm");
    col->addWidget(time_, 0, Qt::AlignHCenter);
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* cancelButton = flatButton("Cancel", "datePickerCancel");
  auto* ok = flatButton("OK", "datePickerOk");
  row->addWidget(cancelButton);
  row->addWidget(ok);
  col->addLayout(row);
  connect(cancelButton, &QPushButton::clicked, this, &DatePickerDialog::cancel);
  connect(ok, &QPushButton::clicked, this, &DatePickerDialog::confirm);
  // Double-clicking a day or pressing Enter on it confirms at once, without the OK button.
  connect(calendar_, &QCalendarWidget::activated, this, &DatePickerDialog::confirm);
}

// The picked value and the callback are copied out before popDialog, because the dialog's members
// must not be touched once it may be gone. The callback runs last, so it can redraw the field or
// open another dialog with this one already closed.
void DatePickerDialog::confirm() {
  QDateTime picked(calendar_->selectedDate(), time_ ? time_->time() : QTime(0, 0));
  auto onPicked = onPicked_;
  popDialog(this);
  if (onPicked) onPicked(picked);
}

// Leaves without calling onPicked_, so the field and its slot stay as they were.
void DatePickerDialog::cancel() { popDialog(this); }

void DatePickerDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Answers null when context has no dialog host; onPicked is then never called.
DatePickerDialog* showDatePicker(QWidget* context, const QDateTime& initial, QDate first, QDate last, bool withTime,
                                 std::function<void(const QDateTime&)> onPicked) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  auto* dialog = new DatePickerDialog(initial, first, last, withTime, std::move(onPicked));
  host->open(dialog, true);
  // With the focus on the calendar, the arrow keys and Enter work straight away.
  dialog->calendar()->setFocus();
  return dialog;
}

Datetime::Datetime(Context& ctx, const QString& kind, const QString& value, const QString& slot, const QString& label,
                   QDate first, std::optional<QDate> last, bool emptyUntilPicked, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), value_(value), slot_(slot), label_(label), first_(first), last_(last),
      emptyUntilPicked_(emptyUntilPicked) {
  setObjectName("Datetime");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  const double size = ctx.setting_size.font_kecil;
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, 6, 10, 6);
  col->setSpacing(4);
  if (!label.isEmpty()) {
    auto* heading = new QLabel(label);
    heading->setObjectName("datetimeHeading");
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(sizedFont(size, true));
    col->addWidget(heading);
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  QPointer<Datetime> self(this);
  input_ = new InputDropdown(InputDropdown::Variant::date, label, size, [self] {
    // The tap handler belongs to the child input, so it checks that the field still exists before
    // using its context.
    if (self) guarded(self->ctx_, "date field", [&] { self->openPicker(); });
  });
  row->addWidget(input_, 1);
  if (emptyUntilPicked_) {
    clear_ = new QToolButton;
    clear_->setObjectName("datetimeClear");
    clear_->setToolTip("Hapus Tanggal");
    clear_->setIcon(formIcon(FormIcon::clear, QColor(0x61, 0x61, 0x61), 20));
    clear_->setAutoRaise(true);
    clear_->setCursor(Qt::PointingHandCursor);
    connect(clear_, &QToolButton::clicked, this, &Datetime::clear);
    row->addWidget(clear_, 0, Qt::AlignBottom);
  }
  col->addLayout(row);
  // Must come last: redraw uses input_ and, on an optional field, clear_.
  redraw();
}

QString Datetime::slotText() const { return QString::fromStdString(ctx_.formSlots.getDateku(keyOf(slot_))); }

// Settles which text the field stands for. A filled slot wins. An empty slot of a required field
// gets value, or today when there is none, so with the clock at 7 March 2024 the slot becomes
// "2024-03-07" without any pick. The given value is stored unchanged, including a time part if it
// has one. After parsing, either shown_ is valid or unreadable_ holds the raw text, which is empty
// for an optional field without a date.
void Datetime::setDataku() {
  auto key = keyOf(slot_);
  QString use = slotText();
  if (use.isEmpty() && !emptyUntilPicked_) {
    use = value_.isEmpty() ? nowOf(ctx_).date().toString("yyyy-MM-dd") : value_;
    // Writing the default at once means a form read before the user touches the field already
    // finds a date.
    ctx_.formSlots.setDate(key, use.toStdString());
  } else if (use.isEmpty() && !value_.isEmpty() && !ctx_.formSlots.hasDate(key)) {
    // An optional date shows and keeps the stored one; only a date emptied by the user stays empty.
    use = value_;
    ctx_.formSlots.setDate(key, use.toStdString());
  }
  auto read = readDate(use);
  shown_ = read.value_or(QDate());
  unreadable_ = read ? QString() : use;
}

QString Datetime::shownText() const {
  if (!shown_.isValid()) return unreadable_;
  return dayMonthYear_ ? shown_.toString("dd/MM/yyyy") : shortDateText(shown_);
}

// Changes the display only; the slot keeps its "yyyy-MM-dd" text.
void Datetime::showAsDayMonthYear() {
  dayMonthYear_ = true;
  redraw();
}

// setDataku has to run first, since both the shown text and the visibility of the clear button
// depend on the slot it may have just filled.
void Datetime::redraw() {
  setDataku();
  input_->setValueText(shownText(), emptyUntilPicked_ ? QStringLiteral("Pilih Tanggal") : QString());
  if (clear_) clear_->setVisible(!slotText().isEmpty());
}

DatePickerDialog* Datetime::openPicker() {
  // Starts at the shown date, or today when there is none or it could not be read. The dialog
  // moves it into the allowed range.
  QDate initial = shown_.isValid() ? shown_ : nowOf(ctx_).date();
  QPointer<Datetime> self(this);
  return showDatePicker(this, QDateTime(initial, QTime(0, 0)), first_, lastDate(), false, [self](const QDateTime& picked) {
    // Picking the day already shown writes nothing, so a slot holding "2024-03-07 10:15:00" keeps
    // its time part. With no valid date shown, every pick counts as a change.
    if (!self || picked.date() == self->shown_) return;
    self->ctx_.formSlots.setDate(keyOf(self->slot_), picked.date().toString("yyyy-MM-dd").toStdString());
    self->redraw();
  });
}

// Stores an empty text, which setDataku tells apart from a slot never set, so value does not come
// back on an optional field. On a required field the redraw would fill the slot again at once.
void Datetime::clear() {
  ctx_.formSlots.setDate(keyOf(slot_), "");
  redraw();
}

DatetimeFormat::DatetimeFormat(Context& ctx, const QString& value, const QString& slot, const QString& label,
                               QDate first, std::optional<QDate> last, QWidget* parent)
    : QWidget(parent), ctx_(ctx), value_(value), slot_(slot), label_(label), first_(first), last_(last) {
  setObjectName("DatetimeFormat");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* card = new Card(10, Qt::white, true);
  card->setPadding({14, 10, 14, 10});
  QPointer<DatetimeFormat> self(this);
  input_ = new InputDropdown(InputDropdown::Variant::dateTime, label, ctx.setting_size.font_kecil, [self] {
    if (self) guarded(self->ctx_, "date-time field", [&] { self->openPicker(); });
  });
  card->layout()->addWidget(input_);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, 6, 10, 6);
  col->addWidget(card);
  redraw();
}

// Unlike Datetime there is no optional case: an empty slot is always filled, with value or the
// current minute. At 09:05 on 7 March 2024 the slot gets "2024-03-07 09:05" and the field shows
// "07/03/2024 09:05". A value without a time cannot be read here and appears as it stands.
void DatetimeFormat::setDataku() {
  QString use = QString::fromStdString(ctx_.formSlots.getDateku(keyOf(slot_)));
  if (use.isEmpty()) use = value_.isEmpty() ? nowOf(ctx_).toString("yyyy-MM-dd HH:mm") : value_;
  auto read = readDateTime(use);
  shown_ = read.value_or(QDateTime());
  unreadable_ = read ? QString() : use;
  // Writes back in every case; when the slot was already filled, this is the same text again.
  ctx_.formSlots.setDate(keyOf(slot_), use.toStdString());
}

QString DatetimeFormat::shownText() const { return shown_.isValid() ? shown_.toString("dd/MM/yyyy HH:mm") : unreadable_; }

void DatetimeFormat::redraw() {
  setDataku();
  input_->setValueText(shownText());
}

DatePickerDialog* DatetimeFormat::openPicker() {
  QPointer<DatetimeFormat> self(this);
  // The picker opens at the current time, whatever the field shows.
  return showDatePicker(this, nowOf(ctx_), first_, last_.value_or(QDate(2102, 1, 1)), true,
                        [self](const QDateTime& picked) {
                          if (!self) return;
                          // Every confirmed pick is written, even an unchanged one, and cuts the
                          // text to minutes: "2024-03-07 09:05:30" becomes "2024-03-07 09:05" when
                          // that minute is picked.
                          self->ctx_.formSlots.setDate(keyOf(self->slot_),
                                                       picked.toString("yyyy-MM-dd HH:mm").toStdString());
                          self->redraw();
                        });
}

}  // namespace lumora::app
