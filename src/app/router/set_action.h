#pragma once
#include <QString>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// The router: turns an action word into the screen it names (null for an unknown word).
QWidget* setAction(Context& ctx, const QString& action, const QString& isi, const QString& third);

}  // namespace lumora::app
