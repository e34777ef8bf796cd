#pragma once
#include "app/cashier/cart_page.h"
#include "cashier/cart_pages.h"

namespace lumora::app {

// Left page 2: edits one cart item (pos.edit_id_transaksi): quantity, sales person, commission,
// free quantity and discount, the discount also as a share of the line total.
class POSEditKeranjang : public CartPage {
  Q_OBJECT
 public:
  explicit POSEditKeranjang(SetPOSProvider& screen);
  void simpan();

 protected:
  void build(QVBoxLayout* body) override;

 private:
  // The item as it was when the page opened; nothing until it was read.
  std::optional<cashier::EditKeranjang> item_;
};

}  // namespace lumora::app
