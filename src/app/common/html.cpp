/*
 * Shows HTML strings as cards. HtmlView lays the text out in a QTextDocument and paints it, and
 * the two functions at the end pick a ground colour and put such a view into a plain or clickable
 * card. Height follows width, and measuring and painting share one document whose text width they
 * change, so each sets the width it needs before using the layout.
 */
#include "app/common/html.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QVBoxLayout>

#include "app/common/cards.h"

namespace lumora::app {
namespace {

const QColor kLightRed = QColor::fromRgba(0xffffcdd3);
const QColor kGreenAccent = QColor::fromRgba(0xFF69F0AE);

// A card that reacts to a click with a short ripple-like darkening, then runs its action.
class ClickCard : public Card {
 public:
  // An empty action is allowed: the card keeps the normal cursor and a click does nothing beyond
  // the darkening.
  ClickCard(QColor ground, std::function<void()> action) : Card(10, ground, true), action_(std::move(action)) {
    if (action_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) setPressed(true);
  }
  // The action runs on release inside the card, so dragging out before letting go cancels the
  // click. It runs last, after the ground is restored, and nothing touches the card afterwards.
  void mouseReleaseEvent(QMouseEvent* e) override {
    bool inside = rect().contains(e->position().toPoint());
    setPressed(false);
    if (e->button() == Qt::LeftButton && inside && action_) action_();
  }

 private:
  void setPressed(bool down) {
    // The resting colour is taken once, at the first use, so repeated presses darken the original
    // and not an already darkened ground.
    if (!base_.isValid()) base_ = ground();
    setGround(down ? base_.darker(108) : base_);
  }
  std::function<void()> action_;
  QColor base_;
};

QWidget* htmlCard(Card* card, const QString& html, QMargins padding) {
  card->setObjectName("htmlCard");
  card->setPadding(padding);
  auto* view = new HtmlView(html);
  card->layout()->addWidget(view);
  return card;
}

}  // namespace

QString htmlEscape(const QString& value) { return value.toHtmlEscaped(); }

HtmlView::HtmlView(const QString& html, QWidget* parent) : QWidget(parent), doc_(this) {
  setObjectName("htmlView");
  QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
  sp.setHeightForWidth(true);
  setSizePolicy(sp);
  doc_.setDocumentMargin(0);
  QTextOption opt = doc_.defaultTextOption();
  opt.setAlignment(Qt::AlignHCenter);
  // A word longer than the line is broken instead of running out of the view.
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc_.setDefaultTextOption(opt);
  doc_.setDefaultFont(font());
  // Set in the body and last: the options and font are in place, and requests_, which loadResource
  // counts in, is already initialised.
  doc_.setHtml(html);
}

// Answers with nothing in place of the base class's lookup, which can read local files; the
// attempt is just counted.
QVariant HtmlView::Document::loadResource(int, const QUrl&) {
  ++view_->requests_;
  return {};
}

// Leaves the document at the width asked about, which need not be the view's own.
int HtmlView::heightForWidth(int width) const {
  doc_.setTextWidth(width);
  return static_cast<int>(std::ceil(doc_.size().height()));
}

QSize HtmlView::sizeHint() const {
  int w = std::max(120, static_cast<int>(std::ceil(doc_.idealWidth())));
  return {w, heightForWidth(w)};
}

QSize HtmlView::minimumSizeHint() const { return {40, 0}; }

void HtmlView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  doc_.setTextWidth(width());
}

void HtmlView::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    doc_.setDefaultFont(font());
    updateGeometry();
  }
}

void HtmlView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Set again because a size query from the layout may have left another width behind.
  doc_.setTextWidth(width());
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.palette = palette();
  // Text without a colour of its own is black even under a dark palette, since the card grounds
  // are light.
  ctx.palette.setColor(QPalette::Text, Qt::black);
  doc_.documentLayout()->draw(&p, ctx);
}

QWidget* setHtml(const QString& html, const QString& colorWord) {
  // The comparison is exact, so "Red" gets the green ground.
  QColor ground = colorWord.isEmpty() ? QColor(Qt::white) : colorWord == "red" ? kLightRed : kGreenAccent;
  return htmlCard(new Card(10, ground, true), html, {10, 15, 15, 15});
}

QWidget* setHtmlKlik(const QString& html, const QString& colorWord, std::function<void()> action) {
  QColor ground = colorWord.isEmpty() ? QColor(Qt::white) : kGreenAccent;
  QWidget* card = htmlCard(new ClickCard(ground, std::move(action)), html, {10, 15, 10, 15});
  card->setObjectName("htmlKlikCard");
  return card;
}

}  // namespace lumora::app
