#pragma once
// What the report screens share: the way back of a bar that shows a title only (in the content pane
// of the page of menus nothing more shows, but pushed as a page the bar gets a back arrow and Escape
// leaves) and the transparent vertical scroll of their bodies.
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace lumora {
class Context;
}

namespace lumora::app {

class TitleBar;

// ColorBarr3 with a back arrow that shows only while screen is a page pushed above another.
TitleBar* reportTitleBar(const Context& ctx, const QString& title, QWidget* screen);
// Whether screen stands above another page of its navigator.
bool pushedAsPage(const QWidget* screen);

// A frameless scroll area named name over a transparent body (named name + "Body") whose column it
// answers in list; it scrolls up and down only.
QScrollArea* reportScroll(const QString& name, QVBoxLayout** list);

}  // namespace lumora::app
