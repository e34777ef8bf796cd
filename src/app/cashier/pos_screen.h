#pragma once
#include <QPointer>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/shell/page_switch.h"
#include "sales/pay_steps.h"
#include "sales/provide_controller.h"

class QBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Card;
class NotaDialog;
class TampilanKiri;
class TampilanKanan;

// Makes one page of a pane.
using PageFactory = std::function<QWidget*()>;

// The cashier screen: the cart pane (start) beside the catalogue pane (end), each showing one page
// of its list at a time, around a cart holder of the screen's own. Opened as the home screen's
// "pos" page with the home screen's page switch, or pushed on its own without one.
class SetPOSProvider : public QWidget {
  Q_OBJECT
 public:
  SetPOSProvider(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);
  ~SetPOSProvider() override;

  Context& context() { return ctx_; }
  sales::ProvideController& cart() { return cart_; }
  bool pushedWithoutHome() const { return !home_; }

  // The left page switch: empties drop-down 9, remembers the page to return to, shows page index.
  void onTabTappedAtas(int index);
  // The right page switch.
  void onTabTappedBawah(int index);
  // The switches as the pages hold them: safe to call after the screen is gone.
  std::function<void(int)> leftSwitch();
  std::function<void(int)> rightSwitch();
  // The home screen's page switch; on a pushed screen a stand-in that leaves the screen instead.
  PageSwitch homeSwitch();
  // The switch the status board on the left pane is given: its "Lihat Data" asks for the cashier
  // screen, which is this one, so the booking it loaded is shown here at once; any other page is the
  // home screen's.
  PageSwitch boardSwitch();

  // True when the window is narrow: below 500 wide.
  bool ukuranLayara() const;
  // The page lists and which panes show.
  void setTampilanAtas(bool narrow);
  std::vector<PageFactory> childrenAtas;
  std::vector<PageFactory> childrenBawah;
  // The cashier screens' base box size S, of which the pane bars are made.
  double boxSize() const;

  // The pay button and the Enter keys of the pages (SimpanTransaksiPenjualan).
  void payStep();
  // The back arrow, Escape, Ctrl+Backspace of the pages, and the window's request to leave (setBacData).
  void backStep();
  // Carries out what a pay step answered: the page, the receipt dialog, leaving the cart, the home page.
  void applyStep(const sales::StepResult& result);
  // setSelesai: the sale is over, the screen ready for the next one.
  void selesai();
  // The receipt dialog of a saved sale (print or share its bill), which ends the sale through selesai().
  void showAlertNotaSimpan(const std::string& kodeTransaksi);

  TampilanKiri* tampilanKiri() const { return kiri_; }
  TampilanKanan* tampilanKanan() const { return kanan_; }

 signals:
  // After every build of the screen.
  void built();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void build();
  void applyLayout(bool narrow);
  void leaveScreen();
  void askLeave();

  Context& ctx_;
  PageSwitch home_;
  sales::ProvideController cart_;
  Card* card_ = nullptr;
  QBoxLayout* panes_ = nullptr;
  TampilanKiri* kiri_ = nullptr;
  TampilanKanan* kanan_ = nullptr;
  bool narrow_ = false;
  // Set while the end of a sale switches pages: the receipt's page switch read the emptied cart.
  bool cartCurrent_ = false;
  QPointer<NotaDialog> nota_;  // the receipt dialog, kept from sale to sale
  int downloaded_ = 0;  // listener of finished downloads
  QPixmap ground_;      // the pushed screen's gradient at its size and colours, drawn once
  QColor groundFrom_, groundTo_;
};

// The cashier screen of the home screen's "pos" page, handed the home screen's page switch.
QWidget* setPOSProvider(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);

namespace POS {
// POS.getPOSset: opens the cashier screen from the tabbed main menu, pushed on its own; restaurants,
// clinics and rental shops first choose their counter. onClosed runs whenever a screen it opened closes.
void getPOSset(Context& ctx, QWidget* context, std::function<void()> onClosed = {});
}  // namespace POS

}  // namespace lumora::app
