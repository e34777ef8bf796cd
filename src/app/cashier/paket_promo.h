#pragma once
#include <QTimer>

#include "app/cashier/cart_page.h"
#include "forms/option_text.h"

namespace lumora::app {

// Left page 8: the promo packages valid today. The chosen one shows as a card of its lines and
// total (after a wait); technicians, sales person and commission are picked and "Tambah Ke
// Keranjang" puts the promo in place of the cart.
class PaketPromo : public CartPage {
  Q_OBJECT
 public:
  explicit PaketPromo(SetPOSProvider& screen);

  // How long the card waits after a promo is chosen (5 seconds); a wait under way starts over.
  void setCardDelay(int ms) {
    cardDelay_ = ms;
    if (wait_.isActive()) wait_.start(ms);
  }
  bool cardReady() const { return cardReady_; }
  bool teknisiShown() const { return teknisi_; }
  void tambahKeKeranjang();

 protected:
  void buildHead(QVBoxLayout* body) override;
  void build(QVBoxLayout* body) override;

 private:
  // setFormdatPromo: the card of the chosen promo.
  void setFormdatPromo(QVBoxLayout* body, const std::string& promo);
  void choose(const forms::OptionChoice& choice);

  bool teknisi_ = false;
  bool cardReady_ = true;
  int cardDelay_ = 5000;
  QTimer wait_;
};

}  // namespace lumora::app
