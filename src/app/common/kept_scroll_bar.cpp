#include "app/common/kept_scroll_bar.h"

#include <QApplication>
#include <QCache>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace lumora::app {
namespace {

// The style sheets that may reach a bar: its own and its ancestors', with the names and classes their
// rules select by, and the application's. Bars in differently styled places are drawn differently.
size_t sheetsOf(const QWidget* bar) {
  size_t h = qHash(qApp->styleSheet());
  for (const QWidget* w = bar; w; w = w->parentWidget())
    h = qHashMulti(h, w->styleSheet(), w->objectName(), QLatin1String(w->metaObject()->className()));
  return h;
}

// Everything of a bar at rest that its drawing depends on.
QString keyOf(const QStyleOptionSlider& o, const QStyle* style, size_t sheets, qreal dpr) {
  return QStringLiteral("%1|%2|%3x%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15")
      .arg(reinterpret_cast<quintptr>(style))
      .arg(sheets)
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
  const QString key = keyOf(opt, style(), sheetsOf(this), dpr);
  painted_ = true;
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
  // A new bar takes its style as it joins the window: only a change of a style already drawn with
  // lets the drawings go (every receipt page's new bar would otherwise find none kept).
  if (e->type() == QEvent::StyleChange && painted_) kept().clear();
}

}  // namespace lumora::app
