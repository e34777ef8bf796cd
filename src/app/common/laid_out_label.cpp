#include "app/common/laid_out_label.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace lumora::app {

namespace {

constexpr size_t kWidthsKept = 4;

}  // namespace

LaidOutLabel::LaidOutLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

LaidOutLabel::~LaidOutLabel() = default;

LaidOutLabel::Measured LaidOutLabel::measured() const {
  return {text(),
          font(),
          static_cast<int>(alignment()),
          wordWrap(),
          margin(),
          indent(),
          frameWidth(),
          contentsMargins(),
          minimumSize(),
          maximumSize(),
          sizePolicy()};
}

bool LaidOutLabel::plain() const {
  // A label shows a text or a picture, never both: one with a text has no picture to look for.
  if (textFormat() != Qt::PlainText || buddy()) return false;
  return !text().isEmpty() || (pixmap().isNull() && picture().isNull() && !movie());
}

void LaidOutLabel::keep() const {
  // A style applied on first use may change the font and the margins the sizes are measured with.
  const_cast<LaidOutLabel*>(this)->ensurePolished();
  Measured now = measured();
  if (now == kept_) return;
  kept_ = std::move(now);
  hinted_ = false;
  heights_.clear();
}

QSize LaidOutLabel::minimumSizeHint() const {
  if (!plain()) return QLabel::minimumSizeHint();
  keep();
  if (!hinted_) {
    minimumHint_ = QLabel::minimumSizeHint();
    hint_ = QLabel::sizeHint();
    hinted_ = true;
  }
  return minimumHint_;
}

QSize LaidOutLabel::sizeHint() const {
  if (!plain()) return QLabel::sizeHint();
  (void)minimumSizeHint();
  return hint_;
}

int LaidOutLabel::heightForWidth(int width) const {
  if (!plain()) return QLabel::heightForWidth(width);
  keep();
  for (const auto& [w, h] : heights_)
    if (w == width) return h;
  const int h = QLabel::heightForWidth(width);
  if (heights_.size() == kWidthsKept) heights_.erase(heights_.begin());
  heights_.emplace_back(width, h);
  return h;
}

bool LaidOutLabel::drawnHere() const {
  const int across = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
  const QFont f = font();
  // A style sheet's colour for a label under the mouse comes with QLabel's own painting.
  return plain() && isEnabled() && !(testAttribute(Qt::WA_Hover) && underMouse()) &&
         (across == 0 || across == Qt::AlignLeft) && indent() <= 0 && !(indent() < 0 && frameWidth() > 0) &&
         !text().isRightToLeft() && !text().contains(QChar(0x9c)) && !text().contains(u'\t') &&
         !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) && !f.underline() &&
         !f.overline() && !f.strikeOut();
}

void LaidOutLabel::paintEvent(QPaintEvent* e) {
  if (!drawnHere()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  drawFrame(&p);
  const QString shown = text();
  if (shown.isEmpty()) return;
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  // As QLabel draws it: drawText's layout of the text in that rectangle, in the painter's font.
  const QFont f = p.font();
  const qreal lineWidth = wordWrap() ? std::max<qreal>(0, r.width()) : 0x01000000;
  if (!lines_.layout || lines_.text != shown || lines_.width != lineWidth || !(lines_.font == f)) {
    QString laid = shown;
    for (QChar& c : laid) {
      if (c == u'\r')
        c = u' ';
      else if (c == u'\n')
        c = QChar::LineSeparator;
    }
    auto layout = std::make_unique<QTextLayout>(laid, f);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    std::vector<qreal> bottoms;
    const qreal leading = QFontMetricsF(f).leading();
    qreal height = -leading;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(lineWidth);
      height = std::ceil(height + leading);  // each line starts on a whole pixel
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      bottoms.push_back(height);
    }
    layout->endLayout();
    lines_ = {shown, f, lineWidth, std::move(layout), std::move(bottoms)};
  }
  // drawText lays out lines until they fill the rectangle's height, and places what it laid out.
  qreal height = 0, width = 0;
  int count = 0;
  while (count < static_cast<int>(lines_.bottoms.size())) {
    height = lines_.bottoms[static_cast<size_t>(count)];
    width = std::max(width, lines_.layout->lineAt(count).naturalTextWidth());
    ++count;
    if (height >= r.height()) break;
  }
  const Qt::Alignment align = alignment();
  qreal top = 0;
  if (align & Qt::AlignBottom)
    top = r.height() - height;
  else if (align & Qt::AlignVCenter)
    top = (r.height() - height) / 2;
  QStyleOption opt;
  opt.initFrom(this);
  p.setPen(QPen(opt.palette.brush(foregroundRole()), p.pen().widthF()));
  if (!QRectF(r).contains(QRectF(r.x(), r.y() + top, width, height))) p.setClipRect(r, Qt::IntersectClip);
  for (int i = 0; i < count; ++i) lines_.layout->lineAt(i).draw(&p, QPointF(r.x(), r.y() + top));
}

}  // namespace lumora::app
