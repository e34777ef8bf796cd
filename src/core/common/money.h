#pragma once
// Money as the screens, reports and receipts show it. Every formatter is exact over the whole range
// it takes: a double as the exact binary number it is (halves of a cent rounded away from zero), a
// whole number of any width up to 128 bits, so a sum of 64-bit amounts is shown to the rupiah.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace lumora {

// A shop's real amounts fit in 15 digits: every amount field takes at most that many, and a line's
// amount (quantity times price) at most kMaxAmount. With them, a day's and a month's sums of lines stay
// thousands of times inside 64 bits.
inline constexpr int kAmountDigits = 15;
inline constexpr int64_t kMaxAmount = 999'999'999'999'999;
// A quantity field (units, months): six digits, so a quantity times a price stays a line's amount
// only where the price allows; the save checks the product.
inline constexpr int kQuantityDigits = 6;

// An amount as typed into an amount field: its digits, when it is a whole number of at most maxDigits
// digits ("10.000", thousands written with dots, is 10000); nothing otherwise.
std::optional<std::string> amountDigits(const std::string& text, int maxDigits = kAmountDigits);
// Why such a text cannot be stored, in the field's name: name + " Harus Angka Bulat" (a fraction,
// a sign or a letter), name + " Maksimal <maxDigits> Digit" (too long); "" when it can.
std::string amountRefusal(const std::string& text, const std::string& name, int maxDigits = kAmountDigits);

// What a sum of stored amounts is held in: no sum of 64-bit amounts that a shop can make leaves it.
using MoneySum = __int128;

// Whole amounts: any integer type, and MoneySum.
template <typename T>
concept WholeAmount = std::is_integral_v<T> || std::is_same_v<T, __int128>;

// id_ID currency: "Rp12.345,00", "-Rp12.345,00".
std::string formatCurrency(double amount);
// What every screen shows: formatCurrency cut at the first "," ("Rp12.345").
std::string rupiah(double amount);
// rupiah appended to out (reports write it into a cell they build for every row).
void appendRupiah(std::string& out, double amount);
// en_US "#,##0.###": 1234 -> "1,234", 2.5 -> "2.5".
std::string currencyFormatter(double value);

// The same for whole amounts, digit for digit.
std::string formatCurrencyWhole(MoneySum amount);
void appendRupiahWhole(std::string& out, MoneySum amount);
std::string currencyFormatterWhole(MoneySum value);

// The plain digits of a whole number ("-12345"), as std::to_string writes a 64-bit one.
std::string decimalText(MoneySum value);

template <WholeAmount T>
std::string formatCurrency(T amount) {
  return formatCurrencyWhole(static_cast<MoneySum>(amount));
}
template <WholeAmount T>
void appendRupiah(std::string& out, T amount) {
  appendRupiahWhole(out, static_cast<MoneySum>(amount));
}
template <WholeAmount T>
std::string rupiah(T amount) {
  std::string out;
  appendRupiahWhole(out, static_cast<MoneySum>(amount));
  return out;
}
template <WholeAmount T>
std::string currencyFormatter(T value) {
  return currencyFormatterWhole(static_cast<MoneySum>(value));
}

}  // namespace lumora
