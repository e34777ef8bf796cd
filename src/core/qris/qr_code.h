#pragma once
// QR code modules from a text (libqrencode, byte mode): the screens paint them, printing rasters them.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace lumora::qris {

enum class QrLevel { L, M, Q, H };

// size x size modules, row by row; true is dark. No quiet zone.
struct QrMatrix {
  int size = 0;
  std::vector<uint8_t> modules;
  bool dark(int x, int y) const { return modules[static_cast<size_t>(y) * size + x] != 0; }
};

// The text too long for any QR version at the level.
class QrTooLongError : public std::length_error {
 public:
  using std::length_error::length_error;
};

// The smallest QR code that holds the bytes in byte mode. Throws QrTooLongError, or
// std::invalid_argument for an empty text.
QrMatrix encodeQr(std::string_view bytes, QrLevel level);

}  // namespace lumora::qris
