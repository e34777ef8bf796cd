#include "common/money.h"

#include "common/list_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace lumora {
namespace {

using Magnitude = unsigned __int128;

Magnitude magnitudeOf(MoneySum v) { return v < 0 ? Magnitude(0) - static_cast<Magnitude>(v) : static_cast<Magnitude>(v); }

// Appends digits with sep between groups of three.
void appendGrouped(std::string& out, std::string_view digits, char sep) {
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out += digits[i];
    const size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += sep;
  }
}

// The decimal digits of a magnitude, written from the right into buffer; answers where they start.
char* digitsInto(char (&buffer)[40], Magnitude v) {
  char* at = buffer + sizeof buffer;
  do {
    *--at = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return at;
}

std::string digitsOf(Magnitude v) {
  char buffer[40];
  const char* at = digitsInto(buffer, v);
  return std::string(at, static_cast<size_t>(buffer + sizeof buffer - at));
}

// The digits of a magnitude, grouped, written without a string of their own: reports write one for
// every cell.
void appendGrouped(std::string& out, Magnitude v, char sep) {
  char buffer[40];
  const char* at = digitsInto(buffer, v);
  appendGrouped(out, std::string_view(at, static_cast<size_t>(buffer + sizeof buffer - at)), sep);
}

// A finite double split exactly into its whole part (as decimal digits) and its fraction rounded to
// 1/scale, halves away from zero; a fraction that rounds up to a whole carries into the digits.
struct Split {
  bool negative = false;
  std::string whole;  // digits, no sign
  unsigned fraction = 0;  // 0 .. scale-1
};

std::string incremented(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

Split split(double value, unsigned scale) {
  Split s;
  if (!std::isfinite(value)) value = 0;  // no amount is stored as one; shown as nothing rather than noise
  double whole = 0;
  const double frac = std::fabs(std::modf(value, &whole));  // both exact
  const double absWhole = std::fabs(whole);
  if (absWhole < 1.8e19) {
    s.whole = digitsOf(static_cast<Magnitude>(static_cast<unsigned long long>(absWhole)));
  } else {
    // Beyond 64 bits a double is a whole number; its exact digits.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, absWhole, std::chars_format::fixed, 0);
    s.whole = ec == std::errc() ? std::string(buffer, end) : "0";
  }
  // The fraction below one, scaled: binary noise such as 0.005 being 0.00499... is taken as meant.
  const double scaled = frac * scale;
  const double nearest = std::nearbyint(scaled);
  double units = std::fabs(scaled - nearest) < 1e-6 ? nearest : std::round(scaled);
  if (units >= scale) {
    units -= scale;
    s.whole = incremented(s.whole);
  }
  s.fraction = static_cast<unsigned>(units);
  s.negative = std::signbit(value) && (s.whole != "0" || s.fraction != 0);
  return s;
}

}  // namespace

std::string formatCurrency(double amount) {
  const Split s = split(amount, 100);
  std::string out = s.negative ? "-Rp" : "Rp";
  appendGrouped(out, s.whole, '.');
  out += ',';
  out += static_cast<char>('0' + s.fraction / 10);
  out += static_cast<char>('0' + s.fraction % 10);
  return out;
}

// The whole part of formatCurrency, written straight into one string: reports format it for every row.
void appendRupiah(std::string& out, double amount) {
  // Most amounts are whole rupiah well inside 64 bits: no split needed.
  if (std::fabs(amount) < 9e18 && amount == std::trunc(amount)) {
    appendRupiahWhole(out, static_cast<int64_t>(amount));
    return;
  }
  const Split s = split(amount, 100);
  out += s.negative ? "-Rp" : "Rp";
  appendGrouped(out, s.whole, '.');
}

std::string rupiah(double amount) {
  std::string out;
  appendRupiah(out, amount);
  return out;
}

std::string currencyFormatter(double value) {
  const Split s = split(value, 1000);
  std::string out = s.negative ? "-" : "";
  appendGrouped(out, s.whole, ',');
  if (s.fraction) {
    std::string f = std::to_string(s.fraction);
    f.insert(0, 3 - f.size(), '0');
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += '.' + f;
  }
  return out;
}

std::string formatCurrencyWhole(MoneySum amount) {
  std::string out;
  appendRupiahWhole(out, amount);
  return out + ",00";
}

void appendRupiahWhole(std::string& out, MoneySum amount) {
  out += amount < 0 ? "-Rp" : "Rp";
  appendGrouped(out, magnitudeOf(amount), '.');
}

std::optional<std::string> amountDigits(const std::string& text, int maxDigits) {
  std::string digits;
  size_t group = 0;      // digits since the last dot
  bool dotted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      ++group;
    } else if (c == '.' && i > 0 && (dotted ? group == 3 : group <= 3)) {
      dotted = true;
      group = 0;
    } else {
      return std::nullopt;
    }
  }
  if (dotted && group != 3) return std::nullopt;  // "12.5" is a fraction, not thousands
  if (digits.size() > static_cast<size_t>(maxDigits)) return std::nullopt;
  return digits;
}

std::string amountRefusal(const std::string& text, const std::string& name, int maxDigits) {
  if (amountDigits(text, maxDigits)) return "";
  if (amountDigits(text, 1000)) return name + " Maksimal " + std::to_string(maxDigits) + " Digit";
  return name + " Harus Angka Bulat";
}

std::string decimalText(MoneySum value) { return (value < 0 ? "-" : "") + digitsOf(magnitudeOf(value)); }

std::string currencyFormatterWhole(MoneySum value) {
  std::string out = value < 0 ? "-" : "";
  appendGrouped(out, magnitudeOf(value), ',');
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
