#pragma once
// The check-box list (ticked options kept in a check-box slot, joined by "_!_" in the order they were
// ticked) and the radio group (the chosen option kept in a drop-down slot). Both apply a given value
// as every other control does: an empty slot receives it, a slot that holds a text keeps it.
#include <QString>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class CheckBox : public QWidget {
  Q_OBJECT
 public:
  // judul shows as "Pilih " + judul; data: the options joined by "_!_"; no: the check-box slot.
  CheckBox(Context& ctx, const QString& judul, const QString& value, const QString& data, const QString& no,
           QWidget* parent = nullptr);
  // One row per option, in the order of data.
  const std::vector<QCheckBox*>& rows() const { return rows_; }
  QString slotText() const;
  // Rebuilds the marks from the slot (setIsidata).
  void setIsidata();
  // What ticking (or unticking) an option does.
  void clickCheckBox(const QString& option, bool ticked);

 private:
  Context& ctx_;
  QString no_;
  std::vector<QString> options_;
  std::vector<QCheckBox*> rows_;
};

class RadioBottomm : public QWidget {
  Q_OBJECT
 public:
  // data: the options joined by "_!_"; no: the drop-down slot; value: what an empty slot receives.
  RadioBottomm(Context& ctx, const QString& judul, const QString& value, const QString& data, const QString& no,
               QWidget* parent = nullptr);
  QString selection() const { return selection_; }
  const std::vector<QRadioButton*>& buttons() const { return buttons_; }
  void choose(const QString& option);

 private:
  void getDataRadio();
  Context& ctx_;
  QString no_, selection_;
  std::vector<QString> options_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace lumora::app
