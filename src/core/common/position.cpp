#include "common/position.h"

#include <charconv>

namespace lumora {

std::string shortestDecimal(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // The "n" catches nan and inf, which, like exponent forms, get no ".0".
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

}  // namespace lumora
