/*
 * Hands the bytes to libqrencode and copies the returned symbol into a matrix of its own, so the
 * library's memory can be released on return.
 */
#include "qris/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace lumora::qris {

QrMatrix encodeQr(std::string_view bytes, QrLevel level) {
  if (bytes.empty()) throw std::invalid_argument("a QR code needs a text");
  static constexpr QRecLevel kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  // Version 0 lets the library pick the smallest version that fits.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 0,
                        kLevels[static_cast<int>(level)]),
      &QRcode_free);
  if (!code) throw QrTooLongError("text too long for a QR code");
  QrMatrix m;
  m.size = code->width;
  m.modules.resize(static_cast<size_t>(m.size) * m.size);
  // Only the lowest bit of each byte tells dark from light.
  for (size_t i = 0; i < m.modules.size(); ++i) m.modules[i] = code->data[i] & 1;
  return m;
}

}  // namespace lumora::qris
