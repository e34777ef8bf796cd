#include "reports/pdf_layout.h"

#include <algorithm>
#include <numeric>

namespace lumora::reports {
namespace {

bool isLead(unsigned char c) { return (c & 0xC0) != 0x80; }

// The words of a text, split at blanks (runs of blanks give no empty words).
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j + (j < text.size() && text[j] == '\n' ? 1 : 0);
  }
  return out;
}

}  // namespace

PdfPage pdfPageFor(const std::string& orientation) {
  PdfPage p;
  if (!isPortrait(orientation)) std::swap(p.width, p.height);
  return p;
}

PdfTableLayout::PdfTableLayout(const ReportTable& table, double fontSize, const PdfPage& page,
                               const TextMeasure& measure)
    : fontSize_(fontSize), page_(page), measure_(measure) {
  lineHeight_ = measure_.lineHeight(fontSize_);
  const auto parts = subtitleParts(table.subtitle);
  auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
  headerLines_ = {table.title, part(0), part(1), part(2), part(3)};
  headerHeight_ = measure_.lineHeight(titleSize()) + 4 * lineHeight_ + 10;
  computeWidths(table);
  paginate();
}

void PdfTableLayout::computeWidths(const ReportTable& table) {
  const size_t n = table.headers.size();
  std::vector<double> natural(n), floor(n), widest(n, 0), widestWord(n, 0);
  auto wordWidths = [&](const std::string& text, bool bold, double& into) {
    for (auto w : wordsOf(text)) into = std::max(into, measure_.width(w, fontSize_, bold));
  };
  std::vector<std::vector<double>> oneLine(table.rows.size(), std::vector<double>(n, 0));
  for (size_t c = 0; c < n; ++c) wordWidths(table.headers[c], true, widestWord[c]);
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const Row& row = table.rows[r];
    for (size_t c = 0; c < n && c < row.size(); ++c) {
      if (row[c].empty()) continue;
      const double w = measure_.width(row[c], fontSize_, false);
      oneLine[r][c] = w;
      widest[c] = std::max(widest[c], w);
      // A cell no wider than the widest word so far holds no wider word.
      if (w > widestWord[c]) wordWidths(row[c], false, widestWord[c]);
    }
  }
  for (size_t c = 0; c < n; ++c) {
    natural[c] = std::max(codedWidth(widthCodeAt(table.widths, c)), widest[c] + 2 * kCellPadding);
    floor[c] = widestWord[c] + 2 * kCellPadding;
  }
  const double total = page_.width - 2 * page_.margin;
  widths_.assign(n, 0);
  if (n == 0) return;
  const double floors = std::accumulate(floor.begin(), floor.end(), 0.0);
  if (floors > total) {
    // Even the floors do not fit: the widest give way first. Every column keeps its floor up to one
    // common cap, so one long unbroken text (a name from another till) cannot squeeze the figures
    // beside it into a stack of single digits; words break in the capped columns only.
    wordsBreak_ = true;
    std::vector<double> ascending(floor);
    std::sort(ascending.begin(), ascending.end());
    double below = 0, cap = total / static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
      const auto rest = static_cast<double>(n - i);
      if (below + ascending[i] * rest >= total) {
        cap = (total - below) / rest;
        break;
      }
      below += ascending[i];
    }
    for (size_t c = 0; c < n; ++c) widths_[c] = std::min(floor[c], cap);
  } else {
    // One factor for every column that stays above its floor; the others stand at their floors.
    std::vector<bool> fixed(n, false);
    double factor = 0;
    while (true) {
      double fixedWidth = 0, free = 0;
      for (size_t c = 0; c < n; ++c) (fixed[c] ? fixedWidth : free) += fixed[c] ? floor[c] : natural[c];
      factor = free > 0 ? (total - fixedWidth) / free : 0;
      bool changed = false;
      for (size_t c = 0; c < n; ++c)
        if (!fixed[c] && natural[c] * factor < floor[c]) fixed[c] = changed = true;
      if (changed) continue;
      for (size_t c = 0; c < n; ++c) widths_[c] = fixed[c] ? floor[c] : natural[c] * factor;
      break;
    }
    if (factor < 1) {
      // Too wide for one factor to be fair: the widest give way first, each column keeping its
      // natural width up to one common cap and never less than its floor, so a long text wraps in
      // its own column and the figures beside it keep the width they need.
      for (size_t c = 0; c < n; ++c) natural[c] = std::max(natural[c], floor[c]);
      auto at = [&](double cap) {
        double sum = 0;
        for (size_t c = 0; c < n; ++c) sum += std::clamp(cap, floor[c], natural[c]);
        return sum;
      };
      double low = 0, high = *std::max_element(natural.begin(), natural.end());
      for (int i = 0; i < 200 && high - low > 1e-9; ++i) {
        const double mid = (low + high) / 2;
        (at(mid) > total ? high : low) = mid;
      }
      for (size_t c = 0; c < n; ++c) widths_[c] = std::clamp(low, floor[c], natural[c]);
    }
  }
  titleLines_.resize(n);
  for (size_t c = 0; c < n; ++c) titleLines_[c] = wrap(table.headers[c], widths_[c] - 2 * kCellPadding, true);
  cellLines_.resize(table.rows.size());
  for (size_t r = 0; r < table.rows.size(); ++r) {
    cellLines_[r].resize(n);
    for (size_t c = 0; c < n; ++c) {
      const std::string cell = c < table.rows[r].size() ? table.rows[r][c] : std::string();
      const double room = widths_[c] - 2 * kCellPadding;
      if (cell.empty()) continue;
      if (oneLine[r][c] <= room && cell.find('\n') == std::string::npos)
        cellLines_[r][c] = {cell};
      else
        cellLines_[r][c] = wrap(cell, room, false);
    }
  }
}

