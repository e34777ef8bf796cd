#pragma once
// The single-choice drop-downs. Each is bound to one drop-down slot of the form slots: it shows the
// slot's text and, unless its user gives a change action, writes the chosen choice's text (and the
// id the choice carries, getSpinnerId) into the slot. The choice list is taken once, at creation.
//
//   Spinner         searchable list that opens under the field (the interpreter's "Spinner"/"Enum")
//   SpinnerDialog   the same list in a dialog 500 wide, at most 600 high
//   SpinnerStandar  a plain drop-down button with the hint "Pilih " + title
//
// Creation: when the slot holds the empty text it receives value; a slot that holds a text keeps it.
// A change action is called with the chosen choice each time the user chooses one (also the current
// one) and does nothing else: it writes the slot itself, and the control then shows the slot again.
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "forms/option_text.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

using ChoiceAction = std::function<void(const forms::OptionChoice&)>;

// The drop-down button of the plain and cascading drop-downs: flat, with its arrow drawn on the right.
// The wheel turns w (a spin box, a time field) only while w has the focus; otherwise it scrolls what is
// around it. A wheel passing over w gives it no focus.
void wheelOnlyWithFocus(QWidget* w);

class FlatComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FlatComboBox(const QString& extraStyle = {}, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  // The wheel changes the choice only of the drop-down being used; over any other it scrolls the form.
  void wheelEvent(QWheelEvent* e) override;
};

// Options text as choices without ids ("A_!_B").
std::vector<forms::OptionChoice> optionChoices(const QString& data);

// What every single-choice control keeps: its choices, slot number, title and its own idea of the value.
class ChoiceControl : public QWidget {
  Q_OBJECT
 public:
  const std::vector<forms::OptionChoice>& choices() const { return choices_; }
  QString value() const { return value_; }
  // A hand-written screen that redraws with a new value passes it here (the choice list stays).
  void setValue(const QString& value);
  QString no() const { return no_; }
  QString judul() const { return judul_; }
  QString slotText() const;
  // What the user's choice does: the change action, or the slot, the value and a redraw.
  void choose(const forms::OptionChoice& choice);
  // Shows the slot's text and the colours again.
  virtual void redraw() = 0;

 protected:
  ChoiceControl(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value, const QString& no,
                const QString& judul, ChoiceAction onChanged, QWidget* parent);
  // The control's column, starting with the heading (title in bold, none for an empty title) and the
  // coloured title line under it.
  QVBoxLayout* addTitle(double headingSize, double lineSize, bool lineWhenEmpty);
  void colourTitleLine(bool red);

  Context& ctx_;
  std::vector<forms::OptionChoice> choices_;
  QString value_, no_, judul_;
  ChoiceAction onChanged_;
  QLabel* heading_ = nullptr;
  QLabel* titleLine_ = nullptr;
};

// The search box and list of choices the two searchable drop-downs open.
class ChoiceList : public QWidget {
  Q_OBJECT
 public:
  ChoiceList(const std::vector<forms::OptionChoice>& choices, const QString& judul, double fontSize,
             QWidget* parent = nullptr);
  QLineEdit* searchBox() const { return search_; }
  QListWidget* list() const { return list_; }
  // The indexes of the choices the list shows now.
  std::vector<int> shownIndexes() const;
  // Applies the typed search now (it is otherwise applied one second after the last keystroke).
  void applySearch();

 signals:
  void chosen(int index);
  void cancelled();  // Escape

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::vector<forms::OptionChoice> choices_;
  QLineEdit* search_;
  QListWidget* list_;
  QTimer* delay_;
};

// The searchable drop-down whose list opens under the field.
class Spinner : public ChoiceControl {
  Q_OBJECT
 public:
  Spinner(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value, const QString& no,
          const QString& judul, ChoiceAction onChanged = {}, QWidget* parent = nullptr);
  // The field's text (the slot's).
  QString fieldText() const;
  // Opens the choice list; answers it (null when the window has no room for it).
  virtual ChoiceList* open();
  ChoiceList* openList() const { return openList_; }
  bool titleLineRed() const { return red_; }
  void redraw() override;

 protected:
  void closeList();
  bool eventFilter(QObject* o, QEvent* e) override;
  double fontSize() const;

  QWidget* field_ = nullptr;
  QLabel* fieldLabel_ = nullptr;
  QPointer<QWidget> popup_;
  QPointer<ChoiceList> openList_;
  bool red_ = false;
};

// The same drop-down with its list in a dialog.
class SpinnerDialog : public Spinner {
  Q_OBJECT
 public:
  SpinnerDialog(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value, const QString& no,
                const QString& judul, ChoiceAction onChanged = {}, QWidget* parent = nullptr);
  ChoiceList* open() override;
};

// A plain drop-down button in a white rounded box.
class SpinnerStandar : public ChoiceControl {
  Q_OBJECT
 public:
  SpinnerStandar(Context& ctx, std::vector<forms::OptionChoice> choices, const QString& value, const QString& no,
                 const QString& judul, ChoiceAction onChanged = {}, QWidget* parent = nullptr);
  QComboBox* comboBox() const { return combo_; }
  // Choices that are fractions ("0.05") show as the percentage they are ("5 %"); the slot still takes
  // the fraction.
  void showFractionsAsPercent();
  bool titleLineRed() const { return red_; }
  // The hint shows while the slot's text is none of the choices.
  bool hintShown() const;
  void redraw() override;

 private:
  QComboBox* combo_ = nullptr;
  bool red_ = false;
};

}  // namespace lumora::app
