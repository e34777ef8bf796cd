#pragma once
// The saves and deletes of the generated forms, on the screen side: validation first, then the
// question, then the server under the wait dialog (forms/crud_actions.h), then the form or the detail
// view closes. Nothing is sent when a required field is empty or the answer is "Tidak".
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

// A new row of table from the add form that holds context. done runs once the save is over (after
// either answer, or at once when nothing was asked).
void SimpanCrud(Context& ctx, const QString& table, QWidget* context, std::function<void()> done = {});
// The row id (the form button's "isi") of table, changed by the edit form that holds context. The
// address and the body are made from this id alone.
void UpdateCrud(Context& ctx, const QString& table, QWidget* context, const nlohmann::ordered_json& id,
                std::function<void()> done = {});
// The row id of table, removed after the question; closes the detail view that holds context.
void DeleteCrud(Context& ctx, const QString& table, const QString& id, QWidget* context,
                std::function<void()> done = {});

// A form description (forms::formDescription) in a dialog that only its own controls close, 600 wide
// and as high as the window / 1.2, headed by a title bar with title; onClosed runs when it closes.
QWidget* openFormDialog(Context& ctx, QWidget* context, const QString& title, const nlohmann::ordered_json& description,
                        std::function<void()> onClosed);

}  // namespace lumora::app