std::vector<std::string> PdfTableLayout::wrap(const std::string& text, double room, bool bold) const {
  std::vector<std::string> lines;
  auto fits = [&](std::string_view s) { return measure_.width(s, fontSize_, bold) <= room + 1e-6; };
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph(text.data() + start, end - start);
    if (fits(paragraph)) {
      lines.emplace_back(paragraph);
    } else {
      std::string current;
      for (auto word : wordsOf(paragraph)) {
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (fits(candidate)) {
          current = std::move(candidate);
          continue;
        }
        if (!current.empty()) lines.push_back(std::move(current));
        current.clear();
        if (fits(word)) {
          current = std::string(word);
          continue;
        }
        // A word wider than its cell breaks between characters, at least one a line.
        for (size_t i = 0; i < word.size();) {
          size_t j = i + 1;
          while (j < word.size() && !isLead(static_cast<unsigned char>(word[j]))) ++j;
          std::string next = current + std::string(word.substr(i, j - i));
          if (!current.empty() && !fits(next)) {
            lines.push_back(std::move(current));
            current = std::string(word.substr(i, j - i));
          } else {
            current = std::move(next);
          }
          i = j;
        }
      }
      if (!current.empty()) lines.push_back(std::move(current));
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
  // A closing line break opens no line of its own.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

const std::vector<std::string>& PdfTableLayout::cellLines(int row, size_t column) const {
  return row < 0 ? titleLines_.at(column) : cellLines_.at(static_cast<size_t>(row)).at(column);
}

void PdfTableLayout::paginate() {
  const double room = page_.height - 2 * page_.margin - headerHeight_;
  const size_t n = widths_.size();
  pages_.assign(1, {});
  double y = 0;
  auto linesOf = [&](int row) {
    size_t most = 1;
    for (size_t c = 0; c < n; ++c) most = std::max(most, cellLines(row, c).size());
    return static_cast<int>(most);
  };
  auto place = [&](int row) {
    const int lines = linesOf(row);
    const double height = lines * lineHeight_ + 2 * kCellPadding;
    if (y + height <= room + 1e-6) {
      pages_.back().push_back({row, 0, lines, y, height});
      y += height;
      return;
    }
    // A row moves whole to the next page, unless it is taller than a page: then it runs on by lines.
    if (height <= room || y > 0) {
      if (y > 0) {
        pages_.emplace_back();
        y = 0;
      }
      if (height <= room) {
        pages_.back().push_back({row, 0, lines, 0, height});
        y = height;
        return;
      }
    }
    const int perPage = std::max(1, static_cast<int>((room - 2 * kCellPadding) / lineHeight_));
    for (int first = 0; first < lines; first += perPage) {
      if (first > 0) {
        pages_.emplace_back();
        y = 0;
      }
      const int count = std::min(perPage, lines - first);
      const double h = count * lineHeight_ + 2 * kCellPadding;
      pages_.back().push_back({row, first, count, 0, h});
      y = h;
    }
  };
  if (n == 0) return;
  place(-1);
  for (int r = 0; r < static_cast<int>(cellLines_.size()); ++r) place(r);
}

}  // namespace lumora::reports
