/*
 * Builds the small text pieces of a screen: cards with one value, a row of label and value,
 * spacers and a section that folds. Values arrive as QVariant and go through displayText, then
 * label makes the QLabel with its font, colour and wrapping. The folding section keeps its state
 * in one flag, and setOpen brings the body and the arrow in line with it.
 */
#include "app/common/text_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {
namespace {

QLabel* label(const QString& text, double size, bool bold, QColor color, Qt::Alignment align) {
  auto* l = new QLabel(text);
  l->setFont(sizedFont(size, bold));
  l->setWordWrap(true);
  l->setAlignment(align);
  // Left to itself Qt guesses the format, and a value that looks like HTML would be rendered as
  // markup.
  l->setTextFormat(Qt::PlainText);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, color);
  l->setPalette(pal);
  return l;
}

// A row label that takes the width its stretch share gives it, whatever its text.
QLabel* shareLabel(const QString& text, double size) {
  QLabel* l = label(text, size, false, kDarkText, Qt::AlignLeft | Qt::AlignTop);
  // Ignored takes the text's own width out of the layout's reckoning, so the stretch factors in
  // TextColom alone divide the row.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

class Chevron : public QWidget {
 public:
  explicit Chevron(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }
  bool open = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x5f, 0x6b, 0x7a), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPointF c(width() / 2.0, height() / 2.0);
    // Closed, the middle point lies 2.5 below the centre and the arrow points down; open, d turns
    // the signs and it points up.
    double d = open ? -1 : 1;
    p.drawPolyline(QPolygonF{c + QPointF(-5, -2.5 * d), c + QPointF(0, 2.5 * d), c + QPointF(5, -2.5 * d)});
  }
};

class ClickRow : public QWidget {
 public:
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The position test drops a click dragged off the row. onClick is tested because calling an
    // empty std::function throws.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
  }
};

}  // namespace

QString displayText(const QVariant& value) {
  // In Qt 6 a null QString inside a variant does not make the variant null, so it shows as empty
  // text and not as "null".
  if (!value.isValid() || value.isNull()) return QStringLiteral("null");
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return value.toString();
}

QWidget* Margin(double height) {
  auto* w = new QWidget;
  w->setObjectName("margin");
  // Rounds to the nearest pixel and stops at zero: 7.4 gives 7, 7.5 gives 8, -3 gives 0.
  int h = std::max(0, static_cast<int>(height + 0.5));
  w->setFixedHeight(h);
  w->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  w->setProperty("marginHeight", height);
  return w;
}

QWidget* TextView(const QVariant& value, double size) {
  QLabel* l = label(displayText(value), size, true, Qt::black, Qt::AlignCenter);
  l->setObjectName("textView");
  return getdiv(l);
}

QWidget* TextViewLeft(const QVariant& value, double size) {
  QLabel* l = label(displayText(value), size, true, kDarkText, Qt::AlignLeft | Qt::AlignVCenter);
  l->setObjectName("textViewLeft");
  auto* card = new Card(10, Qt::white, true);
  card->setPadding({10, 10, 10, 10});
  card->layout()->addWidget(l);
  return card;
}

QWidget* TextViewgrey(const Context& ctx, const QVariant& value, double size) {
  QLabel* l = label(displayText(value), size, true, themeColor(ctx), Qt::AlignLeft | Qt::AlignVCenter);
  l->setObjectName("textViewGrey");
  l->setContentsMargins(32, 0, 32, 0);
  return l;
}

QWidget* TextColom(const QVariant& labelValue, const QVariant& value, double size) {
  auto* row = new QWidget;
  row->setObjectName("textColom");
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  QLabel* l = shareLabel(displayText(labelValue), size);
  l->setObjectName("textColomLabel");
  QLabel* sep = label(" : ", size, false, kDarkText, Qt::AlignLeft | Qt::AlignTop);
  sep->setWordWrap(false);
  sep->setObjectName("textColomSeparator");
  QLabel* v = shareLabel(displayText(value), size);
  v->setObjectName("textColomValue");
  // The separator keeps its own width and the two labels split the rest by thirds: a row of 320
  // with a separator of 20 gives them 100 and 200.
  h->addWidget(l, 1, Qt::AlignTop);
  h->addWidget(sep, 0, Qt::AlignTop);
  h->addWidget(v, 2, Qt::AlignTop);
  return row;
}

// Builds the section closed: a clickable title row above a body that holds the children. Adding a
// child to the body's layout hands it to the section, which deletes it in the end; null entries
// are skipped.
CollapseSection::CollapseSection(const Context& ctx, const QString& title, const QList<QWidget*>& children,
                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName("collapse");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = new Card(20, Qt::white, false);
  box->setPadding({5, 5, 5, 5});
  outer->addWidget(box);

  auto* head = new ClickRow;
  head->setObjectName("collapseTitle");
  head->setCursor(Qt::PointingHandCursor);
  auto* hl = new QHBoxLayout(head);
  hl->setContentsMargins(10, 8, 10, 8);
  QLabel* t = label(title, ctx.setting_size.font_sedang, true, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
  t->setObjectName("collapseTitleText");
  hl->addWidget(t, 1);
  auto* chevron = new Chevron(head);
  chevron_ = chevron;
  hl->addWidget(chevron);
  head->onClick = [this] { setOpen(!open_); };
  box->layout()->addWidget(head);

  body_ = new QWidget;
  body_->setObjectName("collapseBody");
  auto* bl = new QVBoxLayout(body_);
  bl->setContentsMargins(10, 0, 10, 8);
  bl->setSpacing(0);
  for (QWidget* c : children)
    if (c) bl->addWidget(c);
  // Agrees with open_ starting as false. Without an explicit hide the body would appear together
  // with the section.
  body_->setVisible(false);
  box->layout()->addWidget(body_);
}

void CollapseSection::setOpen(bool open) {
  open_ = open;
  body_->setVisible(open);
  // The header knows chevron_ only as a QWidget, as Chevron is local here; the cast holds because
  // the constructor stores nothing else in it. Setting the plain field repaints nothing, hence the
  // update below.
  static_cast<Chevron*>(chevron_)->open = open;
  chevron_->update();
}

QWidget* Collapse(const Context& ctx, const QString& title, const QList<QWidget*>& children) {
  return new CollapseSection(ctx, title, children);
}

}  // namespace lumora::app
