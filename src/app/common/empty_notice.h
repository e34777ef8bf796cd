#pragma once
// The notice a list shows in place of its rows when it has none: a text over the list's picture, faded.
#include <QFont>
#include <QMargins>
#include <QString>
#include <optional>

class QLabel;
namespace lumora {
class Context;
}
class QWidget;

namespace lumora::app {

struct EmptyNoticeLook {
  QString name;                               // the box; its text is name + "Text" unless textName is set
  QString textName;
  std::optional<QMargins> margins = QMargins(0, 50, 0, 0);  // none: the layout's own
  int spacing = -1;                           // between text and picture; -1: the layout's own
  int gap = 20;                               // more room between them
  bool centred = false;                       // in the middle of the room it is given
  QString textStyle = "color: grey;";
  std::optional<QFont> font;
  bool wrap = true;
  double fade = 0.3;                          // the picture's opacity
};

struct EmptyNotice {
  QWidget* box;
  QLabel* text;
};

// The box holds the picture (taken over) under the text.
EmptyNotice emptyNotice(const QString& text, QWidget* picture, const EmptyNoticeLook& look);

// The look of the transaction lists' notice: in the middle of the list's room, bold, half faded.
EmptyNoticeLook listEmptyLook(const Context& ctx, const QString& name);

// Draws w at the opacity given.
void fadeWidget(QWidget* w, double opacity);

}  // namespace lumora::app
