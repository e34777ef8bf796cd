#pragma once
#include "app/cashier/cart_page.h"

namespace lumora::app {

// Left page 3: picks a member of the shop and puts the member discount line into the cart.
class POSMember : public PilihDetailPage {
  Q_OBJECT
 public:
  explicit POSMember(SetPOSProvider& screen);

 protected:
  db::SqliteJson linesInCart() override;
  std::string choiceOfLines(const db::SqliteJson& lines) override;
  std::vector<std::string> choices() override;
  nlohmann::ordered_json recordOf(const std::string& choice) override;
  void simpan(const db::SqliteJson& lines) override;
};

}  // namespace lumora::app
