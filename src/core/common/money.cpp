#include "common/money.h"

#include "common/list_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lumora {
namespace {

// Appends the digits of whole with sep between groups of three.
void appendGrouped(std::string& out, uint64_t whole, char sep) {
  char digits[20];
  const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
  for (int i = 0; i < n; ++i) {
    out += digits[i];
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += sep;
  }
}

// Rounds half to even at the given number of decimals, as the locale formatters do.
int64_t scaledHalfEven(double value, int scale) {
  double scaled = value * scale;
  // Guard against binary noise such as 1234.005 being 1234.00499...
  double r = std::nearbyint(scaled);
  if (std::fabs(scaled - r) < 1e-6) return static_cast<int64_t>(r);
  return static_cast<int64_t>(std::llround(scaled));
}

}  // namespace

std::string formatCurrency(double amount) {
  std::string out = rupiah(amount);
  int64_t cents = scaledHalfEven(amount, 100);
  uint64_t frac = static_cast<uint64_t>(cents < 0 ? -cents : cents) % 100;
  out += ',';
  out += static_cast<char>('0' + frac / 10);
  out += static_cast<char>('0' + frac % 10);
  return out;
}

// The whole part of formatCurrency, written straight into one string: reports format it for every row.
void appendRupiah(std::string& out, double amount) {
  int64_t cents = scaledHalfEven(amount, 100);
  bool negative = cents < 0;
  uint64_t abs = static_cast<uint64_t>(negative ? -cents : cents);
  out += negative ? "-Rp" : "Rp";
  appendGrouped(out, abs / 100, '.');
}

std::string rupiah(double amount) {
  std::string out;
  appendRupiah(out, amount);
  return out;
}

std::string currencyFormatter(double value) {
  int64_t milli = scaledHalfEven(value, 1000);
  bool negative = milli < 0;
  uint64_t abs = static_cast<uint64_t>(negative ? -milli : milli);
  std::string out = negative ? "-" : "";
  appendGrouped(out, abs / 1000, ',');
  uint64_t frac = abs % 1000;
  if (frac) {
    std::string f = std::to_string(frac);
    f.insert(0, 3 - f.size(), '0');
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += '.' + f;
  }
  return out;
}

}  // namespace lumora

namespace lumora {

std::string listRightText(const std::string& column, const std::string& value) {
  static const char* const kMoney[] = {"harga", "harga_jual", "harga_modal", "total", "gaji", "total_gaji", "total_tunai"};
  bool money = false;
  for (const char* c : kMoney) money = money || column == c;
  if (!money || value.empty()) return value;
  // A whole or decimal number as stored; anything else is shown as it is.
  char* end = nullptr;
  const double amount = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || *end != '\0' || !std::isfinite(amount)) return value;
  return rupiah(amount);
}

}  // namespace lumora
