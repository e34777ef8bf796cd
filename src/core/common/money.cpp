#include "common/money.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lumora {
namespace {

std::string group(uint64_t whole, char sep) {
  std::string digits = std::to_string(whole);
  std::string out;
  int n = static_cast<int>(digits.size());
  out.reserve(static_cast<size_t>(n + n / 3));
  for (int i = 0; i < n; ++i) {
    out += digits[i];
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += sep;
  }
  return out;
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
  int64_t cents = scaledHalfEven(amount, 100);
  bool negative = cents < 0;
  uint64_t abs = static_cast<uint64_t>(negative ? -cents : cents);
  uint64_t whole = abs / 100, frac = abs % 100;
  std::string out = negative ? "-Rp" : "Rp";
  out += group(whole, '.');
  out += ',';
  out += static_cast<char>('0' + frac / 10);
  out += static_cast<char>('0' + frac % 10);
  return out;
}

std::string rupiah(double amount) {
  std::string full = formatCurrency(amount);
  full.resize(full.find(','));
  return full;
}

std::string currencyFormatter(double value) {
  int64_t milli = scaledHalfEven(value, 1000);
  bool negative = milli < 0;
  uint64_t abs = static_cast<uint64_t>(negative ? -milli : milli);
  std::string out = negative ? "-" : "";
  out += group(abs / 1000, ',');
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
