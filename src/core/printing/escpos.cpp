/*
 * Turns text, columns, pictures and QR data into printer commands; nothing is sent here. Each
 * Generator method returns its own piece, and the caller joins the pieces in print order with
 * reset() first, so the code page is chosen before any text. Text becomes one byte per character
 * before it is wrapped, so byte counts are character counts. text(), row() and hr() set alignment,
 * bold and size afresh, while pictures and QR codes set only the alignment. qrcodeRaster() draws
 * its code and hands it to image().
 */
#include "printing/escpos.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "common/utf8.h"
#include "qris/qr_code.h"

namespace lumora::printing {
namespace {

constexpr char ESC = 0x1B, GS = 0x1D, LF = 0x0A;

// Windows-1252 bytes 0x80..0x9F by the character they print.
char cp1252Extra(char32_t c) {
  // 0 means the code page has no such character; encodeText relies on that to fall through to "?".
  switch (c) {
    case 0x20AC: return '\x80';
    case 0x201A: return '\x82';
    case 0x0192: return '\x83';
    case 0x201E: return '\x84';
    case 0x2026: return '\x85';
    case 0x2020: return '\x86';
    case 0x2021: return '\x87';
    case 0x02C6: return '\x88';
    case 0x2030: return '\x89';
    case 0x0160: return '\x8A';
    case 0x2039: return '\x8B';
    case 0x0152: return '\x8C';
    case 0x017D: return '\x8E';
    case 0x2018: return '\x91';
    case 0x2019: return '\x92';
    case 0x201C: return '\x93';
    case 0x201D: return '\x94';
    case 0x2022: return '\x95';
    case 0x2013: return '\x96';
    case 0x2014: return '\x97';
    case 0x02DC: return '\x98';
    case 0x2122: return '\x99';
    case 0x0161: return '\x9A';
    case 0x203A: return '\x9B';
    case 0x0153: return '\x9C';
    case 0x017E: return '\x9E';
    case 0x0178: return '\x9F';
    default: return 0;
  }
}

char alignByte(Align a) { return a == Align::left ? 0 : a == Align::center ? 1 : 2; }

Bytes styleBytes(const Style& s) {
  const int w = std::clamp(s.width, 1, 8) - 1, h = std::clamp(s.height, 1, 8) - 1;
  // All three settings are always sent, so nothing carries over from an earlier piece. The size
  // byte holds width - 1 in the high half and height - 1 in the low half: width 2 and height 3
  // give 0x12.
  return {ESC, 'a', alignByte(s.align), ESC, 'E', static_cast<char>(s.bold ? 1 : 0), GS, '!',
          static_cast<char>((w << 4) | h)};
}

// Greedy word wrap of encoded text into pieces of at most width characters; an empty text is one
// empty piece.
std::vector<Bytes> wrap(const Bytes& text, size_t width) {
  std::vector<Bytes> out;
  if (width == 0) width = 1;
  size_t pos = 0;
  while (text.size() - pos > width) {
    // The search includes the position just past the line, so a word that fills the width exactly
    // stays whole. With width 10, "hello world foo" breaks at the blank at 5 and leaves "world
    // foo".
    size_t brk = text.rfind(' ', pos + width);
    // No blank after pos: the word is cut at the width. A blank at pos itself counts as none,
    // since breaking there would give an empty piece.
    if (brk == Bytes::npos || brk <= pos) {
      out.push_back(text.substr(pos, width));
      pos += width;
    } else {
      out.push_back(text.substr(pos, brk - pos));
      pos = brk + 1;
    }
  }
  out.push_back(text.substr(pos));
  return out;
}

Bytes place(const Bytes& piece, size_t width, Align align) {
  // Compared before subtracting, because the sizes are unsigned and would wrap around.
  const size_t pad = width > piece.size() ? width - piece.size() : 0;
  if (align == Align::right) return Bytes(pad, ' ') + piece;
  if (align == Align::center) return Bytes(pad / 2, ' ') + piece + Bytes(pad - pad / 2, ' ');
  return piece + Bytes(pad, ' ');
}

void rtrim(Bytes& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Black and white by error diffusion (Floyd-Steinberg); pure black and white pixels stay as they are.
std::vector<uint8_t> dither(const GreyImage& img) {
  const int w = img.width, h = img.height;
  // int rather than a byte, because the spread error can push a value below 0 or above 255.
  std::vector<int> err(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < err.size(); ++i) err[i] = img.pixels[i];
  std::vector<uint8_t> black(err.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const int old = err[i];
      const int neu = old < 128 ? 0 : 255;
      black[i] = neu == 0;
      const int e = old - neu;
      // The error goes to pixels not yet visited. A grey of 100 prints black and passes on 43 to
      // the right, then 18, 31 and 6 to the row below; the division drops the remainders.
      if (x + 1 < w) err[i + 1] += e * 7 / 16;
      if (y + 1 < h) {
        if (x > 0) err[i + w - 1] += e * 3 / 16;
        err[i + w] += e * 5 / 16;
        if (x + 1 < w) err[i + w + 1] += e / 16;
      }
    }
  }
  return black;
}

// QR data in the code page's bytes: Latin-1 characters as they are, others "?".
Bytes latin1Data(std::string_view utf8) {
  Bytes out;
  // Unlike encodeText, control characters are kept, since this is data to encode and not text to
  // print.
  for (char32_t c : decodeUtf8(utf8)) out += c <= 0xFF ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

int charsPerLine(PaperSize paper) {
  switch (paper) {
    case PaperSize::mm72: return 42;
    case PaperSize::mm80: return 48;
    default: return 32;
  }
}

int dotsPerLine(PaperSize paper) {
  switch (paper) {
    case PaperSize::mm72: return 512;
    case PaperSize::mm80: return 576;
    default: return 384;
  }
}

Bytes encodeText(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') out += ' ';
    else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;  // a control character is never sent
    else if (c >= 0x0300 && c <= 0x036F) continue;             // combining marks: the base letter prints
    else if (c <= 0xFF) out += static_cast<char>(c);
    else if (char b = cp1252Extra(c)) out += b;
    else out += '?';
  }
  return out;
}

GreyImage scaleToWidth(const GreyImage& image, int width) {
  GreyImage out;
  if (image.width <= 0 || image.height <= 0 || width <= 0) return out;
  out.width = width;
  // Doubling, adding 1 and halving rounds to the nearest dot: 100 x 75 scaled to width 50 gives
  // (75 + 1) / 2 = 38. The 64-bit product keeps large pictures from overflowing.
  out.height = std::max(1, static_cast<int>(static_cast<int64_t>(image.height) * width * 2 / image.width + 1) / 2);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const int sy = std::min(image.height - 1, static_cast<int>(static_cast<int64_t>(y) * image.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int sx = std::min(image.width - 1, static_cast<int>(static_cast<int64_t>(x) * image.width / out.width));
      out.pixels[static_cast<size_t>(y) * out.width + x] = image.at(sx, sy);
    }
  }
  return out;
}

Bytes Generator::reset() const { return {ESC, '@', ESC, 't', 16}; }

Bytes Generator::text(std::string_view utf8, const Style& style) const {
  Bytes out = styleBytes(style);
  // Wider characters leave room for fewer: at 58 mm, width 2 gives 16 per line and width 3 gives
  // 10. The clamp matches the one in styleBytes and rules out a division by zero.
  const size_t width = static_cast<size_t>(charsPerLine() / std::clamp(style.width, 1, 8));
  for (Bytes& line : wrap(encodeText(utf8), width)) {
    out += line;
    out += LF;
  }
  return out;
}

Bytes Generator::row(const std::vector<Column>& columns, bool bold) const {
  int sum = 0;
  for (const auto& c : columns) {
    if (c.width <= 0) throw std::invalid_argument("a column needs a width");
    sum += c.width;
  }
  if (sum != 12) throw std::invalid_argument("column widths must add up to 12");
  const int cpl = charsPerLine();
  std::vector<size_t> widths;
  int used = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    // The last column takes what rounding down left over, so the widths always fill the line. For
    // 5, 3 and 4 twelfths of 32 characters they are 13, 8 and 11.
    int w = i + 1 == columns.size() ? cpl - used : cpl * columns[i].width / 12;
    widths.push_back(static_cast<size_t>(w));
    used += w;
  }
  std::vector<std::vector<Bytes>> pieces;
  size_t lines = 1;
  for (size_t i = 0; i < columns.size(); ++i) {
    pieces.push_back(wrap(encodeText(columns[i].text), widths[i]));
    lines = std::max(lines, pieces.back().size());
  }
  Bytes out = styleBytes({.bold = bold});
  // A column that has run out of pieces is filled with blanks, so the columns to its right keep
  // their place.
  for (size_t l = 0; l < lines; ++l) {
    Bytes line;
    for (size_t i = 0; i < columns.size(); ++i)
      line += place(l < pieces[i].size() ? pieces[i][l] : Bytes(), widths[i], columns[i].align);
    rtrim(line);
    out += line;
    out += LF;
  }
  return out;
}

Bytes Generator::hr() const { return styleBytes({}) + Bytes(static_cast<size_t>(charsPerLine()), '-') + LF; }

Bytes Generator::feed(int lines) const { return {ESC, 'd', static_cast<char>(std::clamp(lines, 0, 255))}; }

Bytes Generator::cut() const { return Bytes(5, LF) + Bytes{GS, 'V', '0'}; }

// The digits are characters, so the bytes sent are 48, 51 and 48.
Bytes Generator::drawer() const { return {ESC, 'p', '0', '3', '0'}; }

Bytes Generator::image(const GreyImage& source, Align align) const {
  if (source.width <= 0 || source.height <= 0) return {};
  // Scaled before dithering, so the dot pattern is made at the size it is printed.
  const GreyImage img = source.width > dotsPerLine(paper_) ? scaleToWidth(source, dotsPerLine(paper_)) : source;
  const std::vector<uint8_t> black = dither(img);
  const int w = img.width, h = img.height;
  Bytes out{ESC, 'a', alignByte(align), ESC, '3', 0};
  // One band of 24 rows per pass. A height of 50 takes three bands, and the last one's missing
  // rows stay white.
  for (int top = 0; top < h; top += 24) {
    // The dot count goes low byte first: 384 is sent as 128, 1. The printer then expects exactly 3
    // bytes for each of those columns.
    out += Bytes{ESC, '*', 33, static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < 3; ++k) {
        uint8_t b = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int y = top + k * 8 + bit;
          // The highest bit is the topmost of the eight dots.
          if (y < h && black[static_cast<size_t>(y) * w + x]) b |= static_cast<uint8_t>(0x80 >> bit);
        }
        out += static_cast<char>(b);
      }
    }
    // Prints the band and moves on; with the spacing at 0, the next band joins it without a gap.
    out += LF;
  }
  out += Bytes{ESC, '2'};
  return out;
}

