#pragma once
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPair>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "app/cashier/pos_widgets.h"
#include <memory>

namespace lumora {
class Context;
namespace forms {
class TextSlot;
}
}  // namespace lumora

namespace lumora::app {

class SetPOSProvider;

// The catalogue pane: a bar with the search field (text slot 1), the category menu and the menu of
// catalogue kinds over the right page the screen shows.
class TampilanKanan : public QWidget {
  Q_OBJECT
 public:
  TampilanKanan(SetPOSProvider& screen, double barHeight, QWidget* parent = nullptr);
  ~TampilanKanan() override;

  // One build: cart items, the bar's menus and the page at pos.right_page. cartCurrent: the cart
  // holder already shows what the store holds (only the totals are read again).
  void refresh(bool cartCurrent = false);
  // The page the pane shows (getDataKanan).
  QWidget* getDataKanan() const { return page_; }
  // The "List Produk" entries of the shop's business group, in order.
  QList<PosMenuEntry> dataPopupMenu() const;

  QLineEdit* searchField() const { return search_; }
  QToolButton* categoryButton() const { return category_; }
  QToolButton* kindsButton() const { return kinds_; }
  // The menus while they are open (tests choose from them).
  QMenu* openMenu() const { return menu_; }

  void chooseCategory(const QString& name);
  void chooseKind(const QString& key);

 private:
  void openCategoryMenu();
  void openKindMenu();
  void searchChanged(const QString& text);

  SetPOSProvider& screen_;
  Context& ctx_;
  std::shared_ptr<forms::TextSlot> slot_;
  int slotListener_ = 0;
  QLineEdit* search_;
  QToolButton* clear_;
  QToolButton* category_;
  QToolButton* kinds_;
  QWidget* body_;
  QWidget* page_ = nullptr;
  int shown_ = -1;
  QPointer<QMenu> menu_;
  bool syncing_ = false;
};

}  // namespace lumora::app
