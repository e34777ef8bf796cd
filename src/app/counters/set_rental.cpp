#include "app/counters/set_rental.h"

#include <QPointer>

#include "app/cashier/pos_icons.h"
#include "app/common/placeholder_page.h"
#include "app/counters/rental_booking_flow.h"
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
  start();
}

SetRental::~SetRental() { dropPages(); }

void SetRental::fillPages() {
  childrenAtas = {[this] { return static_cast<QWidget*>(new RentalBookingStandIn(ctx_, homeSwitch())); }};
  childrenBawah = {
      [this] { return static_cast<QWidget*>(new StatusTransaksi(ctx_, homeSwitch())); },
      [this] { return static_cast<QWidget*>(new TransaksiNota(ctx_)); },
      [] { return static_cast<QWidget*>(new PlaceholderPage("setRentalTimeline", "Tampilan Timeline")); },
  };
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
