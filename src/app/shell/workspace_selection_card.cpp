/*
 * Lays out a fixed-size sidebar card and paints its ground. The constructor hands the tap to
 * TapArea, takes the theme colour once and places icon and title as child widgets; paintEvent
 * draws the white box behind them and, when selected, the tab. Neither selection nor colour
 * changes afterwards, so a new state needs a new card.
 */
#include "app/shell/workspace_selection_card.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

namespace {
constexpr int kBox = 60;
constexpr int kTab = 16;
}  // namespace

WorkSpaceSelectionCard::WorkSpaceSelectionCard(const Context& ctx, bool selected, std::function<void()> onTap,
                                               const QString& icon, const QString& title, QWidget* parent)
    : TapArea(std::move(onTap), parent), selected_(selected), title_(title), theme_(themeColor(ctx)) {
  setObjectName("card_" + title);
  setAttribute(Qt::WA_TranslucentBackground);
  // Comes to 116 x 68: side margins of 28 leave 60 for the title, and the strips beside the box
  // give the tab its place.
  setFixedSize(kBox + 2 * kTab + 24, kBox + 8);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(kTab + 12, 6, kTab + 12, 6);
  col->setSpacing(0);
  col->addWidget(shellIcon(icon, std::max(22, static_cast<int>(ctx.setting_size.ikon)), theme_), 0, Qt::AlignHCenter);
  auto* label = new QLabel(title);
  label->setObjectName("cardTitle");
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QFont f = sizedFont(9, true);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(theme_.name()));
  col->addWidget(label);
}

// Does not call TapArea's paintEvent, so its focus ring is not drawn; a theme-coloured outline of
// the box marks the focus instead.
void WorkSpaceSelectionCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The box is 72 wide and centred: at width 116 it spans 22 to 94, so the tab at 98 to 114 still
  // fits.
  QRectF box((width() - kBox - 12) / 2.0, 2, kBox + 12, kBox + 4);
  p.setPen(hasFocus() ? QPen(theme_, 2) : Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(box, 12, 12);
  if (selected_) {
    // The tab at the card's side with a forward arrow.
    QRectF tab(box.right() + 4, box.center().y() - 12, kTab, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(tab, 5, 5);
    p.setPen(QPen(theme_, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPointF c = tab.center();
    p.drawLine(c + QPointF(-3, -5), c + QPointF(3, 0));
    p.drawLine(c + QPointF(3, 0), c + QPointF(-3, 5));
  }
}

}  // namespace lumora::app
