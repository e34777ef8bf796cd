// What the window shows when its painting takes a shorter road: a dialog's scrim over the last
// frame, a card's rounded ground filled as rectangles and corners, buttons that paint what their
// style sheets say, labels that keep their texts laid out, and a repaint of several rectangles drawn
// one rectangle at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>

#include "app/cashier/pos_widgets.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/images.h"
#include "app/common/laid_out_label.h"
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

// A bar drawn once and copied paints as its outline filled in place did, over any ground and in any
// part repainted on its own (a button's press repaints only the part under it).
TEST(RoundedBar, PaintsAsItsOutlineFilledInPlace) {
  struct Case {
    QColor colour;
    double tl, tr, br, bl;
    qreal dpr;
  };
  // Two bars of one size but other colours and corners (each its own kept drawing), and a picture
  // scaled by a fraction.
  const Case cases[] = {{QColor(0x02, 0x56, 0xb1), 15, 0, 7.5, 15, 1},
                        {QColor(0xe5, 0x39, 0x35), 0, 15, 15, 0, 1},
                        {QColor(0x02, 0x56, 0xb1), 15, 0, 7.5, 15, 2},
                        {QColor(0x02, 0x56, 0xb1), 15, 0, 7.5, 15, 1.5}};
  const QColor ground(250, 240, 200);
  for (const Case& c : cases) {
    RoundedBar bar(c.colour, c.tl, c.tr, c.br, c.bl);
    bar.resize(220, 65);
    auto picture = [&] {
      QImage out(bar.size() * c.dpr, QImage::Format_ARGB32_Premultiplied);
      out.setDevicePixelRatio(c.dpr);
      out.fill(ground);
      return out;
    };
    QImage want = picture();
    {
      QPainter p(&want);
      p.setRenderHint(QPainter::Antialiasing);
      const QRectF r(0, 0, 220, 65);
      QPainterPath path;
      path.moveTo(r.left() + c.tl, r.top());
      path.lineTo(r.right() - c.tr, r.top());
      path.quadTo(r.right(), r.top(), r.right(), r.top() + c.tr);
      path.lineTo(r.right(), r.bottom() - c.br);
      path.quadTo(r.right(), r.bottom(), r.right() - c.br, r.bottom());
      path.lineTo(r.left() + c.bl, r.bottom());
      path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - c.bl);
      path.lineTo(r.left(), r.top() + c.tl);
      path.quadTo(r.left(), r.top(), r.left() + c.tl, r.top());
      p.fillPath(path, c.colour);
    }
    // The whole bar, and the parts a press on its button and a corner repaint.
    const QRegion parts[] = {QRegion(bar.rect()), QRegion(0, 0, 30, 30) + QRect(150, 20, 70, 45)};
    for (const QRegion& part : parts) {
      QImage got = picture();
      bar.render(&got, {}, part, QWidget::RenderFlags());
      int worst = 0;
      for (const QRect& logical : part) {
        // Scaled by a fraction, a part's edge may halve a screen pixel: only those wholly inside count.
        const int in = c.dpr == std::floor(c.dpr) ? 0 : 1;
        const QRect r = QRectF(QPointF(logical.topLeft()) * c.dpr, QSizeF(logical.size()) * c.dpr)
                            .toRect()
                            .adjusted(in, in, -in, -in);
        for (int y = r.top(); y <= r.bottom(); ++y)
          for (int x = r.left(); x <= r.right(); ++x) worst = std::max(worst, apart(got.pixel(x, y), want.pixel(x, y)));
      }
      EXPECT_LE(worst, 1) << c.colour.name().toStdString() << " at " << c.dpr << ", " << part.rectCount()
                          << " rectangles";
    }
  }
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

