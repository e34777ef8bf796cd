#pragma once
// ESC/POS bytes for thermal receipt printers (Epson command set). Every printout is built by one
// Generator for one paper width and is a plain byte string, ready for a transport.
//
// Text from records is printed as text only: it is encoded to the printer's code page (Latin-1 with
// the Windows-1252 extras), control characters are removed (tabs and line breaks become blanks), and
// characters the code page lacks become "?" so the rest of the line still prints.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::printing {

// One printout's bytes.
using Bytes = std::string;

enum class PaperSize { mm58, mm72, mm80 };
enum class Align { left, center, right };

struct Style {
  bool bold = false;
  Align align = Align::left;
  int width = 1;   // character width multiplier, 1..8
  int height = 1;  // character height multiplier, 1..8
};

// A column of a row: its width in twelfths of the line.
struct Column {
  std::string text;
  int width = 6;
  Align align = Align::left;
};

// A greyscale picture, row by row, 0 black .. 255 white.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Characters per line: 32 at 58 mm, 42 at 72 mm, 48 at 80 mm.
int charsPerLine(PaperSize paper);
// Printable dots per line: 384 at 58 mm, 512 at 72 mm, 576 at 80 mm.
int dotsPerLine(PaperSize paper);

// Record text in the printer's code page (see the top of this file).
Bytes encodeText(std::string_view utf8);

// The picture resized to width dots by nearest neighbour, the height in proportion (at least 1).
GreyImage scaleToWidth(const GreyImage& image, int width);

class Generator {
 public:
  explicit Generator(PaperSize paper) : paper_(paper) {}
  PaperSize paper() const { return paper_; }
  int charsPerLine() const { return printing::charsPerLine(paper_); }

  // ESC @ and the code page (ESC t 16, Windows-1252): the start of every printout.
  Bytes reset() const;
  // The text in the style, word-wrapped to the line, each printed line ending in a line feed.
  Bytes text(std::string_view utf8, const Style& style = {}) const;
  // Columns whose widths add up to 12 (std::invalid_argument otherwise); a text longer than its
  // column continues on the following line. bold prints the whole row bold.
  Bytes row(const std::vector<Column>& columns, bool bold = false) const;
  // "-" over the whole line.
  Bytes hr() const;
  // ESC d n: prints what is buffered and feeds n lines.
  Bytes feed(int lines) const;
  // Five line feeds and GS V 0: a full cut.
  Bytes cut() const;
  // ESC p 0 3 0: the cash-drawer pulse on pin 2.
  Bytes drawer() const;
  // The picture as 24-dot double-density bit images (ESC * 33), dithered to black and white, with
  // the line spacing set to 0 around it and reset afterwards. Wider than the paper: scaled down.
  Bytes image(const GreyImage& image, Align align = Align::center) const;
  // The printer's own QR code (GS ( k): model 2, module size, error-correction level L, the data in
  // the code page's bytes. Throws std::length_error past the QR code's capacity.
  Bytes qrcode(std::string_view utf8, Align align = Align::center, int moduleSize = 4) const;
  // The same QR code drawn here and sent as a picture, for printers without GS ( k.
  Bytes qrcodeRaster(std::string_view utf8, Align align = Align::center, int moduleSize = 4) const;

 private:
  PaperSize paper_;
};

}  // namespace lumora::printing
