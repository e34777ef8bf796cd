// The PDF page layout with a font whose every character is half its size wide: column widths and
// their floors, line breaks and page breaks.
#include "reports/pdf_layout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace lumora::reports {
namespace {

TextMeasure halfWidthFont() {
  TextMeasure m;
  m.width = [](std::string_view text, double size, bool bold) {
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return static_cast<double>(chars) * size * (bold ? 0.6 : 0.5);
  };
  m.lineHeight = [](double size) { return size * 1.25; };
  return m;
}

double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

ReportTable tableOf(std::vector<std::string> headers, std::vector<std::string> widths, std::vector<Row> rows) {
  return {"Judul", "Baris satu, baris dua", std::move(headers), std::move(rows), std::move(widths)};
}

// Sizes are in points. The other words tried, the empty one included, fall to landscape.
TEST(PdfLayout, PagesByOrientationWord) {
  EXPECT_EQ(pdfPageFor("Portait").width, 595.28);
  EXPECT_EQ(pdfPageFor("Landscape").width, 841.89);
  EXPECT_EQ(pdfPageFor("").width, 841.89);
  EXPECT_EQ(pdfPageFor("Portrait").width, 841.89);  // only the system's own spelling is portrait
  EXPECT_EQ(pdfFontSize("Portait"), 8);
  EXPECT_EQ(pdfFontSize("Landscape"), 12);
}

TEST(PdfLayout, CodedWidthsScaledByOneFactorToFillTheWidth) {
  // Short texts: the coded widths decide, L 150, M 100, K 80, others 30.
  auto t = tableOf({"A", "B", "C", "D"}, {"L", "M", "K", "X", "L"}, {{"a", "b", "c", "d"}});
  PdfTableLayout l(t, 8, pdfPageFor("Portait"), halfWidthFont());
  const auto& w = l.columnWidths();
  ASSERT_EQ(w.size(), 4u);  // the extra code is ignored
  // 56.69 is the margin on each side, leaving 481.9. The natural widths sum to 360, so each is
  // multiplied by about 1.339 and column A comes to about 200.8, while the ratios stay those of
  // the codes.
  const double room = 595.28 - 2 * 56.69;
  EXPECT_NEAR(sum(w), room, 1e-6);
  EXPECT_NEAR(w[0] / w[1], 1.5, 1e-9);
  EXPECT_NEAR(w[2] / w[1], 0.8, 1e-9);
  EXPECT_NEAR(w[3] / w[1], 0.3, 1e-9);
  EXPECT_FALSE(l.wordsBreak());
  // A cell wider than its code widens its column's natural width.
  auto wide = tableOf({"A", "B"}, {"S", "S"}, {{std::string(40, 'x'), "b"}});  // 160 + 10
  PdfTableLayout lw(wide, 8, pdfPageFor("Portait"), halfWidthFont());
  // Column A needs 40 x 4 plus 10 of padding, which beats its code's 30; "b" needs only 14, so B
  // keeps 30.
  EXPECT_NEAR(lw.columnWidths()[0] / lw.columnWidths()[1], 170.0 / 30, 1e-9);
}

TEST(PdfLayout, NoColumnNarrowerThanItsWidestWord) {
  // The material report's eleven columns: their natural widths sum far beyond a portrait page.
  const std::vector<std::string> heads = {"No",          "Nama Bahan",         "Dalam Satuan", "Stok",
                                          "Stok Satuan", "Stok Masuk",         "Stok Masuk Satuan",
                                          "Stok Keluar", "Stok Keluar Satuan", "Sisa Stok",    "Sisa Stok Satuan"};
  const std::vector<std::string> codes = {"S", "L", "L", "M", "L", "M", "L", "M", "L", "M", "L"};
  std::vector<Row> rows;
  for (int i = 1; i <= 40; ++i)
    rows.push_back({std::to_string(i), "Tepung Terigu Protein Tinggi", "1 Bks Isi 1,000 Gram", "3 Bks",
                    "2,500 Gram", "3 Bks", "3,000 Gram", "-2 Bks", "-1,500 Gram", "4 Bks", "4,000 Gram"});
  for (const char* orientation : {"Portait", "Landscape"}) {
    SCOPED_TRACE(orientation);
    const double size = pdfFontSize(orientation);
    // The table is a temporary that ends with this statement, so the layout must hold on to
    // whatever it needs for later calls.
    PdfTableLayout l(tableOf(heads, codes, rows), size, pdfPageFor(orientation), halfWidthFont());
    const auto& w = l.columnWidths();
    const double room = pdfPageFor(orientation).width - 2 * 56.69;
    EXPECT_NEAR(sum(w), room, 1e-6);
    EXPECT_FALSE(l.wordsBreak());
    // "No" holds "40" and its bold title; every column holds its widest word ("-1,500" is 6 wide).
    for (size_t c = 0; c < w.size(); ++c) {
      double widest = 0;
      for (const auto& r : rows) {
        size_t start = 0;
        const std::string& cell = r[c];
        while (start <= cell.size()) {
          size_t end = cell.find(' ', start);
          if (end == std::string::npos) end = cell.size();
          widest = std::max(widest, (end - start) * size * 0.5);
          start = end + 1;
        }
      }
      // The 10 is the cell's padding: "-1,500" at size 8 needs 6 x 4 + 10 = 34.
      EXPECT_GE(w[c] + 1e-9, widest + 10) << heads[c];
    }
    // No number is broken: every line of a cell is whole words of it.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < w.size(); ++c) {
        // Lines are joined with a blank, so a word cut in two would come back with a blank inside
        // and differ from the cell.
        std::string joined;
        for (const auto& line : l.cellLines(static_cast<int>(r), c)) joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined, rows[r][c]);
      }
  }
}

