/*
 * Helpers without state that break a subtitle into lines, choose column widths, fit rows to the
 * column count, check a date range and pick a font size.
 */
#include "reports/report_table.h"

namespace lumora::reports {

// An empty subtitle still gives one empty part, and a closing comma gives a last empty one: "a,
// b," becomes "a", " b" and "".
std::vector<std::string> subtitleParts(const std::string& subtitle) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = subtitle.find(',', start);
    out.push_back(subtitle.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

double codedWidth(const std::string& code) {
  if (code == "L") return 150;
  if (code == "M") return 100;
  if (code == "K") return 80;
  return 30;
}

std::string widthCodeAt(const std::vector<std::string>& widths, size_t i) { return i < widths.size() ? widths[i] : "S"; }

Row fittedRow(const Row& row, size_t n) {
  // The min keeps the copy from running past a short row; resize then supplies the empty cells.
  Row out(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(n, row.size())));
  out.resize(n);
  return out;
}

std::string rangeRefusal(const std::string& from, const std::string& to) {
  // "yyyy-MM-dd" texts order as their dates do.
  return !from.empty() && !to.empty() && to < from ? kTanggalTerbalik : "";
}

int pdfFontSize(const std::string& orientation) { return isPortrait(orientation) ? 8 : 12; }
bool isPortrait(const std::string& orientation) { return orientation == kPortait; }

}  // namespace lumora::reports
