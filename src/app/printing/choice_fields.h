#pragma once
// The drop-downs and date fields of the printing screens, each bound to one slot of the form slots:
// a titled drop-down (ChoiceBox), a drop-down whose list can be searched by typing (searchable), and
// a date field with a calendar (DateBox, "yyyy-MM-dd" in its slot).
#include <QComboBox>
#include <QDateEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace lumora {
class Context;
}

namespace lumora::app {

class ChoiceBox : public QWidget {
  Q_OBJECT
 public:
  // Shows title above the drop-down with the hint "Pilih " + title; the slot's text is the shown
  // choice (an empty slot name binds none). onChosen gets each choice the user makes; without it
  // the choice is stored in the slot.
  ChoiceBox(Context& ctx, const QStringList& choices, const QString& slot, const QString& title, bool searchable,
            std::function<void(const QString&)> onChosen, QWidget* parent = nullptr);
  QComboBox* comboBox() const { return combo_; }
  // Shows the slot's text again.
  void redraw();

 private:
  Context& ctx_;
  QString slot_;
  QComboBox* combo_;
  bool syncing_ = false;
};

class DateBox : public QWidget {
  Q_OBJECT
 public:
  // An empty date slot is filled with today.
  DateBox(Context& ctx, const QString& slot, const QString& label, QDate first, QWidget* parent = nullptr);
  QDateEdit* dateEdit() const { return edit_; }

 private:
  Context& ctx_;
  QString slot_;
  QDateEdit* edit_;
};

}  // namespace lumora::app
