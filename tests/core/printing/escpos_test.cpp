/*
 * Checks the building blocks of a receipt: text recoding, printer commands, column rows, dithered
 * pictures and QR codes. The text and command tests compare raw bytes. The layout and picture
 * tests pass the output of Generator through decodeEscPos or escPosLines and compare what would
 * stand on the paper. The paper size given to Generator sets the line length and the dot width, so
 * expected rows and picture sizes hold for one paper only.
 */
#include "printing/escpos.h"

#include <gtest/gtest.h>

#include "printing/printer_controller.h"
#include "support/escpos_decoder.h"

namespace lumora::printing {
namespace {

using lumora::testing::decodeEscPos;
using lumora::testing::EscPosItem;
using lumora::testing::escPosLines;
using Lines = std::vector<std::string>;

// Control characters are dropped, but tab, CR and LF become one space each, so "No\r\n1" prints
// with two spaces. A character the code page lacks, or a byte that is not UTF-8, becomes one
// question mark.
TEST(EscPosText, RecordTextIsPrintedAsTextOnly) {
  struct Case {
    // Inputs split a literal after a hex escape where the next letter is a hex digit: "\x1Bd"
    // would be read as one longer escape.
    std::string in;
    Bytes out;
  } cases[] = {
      {"Sabun Mandi", "Sabun Mandi"},
      {"Kopi\x1B" "d\x05" "Susu", "KopidSusu"},     // a printer command inside a name is only letters
      {"a\x1D" "V0b\x10\x7F\xC2\x85" "c", "aV0bc"},  // C0, DEL and C1 controls are gone
      {"Nota\tNo\r\n1", "Nota No  1"},
      {"Caf\u00E9 \u00D1", "Caf\xE9 \xD1"},          // Latin-1 letters
      {"\u201CKue\u201D \u2013 \u20AC5", "\x93Kue\x94 \x96 \x80" "5"},  // what Windows-1252 adds
      {"Cafe\u0301", "Cafe"},                          // a combining accent leaves its letter
      {"\u4E2D\u6587 Teh", "?? Teh"},                  // the code page lacks it: replaced, the rest prints
      {"\xFF\xC3 ok", "?? ok"},                        // bytes that are no UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(encodeText(c.in), c.out) << c.in;
}

TEST(EscPosCommands, FixedBytes) {
  Generator g(PaperSize::mm58);
  EXPECT_EQ(g.reset(), Bytes("\x1B@\x1Bt\x10", 5));
  EXPECT_EQ(g.feed(2), Bytes("\x1B" "d\x02", 3));
  EXPECT_EQ(g.cut(), Bytes("\n\n\n\n\n\x1DV0"));
  EXPECT_EQ(g.drawer(), Bytes("\x1Bp030"));
  // The length is given because the string holds a zero byte, where a plain literal would end
  // early: three commands of 3 bytes, then "Hi" and a line feed, make 12.
  EXPECT_EQ(g.text("Hi", {.bold = true, .align = Align::center}), Bytes("\x1B" "a\x01\x1B" "E\x01\x1D!\x00Hi\n", 12));
  // Width and height are stored as size minus one in the two halves of a byte, so 2 by 2 gives
  // 0x11 and the normal size 0x00.
  EXPECT_EQ(g.text("Hi", {.width = 2, .height = 2}), Bytes("\x1B" "a\x00\x1B" "E\x00\x1D!\x11Hi\n", 12));
  for (auto [paper, cpl] : {std::pair{PaperSize::mm58, 32}, {PaperSize::mm72, 42}, {PaperSize::mm80, 48}})
    EXPECT_EQ(escPosLines(Generator(paper).hr()), Lines{std::string(static_cast<size_t>(cpl), '-')});
}

TEST(EscPosRows, ColumnsInTwelfthsAtEachWidth) {
  // Widths are twelfths of the line: on 80 mm paper 7/12 of 48 is 28, so "Kanan" starts after 28
  // characters.
  const std::vector<Column> cols = {{"Kiri", 7}, {"Kanan", 5}};
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm58).row(cols)), Lines{"Kiri              Kanan"});
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm72).row(cols)), Lines{"Kiri                    Kanan"});
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm80).row(cols)), Lines{"Kiri                        Kanan"});
  const std::vector<Column> three = {{"A", 4, Align::right}, {"B", 4, Align::center}, {"C", 4, Align::right}};
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm58).row(three)), Lines{"         A    B                C"});
  // Text longer than its column goes on under itself; words stay whole where they fit.
  const std::vector<Column> wrap = {{"Nasi Goreng Spesial Telur Dadar", 6}, {"Rp1.250.000", 6, Align::right}};
  // Six twelfths of 32 leave 16 characters. "Nasi Goreng Spesial" needs 19, so the break falls
  // before "Spesial".
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm58).row(wrap)),
            (Lines{"Nasi Goreng          Rp1.250.000", "Spesial Telur", "Dadar"}));
  // A word of 21 letters has no place to break, so it is cut at 16 and the other 5 go below.
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm58).row({{"ABCDEFGHIJKLMNOPQRSTU", 6}, {"", 6}})),
            (Lines{"ABCDEFGHIJKLMNOP", "QRSTU"}));
  // The widths must add up to exactly 12, and a zero width is refused even when the sum is right.
  EXPECT_THROW(Generator(PaperSize::mm58).row({{"a", 6}, {"b", 5}}), std::invalid_argument);
  EXPECT_THROW(Generator(PaperSize::mm58).row({{"a", 12}, {"b", 0}}), std::invalid_argument);
}

