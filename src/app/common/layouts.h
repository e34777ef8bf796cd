#pragma once

class QLayout;
class QString;
class QWidget;

namespace lumora::app {

// Empties a layout drawn again, with the layouts inside it. Each widget is hidden at once and
// deleted once the event loop is back: it may be the one whose tap started the redraw, and a nested
// wait would otherwise leave it on screen beside its replacement. It is marked "cleared" until then.
void clearLayout(QLayout* layout);

// The child of that name in the current drawing: widgets of an earlier one, or inside one, may wait
// for deletion.
QWidget* shownChild(const QWidget* parent, const QString& name);

}  // namespace lumora::app
