/*
 * Reads colour text as hexadecimal into a 32-bit value, putting ff in front when six digits leave
 * out the top byte. Appearance text is normalised first and then takes the same path, so bad input
 * throws there too.
 */
#include "common/hex_color.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace lumora {

uint32_t HexColor::fromHex(const std::string& text) {
  std::string buffer;
  if (text.size() == 6 || text.size() == 7) buffer = "ff";
  std::string rest = text;
  if (auto pos = rest.find('#'); pos != std::string::npos) rest.erase(pos, 1);
  buffer += rest;
  // Sixteen hexadecimal digits fill v's 64 bits exactly, so the loop cannot overflow.
  if (buffer.empty() || buffer.size() > 16) throw std::invalid_argument("colour: not a hexadecimal number");
  uint64_t v = 0;
  for (char c : buffer) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else throw std::invalid_argument("colour: not a hexadecimal number");
    v = v * 16 + static_cast<uint64_t>(d);
  }
  return static_cast<uint32_t>(v & 0xffffffffu);
}

uint32_t colorFromAppearanceText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  // Each replacement shortens the text, so this ends; "0xFF5979AD" becomes "#5979ad", which reads
  // as 0xff5979ad.
  for (size_t pos; (pos = text.find("0xff")) != std::string::npos;) text.replace(pos, 4, "#");
  return HexColor::fromHex(text);
}

}  // namespace lumora
