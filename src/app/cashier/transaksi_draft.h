#pragma once
#include "app/cashier/cart_page.h"
#include "forms/option_text.h"

namespace lumora::app {

// Left page 5: the held sales of the shop, chosen by their code; the chosen one's receipt, and
// "Edit Di Keranjang", "Cetak Bill", "Simpan Transaksi" and "Hapus Transaksi" on it.
class TransaksiDraft : public CartPage {
  Q_OBJECT
 public:
  explicit TransaksiDraft(SetPOSProvider& screen);
  // On a counter's right pane: its page switches show the counter's right pages, and "Edit Di
  // Keranjang" hands the chosen held sale to editInCart, which loads it and opens the cashier screen.
  TransaksiDraft(Context& ctx, sales::ProvideController& cart, QObject* owner, std::function<void(int)> pageSwitch,
                 std::function<void(const std::string&)> editInCart);

  QString kodeTransaksi() const { return QString::fromStdString(kode_); }
  void editDiKeranjang();
  void cetakBill();
  void simpanTransaksi();
  void hapusTransaksi();

 protected:
  void buildHead(QVBoxLayout* body) override;
  void build(QVBoxLayout* body) override;

 private:
  void choose(const forms::OptionChoice& choice);

  std::string kode_;
  int64_t totalUang_ = 0;
  std::function<void(const std::string&)> editInCart_;
};

}  // namespace lumora::app
