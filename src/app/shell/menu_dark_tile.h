#pragma once
// The dark menu column's pieces: section headings and the tiles of the page of menus and of the
// settings list.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/shell/shell_support.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// GlobalConst: the border of the shop picture's dot and the ground of the menu column.
namespace GlobalConst {
inline const QColor primaryColor = QColor::fromRgba(0xff0e71eb);
inline const QColor secondColor = QColor::fromRgba(0xff182455);
}  // namespace GlobalConst

// HeaderMenu: a section heading of the menu column.
QWidget* HeaderMenu(const Context& ctx, const QString& text);

// One tile: a picture (a built-in icon, or the entry's icon from the image host), the name, and the
// ground 0xff0f1736 while selected. A click anywhere on it runs onTap.
class MenuDarkTile : public TapArea {
  Q_OBJECT
 public:
  // builtInIcon set: that icon (the Dashboard tile, the settings tiles); else entry["icon"].
  MenuDarkTile(const Context& ctx, bool selected, const nlohmann::ordered_json& entry, const QString& name,
               const QString& builtInIcon, std::function<void()> onTap, QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  QString name() const { return name_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool selected_;
  QString name_;
};

// MenuDarkTileProfile: the settings list's tile, always with its built-in icon.
MenuDarkTile* MenuDarkTileProfile(const Context& ctx, bool selected, const nlohmann::ordered_json& entry,
                                  const QString& name, const QString& icon, std::function<void()> onTap);

// A menu list drawn again after a tap: when the focus was in the old list, the selected tile takes it.
void focusSelectedTile(const QList<MenuDarkTile*>& tiles, bool focusWasInList);

}  // namespace lumora::app
