#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

// Saves of generated forms into table (a new row) and of the edited row id; done runs when over.
void SimpanCrud(Context& ctx, const QString& table, QWidget* context, std::function<void()> done);
void UpdateCrud(Context& ctx, const QString& table, QWidget* context, const nlohmann::ordered_json& id,
                std::function<void()> done);

}  // namespace lumora::app