// A label that keeps its text laid out measures and draws as a QLabel of the same text would, through
// changes of its text and its width, wrapped or not, its text within its height or beyond it.
TEST(LaidOutLabel, MeasuresAndDrawsAsAQLabel) {
  struct Case {
    const char* what;
    QStringList texts;  // shown one after another
    bool wrap;
    Qt::Alignment align;
    int px;
    QSize size;  // a height of 0: the label's height for its width
    std::function<void(QLabel&)> more;
  };
  const Case cases[] = {
      {"a cart line's quantity", {"1 x Rp4.700 = Rp4.700", "2 x Rp4.700 = Rp9.400", "12 x Rp4.700 = Rp56.400"}, true,
       Qt::AlignLeft | Qt::AlignVCenter, 13, {238, 0}, nullptr},
      {"wrapped into lines", {"Air Mineral Pegunungan 600 ml isi dua puluh empat", "Sabun Mandi Cair Wangi Melati 1 L"},
       true, Qt::AlignLeft | Qt::AlignVCenter, 14, {120, 0}, nullptr},
      {"more lines than its height", {"satu dua tiga empat lima enam tujuh delapan sembilan sepuluh"}, true,
       Qt::AlignLeft | Qt::AlignVCenter, 14, {90, 30}, nullptr},
      {"the total on two lines", {"Total :\nRp1.250.000", "Total :\nRp1.254.700", "Total :  Rp4.700"}, false,
       Qt::AlignLeft | Qt::AlignVCenter, 20, {284, 59}, nullptr},
      {"at the top, a tab and a return", {"Bonus\t2 gratis", "Bonus 2\rgratis", "Potongan Rp500"}, true, Qt::AlignLeft | Qt::AlignTop, 12,
       {160, 40}, nullptr},
      {"at the bottom, with margins", {"Sales Bima / 5 %", "Sales Citra / 10 %"}, true,
       Qt::AlignLeft | Qt::AlignBottom, 12, {150, 50},
       [](QLabel& l) {
         l.setMargin(3);
         l.setContentsMargins(4, 2, 6, 1);
       }},
      {"longer than its width, unwrapped", {"Potongan Member MBR-0002-01 / Budi Santoso"}, false,
       Qt::AlignLeft | Qt::AlignVCenter, 14, {100, 24}, nullptr},
      {"empty", {""}, true, Qt::AlignLeft | Qt::AlignVCenter, 12, {100, 20}, nullptr},
      {"a colour of its own under the mouse", {"Total :  Rp4.700"}, false, Qt::AlignLeft | Qt::AlignVCenter, 14,
       {200, 30},
       [](QLabel& l) {
         l.setStyleSheet("QLabel { color: blue; } QLabel:hover { color: red; }");
         l.setAttribute(Qt::WA_UnderMouse);
       }},
  };
  for (const Case& c : cases) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto make = [&](QLabel* l) {
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(c.wrap);
      l->setAlignment(c.align);
      QFont f = l->font();
      f.setPixelSize(c.px);
      f.setBold(true);
      l->setFont(f);
      l->setStyleSheet("color: #6b7280;");
      QPalette pal = l->palette();
      pal.setColor(QPalette::Window, Qt::white);
      l->setPalette(pal);
      l->setAutoFillBackground(true);
      if (c.more) c.more(*l);
      row->addWidget(l);
      return l;
    };
    QLabel* plain = make(new QLabel);
    QLabel* kept = make(new LaidOutLabel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString& text : c.texts) {
      for (QLabel* l : {plain, kept}) {
        l->setText(text);
        l->setFixedSize(c.size.width(), c.size.height() > 0 ? c.size.height() : l->heightForWidth(c.size.width()));
      }
      QApplication::processEvents();
      const std::string what = std::string(c.what) + ": " + text.toStdString();
      EXPECT_EQ(kept->sizeHint(), plain->sizeHint()) << what;
      EXPECT_EQ(kept->minimumSizeHint(), plain->minimumSizeHint()) << what;
      for (int w : {40, 90, 238, 90})
        EXPECT_EQ(kept->heightForWidth(w), plain->heightForWidth(w)) << what << " at " << w;
      EXPECT_EQ(kept->grab().toImage(), plain->grab().toImage()) << what;
    }
    // A narrower place for the last text: laid out again for the new width.
    for (QLabel* l : {plain, kept}) l->setFixedWidth(c.size.width() - 30);
    QApplication::processEvents();
    EXPECT_EQ(kept->grab().toImage(), plain->grab().toImage()) << c.what << ", narrower";
    // A picture in the text's place is drawn as QLabel draws it.
    QPixmap picture(12, 12);
    picture.fill(Qt::darkGreen);
    for (QLabel* l : {plain, kept}) l->setPixmap(picture);
    QApplication::processEvents();
    EXPECT_EQ(kept->sizeHint(), plain->sizeHint()) << c.what << ", a picture";
    EXPECT_EQ(kept->grab().toImage(), plain->grab().toImage()) << c.what << ", a picture";
  }
}

