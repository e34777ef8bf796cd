#pragma once
// The rental counter's frame: its booking calendar, status board and timeline setting are not part
// of this build and stand as labelled placeholders; the bill reprint is the shared page.
#include "app/counters/counter_frame.h"

namespace lumora::app {

class SetRental : public CounterFrame {
  Q_OBJECT
 public:
  SetRental(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);
  ~SetRental() override;
  QString pageKey() const override { return "pos_rental"; }

 protected:
  std::vector<MenuEntry> getDataMenu() override;
  void fillPages() override;
  double leftShare() const override { return 0.63; }
};

}  // namespace lumora::app
