#pragma once
#include <cstdint>
#include <string>

namespace lumora {

struct HexColor {
  // "#5979ad" / "5979ad" -> 0xff5979ad, "80ff0000" -> 0x80ff0000. Throws std::invalid_argument when unparsable.
  static uint32_t fromHex(const std::string& text);
};

// How an appearance-row colour is read: lower-cased, every "0xff" replaced by "#", then fromHex.
uint32_t colorFromAppearanceText(std::string text);

}  // namespace lumora