TEST(EscPosText, LongLinesWrapAtTheLineAndKeepTheirStyle) {
  auto items = decodeEscPos(
      Generator(PaperSize::mm58).text("TOKO SERBA ADA SUMBER REJEKI JAYA ABADI", {.bold = true, .align = Align::center}));
  // The first 28 characters fit; adding " JAYA" would make 33 on a line of 32.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "TOKO SERBA ADA SUMBER REJEKI");
  EXPECT_EQ(items[1].text, "JAYA ABADI");
  EXPECT_TRUE(items[1].bold);
  EXPECT_EQ(items[1].align, 1);
  EXPECT_EQ(escPosLines(Generator(PaperSize::mm58).text("")), Lines{""});
}

// Grey rises from 0 (black) in the first column to 255 in the last. The width must be at least 2,
// or the division is by zero.
GreyImage gradient(int w, int h) {
  GreyImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(x * 255 / (w - 1));
  return img;
}

TEST(EscPosPictures, ScaledDitheredAndPacked) {
  // A logo width of 200 makes a 400 x 100 picture 200 x 50 dots.
  const GreyImage scaled = scaleToWidth(gradient(400, 100), 200);
  EXPECT_EQ(scaled.width, 200);
  EXPECT_EQ(scaled.height, 50);
  // The height is rounded down: 2 * 2 / 3 is 1.
  EXPECT_EQ(scaleToWidth(gradient(3, 2), 2).height, 1);

  Generator g(PaperSize::mm58);
  auto items = decodeEscPos(setImage(gradient(400, 100), g, 200));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, EscPosItem::Kind::feed);
  ASSERT_EQ(items[1].kind, EscPosItem::Kind::picture);
  EXPECT_EQ(items[1].width, 200);
  EXPECT_EQ(items[1].height, 72);  // three 24-dot stripes
  EXPECT_EQ(items[1].align, 1);
  // Black at the dark end, white at the light end, half the dots in the middle; nothing below 50.
  auto density = [&](int x0, int x1) {
    // Counts black dots over the 50 picture rows only; the blank rows that fill the last stripe
    // would lower the share.
    int n = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = x0; x < x1; ++x) n += items[1].black[static_cast<size_t>(y) * 200 + x];
    return static_cast<double>(n) / ((x1 - x0) * 50);
  };
  EXPECT_GT(density(0, 10), 0.9);
  EXPECT_LT(density(190, 200), 0.1);
  EXPECT_NEAR(density(90, 110), 0.5, 0.1);
  for (int y = 50; y < 72; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(items[1].black[static_cast<size_t>(y) * 200 + x], 0);

  // Wider than the paper: scaled down to its dots.
  auto wide = decodeEscPos(g.image(gradient(1000, 10)));
  EXPECT_EQ(wide.at(0).width, 384);
  EXPECT_TRUE(g.image({}).empty());
}

TEST(EscPosQr, NativeCommandsAndRasterReadBack) {
  const std::string payload = "00020101021126680016ID.CO.CONTOH.WWW0118936099990000012345";
  Generator g(PaperSize::mm58);
  const Bytes native = g.qrcode(payload);
  // The length before "1P0" counts those three bytes and the payload: 58 + 3 = 61. It is written
  // as one low byte and a zero high byte, so this expected value suits payloads up to 252 bytes.
  const Bytes expected = Bytes("\x1B" "a\x01", 3) + Bytes("\x1D(k\x04\x00" "1A2\x00", 9) +
                         Bytes("\x1D(k\x03\x00" "1C\x04", 8) + Bytes("\x1D(k\x03\x00" "1E0", 8) +
                         Bytes("\x1D(k", 3) + static_cast<char>(payload.size() + 3) + Bytes("\x00" "1P0", 4) + payload +
                         Bytes("\x1D(k\x03\x00" "1Q0", 8);
  EXPECT_EQ(native, expected);
  auto items = decodeEscPos(native);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, payload);
  EXPECT_EQ(items[0].moduleSize, 4);
  // The level is read back as the character '0' of the "1E0" command, which is 48.
  EXPECT_EQ(items[0].level, 48);

  for (PaperSize paper : {PaperSize::mm58, PaperSize::mm80}) {
    auto raster = decodeEscPos(Generator(paper).qrcodeRaster(payload));
    ASSERT_EQ(raster.size(), 1u);
    ASSERT_EQ(raster[0].kind, EscPosItem::Kind::picture);
    EXPECT_EQ(lumora::testing::readQr(raster[0]), payload);
  }
  EXPECT_THROW(g.qrcode(""), std::length_error);
  // 3000 lowercase letters are more than the largest QR code can hold (2953 bytes).
  EXPECT_THROW(g.qrcode(std::string(3000, 'a')), std::length_error);
}

}  // namespace
}  // namespace lumora::printing