// A ground of a kept picture and a translucent fill over it, drawn for each rectangle of what is
// repainted and filled in bands, or (plain) drawn and filled once for each under the whole of it.
class Ground : public QWidget {
 public:
  bool plain = false;
  QRect callerClip;  // a clip of the caller's own, when valid
  int rects = 0;     // of the last repaint

 protected:
  void paintEvent(QPaintEvent* e) override {
    rects = e->region().rectCount();
    QPixmap kept(size() * devicePixelRatioF());
    kept.setDevicePixelRatio(devicePixelRatioF());
    kept.fill(Qt::transparent);
    {
      QPainter g(&kept);
      QLinearGradient shade(0, 0, width(), height());
      shade.setColorAt(0, QColor(200, 30, 30, 200));
      shade.setColorAt(1, QColor(30, 30, 200, 255));
      g.fillRect(rect(), shade);
    }
    QPainter p(this);
    if (callerClip.isValid()) p.setClipRect(callerClip);
    const QColor dim(0, 0, 0, 110);
    if (plain) {
      const qreal dpr = kept.devicePixelRatio();
      for (const QRect& r : e->region()) {
        p.drawPixmap(r, kept, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        p.fillRect(r, dim);
      }
    } else {
      copyKept(p, kept, e->region());
      paintEachRect(p, e->region(), [&](const QRect& r) { fillInBands(p, r, dim); });
    }
  }
};

// The scale a painter paints at, read from the painter whatever widget it paints.
TEST(PaintEachRect, TakesTheScaleFromThePainter) {
  struct Case {
    qreal dpr;
    std::function<void(QPainter&)> transform;
    int scale;
  };
  const Case cases[] = {{1, {}, 1},
                        {2, {}, 2},
                        {1.5, {}, 0},
                        {1, [](QPainter& p) { p.translate(7, 3); }, 1},
                        {1, [](QPainter& p) { p.translate(0.5, 0); }, 0},
                        {1, [](QPainter& p) { p.scale(2, 2); }, 2},
                        {1, [](QPainter& p) { p.rotate(90); }, 0}};
  for (const Case& c : cases) {
    QImage image(QSize(40, 40) * c.dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.dpr);
    QPainter p(&image);
    if (c.transform) c.transform(p);
    EXPECT_EQ(wholeScale(p), c.scale) << "dpr " << c.dpr;
  }
}

TEST(PaintEachRect, DrawsAndFillsInBandsWhatOneDrawingUnderTheWholeRegionDraws) {
  struct Case {
    qreal dpr;
    QRect callerClip;
  };
  const Case cases[] = {{1, {}}, {1, QRect(15, 5, 70, 140)}, {2, {}}, {2, QRect(15, 5, 70, 140)}, {1.5, {}}};
  for (const Case& c : cases) {
    Ground ground;
    ground.resize(100, 170);  // taller than a band
    ground.callerClip = c.callerClip;
    // What opaque children or a dialog's card leave to repaint: the widget with holes in it.
    const QRegion repainted = QRegion(ground.rect()) - QRect(20, 10, 30, 20) - QRect(60, 30, 25, 25);
    auto shown = [&](bool plain) {
      ground.plain = plain;
      QImage out(ground.size() * c.dpr, QImage::Format_ARGB32_Premultiplied);
      out.setDevicePixelRatio(c.dpr);
      out.fill(Qt::white);
      ground.render(&out, {}, repainted);
      return out;
    };
    const QImage each = shown(false);
    EXPECT_GT(ground.rects, 1) << "dpr " << c.dpr;
    EXPECT_EQ(each, shown(true)) << "dpr " << c.dpr << (c.callerClip.isValid() ? ", a clip of the caller's" : "");
  }
}

}  // namespace
}  // namespace lumora::app