// Twelve floors of 130 sum to 1560 against 728.51 of room, so they can't hold. Equal columns get
// about 60.7 each, 50.7 without padding, which fits at most 8 characters of 6: the word takes at
// least three lines.
TEST(PdfLayout, FloorsBeyondTheWidthShrinkAllAndBreakWords) {
  std::vector<std::string> heads(12, "Kolom");
  std::vector<Row> rows = {Row(12, std::string(20, 'w'))};  // 20 chars at 12: 120 + 10 each
  PdfTableLayout l(tableOf(heads, std::vector<std::string>(12, "S"), rows), 12, pdfPageFor("Landscape"), halfWidthFont());
  EXPECT_TRUE(l.wordsBreak());
  EXPECT_NEAR(sum(l.columnWidths()), 841.89 - 2 * 56.69, 1e-6);
  const auto& lines = l.cellLines(0, 0);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(line.size() * 6.0, l.columnWidths()[0] - 10 + 1e-6);
    joined += line;
  }
  EXPECT_EQ(joined, std::string(20, 'w'));
}

// One name of 10,000 characters, with and without blanks, beside the cashier ledger's figures: the
// name's column gives way and wraps; every other cell stays whole on one line.
TEST(PdfLayout, ALongNameLeavesTheFiguresBesideItWhole) {
  const std::vector<std::string> heads = {"No",      "Nama Transaksi",   "Status",     "keterangan", "Tanggal",
                                          "Total",   "Status Transaksi", "Nama Kasir", "Shift"};
  const std::vector<std::string> codes = {"S", "L", "K", "M", "M", "M", "M", "M", "M"};
  std::string spaced;
  while (spaced.size() < 10000) spaced += "Kopi ";
  spaced.resize(10000);
  // The first name has no blank to break at, the second has one after every four letters; both
  // must wrap without taking the room the other columns need.
  for (const std::string& name : {std::string(10000, 'N'), spaced})
    for (const char* orientation : {"Portait", "Landscape"}) {
      SCOPED_TRACE(std::string(orientation) + (name == spaced ? " with blanks" : " one word"));
      std::vector<Row> rows = {
          {"1", "Penjualan Produk  " + name, "TUNAI", "2 x Rp1.250.000", "02/03/2024 10:15", "Rp2.500.000",
           "Tersimpan", "Budi", "Pagi"},
          {"2", "Penjualan Produk  Sabun", "TUNAI", "1 x Rp5.000", "02/03/2024 10:16", "Rp5.000", "Tersimpan",
           "Budi", "Pagi"},
          {"", "JUMLAH TOTAL KESELURUHAN", "", "3 x Rp1.255.000", "", "Rp2.505.000", "", "", ""}};
      PdfTableLayout l(tableOf(heads, codes, rows), pdfFontSize(orientation), pdfPageFor(orientation),
                       halfWidthFont());
      EXPECT_NEAR(sum(l.columnWidths()), pdfPageFor(orientation).width - 2 * 56.69, 1e-6);
      for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(l.cellLines(static_cast<int>(r), 5), std::vector<std::string>{rows[r][5]});  // Total
        for (size_t c = 0; c < heads.size(); ++c) {
          // The name column is left out because its single long word can only be broken inside.
          if (c == 1) continue;
          std::string joined;  // no word of another column is broken
          for (const auto& line : l.cellLines(static_cast<int>(r), c)) joined += (joined.empty() ? "" : " ") + line;
          EXPECT_EQ(joined, rows[r][c]) << heads[c];
        }
      }
      // Even the whole portrait width of 481.9 holds only 120 characters at size 8, so 10,000 need
      // more than 80 lines.
      EXPECT_GT(l.cellLines(0, 1).size(), 10u);  // the name wraps in its own column
    }
}

