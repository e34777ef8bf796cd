/*
 * Turns a printout into a list of items that tests can compare, either field by field or as plain
 * strings. decodeEscPos walks the bytes once, carrying style, picture mode and QR settings from
 * one command to the next, and throws std::runtime_error at the first thing it can't accept, so a
 * caller gets the whole list or none. escPosLines flattens the items to strings, and readQr takes
 * a decoded picture's dots and scans them for a QR code.
 */
#pragma once
// Reads ESC/POS bytes back the way a printer would: text lines with their style, feeds, cuts,
// drawer pulses, bit-image pictures and native QR codes. Any control byte or command it does not
// know is an error, so a stray byte in a printout fails the test. Header-only for the tests.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8 1  // results as UTF-8 text
#endif
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::testing {

// Only text lines carry bold and size, and only lines, pictures and QR codes carry align; other
// kinds keep the defaults, whatever style was active.
struct EscPosItem {
  enum class Kind { line, feed, cut, drawer, picture, qr };
  Kind kind = Kind::line;
  std::string text;  // text: the line (UTF-8); qr: the stored data
  bool bold = false;
  int align = 0;     // 0 left, 1 centre, 2 right
  int size = 0;      // GS ! value
  int lines = 0;     // feed: ESC d n
  int width = 0, height = 0;  // picture dots
  std::vector<uint8_t> black;  // picture: 1 black, row by row
  int moduleSize = 0;          // qr
  int level = 0;               // qr: 48 L, 49 M, 50 Q, 51 H
};

// Bytes 0x80 to 0x9F go through the table, where 0xFFFD marks slots without a character; other
// bytes already equal their code point. For example 0xE9 becomes C3 A9. Table entries are 16 bits
// wide, so three UTF-8 bytes are enough.
inline std::string cp1252ToUtf8(std::string_view bytes) {
  static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  for (unsigned char b : bytes) {
    char32_t c = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Text gathers in the buffer and takes its style when the line ends, not when its characters
// arrive: bold switched off before the line feed yields a line that isn't bold.
inline std::vector<EscPosItem> decodeEscPos(std::string_view b) {
  std::vector<EscPosItem> out;
  bool bold = false, inPicture = false;
  int align = 0, size = 0;
  std::string buffer, qrData;
  int qrModule = 0, qrLevel = 0;
  size_t i = 0;
  // Counts from the command's first byte, so n includes the ESC or GS itself.
  auto need = [&](size_t n) {
    if (i + n > b.size()) throw std::runtime_error("command cut short at byte " + std::to_string(i));
  };
  // Plain char may be signed; without the cast, bytes from 0x80 up would spoil the range checks
  // and the 16-bit lengths.
  auto u8 = [&](size_t at) { return static_cast<unsigned char>(b[at]); };
  auto line = [&] {
    EscPosItem it;
    it.text = cp1252ToUtf8(buffer);
    it.bold = bold, it.align = align, it.size = size;
    out.push_back(std::move(it));
    buffer.clear();
  };
  while (i < b.size()) {
    const unsigned char c = u8(i);
    if (c == 0x0A) {
      ++i;
      line();
    } else if (c == 0x1B) {
      need(2);
      const char cmd = b[i + 1];
      if (cmd == '@') {
        // Resets the style only; pending text, picture mode and stored QR settings survive.
        bold = false, align = 0, size = 0, i += 2;
      } else if (cmd == 't' || cmd == 'a' || cmd == 'E' || cmd == 'd' || cmd == '3') {
        need(3);
        const int n = u8(i + 2);
        if (cmd == 'a') align = n;
        // Only the lowest bit counts, so both 1 and the digit '1' (49) switch bold on.
        if (cmd == 'E') bold = n & 1;
        if (cmd == 't' && n != 16) throw std::runtime_error("unexpected code page");
        if (cmd == 'd') {
          // Pending text is printed before the paper feeds, so its line item must come before the
          // feed item.
          if (!buffer.empty()) line();
          EscPosItem it;
          it.kind = EscPosItem::Kind::feed, it.lines = n;
          out.push_back(it);
        }
        if (cmd == '3') inPicture = true;
        i += 3;
      } else if (cmd == '2') {
        inPicture = false, i += 2;
      } else if (cmd == 'p') {
        need(5);
        if (b.substr(i, 5) != std::string_view("\x1Bp030", 5)) throw std::runtime_error("unexpected drawer pulse");
        EscPosItem it;
        it.kind = EscPosItem::Kind::drawer;
        out.push_back(it);
        i += 5;
      } else if (cmd == '*') {
        need(5);
        if (u8(i + 2) != 33) throw std::runtime_error("bit image not in 24-dot double density");
        // Low byte first: 0x40 0x02 is 64 + 512 = 576 columns.
        const int w = u8(i + 3) | (u8(i + 4) << 8);
        // Three bytes per column, plus one for the line feed that is checked after the stripe.
        need(5 + 3 * static_cast<size_t>(w) + 1);
        if (!inPicture) throw std::runtime_error("bit image without line spacing 0");
        // A stripe directly after a picture of the same width extends it, so two stripes of 200
        // columns become one 200x48 picture. Spacing commands add no item and therefore don't
        // separate pictures.
        if (out.empty() || out.back().kind != EscPosItem::Kind::picture || out.back().width != w) {
          EscPosItem it;
          it.kind = EscPosItem::Kind::picture, it.width = w, it.align = align;
          out.push_back(it);
        }
        EscPosItem& p = out.back();
        const int top = p.height;
        p.height += 24;
        // The width is unchanged, so existing rows keep their place and the 24 new ones start
        // white.
        p.black.resize(static_cast<size_t>(p.width) * p.height);
        // Each column runs top to bottom, highest bit first. With w = 200, top = 24, x = 5, k = 1
        // and bit = 2, the mask is 0x20 and the dot is at (24 + 8 + 2) * 200 + 5 = 6805.
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 3; ++k)
            for (int bit = 0; bit < 8; ++bit)
              if (u8(i + 5 + 3 * x + k) & (0x80 >> bit))
                p.black[static_cast<size_t>(top + k * 8 + bit) * w + x] = 1;
        i += 5 + 3 * static_cast<size_t>(w);
        if (b[i] != 0x0A) throw std::runtime_error("bit image stripe not ended by a line feed");
        // The line feed is consumed with its stripe; the main loop would turn it into an empty
        // text line and split the picture.
        ++i;
      } else {
        throw std::runtime_error("unknown ESC command at byte " + std::to_string(i));
      }
    } else if (c == 0x1D) {
      need(3);
      const char cmd = b[i + 1];
      if (cmd == '!') {
        size = u8(i + 2), i += 3;
      } else if (cmd == 'V') {
        if (b[i + 2] != '0') throw std::runtime_error("not a full cut");
        EscPosItem it;
        it.kind = EscPosItem::Kind::cut;
        out.push_back(it);
        i += 3;
      } else if (cmd == '(') {
        need(5);
        if (b[i + 2] != 'k') throw std::runtime_error("unknown GS ( function");
        const size_t n = u8(i + 3) | (u8(i + 4) << 8);
        need(5 + n);
        std::string_view p = b.substr(i + 5, n);
        if (p.size() < 2 || p[0] != 49) throw std::runtime_error("not a QR code function");
        const int fn = static_cast<unsigned char>(p[1]);
        // Size (67), level (69) and data (80) are only remembered; print (81) emits the item from
        // them. Stored data starts after three header bytes, and 65 is accepted without effect.
        if (fn == 67) qrModule = static_cast<unsigned char>(p[2]);
        else if (fn == 69) qrLevel = static_cast<unsigned char>(p[2]);
        else if (fn == 80) qrData = std::string(p.substr(3));
        else if (fn == 81) {
          EscPosItem it;
          it.kind = EscPosItem::Kind::qr, it.text = cp1252ToUtf8(qrData), it.moduleSize = qrModule, it.level = qrLevel;
          it.align = align;
          out.push_back(it);
        } else if (fn != 65) {
          throw std::runtime_error("unknown QR code function");
        }
        i += 5 + n;
      } else {
        throw std::runtime_error("unknown GS command at byte " + std::to_string(i));
      }
    } else if (c < 0x20 || c == 0x7F) {
      // Tabs and carriage returns fail here too, while bytes from 0x80 up count as text.
      throw std::runtime_error("stray control byte " + std::to_string(c) + " at byte " + std::to_string(i));
    } else {
      buffer += static_cast<char>(c);
      ++i;
    }
  }
  if (!buffer.empty()) throw std::runtime_error("text not ended by a line feed");
  return out;
}

// The printout as lines to compare: text as printed, and one marker line for everything else:
// "<feed 2>", "<cut>", "<drawer>", "<picture 200x48>", "<qr DATA>".
inline std::vector<std::string> escPosLines(const std::vector<EscPosItem>& items) {
  // Style isn't shown, so tests of bold, alignment or size must compare the items themselves.
  std::vector<std::string> out;
  for (const auto& it : items) {
    switch (it.kind) {
      case EscPosItem::Kind::line: out.push_back(it.text); break;
      case EscPosItem::Kind::feed: out.push_back("<feed " + std::to_string(it.lines) + ">"); break;
      case EscPosItem::Kind::cut: out.push_back("<cut>"); break;
      case EscPosItem::Kind::drawer: out.push_back("<drawer>"); break;
      case EscPosItem::Kind::picture:
        out.push_back("<picture " + std::to_string(it.width) + "x" + std::to_string(it.height) + ">");
        break;
      case EscPosItem::Kind::qr: out.push_back("<qr " + it.text + ">"); break;
    }
  }
  return out;
}
inline std::vector<std::string> escPosLines(std::string_view bytes) { return escPosLines(decodeEscPos(bytes)); }

// Reads a QR code from a black-and-white bitmap (1 black) with zxing; nothing when none is found.
inline std::optional<std::string> readQr(int width, int height, const std::vector<uint8_t>& black) {
  // Inverts the dots to luminance, black 0 and white 255. The image view only points at this
  // buffer, so it must stay alive during the read.
  std::vector<uint8_t> lum(black.size());
  for (size_t k = 0; k < black.size(); ++k) lum[k] = black[k] ? 0 : 255;
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  auto result = ZXing::ReadBarcode({lum.data(), width, height, ZXing::ImageFormat::Lum}, hints);
  if (!result.isValid()) return std::nullopt;
  return result.text();
}
// Meant for picture items; a native QR item already has its data in text.
inline std::optional<std::string> readQr(const EscPosItem& picture) {
  return readQr(picture.width, picture.height, picture.black);
}

}  // namespace lumora::testing
