#pragma once
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "app/cashier/pos_widgets.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class PreviewNota;
class SetPOSProvider;

// The cart pane: an app bar (back, title, cart actions), the left page pos.left_page, and under
// the pages that need it the total bar with the pay button.
class TampilanKiri : public QWidget {
  Q_OBJECT
 public:
  TampilanKiri(SetPOSProvider& screen, double barHeight, QWidget* parent = nullptr);
  ~TampilanKiri() override;

  // One build of the pane for the current globals.
  void refresh();
  QWidget* page() const { return page_; }
  // Where the pages go: a page made inside it is styled as it is built, not all over again when added.
  QWidget* pageHost() const { return body_; }
  // The "List Menu" entries of the shop's business group, in order.
  QList<PosMenuEntry> listMenu() const;
  void chooseMenu(const QString& key);

  QToolButton* backButton() const { return back_; }
  QLabel* titleLabel() const { return title_; }
  QWidget* totalBar() const { return totalBar_; }
  QLabel* totalLabel() const { return total_; }
  QPushButton* payButton() const { return pay_; }
  QMenu* openMenu() const { return menu_; }

  // The bar's actions.
  void cetakPrint();
  void barcodeProduk();
  void simpanDraft();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void updateTotal();
  // The whole amount beside the pay button: on one line when it fits, else "Total :" above it, the
  // font stepping down until the amount fits the room left.
  void fitTotal();
  void openListMenu();
  void specialDialog(const QString& title, const QString& label, const QString& slot, const char* column, int64_t marker,
                     void (*save)(Context&), const QString& objectName);
  void depositDialog();
  void printChoice();

  SetPOSProvider& screen_;
  Context& ctx_;
  double barHeight_;
  RoundedBar* appBar_;
  QToolButton* back_;
  QLabel* title_;
  QWidget* tools_;  // the cart page's own buttons
  QToolButton* print_;
  QToolButton* barcode_;
  QToolButton* draft_;
  QToolButton* list_;
  QWidget* body_;
  QWidget* page_ = nullptr;
  int pageIndex_ = -1;
  QPointer<QWidget> cartList_;  // page 0, kept while another page shows
  QPointer<PreviewNota> preview_;  // the receipt page, kept for the next sale's receipt
  RoundedBar* totalBar_;
  QLabel* total_;
  int totalPx_ = 15;  // the total's own font size
  // What the total's font was last fitted to: the total, its room and the total's own size.
  struct Fitted {
    int64_t total;
    int room, height, px;
    bool operator==(const Fitted&) const = default;
  } fitted_{-1, -1, -1, -1};
  // What the title was last elided for.
  struct Elided {
    QString title;
    int room;
    QFont font;
    bool operator==(const Elided&) const = default;
  } elided_{{}, -1, {}};
  QPushButton* pay_;
  QPointer<QMenu> menu_;
  int listener_ = 0;
};

}  // namespace lumora::app
