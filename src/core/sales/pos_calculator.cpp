/*
 * Works out what a sale still owes from the cart total, the VAT and the digits typed on the
 * keypad. The constructor copies the total from ctx.pos once, and each later change ends in
 * publish, which writes the paid and remaining amounts back there. LanjutPembayaran sees just that
 * published remainder, so a change without publish would be judged on an old amount.
 */
#include "sales/pos_calculator.h"

#include "common/context.h"
#include "sales/cart_support.h"

namespace lumora::sales {

int64_t ppnOf(int64_t total, int64_t rate) {
  if (rate <= 0) return 0;
  // A total of 1250 at a rate of 11 gives 13750 / 100 = 137.5, rounded to 138.
  return cart::roundedDiv(static_cast<__int128>(total) * rate, 100);
}

PosCalculator::PosCalculator(Context& ctx) : ctx_(ctx) {
  auto& pos = ctx_.pos;
  pos.ppn_on = true;
  pos.ppn_amount = ppnOf(pos.total, ctx_.akun.status_ppn);
  total_ = pos.total + pos.ppn_amount;
  publish();
}

bool PosCalculator::hasPpn() const { return ctx_.akun.status_ppn >= 1; }

int64_t PosCalculator::paid() const {
  // The text holds digits only and is bounded, so it always reads.
  return cart::parseDigits(paidText_).value_or(0);
}

void PosCalculator::press(const std::string& key) {
  if (key == "DEL") removeLast();
  else append(key);
}

void PosCalculator::append(const std::string& digits) {
  for (char c : digits) {
    // The bound is tested for each character, so "000" on fourteen digits adds one zero.
    if (c < '0' || c > '9' || paidText_.size() >= kMaxPaidDigits) break;
    paidText_ += c;
  }
  publish();
}

void PosCalculator::removeLast() {
  if (!paidText_.empty()) paidText_.pop_back();
  publish();
}

void PosCalculator::reset() {
  paidText_ = "0";
  publish();
}

void PosCalculator::payRemaining() {
  const int64_t left = remaining();
  if (left > 0) paidText_ = std::to_string(left);
  publish();
}

void PosCalculator::togglePpn() {
  auto& pos = ctx_.pos;
  if (pos.ppn_on) total_ -= pos.ppn_amount;
  else total_ += pos.ppn_amount;
  pos.ppn_on = !pos.ppn_on;
  publish();
}

void PosCalculator::publish() {
  ctx_.pos.paid = paid();
  ctx_.pos.remaining = remaining();
}

bool LanjutPembayaran(Context& ctx) {
  if (ctx.pos.remaining < 1) return true;
  ctx.ui().toast(kPembayaranBelumCukup);
  return false;
}

}  // namespace lumora::sales
