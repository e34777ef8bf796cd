#pragma once
// "DATA LAYANAN RENTAL": one booking's customer and transaction, opened from the calendar's
// appointments and from the status board's rows. Its fields come from the booking row itself.
#include <QString>
#include <optional>

#include "app/shell/page_switch.h"
#include "counters/rental.h"

class QWidget;

namespace lumora {
class Context;
}

namespace lumora::app {

struct DataLayananRentalOptions {
  QString status;             // "Status Transaksi" as the opener words it
  bool salinKode = false;     // "Salin Kode Transaksi" after the code (the full board)
  // Set: "Lihat Data" for a held ("Draft" or "Deposit") booking reopens it into the cart, then the
  // switch shows the cashier screen.
  std::optional<PageSwitch> lihatData;
};

// Opens the dialog over from's window; answers its card (null when from is in no window with dialogs).
QWidget* DataLayananRental(Context& ctx, QWidget* from, const counters::Booking& row,
                           const DataLayananRentalOptions& options);

}  // namespace lumora::app
