#include "app/common/theme.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace lumora::app {
namespace {

// A ground painted by the plain fill or by fillAcross, its colours changing from left to right.
class Ground : public QWidget {
 public:
  QGradient::Spread spread = QGradient::PadSpread;
  QColor from, to;
  int stopAt = 0;  // where the stop colour is reached; the spread repeats the gradient beyond it
  bool across = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), QPoint(stopAt, 0));
    g.setSpread(spread);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    if (across) fillAcross(p, rect(), g);
    else p.fillRect(rect(), g);
  }
};

// Inside a window at an offset, with every spread and with see-through colours, a fill across gives the
// very pixels of the plain fill; a part repainted alone, within one colour level.
TEST(Theme, AFillAcrossIsThePlainFill) {
  struct Colours {
    QColor from, to;
  };
  const Colours colours[] = {{QColor("#3f51b5"), QColor("#ffc107")}, {QColor(200, 30, 90, 120), QColor(10, 220, 140, 200)}};
  for (QGradient::Spread spread : {QGradient::PadSpread, QGradient::ReflectSpread, QGradient::RepeatSpread}) {
    for (const Colours& c : colours) {
      SCOPED_TRACE(::testing::Message() << "spread " << spread << " from " << c.from.name(QColor::HexArgb).toStdString());
      QWidget window;
      window.resize(420, 300);
      window.setStyleSheet("background: #808080;");
      auto* ground = new Ground;
      ground->setParent(&window);
      ground->setGeometry(37, 11, 301, 177);
      ground->spread = spread;
      ground->from = c.from;
      ground->to = c.to;
      ground->stopAt = spread == QGradient::PadSpread ? 300 : 113;
      auto draw = [&](bool across) {
        ground->across = across;
        QImage whole = window.grab().toImage();
        QImage part(ground->size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::black);
        ground->render(&part, QPoint(), QRegion(53, 20, 61, 31) + QRegion(200, 150, 90, 20));
        return std::pair(whole, part);
      };
      const auto plain = draw(false);
      const auto across = draw(true);
      EXPECT_EQ(across.first, plain.first);
      // A part repainted alone: the plain fill works its colours out step by step from where the part begins,
      // the fill across from the rect's left edge, so the two may part by a rounding.
      int worst = 0;
      for (int y = 0; y < plain.second.height(); ++y)
        for (int x = 0; x < plain.second.width(); ++x) {
          const QRgb a = across.second.pixel(x, y), b = plain.second.pixel(x, y);
          worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                            std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
      EXPECT_LE(worst, 1);
    }
  }
}

}  // namespace
}  // namespace lumora::app
