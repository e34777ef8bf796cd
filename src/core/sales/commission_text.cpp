#include "sales/commission_text.h"

#include <cstdio>
#include <cstdlib>

namespace lumora::sales {

std::string percentOfFraction(const Row& fraction) {
  const std::string text = asText(fraction);
  if (text.empty()) return text;
  if (fraction.is_string()) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return text;
  } else if (!fraction.is_number()) {
    return text;
  }
  // Above one it is no fraction: a percentage kept as such (older rows) is shown as it stands.
  const double value = asDouble(fraction);
  if (value > 1 || value < -1) return text;
  char out[48];
  std::snprintf(out, sizeof out, "%.2f", value * 100);
  std::string shown(out);
  shown.erase(shown.find_last_not_of('0') + 1);
  if (!shown.empty() && shown.back() == '.') shown.pop_back();
  return shown == "-0" ? "0" : shown;
}

std::string salesCommissionText(const std::string& nama, const Row& fraction) {
  return "Sales " + nama + " / " + percentOfFraction(fraction) + " %";
}

}  // namespace lumora::sales
