#pragma once
#include "app/cashier/cart_page.h"

namespace lumora::app {

// Left page 3: picks a member of the shop and puts the member discount line into the cart.
class POSMember : public PilihDetailPage {
  Q_OBJECT
 public:
  explicit POSMember(SetPOSProvider& screen);
};

}  // namespace lumora::app
