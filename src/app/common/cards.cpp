#include "app/common/cards.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace lumora::app {
namespace {
// Room below and beside a raised card for its shadow.
constexpr QMargins kShadowRoom(1, 1, 1, 3);
}  // namespace

Card::Card(double radius, QColor ground, bool shadow, QWidget* parent)
    : QFrame(parent), radius_(radius), ground_(ground), shadow_(shadow) {
  setObjectName("card");
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  setPadding({});
}

void Card::setGround(QColor c) {
  ground_ = c;
  update();
}

void Card::setPadding(QMargins m) { layout()->setContentsMargins(m + (shadow_ ? kShadowRoom : QMargins())); }

namespace {

// Fills body with rounded corners of radius, within exposed. On a whole-pixel outline with a whole
// radius the straight middle is filled as plain rectangles and only the corners as antialiased
// quarter discs: the pixels of filling the whole rounded outline, at a fraction of its cost on a large
// card.
void fillRounded(QPainter& p, const QRectF& body, double radius, const QBrush& ground, const QRect& exposed) {
  const QRect whole = body.toRect();
  const int r = static_cast<int>(radius);
  if (QRectF(whole) != body || r != radius || r <= 0 || 2 * r > whole.width() || 2 * r > whole.height()) {
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    p.fillPath(path, ground);
    return;
  }
  const QRect bands[] = {QRect(whole.left() + r, whole.top(), whole.width() - 2 * r, r), whole.adjusted(0, r, 0, -r),
                         QRect(whole.left() + r, whole.bottom() + 1 - r, whole.width() - 2 * r, r)};
  for (const QRect& band : bands)
    if (const QRect in = band & exposed; !in.isEmpty()) p.fillRect(in, ground);
  const QRectF arcs(0, 0, 2.0 * r, 2.0 * r);
  struct Corner {
    QPoint square;  // top left of the corner's r by r square
    QPointF arc;    // top left of its circle's square
    QPointF centre;
    double start;
  };
  const Corner corners[] = {
      {whole.topLeft(), whole.topLeft(), QPointF(whole.left() + r, whole.top() + r), 90},
      {QPoint(whole.right() + 1 - r, whole.top()), QPointF(whole.right() + 1 - 2 * r, whole.top()),
       QPointF(whole.right() + 1 - r, whole.top() + r), 0},
      {QPoint(whole.left(), whole.bottom() + 1 - r), QPointF(whole.left(), whole.bottom() + 1 - 2 * r),
       QPointF(whole.left() + r, whole.bottom() + 1 - r), 180},
      {QPoint(whole.right() + 1 - r, whole.bottom() + 1 - r),
       QPointF(whole.right() + 1 - 2 * r, whole.bottom() + 1 - 2 * r),
       QPointF(whole.right() + 1 - r, whole.bottom() + 1 - r), 270},
  };
  for (const Corner& c : corners) {
    if (!QRect(c.square, QSize(r, r)).intersects(exposed)) continue;
    QPainterPath wedge(c.centre);
    wedge.arcTo(arcs.translated(c.arc), c.start, 90);
    wedge.closeSubpath();
    p.fillPath(wedge, ground);
  }
}

}  // namespace

void Card::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF body = QRectF(rect());
  if (shadow_) {
    body = body.marginsRemoved(QMarginsF(kShadowRoom));
    // Elevation 1: a short, soft shade that grows fainter away from the card. It shows only around
    // the card's edge and corners, so it is drawn only there.
    const int edge = static_cast<int>(radius_) + 4;
    const QRect inner = body.toRect().adjusted(edge, edge, -edge, -edge);
    p.save();
    if (inner.isValid() && ground_.alpha() == 255) p.setClipRegion(QRegion(e->rect()) - QRegion(inner));
    p.setPen(Qt::NoPen);
    const int alphas[] = {34, 20, 10};
    for (int i = 0; i < 3; ++i) {
      p.setBrush(QColor(0, 0, 0, alphas[i]));
      QRectF r = body.adjusted(-0.5 * i, 0.5 + i * 0.7, 0.5 * i, 0.7 + i * 0.8);
      p.drawRoundedRect(r, radius_ + i * 0.5, radius_ + i * 0.5);
    }
    p.restore();
  }
  fillRounded(p, body, radius_, ground_, e->rect());
}

namespace {

QWidget* wrapped(QWidget* column, double radius, bool shadow, QMargins padding, QMargins outer, bool fullWidth) {
  auto* card = new Card(radius, Qt::white, shadow);
  card->setPadding(padding);
  if (column) card->layout()->addWidget(column);
  if (!fullWidth) card->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  if (outer.isNull()) return card;
  auto* box = new QWidget;
  box->setObjectName("cardBox");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(outer);
  row->addWidget(card);
  return box;
}

}  // namespace

QWidget* getdiv(QWidget* column) { return wrapped(column, 10, true, {10, 15, 10, 15}, {}, true); }

QWidget* getdivFlexibel(QWidget* column) { return wrapped(column, 20, false, {10, 10, 10, 10}, {}, false); }

QWidget* GetCar(QWidget* column) { return wrapped(column, 20, true, {15, 15, 15, 15}, {10, 10, 10, 10}, true); }

}  // namespace lumora::app
