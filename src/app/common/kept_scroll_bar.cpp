#include "app/common/kept_scroll_bar.h"

#include <QCache>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace lumora::app {
namespace {

// Everything of a bar at rest that its drawing depends on.
QString keyOf(const QStyleOptionSlider& o, const QStyle* style, qreal dpr) {
  return QStringLiteral("%1|%2x%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15")
      .arg(reinterpret_cast<quintptr>(style))
      .arg(o.rect.width())
      .arg(o.rect.height())
      .arg(dpr)
      .arg(static_cast<int>(o.state))
      .arg(o.palette.cacheKey())
      .arg(o.minimum)
      .arg(o.maximum)
      .arg(o.sliderPosition)
      .arg(o.sliderValue)
      .arg(o.pageStep)
      .arg(o.singleStep)
      .arg(static_cast<int>(o.orientation))
      .arg(static_cast<int>(o.direction) * 2 + (o.upsideDown ? 1 : 0));
}

QCache<QString, QImage>& kept() {
  static QCache<QString, QImage> cache(16);
  return cache;
}

}  // namespace

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void KeptScrollBar::paintEvent(QPaintEvent* e) {
  if (underMouse() || isSliderDown() || !isEnabled() || hasFocus()) return QScrollBar::paintEvent(e);
  QPainter p(this);
  if (p.transform().type() > QTransform::TxTranslate) {
    p.end();
    return QScrollBar::paintEvent(e);
  }
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  const qreal dpr = p.device()->devicePixelRatioF();
  const QString key = keyOf(opt, style(), dpr);
  QImage* drawing = kept().object(key);
  if (!drawing) {
    drawing = new QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    drawing->setDevicePixelRatio(dpr);
    drawing->fill(Qt::transparent);
    QPainter c(drawing);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &c, this);
    c.end();
    kept().insert(key, drawing);
  }
  p.drawImage(QPoint(0, 0), *drawing);
}

void KeptScrollBar::changeEvent(QEvent* e) {
  QScrollBar::changeEvent(e);
  if (e->type() == QEvent::StyleChange) kept().clear();
}

}  // namespace lumora::app
