// The report PDF's text measure: whatever way it takes to a width, it must give exactly the width the
// font's shaping gives, or column widths, wrapped lines and page breaks would move.
#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/reports/cetak_pdf.h"

namespace lumora::app {
namespace {

// Compares 514 texts, 14 chosen and 500 generated, in two sizes and two weights. The widths must
// be equal to the last bit, with no tolerance.
TEST(ReportMeasure, EveryTextIsAsWideAsItsShapedRun) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  // At 72 dots per inch one device unit is one point.
  writer.setResolution(72);
  // The choice covers ligatures, kerning pairs, outer blanks, a tab and characters of several
  // UTF-8 bytes.
  std::vector<std::string> texts = {"",
                                    " ",
                                    "No",
                                    "Penjualan Produk  BRG123 / Barang 123",
                                    "JUMLAH TOTAL KESELURUHAN",
                                    "12 x -Rp1.234.567",
                                    "02/03/2024 10:15",
                                    "office affluent flu fjord ffi ffl",
                                    "Shift Pagi, Staff Gudang, Tarif fiskal",
                                    "AVATAR To Ta LT Yo -> <= >= != == ... www",
                                    "  leading and trailing  ",
                                    "Kopi Susu Gula Aren \xe2\x80\x94 \xc2\xbd porsi",
                                    "Caf\xc3\xa9 Ma\xc3\xb1ana",
                                    "tab\there"};
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 gen(36);
  for (int i = 0; i < 500; ++i) {
    std::string s(1 + gen() % 40, ' ');
    // Spans 0x20 to 0x7E, the printable ASCII characters.
    for (auto& c : s) c = static_cast<char>(0x20 + gen() % 95);
    // Random letters seldom form a ligature, so one text in five gets "ffi" put in its middle.
    if (i % 5 == 0) s.insert(s.size() / 2, "ffi");
    texts.push_back(s);
  }
  for (double size : {8.0, 12.0})
    for (bool bold : {false, true}) {
      const auto measure = reportMeasure(&writer);
      const QFontMetricsF shaped(reportFont(size, bold), &writer);
      for (const auto& t : texts)
        EXPECT_EQ(measure.width(t, size, bold), shaped.horizontalAdvance(QString::fromStdString(t)))
            << "\"" << t << "\" at " << size << (bold ? " bold" : "");
      // The line height comes from the regular weight, in the bold round as well.
      EXPECT_EQ(measure.lineHeight(size), QFontMetricsF(reportFont(size, false), &writer).lineSpacing());
    }
}

}  // namespace
}  // namespace lumora::app
