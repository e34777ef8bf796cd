#pragma once
// The page layout of a report's PDF: the column widths, the lines of every cell and where each row
// falls on which page. The painting is the app's; the text is measured through the font it paints
// with. All figures are in points (1/72 inch).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_table.h"

namespace lumora::reports {

// How wide a text is at a size (normal or bold), and how high one line of that size is.
struct TextMeasure {
  std::function<double(std::string_view text, double size, bool bold)> width;
  std::function<double(double size)> lineHeight;
};

struct PdfPage {
  double width = 595.28;
  double height = 841.89;
  double margin = 56.69;
};
// A4 portrait or, for any word but "Portait", A4 landscape.
PdfPage pdfPageFor(const std::string& orientation);

inline constexpr double kCellPadding = 5;

// One row (or, for a row taller than a page, a run of its lines) on a page.
struct PlacedRow {
  int row = -1;      // index into the rows; -1 is the column-title row
  int firstLine = 0;  // the cell lines shown here
  int lineCount = 0;
  double y = 0;  // from the top of the table area of its page
  double height = 0;
};

class PdfTableLayout {
 public:
  PdfTableLayout(const ReportTable& table, double fontSize, const PdfPage& page, const TextMeasure& measure);

  const std::vector<double>& columnWidths() const { return widths_; }
  // Whether the floors alone exceed the width, so that words break inside cells.
  bool wordsBreak() const { return wordsBreak_; }
  double fontSize() const { return fontSize_; }
  double titleSize() const { return fontSize_ + 5; }
  const PdfPage& page() const { return page_; }
  // The header block every page begins with: title, two subtitle lines, two more (or empty), a gap.
  const std::vector<std::string>& headerLines() const { return headerLines_; }
  double headerHeight() const { return headerHeight_; }
  // The table's left edge and its top on each page.
  double tableLeft() const { return page_.margin; }
  double tableTop() const { return page_.margin + headerHeight_; }
  double lineHeight() const { return lineHeight_; }

  // The lines of a cell; row -1 is the column titles.
  const std::vector<std::string>& cellLines(int row, size_t column) const;
  size_t columnCount() const { return widths_.size(); }
  const std::vector<std::vector<PlacedRow>>& pages() const { return pages_; }

 private:
  void computeWidths(const ReportTable& table);
  std::vector<std::string> wrap(const std::string& text, double width, bool bold) const;
  void paginate();

  double fontSize_;
  PdfPage page_;
  TextMeasure measure_;
  double lineHeight_ = 0;
  std::vector<double> widths_;
  bool wordsBreak_ = false;
  std::vector<std::string> headerLines_;
  double headerHeight_ = 0;
  std::vector<std::vector<std::string>> titleLines_;              // per column
  std::vector<std::vector<std::vector<std::string>>> cellLines_;  // per row, per column
  std::vector<std::vector<PlacedRow>> pages_;
};

}  // namespace lumora::reports
