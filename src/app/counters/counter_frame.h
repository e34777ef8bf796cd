#pragma once
// The frame the restaurant, clinic and rental counters share: the counter's main page in the left
// pane and, when opened from the left pane's menu, one of its side pages in the right pane. The sale
// itself is rung up on the cashier screen: a page loads an order into the cart and switches the home
// screen to "pos"; the cashier screen's back step parks it and switches back.
//
// A counter shown by the home screen gets the home screen's page switch. One pushed on its own (the
// tabbed main menu) gets none: it pushes the cashier screen over itself, takes the cashier screen
// off again when the cart is parked or the sale ends, and closes on its exit.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/shell/page_switch.h"
#include "sales/provide_controller.h"

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace lumora {
class Context;
}
namespace lumora::counters {
struct CounterPane;
}

namespace lumora::app {

using CounterPageFactory = std::function<QWidget*()>;

class CounterFrame : public QWidget {
  Q_OBJECT
 public:
  ~CounterFrame() override;

  Context& context() { return ctx_; }
  // The counter's own cart holder.
  sales::ProvideController& cart() { return cart_; }
  // "pos_restaurant", "pos_klinik" or "pos_rental".
  virtual QString pageKey() const = 0;
  bool pushed() const { return !home_; }

  // The home screen's page switch, or on a pushed counter the stand-in described above.
  PageSwitch homeSwitch();
  // onTabTappedBawah: clears drop-down 9 and shows right page index (the pane stays as it is).
  void onTabTappedBawah(int index);
  // The switch as pages hold it: safe to call after the counter is gone.
  std::function<void(int)> rightSwitch();
  // A menu choice: the right pane opened on page index.
  void openRight(int index);
  // The close button and the back action inside the right pane.
  void closeRight();
  // Escape, and the back arrow of a pushed counter.
  void backAction();
  // Builds the counter again (its pages read the tables anew).
  void reload();

  counters::CounterPane& pane();
  QWidget* leftPage() const { return leftPage_; }
  QWidget* rightPage() const { return rightPage_; }
  bool rightShown() const;
  QToolButton* menuButton() const { return menuButton_; }
  // Opens the app-bar menu (getDataMenu) under its button; answers it.
  QMenu* openMenu();
  void chooseMenu(const QString& key);

  std::vector<CounterPageFactory> childrenAtas;
  std::vector<CounterPageFactory> childrenBawah;

 signals:
  void built();

 protected:
  CounterFrame(Context& ctx, PageSwitch home, QWidget* parent);
  // The subclass's constructor ends with it: the first build.
  void start();
  // The subclass's destructor begins with it: the pages go before the holders they listen to.
  void dropPages();

  struct MenuEntry {
    int icon;  // a PosIcon
    QString text, key;
    std::function<void()> choose;
  };
  virtual std::vector<MenuEntry> getDataMenu() = 0;
  // Fills childrenAtas (one page) and childrenBawah (the right pages, in order).
  virtual void fillPages() = 0;
  // The left pane's share of the width while both panes show.
  virtual double leftShare() const = 0;
  // On a narrow window with the right pane open: both panes stacked (else the right pane alone).
  virtual bool narrowKeepsLeft() const { return false; }
  // The left pane's back action asks before leaving (the clinic's has none).
  virtual bool asksOnExit() const { return true; }
  // "Ya" to that question opens the tabbed main menu over the home screen (the rental counter's).
  virtual bool leavesToMainMenu() const { return false; }

  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

  Context& ctx_;

 private:
  void build();
  QWidget* makePane(bool left, QWidget* page, bool roundBothTop);
  void pushCashier();
  void focusLater();
  void focusPage();
  void leave();
  bool narrow() const;
  double barHeight() const;

  PageSwitch home_;
  sales::ProvideController cart_;
  QWidget* card_ = nullptr;
  QBoxLayout* panes_ = nullptr;
  QWidget* leftPane_ = nullptr;
  QWidget* rightPane_ = nullptr;
  QWidget* leftPage_ = nullptr;
  QWidget* rightPage_ = nullptr;
  QToolButton* menuButton_ = nullptr;
  QPointer<QMenu> menu_;
  bool narrow_ = false;
  bool firstBuild_ = true;
  bool focusPending_ = false;
};

// Makes Return and Enter press the button too, as Space does: the counters' buttons are worked from
// the keyboard.
void clickOnEnter(QAbstractButton* button);

// The counter of a page key, given the home screen's page switch (none for one pushed on its own);
// null for another key.
QWidget* counterPage(Context& ctx, const QString& pageKey, PageSwitch home, QWidget* parent = nullptr);

}  // namespace lumora::app
