#pragma once
// The few slot-bound inputs the cashier's add dialogs need: a drop-down, a tick list and a
// date-and-time field. Each writes its form slot on every change and shows the slot's value.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// The joined "_!_" form of an option list, and back.
QStringList splitOptions(const QString& joined);

// Title above a drop-down of options; the choice is written to drop-down slot `slot`.
QWidget* posSpinner(Context& ctx, const QStringList& options, const QString& slot, const QString& title,
                    const QString& objectName);
// "Pilih " + title and one tick box per option; the ticked names, "_!_"-joined in tick order, go
// to check-box slot `slot`.
QWidget* posCheckList(Context& ctx, const QString& title, const QStringList& options, const QString& slot,
                      const QString& objectName);
// A date-and-time field showing "dd/MM/yyyy HH:mm"; writes "yyyy-MM-dd HH:mm" to date slot `slot`.
QWidget* posDateTime(Context& ctx, const QString& slot, const QString& label, QDate first, const QString& objectName);

}  // namespace lumora::app
