#pragma once
// The layout-node interpreter: a screen description (a JSON tree of nodes whose "class" names the
// element and whose other keys are its settings; containers hold further nodes under "child") made
// into Qt widgets. Input nodes bind their controls to the form slots by their "no" key; the
// interpreter keeps no state of its own.
//
// Use drawDescription to show a description: it never throws and shows "Data Tidak Di Temukan" for
// one that cannot be drawn. The other entry points throw LayoutError for a malformed description
// (a listed key missing or of the wrong kind, a "Manual" action the router cannot open, nesting
// deeper than kMaxNesting) and the database's errors for a "Spinner" node over a missing table; the
// whole build fails then, as one element that cannot be built fails the screen.
//
// Keys are read by their kind: texts ("no", "judul", "value", ...) may also be whole numbers, read as
// their digits; sizes ("jum_margin", "jumlah", "width", "height") are numbers. A class written in
// other letter case, and any class the interpreter does not know, is an empty spacer.
//
// Generated forms mark their nodes with "fild": a "Date" node with "fild" whose "wajib" is not "1"
// (an optional column) leaves its slot empty until a date is picked, and can be emptied again. A
// "Spinner" node with "fild_value" offers one choice per row, each carrying its row's value as its id.
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lumora {
class Context;
}

namespace lumora::app {

class Spinner;

// A description that cannot be drawn.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxNesting = 64;
inline constexpr const char* kDescriptionNotFound = "Data Tidak Di Temukan";

// The element of one node. context is the calling screen: its window gives the label size and it is
// handed on to the router and the buttons (it may be null).
QWidget* parseWidget(Context& ctx, const nlohmann::ordered_json& node, QWidget* context);
// The node decoded from JSON text.
QWidget* StringToCode(Context& ctx, QWidget* context, const QString& text);
// The elements of a node array, in order.
QList<QWidget*> parseWidgetColumn(Context& ctx, const nlohmann::ordered_json& nodes, QWidget* context);
// The elements of a node array in one vertical scrolling list, made a child of context (when given)
// so that placing it in that screen moves nothing again; built as drawDescription says.
QWidget* parseWidgetList(Context& ctx, const nlohmann::ordered_json& nodes, QWidget* context);
// The drop-down of a "Spinner" node, its choices read from its local table.
Spinner* setSpinner(Context& ctx, const nlohmann::ordered_json& node);
// The last selectable date of a "Date" node: today for "* Join Date", else 2101-01-01.
QDate setDateTime(Context& ctx, const QString& judul);

// A node list (or its JSON text) as a scrolling screen; "Data Tidak Di Temukan" when it cannot be
// drawn. Never throws. A long list builds what fills the window at once and the rest in short turns
// of the event loop (its slots are seeded as its controls are built); a node that fails then puts the
// message in place of the list.
QWidget* drawDescription(Context& ctx, const nlohmann::ordered_json& nodes, QWidget* context);
// The centred "Data Tidak Di Temukan" a description that cannot be drawn shows.
QWidget* descriptionNotFoundView();
QWidget* drawDescription(Context& ctx, const QString& jsonText, QWidget* context);
// Builds at once what a list made by parseWidgetList or drawDescription still has to build (for code
// that reads every control's slot right away); drawingComplete says whether anything is left.
void finishDrawing(QWidget* list);
bool drawingComplete(QWidget* list);

}  // namespace lumora::app