Bytes Generator::qrcode(std::string_view utf8, Align align, int moduleSize) const {
  // Converted before the length check, so the limit counts characters and not UTF-8 bytes.
  const Bytes data = latin1Data(utf8);
  // Version 40 at level L holds 2953 bytes.
  if (data.empty() || data.size() > 2953) throw std::length_error("QR code data out of range");
  // The length covers the three bytes 49, 80, 48 as well as the data: 300 characters give 303,
  // sent as 47, 1.
  const size_t n = data.size() + 3;
  Bytes out{ESC, 'a', alignByte(align)};
  out += Bytes{GS, '(', 'k', 4, 0, 49, 65, 50, 0};                                        // model 2
  out += Bytes{GS, '(', 'k', 3, 0, 49, 67, static_cast<char>(std::clamp(moduleSize, 1, 16))};  // module size
  out += Bytes{GS, '(', 'k', 3, 0, 49, 69, 48};                                           // level L
  out += Bytes{GS, '(', 'k', static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), 49, 80, 48} + data;
  out += Bytes{GS, '(', 'k', 3, 0, 49, 81, 48};  // print
  return out;
}

Bytes Generator::qrcodeRaster(std::string_view utf8, Align align, int moduleSize) const {
  const qris::QrMatrix m = qris::encodeQr(latin1Data(utf8), qris::QrLevel::L);
  // The white border, in modules, that a scanner needs on each side.
  const int quiet = 4;
  // Shrunk in whole steps until the code fits, so image() need not rescale it and make modules
  // uneven. At 58 mm, a 25-module code asked for at 16 is (25 + 8) * 11 = 363 dots wide, as 12
  // would need 396.
  int scale = std::max(1, moduleSize);
  while (scale > 1 && (m.size + 2 * quiet) * scale > dotsPerLine(paper_)) --scale;
  GreyImage img;
  img.width = img.height = (m.size + 2 * quiet) * scale;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, 255);
  for (int y = 0; y < m.size; ++y)
    for (int x = 0; x < m.size; ++x)
      if (m.dark(x, y))
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            img.pixels[static_cast<size_t>((y + quiet) * scale + dy) * img.width + (x + quiet) * scale + dx] = 0;
  return image(img, align);
}

}  // namespace lumora::printing
