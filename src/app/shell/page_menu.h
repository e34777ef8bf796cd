#pragma once
// PageMenu: the page of menus ("halaman_utama"): the dark column of the server's menu entries under
// "MAIN APP", "LAPORAN" and "DATA MASTER", and the pane that shows the chosen entry's screen.
#include <QWidget>

#include "app/common/layouts.h"
#include <nlohmann/json.hpp>
#include <vector>

class QLayout;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class PageContent;
class MenuDarkTile;

// The dark menu column (240 wide, rounded left corners) and its scrolling list of headings and tiles.
QWidget* makeMenuColumn(QWidget** scrollBody, QVBoxLayout** list);
// Removes every item of a layout, its nested layouts' included, and deletes their widgets.
class PageMenu : public QWidget {
  Q_OBJECT
 public:
  explicit PageMenu(Context& ctx, QWidget* parent = nullptr);
  int selectedIndex() const { return selected_; }
  const std::vector<nlohmann::ordered_json>& entries() const { return entries_; }
  const nlohmann::ordered_json& currentEntry() const { return current_; }
  PageContent* content() const { return content_; }
  // The tiles of the column, in entry order.
  QList<MenuDarkTile*> tiles() const { return tiles_; }

  // The replace-entry operation: the pane shows entry; the highlighted tile stays.
  void onTabTapped(const nlohmann::ordered_json& entry);
  // The tap on tile index (the Dashboard is 0).
  void ContentMenu(int index);

 private:
  void setDataListMenu();
  Context& ctx_;
  int selected_ = 0;
  std::vector<nlohmann::ordered_json> entries_;
  nlohmann::ordered_json current_;
  QWidget* column_;
  QVBoxLayout* list_ = nullptr;
  PageContent* content_;
  QList<MenuDarkTile*> tiles_;
};

}  // namespace lumora::app