TEST(PdfLayout, RowsMoveWholeToTheNextPageAndTitlesStandOnPageOne) {
  std::vector<Row> rows;
  for (int i = 0; i < 120; ++i) rows.push_back({std::to_string(i), i % 7 == 0 ? "dua\nbaris" : "satu"});
  PdfTableLayout l(tableOf({"No", "Isi"}, {"S", "L"}, rows), 8, pdfPageFor("Portait"), halfWidthFont());
  const auto& pages = l.pages();
  ASSERT_GT(pages.size(), 1u);
  EXPECT_EQ(pages[0][0].row, -1);
  // The header takes 66.25 here, leaving about 662 for rows. Later pages are held to the same
  // limit.
  const double room = 841.89 - 2 * 56.69 - l.headerHeight();
  int expected = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) {
      EXPECT_NE(pages[p][0].row, -1);
    }
    // y starts at zero again on each page, and each row begins where the one before it ends.
    double y = 0;
    for (const auto& placed : pages[p]) {
      EXPECT_NEAR(placed.y, y, 1e-9);
      EXPECT_EQ(placed.firstLine, 0);
      EXPECT_LE(placed.y + placed.height, room + 1e-6);
      y += placed.height;
      if (placed.row >= 0) {
        // The count runs across pages, so a row lost, repeated or out of order at a page break
        // shows up here.
        EXPECT_EQ(placed.row, expected++);
      }
    }
  }
  EXPECT_EQ(expected, 120);
  // A header block of the title at size + 5 and four lines, the empty ones kept.
  EXPECT_EQ(l.headerLines(), (std::vector<std::string>{"Judul", "Baris satu", " baris dua", "", ""}));
  EXPECT_NEAR(l.headerHeight(), 13 * 1.25 + 4 * 10 + 10, 1e-9);
}

// 150 lines of 10 make 1500, more than two pages of about 662 can hold, so the row must be split.
TEST(PdfLayout, ARowTallerThanAPageRunsOnByLines) {
  std::string tall;
  for (int i = 0; i < 150; ++i) tall += "baris\n";
  PdfTableLayout l(tableOf({"Isi"}, {"L"}, {{"pendek"}, {tall}}), 8, pdfPageFor("Portait"), halfWidthFont());
  const auto& pages = l.pages();
  ASSERT_GE(pages.size(), 3u);
  int lines = 0;
  for (const auto& page : pages)
    for (const auto& placed : page)
      if (placed.row == 1) {
        // Each piece starts at the line after the last one placed, so the pieces cover the cell
        // without gap or repeat.
        EXPECT_EQ(placed.firstLine, lines);
        lines += placed.lineCount;
      }
  EXPECT_EQ(lines, static_cast<int>(l.cellLines(1, 0).size()));
}

// Without rows there is still one page to print. Row -1 also works in cellLines, where it returns
// the headings.
TEST(PdfLayout, AnEmptyTableIsItsTitleRow) {
  PdfTableLayout l(tableOf({"No", "Nama"}, {"S", "L"}, {}), 12, pdfPageFor("Landscape"), halfWidthFont());
  ASSERT_EQ(l.pages().size(), 1u);
  ASSERT_EQ(l.pages()[0].size(), 1u);
  EXPECT_EQ(l.pages()[0][0].row, -1);
  EXPECT_EQ(l.cellLines(-1, 1), (std::vector<std::string>{"Nama"}));
}

// Parts are split at commas and not trimmed, so "x, " ends in a part of one blank. fittedRow pads
// a short row with empty cells and drops surplus ones, which keeps it as wide as the headers. A
// column without a code is treated as "S", 30 wide.
TEST(ReportTable, SubtitlePartsKeepTheirBlanksAndRowsFitTheHeaders) {
  EXPECT_EQ(subtitleParts("a, b,c"), (std::vector<std::string>{"a", " b", "c"}));
  EXPECT_EQ(subtitleParts("satu"), (std::vector<std::string>{"satu"}));
  EXPECT_EQ(subtitleParts("x, "), (std::vector<std::string>{"x", " "}));
  EXPECT_EQ(fittedRow({"a"}, 3), (Row{"a", "", ""}));
  EXPECT_EQ(fittedRow({"a", "b", "c"}, 2), (Row{"a", "b"}));
  EXPECT_EQ(codedWidth("L"), 150);
  EXPECT_EQ(codedWidth("S"), 30);
  EXPECT_EQ(widthCodeAt({"L"}, 3), "S");
}

}  // namespace
}  // namespace lumora::reports
