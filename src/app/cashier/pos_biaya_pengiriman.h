#pragma once
#include "app/cashier/cart_page.h"

namespace lumora::app {

// Left page 9: picks a shipping option and puts the cart's one shipping line in.
class POSBiayaPengiriman : public PilihDetailPage {
  Q_OBJECT
 public:
  explicit POSBiayaPengiriman(SetPOSProvider& screen);

 protected:
  db::SqliteJson linesInCart() override;
  std::string choiceOfLines(const db::SqliteJson& lines) override;
  std::vector<std::string> choices() override;
  nlohmann::ordered_json recordOf(const std::string& choice) override;
  void simpan(const db::SqliteJson& lines) override;
};

}  // namespace lumora::app
