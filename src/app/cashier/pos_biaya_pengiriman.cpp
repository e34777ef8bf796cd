/*
 * Configures the shared PilihDetailPage for shipping: its constructor hands over the page's texts
 * and the cashier functions that find, look up and save shipping lines, then draws the page once
 * the base is set up.
 */
#include "app/cashier/pos_biaya_pengiriman.h"

#include "cashier/cart_pages.h"

namespace lumora::app {

POSBiayaPengiriman::POSBiayaPengiriman(SetPOSProvider& screen)
    : PilihDetailPage(screen, "POSBiayaPengiriman",
                      {"* Biaya Pengiriman", cashier::kPengirimanBelumDipilih, "Data Pengiriman", "_pengiriman", false,
                       &cashier::shippingLinesInCart, &cashier::pengirimanOfLines, &cashier::namaPengiriman,
                       &cashier::pengirimanByName,
                       [](Context& ctx, const Lines& lines, const std::function<void(int)>& pageSwitch) {
                         cashier::setSimpanDataPengiriman(ctx, lines, pageSwitch);
                       }}) {
  redraw();
}

}  // namespace lumora::app
