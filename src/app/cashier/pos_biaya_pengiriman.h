#pragma once
#include "app/cashier/cart_page.h"

namespace lumora::app {

// Left page 9: picks a shipping option and puts the cart's one shipping line in.
class POSBiayaPengiriman : public PilihDetailPage {
  Q_OBJECT
 public:
  explicit POSBiayaPengiriman(SetPOSProvider& screen);
};

}  // namespace lumora::app
