/*
 * Builds the rental counter's pages and wires up its menu and speed dial. The constructor resets
 * the shared counter state and settles the calendar view before start(). fillPages() supplies
 * factories for the calendar on the left and the three pages on the right, which getDataMenu()
 * opens by number. The callbacks hold a QPointer to the counter, so one that fires after the
 * counter is gone does nothing.
 */
#include "app/counters/set_rental.h"

#include <QPointer>

#include "app/cashier/pos_icons.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/counters/data_rental.h"
#include "app/counters/rental_booking_flow.h"
#include "app/counters/set_rental_timeline.h"
#include "app/counters/status_transaksi.h"
#include "app/printing/preview_nota.h"
#include "common/context.h"
#include "counters/counter_state.h"

namespace lumora::app {

SetRental::SetRental(Context& ctx, PageSwitch onTabTapped, QWidget* parent)
    : CounterFrame(ctx, std::move(onTabTapped), parent) {
  setObjectName("setRental");
  ctx_.counters.rental.right_open = false;
  ctx_.pos.rental_nik.clear();
  // The timeline chosen in the settings, read as the counter opens (none on: the week).
  guarded(ctx_, "setTampilanTimeline", [&] {
    // When no name comes back, or the read fails, view_ keeps its initial week. The calendar
    // factory reads view_ as it runs, so the value has to be settled before start().
    if (auto name = counters::setTampilanTimeline(ctx_)) view_ = timelineViewOf(*name);
  });
  start();
}

// The pages go while rental_ still lives: the calendar was given it, and members are destroyed
// before the base class.
SetRental::~SetRental() { dropPages(); }

void SetRental::fillPages() {
  childrenAtas = {[this] {
    return static_cast<QWidget*>(new DataRental(ctx_, rental_, view_, homeSwitch(), speedDialActions()));
  }};
  // The order counts: 0 status board, 1 bill reprint, 2 timeline setting are the numbers
  // getDataMenu() passes to openRight().
  childrenBawah = {
      [this] { return static_cast<QWidget*>(new StatusTransaksi(ctx_, homeSwitch())); },
      [this] { return static_cast<QWidget*>(new TransaksiNota(ctx_)); },
      [this] {
        QPointer<SetRental> self(this);
        return static_cast<QWidget*>(new SetRentalTimeline(ctx_, [self] {
          if (self) self->timelineSaved();
        }));
      },
  };
}

std::vector<SpeedDial::Action> SetRental::speedDialActions() {
  QPointer<SetRental> self(this);
  return {
      {posIcon(PosIcon::money, Qt::white, 22), "Kasir Rental", "kasirRental",
       [self] {
         if (self) self->kasirRental();
       }},
      {posIcon(PosIcon::person, Qt::white, 22), "Tambah Transaksi", "tambahTransaksi",
       [self] {
         if (self) self->tambahTransaksi();
       }},
  };
}

void SetRental::kasirRental() {
  guarded(ctx_, "Kasir Rental", [&] { counters::kasirRental(ctx_); });
  // The switch to the cashier may close this counter, so self is tested before rental_ is touched
  // again.
  QPointer<SetRental> self(this);
  homeSwitch()(1, "pos");
  // A counter pushed on its own stays under the cashier screen: its rows are read again.
  if (self) guarded(ctx_, "setDataRental", [&] { self->rental_.setDataRental(ctx_); });
}

void SetRental::tambahTransaksi() { AddRental(ctx_, this, homeSwitch()); }

void SetRental::timelineSaved() {
  // Inside the home screen there is nothing above to close: the right pane closes instead.
  if (pushed()) {
    Finish(this);
    return;
  }
  pane().right_open = false;
  onTabTappedBawah(0);
}

std::vector<CounterFrame::MenuEntry> SetRental::getDataMenu() {
  QPointer<SetRental> self(this);
  return {
      {static_cast<int>(PosIcon::menu), "Tampilan Timeline", "tampilan_timeline", [self] {
         if (self) self->openRight(2);
       }},
      {static_cast<int>(PosIcon::folderOpen), "Cek Status Rental", "cekstatus",
       [self] {
         if (!self) return;
         Context& ctx = self->context();
         ctx.formSlots.setResetdata();
         ctx.pos.rental_status = "Draft";
         ctx.statusRentalProvider().ongetData(ctx);
         self->openRight(0);
       }},
      {static_cast<int>(PosIcon::print), "Cetak Bill Transaksi", "bill", [self] {
         if (self) self->openRight(1);
       }},
  };
}

}  // namespace lumora::app
