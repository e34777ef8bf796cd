#pragma once
// DataRental: the rental counter's left page. The booking calendar with its period's navigation, the
// bars of the bookings in view (reloaded at every change of period), and the speed dial. A bar opens
// "DATA LAYANAN RENTAL"; a held booking's "Lihat Data" reopens it on the cashier screen.
#include <QWidget>
#include <vector>

#include "app/counters/rental_timeline.h"
#include "app/counters/speed_dial.h"
#include "app/shell/page_switch.h"
#include "counters/rental.h"

class QLabel;
class QToolButton;
class QPushButton;

namespace lumora::app {

class DataRental : public QWidget {
  Q_OBJECT
 public:
  // holder: the counter's booking rows; home: the page switch "Lihat Data" uses.
  DataRental(Context& ctx, counters::ProvideControllerRental& holder, TimelineView view, PageSwitch home,
             std::vector<SpeedDial::Action> actions, QWidget* parent = nullptr);
  ~DataRental() override;

  RentalTimeline* timeline() const { return timeline_; }
  SpeedDial* speedDial() const { return dial_; }
  QLabel* titleLabel() const { return title_; }
  // calendarTapped: the booking dialog of an appointment.
  QWidget* calendarTapped(const counters::Appointment& a);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void viewChanged();
  void fill();

  Context& ctx_;
  counters::ProvideControllerRental& holder_;
  PageSwitch home_;
  int listener_ = 0;
  RentalTimeline* timeline_ = nullptr;
  QLabel* title_ = nullptr;
  SpeedDial* dial_ = nullptr;
};

}  // namespace lumora::app
