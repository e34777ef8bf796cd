#pragma once
// The rental counter: the booking calendar on the left; the status board, the bill reprint and the
// timeline setting on the right.
#include "app/counters/counter_frame.h"
#include "app/counters/rental_timeline.h"
#include "app/counters/speed_dial.h"
#include "counters/rental.h"

namespace lumora::app {

class SetRental : public CounterFrame {
  Q_OBJECT
 public:
  SetRental(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);
  ~SetRental() override;
  QString pageKey() const override { return "pos_rental"; }
  counters::ProvideControllerRental& holder() { return rental_; }
  // The view the calendar shows while this counter lives.
  TimelineView timelineView() const { return view_; }

  // The speed dial's actions.
  void kasirRental();
  void tambahTransaksi();

 protected:
  std::vector<MenuEntry> getDataMenu() override;
  void fillPages() override;
  double leftShare() const override { return 0.63; }
  bool leavesToMainMenu() const override { return true; }

 private:
  std::vector<SpeedDial::Action> speedDialActions();
  void timelineSaved();

  counters::ProvideControllerRental rental_;
  TimelineView view_ = TimelineView::week;
};

}  // namespace lumora::app
