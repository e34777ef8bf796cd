#pragma once
#include <QColor>
#include <QPushButton>

namespace lumora::app {

// A push button with a style sheet for its size and polish that paints itself as that sheet says:
// a rounded ground, a border that marks the keyboard focus and a centred label. A press and a release
// repaint a button at once, before anything else runs; painted through the sheet each costs a rule
// lookup and arcs drawn piece by piece.
class SheetlessButton : public QPushButton {
 public:
  struct Look {
    QColor ground, hover, pressed;  // the ground at rest, under the mouse, held down
    QColor text;
    QColor border, focusBorder;  // the border at rest and with the keyboard focus
    int borderWidth = 0;
    qreal radius = 0;
  };
  SheetlessButton(const QString& text, const Look& look, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Look look_;
};

}  // namespace lumora::app
