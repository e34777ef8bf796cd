#pragma once
// The base of the cashier's form pages in the left pane (line edit, member, shipping, held sales,
// promo packages): a scrolling white column whose body is built afresh on every redraw from what
// the tables hold now. A read that fails leaves a progress indicator where the body would be.
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <string>

#include "db/database.h"
#include "forms/option_text.h"

class QPushButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetPOSProvider;
}  // namespace lumora::app

namespace lumora::sales {
class ProvideController;
}  // namespace lumora::sales

namespace lumora::app {

// Choices without ids: the prompt first, then the values.
std::vector<forms::OptionChoice> withPrompt(const char* prompt, const std::vector<std::string>& values);

class CartPage : public QScrollArea {
  Q_OBJECT
 public:
  CartPage(SetPOSProvider& screen, const QString& objectName, QWidget* parent = nullptr);
  // A page outside the cashier screen (a counter's right pane): its cart holder, the object that owns
  // that holder (the page switch does nothing once it is gone) and the switch of the pane it shows in.
  CartPage(Context& ctx, sales::ProvideController& cart, QObject* owner, std::function<void(int)> pageSwitch,
           const QString& objectName, QWidget* parent = nullptr);

  // Builds the body again now; redrawLater once the event that led here is over (a control of the
  // body may be the one calling).
  void redraw();
  void redrawLater();
  // Builds again only what lies under the page's head (its drop-down keeps its choices): after a
  // choice, the details change and nothing else.
  void redrawRestLater();
  void redrawRest();
  // The head's drop-down of that object name shows text as chosen (a redraw of the rest keeps it).
  void chosenInHead(const QString& objectName, const QString& text);
  // Whether the last build stopped on a failed read.
  bool showsProgress() const { return progress_; }

 protected:
  // The head (the page's drop-down), made by redraw only; then the rest, made by both redraws.
  virtual void buildHead(QVBoxLayout*) {}
  virtual void build(QVBoxLayout* body) = 0;
  // The page is worked from the keyboard as well: it takes the focus when shown, and a redraw
  // gives it back to the control of the same name.
  void showEvent(QShowEvent* event) override;

  // The left page switch for the core's saves: the cart holder reads the lines anew first, so the
  // cart list shows what was written.
  std::function<void(int)> pageSwitch();
  // The "Sales" (drop-down 4) and "Persen Komisi Sales" (drop-down 6) choices, each after its prompt.
  void addSalesFields(QVBoxLayout* body);
  // Asks text; "Ya" closes the question and runs fn, if the page is still there.
  void confirmThen(const QString& text, std::function<void()> fn);
  // A button of the shared style ("edit" green, "hapus" red, else blue), found by its object name.
  QWidget* button(const QString& status, const QString& label, const QString& objectName, std::function<void()> fn);

  Context& ctx_;
  sales::ProvideController& cart_;

 private:
  void init(const QString& objectName);
  QPointer<QObject> owner_;
  std::function<void(int)> switch_;
  void focusControl(const QString& name, int ordinal);
  // Runs fn on a fresh section, or leaves a progress indicator there when it throws.
  QWidget* section(const std::function<void(QVBoxLayout*)>& fn);
  QWidget* column_;
  QWidget* body_ = nullptr;
  QWidget* rest_ = nullptr;
  bool progress_ = false;
  bool shownOnce_ = false;
};

// A page that chooses one record in drop-down slot 5 and shows its details under the choice; the
// cart's existing line chooses it when the page opens. The member and shipping pages.
class PilihDetailPage : public CartPage {
  Q_OBJECT
 protected:
  using Lines = db::SqliteJson;
  struct Config {
    QString title;         // the drop-down's title
    QString belumDipilih;  // the grey text while nothing is chosen
    QString judulDetail;   // the details' heading
    const char* table;     // the table suffix of the records
    bool dialog;           // the choices in a dialog (SpinnerDialog), else under the field (Spinner)
    // The cart's lines of this kind, the choice they hold ("" for none), every choice, the record of a
    // choice, and the save of the "Simpan" button.
    std::function<Lines(Context&)> linesInCart;
    std::function<std::string(Context&, const Lines&)> choiceOfLines;
    std::function<std::vector<std::string>(Context&)> choices;
    std::function<nlohmann::ordered_json(Context&, const std::string&)> recordOf;
    std::function<void(Context&, const Lines&, const std::function<void(int)>&)> simpan;
  };
  PilihDetailPage(SetPOSProvider& screen, const QString& objectName, Config config);

  void buildHead(QVBoxLayout* body) override;
  void build(QVBoxLayout* body) override;

 private:
  Config config_;
  bool opened_ = false;
};

}  // namespace lumora::app
