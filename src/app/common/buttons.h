#pragma once
#include <QColor>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

// Red for "Batalkan Layanan", "Batalkan Pesanan" or the status "hapus"; else green for "wa" and "edit";
// else blue. Tested in that order.
QColor buttonColor(const QString& status, const QString& label);

// A raised button with a white label. With the action "actiondata" the screen's own press handler
// runs (none: shown disabled); with any other action a press of a "proses" button runs
// SetActionButtonProses with the action and data, and other statuses do nothing.
QWidget* Button(Context& ctx, QWidget* context, const QString& status, const QString& label, const QString& action,
                const nlohmann::ordered_json& data);
// The "actiondata" form hand-written screens use.
QWidget* Button(Context& ctx, QWidget* context, const QString& status, const QString& label,
                std::function<void()> onPressed);

// The "INFORMASI" message with one "OK" that closes it; the caller shows it (showAlertButton does both).
QWidget* AlertButton(QWidget* context, const QVariant& message);
void showAlertButton(QWidget* context, const QVariant& message);

}  // namespace lumora::app
