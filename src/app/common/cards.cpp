#include "app/common/cards.h"

#include <QHBoxLayout>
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

void Card::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF body = QRectF(rect());
  if (shadow_) {
    body = body.marginsRemoved(QMarginsF(kShadowRoom));
    // Elevation 1: a short, soft shade that grows fainter away from the card.
    p.setPen(Qt::NoPen);
    const int alphas[] = {34, 20, 10};
    for (int i = 0; i < 3; ++i) {
      p.setBrush(QColor(0, 0, 0, alphas[i]));
      QRectF r = body.adjusted(-0.5 * i, 0.5 + i * 0.7, 0.5 * i, 0.7 + i * 0.8);
      p.drawRoundedRect(r, radius_ + i * 0.5, radius_ + i * 0.5);
    }
  }
  QPainterPath path;
  path.addRoundedRect(body, radius_, radius_);
  p.fillPath(path, ground_);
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
