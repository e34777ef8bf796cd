/*
 * Makes the section headings and tappable tiles of the dark menu column. A tile is built for one
 * fixed selected state: its text weight, built-in icon colour and ground follow from it and no
 * setter changes it, so a list that selects another entry builds new tiles. The tap callback goes
 * to TapArea, while paintEvent draws just the ground beneath the child labels. After such a
 * rebuild focusSelectedTile carries the keyboard focus over to the new tile.
 */
#include "app/shell/menu_dark_tile.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

QWidget* HeaderMenu(const Context& ctx, const QString& text) {
  auto* box = new QWidget;
  box->setObjectName("headerMenu");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 15, 8, 10);
  auto* l = new QLabel(text);
  l->setObjectName("headerMenuText");
  // Word wrap lets a longer heading grow downwards. The clamp below bounds the size: a font_kecil
  // of 10 gives 12, one of 16 gives 14.
  l->setWordWrap(true);
  // Sized to the column: "PENGATURAN APLIKASI" stands whole on one line.
  l->setFont(sizedFont(std::clamp(ctx.setting_size.font_kecil, 12.0, 14.0), true));
  l->setStyleSheet("color: white;");
  row->addWidget(l);
  return box;
}

MenuDarkTile::MenuDarkTile(const Context& ctx, bool selected, const nlohmann::ordered_json& entry,
                           const QString& name, const QString& builtInIcon, std::function<void()> onTap,
                           QWidget* parent)
    : TapArea(std::move(onTap), parent), selected_(selected), name_(name) {
  setObjectName("menuTile_" + name);
  // Has Qt repaint the tile when the pointer enters or leaves; paintEvent reads underMouse() and
  // would otherwise keep showing the old ground.
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(10);
  if (!builtInIcon.isEmpty()) {
    row->addWidget(shellIcon(builtInIcon, 18, selected ? QColor::fromRgba(0xff37d2f8) : QColor(Qt::white)));
  } else {
    row->addWidget(hostPicture(ctx, entryText(entry, "icon"), 25, 25));
  }
  auto* label = new QLabel(name);
  label->setObjectName("menuTileName");
  label->setWordWrap(true);
  label->setFont(sizedFont(std::max(11.0, ctx.setting_size.font_sedang), selected));
  label->setStyleSheet("color: white; background: transparent;");
  row->addWidget(label, 1);
}

void MenuDarkTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor ground = selected_ ? QColor::fromRgba(0xff0f1736)
                  : underMouse() || hasFocus() ? QColor(255, 255, 255, 18)
                                               : QColor(Qt::transparent);
  p.setPen(Qt::NoPen);
  p.setBrush(ground);
  p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 10, 10);
}

MenuDarkTile* MenuDarkTileProfile(const Context& ctx, bool selected, const nlohmann::ordered_json& entry,
                                  const QString& name, const QString& icon, std::function<void()> onTap) {
  return new MenuDarkTile(ctx, selected, entry, name, icon, std::move(onTap));
}

// The caller must work out focusWasInList before it clears the old tiles, since the focus has left
// them afterwards.
void focusSelectedTile(const QList<MenuDarkTile*>& tiles, bool focusWasInList) {
  if (!focusWasInList) return;
  for (MenuDarkTile* t : tiles)
    if (t->selected()) t->setFocus(Qt::OtherFocusReason);
}

}  // namespace lumora::app
