#pragma once
// The "Menu Atas" entries ("Start Work", "Sync Data", ...) as the sidebar and the tabbed main menu
// show them, and what a tap on one does.
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

// The row of top-menu entries, spread evenly; onTap gets the tapped entry. running is set when a
// table download is unfinished (the caller then refreshes the row later).
QWidget* menuAtasRow(Context& ctx, int picture, double fontSize, bool* running,
                     std::function<void(const nlohmann::ordered_json&)> onTap);

// A tap on a top-menu entry: the queue check of "Start Work", the mock-location check under the wait
// dialog, the form slots cleared, the menu lock; then open(entry, closed) shows the entry's screen and
// calls closed when it is gone. rebuild runs after every tap that passed the queue check.
void tapMenuAtas(Context& ctx, QWidget* context, const nlohmann::ordered_json& entry,
                 std::function<void(const nlohmann::ordered_json&, std::function<void()>)> open,
                 std::function<void()> rebuild);

// onAddDataMenuHeader: the entry's screen in a dialog 600 wide that a click outside does not close;
// closed runs when the dialog is gone.
void onAddDataMenuHeader(Context& ctx, QWidget* context, const nlohmann::ordered_json& entry,
                         std::function<void()> closed);

}  // namespace lumora::app
