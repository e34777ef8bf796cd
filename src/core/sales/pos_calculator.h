#pragma once
// The payment keypad's page state: the amount to pay (the cart total, plus the VAT while it is
// applied), the paid amount as the digits typed, and what remains. Every change writes pos.paid and
// pos.remaining, which the checkout and the finishing read.
#include <cstdint>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::sales {

inline constexpr char kPembayaranBelumCukup[] = "Pembayaran Belum Cukup, Silahkan Cek Kembali";

// The VAT of an amount at a whole percentage, halves away from zero; 0 for a rate of 0 or less.
int64_t ppnOf(int64_t total, int64_t rate);

class PosCalculator {
 public:
  // Longest paid text: fifteen digits stay exact as money and far from the 64-bit limit.
  static constexpr size_t kMaxPaidDigits = 15;

  // Opening the page: the VAT applied again (when the shop has a rate), paid text "0".
  explicit PosCalculator(Context& ctx);

  // A key cap: a digit or "000" appends (as far as the bound allows), "DEL" removes the last character.
  void press(const std::string& key);
  void append(const std::string& digits);
  void removeLast();
  // Delete: the paid text back to "0".
  void reset();
  // The remaining line tapped, or Ctrl+A: the paid text becomes what remains. With nothing left to
  // pay it changes nothing, so the paid amount never goes below zero.
  void payRemaining();
  // The VAT line tapped: takes the VAT off the total, or puts it back.
  void togglePpn();

  int64_t total() const { return total_; }
  int64_t paid() const;
  int64_t remaining() const { return total_ - paid(); }
  const std::string& paidText() const { return paidText_; }
  // The shop has a VAT rate: the VAT line is shown.
  bool hasPpn() const;

 private:
  void publish();

  Context& ctx_;
  int64_t total_ = 0;
  std::string paidText_ = "0";
};

// The keypad's test that enough was paid: pos.remaining below 1; otherwise the toast
// kPembayaranBelumCukup and false.
bool LanjutPembayaran(Context& ctx);

}  // namespace lumora::sales
