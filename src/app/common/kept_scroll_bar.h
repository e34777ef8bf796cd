#pragma once
// A scroll bar that keeps what it drew. A long receipt's bar is mostly handle, and the style draws a
// handle with a gradient row by row: every new receipt page drew the same bar again. The drawing of
// a bar at rest (no mouse over it, nothing pressed) is kept for all bars of the program, keyed by all
// that it shows, and copied; a bar in use is drawn as always.
#include <QScrollBar>

namespace lumora::app {

class KeptScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit KeptScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  // A new style (a new theme's stylesheet) may take the address of the old one: drawings go.
  void changeEvent(QEvent* e) override;

 private:
  bool painted_ = false;
};

}  // namespace lumora::app
