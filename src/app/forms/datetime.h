#pragma once
// Date fields bound to a date slot of the form slots.
//   Datetime        a date ("yyyy-MM-dd"); the interpreter's "Date" and "Time" nodes, and the date
//                   filters and form dates of hand-written screens
//   DatetimeFormat  a start date and time ("yyyy-MM-dd HH:mm")
// Both fill an empty slot when they are drawn (with the given value, or today / now), so a form that
// shows a date field always sends a date; the one exception is a Datetime made with emptyUntilPicked
// (the optional dates of generated forms), which leaves an empty slot empty until the user picks a
// date and offers a button that empties it again.
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QTimeEdit;
class QToolButton;

namespace lumora {
class Context;
}

namespace lumora::app {

// "2024-3-5" and "2024-03-05 10:00" read as 5 March 2024; nothing for text that is no date.
std::optional<QDate> readDate(const QString& text);
// "2024-03-05 9:05" reads as that minute; nothing for text that is no date and time.
std::optional<QDateTime> readDateTime(const QString& text);
// The date as the default locale's abbreviated pattern shows it: "Mar 5, 2024".
QString shortDateText(const QDate& d);

// The look of a date field: the value text and a drop-down arrow, tapped as one.
class InputDropdown : public QWidget {
  Q_OBJECT
 public:
  enum class Variant { date, dateTime };
  InputDropdown(Variant variant, const QString& label, double fontSize, std::function<void()> onTap,
                QWidget* parent = nullptr);
  void setValueText(const QString& text, const QString& placeholder = {});
  QString valueText() const { return value_; }
  QLabel* labelLine() const { return label_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString value_, labelText_;
  QLabel* label_ = nullptr;
  QLabel* text_ = nullptr;
  std::function<void()> onTap_;
};

// The picker dialog: a month calendar between first and last (and the time for date-time fields).
class DatePickerDialog : public QWidget {
  Q_OBJECT
 public:
  DatePickerDialog(const QDateTime& initial, QDate first, QDate last, bool withTime,
                   std::function<void(const QDateTime&)> onPicked, QWidget* parent = nullptr);
  QCalendarWidget* calendar() const { return calendar_; }
  QTimeEdit* timeEdit() const { return time_; }
  void confirm();
  void cancel();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QCalendarWidget* calendar_;
  QTimeEdit* time_ = nullptr;
  std::function<void(const QDateTime&)> onPicked_;
};

// Opens the picker over context's window; null when the window has no dialog host.
DatePickerDialog* showDatePicker(QWidget* context, const QDateTime& initial, QDate first, QDate last, bool withTime,
                                 std::function<void(const QDateTime&)> onPicked);

class Datetime : public QWidget {
  Q_OBJECT
 public:
  // kind "date" or "time" (a "Time" node: it shows, picks and stores a date as "date" does).
  // last: the latest date offered (2102-01-01 when absent).
  Datetime(Context& ctx, const QString& kind, const QString& value, const QString& slot, const QString& label,
           QDate first, std::optional<QDate> last, bool emptyUntilPicked = false, QWidget* parent = nullptr);
  QDate shownDate() const { return shown_; }
  QString shownText() const;
  QDate firstDate() const { return first_; }
  QDate lastDate() const { return last_.value_or(QDate(2102, 1, 1)); }
  QString slotText() const;
  // Reads the slot again (filling an empty one) and shows it.
  void redraw();
  // _selectDate: the picker at the shown date.
  DatePickerDialog* openPicker();
  // Empties the slot (only offered with emptyUntilPicked).
  void clear();
  // Shows the date as the app's own screens write dates ("07/03/2024") instead of the default
  // locale's "Mar 7, 2024".
  void showAsDayMonthYear();

 private:
  void setDataku();
  Context& ctx_;
  bool dayMonthYear_ = false;
  QString kind_, value_, slot_, label_;
  QDate first_;
  std::optional<QDate> last_;
  bool emptyUntilPicked_;
  QDate shown_;
  QString unreadable_;  // a slot text that is no date, shown as it is
  InputDropdown* input_ = nullptr;
  QToolButton* clear_ = nullptr;
};

class DatetimeFormat : public QWidget {
  Q_OBJECT
 public:
  DatetimeFormat(Context& ctx, const QString& value, const QString& slot, const QString& label, QDate first,
                 std::optional<QDate> last = std::nullopt, QWidget* parent = nullptr);
  QDateTime shown() const { return shown_; }
  QString shownText() const;
  void redraw();
  DatePickerDialog* openPicker();

 private:
  void setDataku();
  Context& ctx_;
  QString value_, slot_, label_;
  QDate first_;
  std::optional<QDate> last_;
  QDateTime shown_;
  QString unreadable_;
  InputDropdown* input_ = nullptr;
};

}  // namespace lumora::app
