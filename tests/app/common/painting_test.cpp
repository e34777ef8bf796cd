// What the window shows when its painting takes a shorter road: a dialog's scrim over the last
// frame, a card's rounded ground filled as rectangles and corners, and buttons that paint what their
// style sheets say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/sheetless_button.h"

namespace lumora::app {
namespace {

// The largest difference of one channel between two colours.
int apart(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

// A colour under the dialogs' dim (black at 110 of 255).
QRgb dimmed(QColor c) {
  auto d = [](int v) { return v * (255 - 110) / 255; };
  return qRgb(d(c.red()), d(c.green()), d(c.blue()));
}

// A plain coloured widget that counts its paints.
class Patch : public QWidget {
 public:
  QColor colour = Qt::red;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), colour);
  }
};

void turn() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

TEST(DialogScrim, DimsTheFrameItOpensOverUntilItClosesOrTheScreenBeneathMoves) {
  QWidget window;
  window.resize(400, 300);
  auto* beneath = new Patch;
  beneath->setParent(&window);
  beneath->setGeometry(window.rect());
  auto* host = new DialogHost(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  turn();
  const int before = beneath->paints;
  ASSERT_GT(before, 0);

  auto* card = new QLabel("Simpan?");
  card->setObjectName("card");
  card->setAutoFillBackground(true);
  card->setFixedSize(120, 60);
  host->open(card, true);
  turn();
  // The dialog's frame dims what was shown: the widget beneath is not painted again for it.
  EXPECT_EQ(beneath->paints, before);
  EXPECT_LE(apart(window.grab().toImage().pixel(10, 10), dimmed(Qt::red)), 2);
  // The card's own repaints keep the dim beside it.
  card->setText("Simpan sekarang?");
  turn();
  EXPECT_EQ(beneath->paints, before);
  EXPECT_LE(apart(window.grab().toImage().pixel(10, 10), dimmed(Qt::red)), 2);

  // What changes beneath waits for the dialog to close; a widget shown there makes it show at once.
  beneath->colour = Qt::blue;
  beneath->update();
  turn();
  EXPECT_EQ(beneath->paints, before);
  auto* shownBeneath = new Patch;
  shownBeneath->setParent(&window);
  shownBeneath->setGeometry(0, 200, 40, 40);
  shownBeneath->stackUnder(host);
  shownBeneath->show();
  turn();
  EXPECT_GT(beneath->paints, before);
  EXPECT_LE(apart(window.grab().toImage().pixel(10, 10), dimmed(Qt::blue)), 2);

  // Closed, the window shows as it is; opened again, the dim is of the new frame.
  host->popDialog();
  turn();
  EXPECT_LE(apart(window.grab().toImage().pixel(10, 10), QColor(Qt::blue).rgb()), 2);
  beneath->colour = Qt::green;
  beneath->update();
  turn();
  host->open(new QLabel("Lagi?"), true);
  turn();
  EXPECT_LE(apart(window.grab().toImage().pixel(10, 10), dimmed(Qt::green)), 2);

  // A resized window is painted again under the dim.
  const int shown = beneath->paints;
  window.resize(420, 320);
  beneath->setGeometry(window.rect());
  turn();
  EXPECT_GT(beneath->paints, shown);
  EXPECT_LE(apart(window.grab().toImage().pixel(410, 310), dimmed(Qt::green)), 2);
}

// The rounded ground as one antialiased outline: what a card painted before it was filled piece by
// piece.
QImage outlined(QSize size, double radius, QColor ground) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
  p.fillPath(path, ground);
  return out;
}

TEST(Cards, TheRoundedGroundIsTheOutlineFilled) {
  struct Case {
    QSize size;
    double radius;
    QColor ground;
  };
  const Case cases[] = {{{300, 200}, 10, Qt::white},
                        {{57, 31}, 20, Qt::white},
                        {{120, 80}, 12.5, Qt::white},
                        {{90, 60}, 20, QColor(10, 200, 30, 128)},
                        {{30, 25}, 2, QColor(255, 255, 255)}};
  for (const Case& c : cases) {
    Card card(c.radius, c.ground, false);
    card.resize(c.size);
    QImage shown(c.size, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    card.render(&shown, {}, {}, QWidget::DrawChildren);
    const QImage want = outlined(c.size, c.radius, c.ground);
    int worst = 0;
    for (int y = 0; y < c.size.height(); ++y)
      for (int x = 0; x < c.size.width(); ++x) worst = std::max(worst, apart(shown.pixel(x, y), want.pixel(x, y)));
    EXPECT_LE(worst, 1) << c.size.width() << "x" << c.size.height() << " radius " << c.radius;
  }
}

TEST(SheetlessButton, PaintsItsGroundPressedGroundAndFocusBorder) {
  const SheetlessButton::Look look{Qt::white,
                                   QColor(0xf0, 0xf0, 0xf0),
                                   QColor(0xe8, 0xec, 0xf2),
                                   Qt::black,
                                   Qt::transparent,
                                   QColor(0x0b, 0x1f, 0x33),
                                   2,
                                   18};
  QWidget window;
  auto* button = new SheetlessButton("Bayar", look, &window);
  button->setGeometry(10, 10, 140, 44);
  window.resize(160, 64);
  QPalette ground;
  ground.setColor(QPalette::Window, Qt::darkCyan);
  window.setPalette(ground);
  window.setAutoFillBackground(true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto at = [&](QPoint p) { return window.grab().toImage().pixel(p); };
  const QPoint ground1(30, 32), border(11, 32), corner(10, 10);
  EXPECT_EQ(at(ground1), QColor(Qt::white).rgb());
  EXPECT_EQ(at(corner), QColor(Qt::darkCyan).rgb());  // outside the rounded corner
  button->setDown(true);
  EXPECT_EQ(at(ground1), look.pressed.rgb());
  button->setDown(false);
  button->clearFocus();
  EXPECT_LE(apart(at(border), QColor(Qt::white).rgb()), 2);  // no border without the focus
  button->setFocus();
  window.activateWindow();
  (void)QTest::qWaitForWindowActive(&window);
  ASSERT_TRUE(button->hasFocus());
  EXPECT_LE(apart(at(border), look.focusBorder.rgb()), 2);
  const QSize hint = button->sizeHint();
  EXPECT_GT(hint.width(), button->fontMetrics().horizontalAdvance("Bayar"));
}

}  // namespace
}  // namespace lumora::app
