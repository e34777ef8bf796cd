#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

#include "forms/set_text_edit_controller.h"

class QValidator;

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lumora {
class Context;
}

namespace lumora::app {

inline const QColor kRequiredEmptyColor = QColor::fromRgba(0xFFF44336);
inline const QColor kLabelColor = QColor::fromRgba(0xFF2196F3);

// A label marks a required field when its first word (the text before the first blank) is "*".
bool isRequiredLabel(const QString& label);
// The amount a number field's label shows: 1500 -> "1,500"; a text that is no number stays as it is.
QString groupedAmount(const QString& text);

// The one text input of the system: a labelled, rounded field bound to a text slot. It keeps no value
// of its own; what the user types goes straight into the slot.
class SetEditTex : public QWidget {
  Q_OBJECT
 public:
  // type: "number", "tlp" (a telephone number: digits only, shown as typed), "textarea", "latlng", "password",
  // "varchar", "text", "date", "email", ...
  // flag: hides the text (plain and number kinds); makes "textarea" and "latlng" read-only.
  // slot: the slot key, selecting the read-only flag of the plain and number kinds.
  SetEditTex(Context& ctx, std::shared_ptr<forms::TextSlot> controller, const QString& label, bool flag,
             const QString& type, const QString& slot, QWidget* parent = nullptr);
  ~SetEditTex() override;

  QString text() const;
  QString label() const { return label_; }
  QString type() const { return type_; }
  // The label as the field shows it ("* Jumlah : 1,234" for numbers).
  QString floatingLabelText() const;
  QColor labelColor() const { return color_; }
  bool isReadOnly() const;
  bool isTextHidden() const;
  QLineEdit* lineEdit() const { return line_; }
  QPlainTextEdit* textArea() const { return area_; }

  // Draws the field again: the label colour, the amount and the read-only flag follow the slot.
  void redraw();
  // An amount field: takes a whole number of at most maxDigits digits ("10.000" pasted is 10000) and
  // nothing else; a key or a paste it refuses leaves the text as it was and says why (a fraction, a
  // sign or a letter, or too many digits), in the field's name.
  void setAmountDigits(int maxDigits);
  // Shows the field's name once at any time: no caption above the frame, the name as the hint while
  // the field is empty and at rest, and as the floating label once it is focused or filled.
  void setNameShownOnce();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void editorChanged();
  void slotChanged();
  void applyFloating();
  QString editorText() const;

  Context& ctx_;
  std::shared_ptr<forms::TextSlot> controller_;
  QString label_, type_, slot_;
  bool flag_;
  int listener_ = 0;
  bool syncing_ = false;
  bool writing_ = false;
  bool shown_ = false;
  bool nameOnce_ = false;
  QColor color_;
  QLabel* caption_ = nullptr;
  QLabel* floating_ = nullptr;
  QLineEdit* line_ = nullptr;
  QValidator* digits_ = nullptr;  // a number field's filter, owned by line_
  int amountDigits_ = 0;          // an amount field's cap; 0 for other fields
  QPlainTextEdit* area_ = nullptr;
};

// The field for the text slot of key (slot 40 for a key that names no number); an empty slot first
// takes initial.
SetEditTex* EditTextOtomatis(Context& ctx, const QString& key, const QString& label, bool flag, const QString& initial,
                             const QString& type);

}  // namespace lumora::app
