#pragma once
// setRentalTimeline: the rental counter's choice of timeline ("Timeline Bulanan", "Timeline Mingguan"
// or "Timeline Harian"), kept in the local settings; the calendar opens on it the next time the
// counter is opened.
#include <QWidget>
#include <functional>

namespace lumora {
class Context;
}

namespace lumora::app {

class RadioBottomm;

class SetRentalTimeline : public QWidget {
  Q_OBJECT
 public:
  // saved: what follows a save (the counter closes the page).
  SetRentalTimeline(Context& ctx, std::function<void()> saved, QWidget* parent = nullptr);
  RadioBottomm* radio() const { return radio_; }
  QWidget* simpanButton() const { return simpan_; }
  // "Simpan": asks, then stores the choice of drop-down slot 1.
  void simpan();

 private:
  Context& ctx_;
  std::function<void()> saved_;
  RadioBottomm* radio_ = nullptr;
  QWidget* simpan_ = nullptr;
};

}  // namespace lumora::app
