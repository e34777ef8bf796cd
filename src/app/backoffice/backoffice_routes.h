#pragma once
// The back-office screens the router builds.
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <string>

#include "app/router/set_action.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// The screen the router's table names for action ("TransaksiLainnya", "ProdukMasukAdd"), handed isi and
// data as the router received them; null for any other screen.
QWidget* backofficeScreen(Context& ctx, const std::string& screen, const QString& action,
                          const nlohmann::ordered_json& isi, const ActionData& data);

}  // namespace lumora::app
