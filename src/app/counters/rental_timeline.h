#pragma once
// The rental counter's booking calendar: a day, week (from Sunday) or month timeline, time running
// left to right, each booked unit or hired worker a bar in its state's colour, bars that overlap in
// time stacked in lanes. Names of days and months are Indonesian.
#include <QAbstractButton>
#include <QDate>
#include <QScrollArea>
#include <string>
#include <utility>
#include <vector>

#include "counters/rental.h"

namespace lumora {
class Context;
}

namespace lumora::app {

enum class TimelineView { day, week, month };
// "Timeline Harian" is the day, "Timeline Bulanan" the month, any other name the week.
TimelineView timelineViewOf(const std::string& name);
// The days a view shows around a date: the day itself, its week from Sunday to Saturday, or its month.
std::pair<QDate, QDate> visibleDays(TimelineView view, QDate around);
// The period's heading: "Rabu, 01 Mei 2024", "28 April - 04 Mei 2024", "Mei 2024".
QString periodTitle(TimelineView view, QDate first, QDate last);

// One appointment: a click, Enter or Space opens it.
class AppointmentItem : public QAbstractButton {
  Q_OBJECT
 public:
  AppointmentItem(const counters::Appointment& a, QWidget* parent = nullptr);
  const counters::Appointment& appointment() const { return a_; }
  QColor color() const { return QColor::fromRgba(a_.color); }
  QSize sizeHint() const override { return {120, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  counters::Appointment a_;
};

class RentalTimeline : public QScrollArea {
  Q_OBJECT
 public:
  RentalTimeline(Context& ctx, TimelineView view, QDate around, QWidget* parent = nullptr);
  TimelineView view() const { return view_; }
  QDate first() const { return first_; }
  QDate last() const { return last_; }
  QString title() const { return periodTitle(view_, first_, last_); }
  const std::vector<AppointmentItem*>& items() const { return items_; }

  void next();
  void previous();
  // Back to the period that holds today.
  void today();
  void showAround(QDate day);
  // The bars drawn anew.
  void setAppointments(const std::vector<counters::Appointment>& appointments);
  // The x of a moment on the canvas (for the tests and the "now" line).
  double xOf(const LocalTime& t) const;
  QWidget* canvas() const { return canvas_; }

 signals:
  // The days shown changed (also the first time): the holder reloads its rows for them.
  void viewChanged(QDate first, QDate last);
  void tapped(const counters::Appointment& a);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class TimelineCanvas;
  void layoutItems();
  void keepNowInView();
  int canvasWidth() const;
  int days() const { return static_cast<int>(first_.daysTo(last_)) + 1; }

  Context& ctx_;
  TimelineView view_;
  QDate first_, last_;
  QWidget* canvas_ = nullptr;
  std::vector<AppointmentItem*> items_;
  std::vector<int> lanes_;
  int laneCount_ = 0;
};

}  // namespace lumora::app
