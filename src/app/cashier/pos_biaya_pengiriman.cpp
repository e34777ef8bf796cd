#include "app/cashier/pos_biaya_pengiriman.h"

#include "cashier/cart_pages.h"

namespace lumora::app {

POSBiayaPengiriman::POSBiayaPengiriman(SetPOSProvider& screen)
    : PilihDetailPage(screen, "POSBiayaPengiriman",
                      {"* Biaya Pengiriman", cashier::kPengirimanBelumDipilih, "Data Pengiriman", "_pengiriman", false}) {
  redraw();
}

db::SqliteJson POSBiayaPengiriman::linesInCart() { return cashier::shippingLinesInCart(ctx_); }

std::string POSBiayaPengiriman::choiceOfLines(const db::SqliteJson& lines) {
  return cashier::pengirimanOfLines(ctx_, lines);
}

std::vector<std::string> POSBiayaPengiriman::choices() { return cashier::namaPengiriman(ctx_); }

nlohmann::ordered_json POSBiayaPengiriman::recordOf(const std::string& choice) {
  return cashier::pengirimanByName(ctx_, choice);
}

void POSBiayaPengiriman::simpan(const db::SqliteJson& lines) {
  cashier::setSimpanDataPengiriman(ctx_, lines, pageSwitch());
}

}  // namespace lumora::app
