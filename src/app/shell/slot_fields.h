#pragma once
// The few form-slot controls the shell's own screens need: a date field, a plain drop-down and a
// check list, each writing straight into its form slot.
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QCheckBox;

namespace lumora {
class Context;
}

namespace lumora::app {

// A date field on a date slot ("yyyy-MM-dd"); an empty slot takes today when the field is made.
class SlotDateField : public QWidget {
  Q_OBJECT
 public:
  SlotDateField(Context& ctx, const QString& slot, const QString& label, const QDate& first, QWidget* parent = nullptr);
  QDateEdit* editor() const { return edit_; }

 private:
  QDateEdit* edit_;
};

// A drop-down of "_!_"-joined options on a drop-down slot, its title above it.
class SlotDropDown : public QWidget {
  Q_OBJECT
 public:
  SlotDropDown(Context& ctx, const QString& options, const QString& slot, const QString& title,
               QWidget* parent = nullptr);
  QComboBox* combo() const { return combo_; }

 private:
  QComboBox* combo_;
};

// "Pilih " + title and one tick box per option on a check-box slot ("_!_"-joined ticked names).
class SlotCheckList : public QWidget {
  Q_OBJECT
 public:
  SlotCheckList(Context& ctx, const QString& title, const QStringList& options, const QString& slot,
                QWidget* parent = nullptr);
  QList<QCheckBox*> boxes() const { return boxes_; }

 private:
  QList<QCheckBox*> boxes_;
};

}  // namespace lumora::app
