#pragma once
// The pay steps: one button walks a sale through "Bayar" (to the keypad), "Lanjut" (to the
// checkout), "Simpan" (finish the sale, to the receipt preview) and "Selesai" (the receipt dialog,
// then a fresh screen); the back step walks back. The core decides and changes the state; what to
// show next comes back as a StepResult for the screen to carry out.
#include <optional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::sales {

// The cart pane's pages the steps move between.
inline constexpr int kPageKeranjang = 0;
inline constexpr int kPageKalkulator = 1;
inline constexpr int kPageCheckout = 4;
inline constexpr int kPagePreviewNota = 6;

// A cart whose discounts outweigh its goods is no sale.
inline constexpr char kTotalKurangDariNol[] = "Total Harga Tidak Boleh Kurang Dari 0";
// The checkout's choice lists, prompt first, joined by "_!_".
inline constexpr char kPilihJenisPembayaran[] = "* Pilih Jenis Pembayaran";
inline constexpr char kPilihJenisTransaksi[] = "* Pilih Jenis Transaksi";
inline constexpr char kPilihJenisKredit[] = "* Pilih Jenis Kredit";
inline constexpr char kOpsiJenisPembayaran[] = "* Pilih Jenis Pembayaran_!_TUNAI_!_NON TUNAI";
inline constexpr char kOpsiJenisTransaksi[] = "* Pilih Jenis Transaksi_!_Draft_!_Tersimpan_!_Kredit";
inline constexpr char kOpsiJenisKredit[] = "* Pilih Jenis Kredit_!_Sekali Bayar_!_Perbulan";

// What the screen does after a step.
struct StepResult {
  std::optional<int> page;          // switch the cart pane to this page
  std::optional<std::string> nota;  // open the receipt dialog of this sale code
  bool leaveCart = false;           // back from the cart list: leave the cart
  std::optional<std::string> home;  // move the home screen to (1, this page key)
};

// The step of pos.pay_label ("Bayar", "Lanjut", "Simpan"; any other label opens the receipt dialog).
// A refusal shows its toast and answers an empty result: label, page and cart stay as they were.
StepResult SimpanTransaksiPenjualan(Context& ctx);

// The keypad's quick choices (Shift+Enter, Ctrl+D, Ctrl+Shift+D, Ctrl+K, Ctrl+Shift+K): like
// "Lanjut" with the payment kind and status given.
StepResult quickChoice(Context& ctx, const std::string& jenisPembayaran, const std::string& status);

// The back step: clears the form slots, steps the label back and answers the page to return to;
// from the receipt preview the receipt dialog; from the cart list, leaving the cart.
StepResult setBacData(Context& ctx);

// Ends the sale: slots cleared, the sale's values and the label reset, the cart list shown again; a
// clinic visit or a rental booking returns the home screen to its counter.
StepResult setSelesai(Context& ctx);

// The checkout's total field (text 15) and VAT field (pos.ppn_text) from the keypad's values.
void fillCheckoutTotals(Context& ctx);

// What the customer pays in all: the cart total plus the VAT while it is applied.
int64_t grandTotal(const Context& ctx);

// Opening the checkout form: a new sale code, the read-only fields, the name, the amounts and,
// for a cart that belongs to a stored header, that header's code, name, payment kind and status.
void openCheckout(Context& ctx);

// The monthly instalment of a monthly credit (text 18), worked out again on every redraw.
void checkoutInstalment(Context& ctx);

// The first refusal of the filled checkout, in the order the step "Simpan" checks; none when it passes.
std::optional<std::string> checkoutRefusal(const Context& ctx);

}  // namespace lumora::sales
