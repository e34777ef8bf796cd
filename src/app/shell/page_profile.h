#pragma once
// PageProfile: the settings list of the "Pengaturan" card: the built-in settings entries and the pane
// that shows the chosen one. Six entries ask the account password before they open.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class PageContent;
class MenuDarkTile;

class PageProfile : public QWidget {
  Q_OBJECT
 public:
  explicit PageProfile(Context& ctx, QWidget* parent = nullptr);
  int selectedIndex() const { return selected_; }
  const std::vector<nlohmann::ordered_json>& entries() const { return entries_; }
  PageContent* content() const { return content_; }
  // The tiles of the column, in entry order.
  QList<MenuDarkTile*> tiles() const { return tiles_; }

  // The tap on the tile of entry index.
  void onTap(int index);
  // The password prompt for the entry at index; the entry opens when the server accepts the password.
  void onAlertWithCustomContentPressed(int index);

  // The fixed list: nama, posisi_menu, class, status "Profil" and the built-in icon.
  static std::vector<nlohmann::ordered_json> setDataMenu();

 private:
  void setDataListMenu();
  void select(int index);
  Context& ctx_;
  int selected_ = 0;
  std::vector<nlohmann::ordered_json> entries_;
  QWidget* column_;
  QVBoxLayout* list_ = nullptr;
  PageContent* content_;
  QList<MenuDarkTile*> tiles_;
};

}  // namespace lumora::app
