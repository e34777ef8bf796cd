/*
 * Builds a bar with a minimise and a close button and sets it in the upper right corner of a
 * screen. The buttons act on the window that holds the screen when they are clicked, and closing
 * goes through a confirmation dialog. WindowButtons doesn't position the bar; placeWindowButtons
 * does, from the screen's width at that moment, so it has to run again when that width changes.
 */
#include "app/common/window_buttons.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/common/dialogs.h"
#include "app/common/painted_button.h"

namespace lumora::app {
namespace {

class TitleButton : public PaintedButton {
 public:
  TitleButton(bool close, QWidget* parent = nullptr) : PaintedButton(parent), close_(close) {
    setObjectName(close ? "closeWindowButton" : "minimizeButton");
    setToolTip(close ? "Tutup" : "Minimalkan");
    // The button paints a sign and has no text, so a screen reader needs this name.
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(38, 34);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, isDown() ? 70 : 40));
      p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);
    }
    if (hasFocus()) {
      p.setPen(QPen(Qt::white, 1.5, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
    }
    QPointF c = QRectF(rect()).center();
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    if (close_) {
      p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
      p.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
    } else {
      p.drawLine(c + QPointF(-7, 5), c + QPointF(7, 5));
    }
  }

 private:
  bool close_;
};

class Bar : public QWidget {
 public:
  Bar(QColor color, QWidget* parent) : QWidget(parent), color_(color) { setObjectName("windowButtons"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = rect();
    const double radius = 18;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.bottomRight());
    // Only the lower left corner is curved: the line stops 18 short of it, and the curve, with the
    // corner as its control point, ends 18 above it.
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    p.fillPath(path, color_);
  }

 private:
  QColor color_;
};

}  // namespace

QWidget* WindowButtons(QColor color, QWidget* screen) {
  auto* bar = new Bar(color, screen);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(10, 4, 6, 4);
  row->setSpacing(2);
  auto* minimize = new TitleButton(false);
  auto* close = new TitleButton(true);
  row->addWidget(minimize);
  row->addWidget(close);
  // With bar as the context the connection ends when the bar goes, and screen, being its parent,
  // is still there whenever the click arrives.
  QObject::connect(minimize, &QAbstractButton::clicked, bar, [screen] { screen->window()->showMinimized(); });
  QObject::connect(close, &QAbstractButton::clicked, bar, [screen] {
    QWidget* w = screen->window();
    showAlertDialogProses(screen, "Yakin Untuk Menutup Aplikasi ?", [w] {
      popDialog(w);
      w->close();
    });
  });
  return bar;
}

void placeWindowButtons(QWidget* bar, QWidget* screen, int top) {
  // The width has to be settled before x is worked out from it. The margins, buttons and spacing
  // make 10 + 38 + 2 + 38 + 6 = 94, so a screen 1000 wide puts the bar at 906.
  bar->adjustSize();
  bar->move(screen->width() - bar->width(), top);
  bar->raise();
}

}  // namespace lumora::app
