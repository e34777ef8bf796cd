#include "app/printing/nota_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <algorithm>

#include "app/common/theme.h"

namespace lumora::app {
namespace {

constexpr int kRowSpacing = 8;  // between a row's left texts and its right text
constexpr int kLayoutMax = 16777215;

// A plain label's size for a width (-1: the label's own choice), as QLabel works it out. unwrapped,
// when known, is the text's size with nothing wrapped.
QSize labelSize(const QFontMetrics& fm, int flags, const QString& text, const QMargins& m, int w,
                const QSize& unwrapped = {}) {
  flags &= ~(Qt::AlignVCenter | Qt::AlignHCenter);
  const bool tryWidth = w < 0 && (flags & Qt::TextWordWrap);
  if (tryWidth) w = std::min(fm.averageCharWidth() * 80, kLayoutMax);
  else if (w < 0) w = 2000;
  w -= m.left() + m.right();
  // Most receipt texts are short: one within a quarter of the first width tried comes out of all
  // three tries as it is, unwrapped.
  if (tryWidth && unwrapped.isValid() && unwrapped.width() - m.left() - m.right() <= w / 4) return unwrapped;
  QRect br = fm.boundingRect(0, 0, w, 2000, flags, text);
  if (tryWidth && br.height() < 4 * fm.lineSpacing() && br.width() > w / 2)
    br = fm.boundingRect(0, 0, w / 2, 2000, flags, text);
  if (tryWidth && br.height() < 2 * fm.lineSpacing() && br.width() > w / 4)
    br = fm.boundingRect(0, 0, w / 4, 2000, flags, text);
  return QSize(br.width() + m.left() + m.right(), br.height() + m.top() + m.bottom()).expandedTo(QSize(0, 0));
}

struct Slot {
  int min = 0, hint = 0, max = kLayoutMax, stretch = 0;
  int size = 0, pos = 0;
};

// How a box layout shares a row's width between its left texts (stretch 1) and its right text:
// the right text keeps its width, the left ones take the rest, and when not even the smallest
// sizes fit, the wider one gives up room first.
void shareWidth(Slot& left, Slot& right, int space) {
  const int spacer = kRowSpacing;
  const int cMin = left.min + right.min;
  if (space < cMin + spacer) {
    int list[2] = {std::min(left.min, right.min), std::max(left.min, right.min)};
    const int count = 2;
    const int spaceLeft = space - spacer;
    int sum = 0, idx = 0, used = 0, current = 0;
    while (idx < count && used < spaceLeft) {
      current = list[idx];
      used = sum + current * (count - idx);
      sum += current;
      ++idx;
    }
    --idx;
    const int deficit = used - spaceLeft;
    const int items = count - idx;
    const int perItem = deficit / items, remainder = deficit % items;
    const int maxval = current - perItem;
    int rest = 0;
    for (Slot* s : {&left, &right}) {
      int maxv = maxval;
      rest += remainder;
      if (rest >= items) {
        --maxv;
        rest -= items;
      }
      s->size = std::min(s->min, maxv);
    }
  } else {
    right.size = right.hint;
    left.size = space - spacer - right.size;
  }
  left.pos = 0;
  right.pos = left.size + spacer;
}

}  // namespace

NotaText::NotaText(QWidget* parent) : QWidget(parent) {
  setObjectName("notaText");
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int NotaText::addCell(Cell cell) {
  cells_.push_back(std::move(cell));
  measuredValid_ = false;
  layouts_.clear();
  updateGeometry();
  return static_cast<int>(cells_.size()) - 1;
}

void NotaText::addSpace(int height) {
  rows_.push_back({Row::Kind::space, std::max(0, height), {}, -1});
  layouts_.clear();
  updateGeometry();
}

void NotaText::addRule() {
  rows_.push_back({Row::Kind::rule, 1, {}, -1});
  layouts_.clear();
  updateGeometry();
}

void NotaText::addText(Cell cell) { rows_.push_back({Row::Kind::text, 0, {addCell(std::move(cell))}, -1}); }

void NotaText::addRow(std::vector<Cell> left, Cell right) {
  Row row{Row::Kind::row, 0, {}, -1};
  for (auto& c : left) row.left.push_back(addCell(std::move(c)));
  row.right = addCell(std::move(right));
  rows_.push_back(std::move(row));
}

QStringList NotaText::texts() const {
  QStringList out;
  for (const auto& c : cells_)
    if (!c.text.isEmpty()) out << c.text;
  return out;
}

void NotaText::measure() const {
  if (measuredValid_) return;
  measured_.clear();
  measured_.reserve(cells_.size());
  for (const auto& c : cells_) {
    Measured m;
    m.font = sizedFont(c.size, c.bold).resolve(font());
    const Qt::LayoutDirection dir = c.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    m.flags = static_cast<int>(QStyle::visualAlignment(dir, c.align | Qt::AlignTop)) | (c.wrap ? Qt::TextWordWrap : 0);
    const QFontMetrics fm(m.font);
    if (!c.wrap) {
      // A text that never wraps has one size whatever the width offered: measured once.
      m.min = m.hint = labelSize(fm, m.flags, c.text, c.margins, -1);
      measured_.push_back(m);
      continue;
    }
    m.unwrapped = labelSize(fm, m.flags, c.text, c.margins, kLayoutMax);
    const QSize sh = labelSize(fm, m.flags, c.text, c.margins, -1, m.unwrapped);
    QSize msh(labelSize(fm, m.flags, c.text, c.margins, 0).width(), m.unwrapped.height());
    if (sh.height() < msh.height()) msh.setHeight(sh.height());
    m.min = msh;
    m.hint = sh.expandedTo(msh);
    measured_.push_back(m);
  }
  measuredValid_ = true;
}

int NotaText::cellHeightForWidth(int cell, int width) const {
  const Measured& m = measured_[cell];
  if (!cells_[cell].wrap) return m.hint.height();
  // Wide enough for the text on its lines unwrapped: nothing wraps, and the height is that one.
  if (width >= m.unwrapped.width()) return m.unwrapped.height();
  return labelSize(QFontMetrics(m.font), m.flags, cells_[cell].text, cells_[cell].margins, width).height();
}

const NotaText::Layout& NotaText::layoutFor(int width) const {
  for (const auto& l : layouts_)
    if (l.width == width) return l;
  measure();
  Layout out;
  out.width = width;
  int y = 0;
  for (const auto& row : rows_) {
    switch (row.kind) {
      case Row::Kind::space:
        y += row.height;
        break;
      case Row::Kind::rule:
        out.rules.emplace_back(0, y, width, 1);
        y += 1;
        break;
      case Row::Kind::text: {
        // As a box layout does, the height is the one for the text's minimum width when the
        // width is smaller; the text is drawn at the width it has, cut off at that height.
        const int c = row.left.front();
        const int h = cellHeightForWidth(c, std::max(width, measured_[c].min.width()));
        const QRect r(0, y, width, h);
        out.cells.push_back({c, r, r});
        y += h;
        break;
      }
      case Row::Kind::row: {
        Slot left, right;
        for (int c : row.left) {
          left.min = std::max(left.min, measured_[c].min.width());
          left.hint = std::max(left.hint, measured_[c].hint.width());
        }
        left.stretch = 1;
        const Measured& r = measured_[row.right];
        right.min = r.min.width();
        right.hint = r.hint.width();
        // The row's height is the one for its minimum width when the width is smaller.
        const int rowMin = left.min + kRowSpacing + right.min;
        int h = 0;
        if (width < rowMin) {
          Slot l = left, rr = right;
          shareWidth(l, rr, rowMin);
          for (int c : row.left) h += cellHeightForWidth(c, l.size);
          h = std::max(h, r.hint.height());
        }
        shareWidth(left, right, width);
        int leftHeight = 0;
        std::vector<std::pair<int, QRect>> placed;
        for (int c : row.left) {
          const int ch = cellHeightForWidth(c, left.size);
          placed.emplace_back(c, QRect(left.pos, y + leftHeight, left.size, ch));
          leftHeight += ch;
        }
        // The right text keeps its own width at the right end of its share, its own height at the top.
        const int rw = std::min(right.size, r.hint.width());
        placed.emplace_back(row.right, QRect(right.pos + right.size - rw, y, rw, r.hint.height()));
        if (width >= rowMin) h = std::max(leftHeight, r.hint.height());
        const QRect rowRect(0, y, width, h);
        for (auto& [c, rect] : placed) out.cells.push_back({c, rect, rect & rowRect});
        y += h;
        break;
      }
    }
  }
  out.height = y;
  if (layouts_.size() >= 4) layouts_.erase(layouts_.begin());
  layouts_.push_back(std::move(out));
  return layouts_.back();
}

int NotaText::heightForWidth(int width) const { return layoutFor(width).height; }

QSize NotaText::sizeHint() const {
  measure();
  int w = 0;
  for (const auto& row : rows_) {
    if (row.kind == Row::Kind::text) w = std::max(w, measured_[row.left.front()].hint.width());
    if (row.kind != Row::Kind::row) continue;
    int left = 0;
    for (int c : row.left) left = std::max(left, measured_[c].hint.width());
    w = std::max(w, left + kRowSpacing + measured_[row.right].hint.width());
  }
  return {w, heightForWidth(w)};
}

// No minimum width of its own: each row applies its own minimum, as the column's layout did for
// each label, so one long word does not change the other rows' heights.
QSize NotaText::minimumSizeHint() const {
  measure();
  int h = 0;
  for (const auto& row : rows_) {
    switch (row.kind) {
      case Row::Kind::space:
      case Row::Kind::rule:
        h += row.height;
        break;
      case Row::Kind::text:
        h += measured_[row.left.front()].min.height();
        break;
      case Row::Kind::row: {
        int lh = 0;
        for (int c : row.left) lh += measured_[c].min.height();
        h += std::max(lh, measured_[row.right].min.height());
        break;
      }
    }
  }
  return {0, h};
}

std::vector<NotaText::Placed> NotaText::placed() const {
  const Layout& l = layoutFor(width());
  std::vector<Placed> out;
  for (const auto& c : l.cells)
    out.push_back({cells_[c.cell].text, cells_[c.cell].name, c.rect, cells_[c.cell].wrap, measured_[c.cell].min.width()});
  return out;
}

void NotaText::paintEvent(QPaintEvent* e) {
  const Layout& l = layoutFor(width());
  QPainter p(this);
  for (const QRect& r : l.rules)
    if (r.intersects(e->rect())) p.fillRect(r, Qt::black);
  p.setPen(Qt::black);
  const QFont* current = nullptr;
  for (const auto& [cell, rect, clip] : l.cells) {
    const Cell& c = cells_[cell];
    if (c.text.isEmpty() || !clip.intersects(e->rect())) continue;
    const Measured& m = measured_[cell];
    if (current != &m.font) {
      p.setFont(m.font);
      current = &m.font;
    }
    const int dir = c.text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    // A label's drawing stops at its edges: a glyph's soft edge past them is not drawn either.
    p.setClipRect(clip);
    p.drawText(rect.marginsRemoved(c.margins), m.flags | dir, c.text);
  }
}

void NotaText::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
    measuredValid_ = false;
    layouts_.clear();
    updateGeometry();
  }
}

}  // namespace lumora::app
