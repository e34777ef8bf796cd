/*
 * Draws the turning arc shown during a wait and builds the view shown after a failed load. The
 * arc's timer only moves angle_ and asks for a repaint; paintEvent() draws whatever angle it
 * finds.
 */
#include "app/common/progress.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/common/assets.h"

namespace lumora::app {

CircularProgress::CircularProgress(QWidget* parent) : QWidget(parent) {
  setObjectName("circularProgress");
  connect(&timer_, &QTimer::timeout, this, [this] {
    // 12 degrees every 33 ms make a full turn in 30 ticks, about one second.
    angle_ = (angle_ + 12) % 360;
    update();
  });
  timer_.start(33);
}

void CircularProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  int side = std::min(width(), height());
  int pen = std::max(3, side / 10);
  // The square is centred and inset by the pen width so the stroke is not cut at the edge: at 40 x
  // 40 the pen is 4 and the circle 32 wide, starting at 4, 4.
  QRectF r((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2.0 * pen, side - 2.0 * pen);
  if (track_.alpha()) {
    p.setPen(QPen(track_, pen));
    p.drawEllipse(r);
  }
  p.setPen(QPen(arc_, pen, Qt::SolidLine, Qt::RoundCap));
  // Qt counts angles in sixteenths of a degree, counterclockwise; the negated start turns the 100
  // degree arc clockwise.
  p.drawArc(r, -angle_ * 16, 100 * 16);
}

// The view has no parent yet, so the caller must place or delete it. Sizes follow the window's
// height: at the fallback of 700 the texts are 12 and 10 pixels and the logo 280.
QWidget* ErrorLoad(QWidget* window) {
  int h = window ? window->height() : 700;
  auto* view = new QWidget;
  view->setObjectName("errorLoad");
  auto* col = new QVBoxLayout(view);
  auto* top = new QLabel("Gagal Load Halaman");
  top->setAlignment(Qt::AlignCenter);
  QFont f = top->font();
  f.setPixelSize(std::max(8, h / 55));
  top->setFont(f);
  auto* logo = new QLabel;
  logo->setAlignment(Qt::AlignCenter);
  logo->setPixmap(cachedAsset(":/images/logo.png")
                      .scaledToHeight(std::max(16, static_cast<int>(h / 2.5)), Qt::SmoothTransformation));
  auto* bottom = new QLabel("Terjadi Kesalahan Pada Saat Muat Halaman");
  bottom->setAlignment(Qt::AlignCenter);
  QFont f2 = bottom->font();
  f2.setPixelSize(std::max(8, h / 65));
  bottom->setFont(f2);
  col->addWidget(top);
  col->addWidget(logo);
  col->addWidget(bottom);
  return view;
}

}  // namespace lumora::app
