#pragma once
// The report screens the router opens by their screen names.
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <string>

#include "app/router/set_action.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// The report screen named screen for the action word and its stored description; null for a name
// that is not (yet) one of them.
QWidget* reportScreen(Context& ctx, const std::string& screen, const QString& action,
                      const nlohmann::ordered_json& isi, const ActionData& data = {});

}  // namespace lumora::app
