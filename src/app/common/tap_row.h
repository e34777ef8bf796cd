#pragma once

#include <QWidget>

namespace lumora::app {

// A white rounded row of a list that a click, Enter or Space taps; lighter under the mouse, outlined
// while it has the focus.
class TapRow : public QWidget {
  Q_OBJECT
 public:
  explicit TapRow(QWidget* parent = nullptr);

 signals:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;
};

}  // namespace lumora::app
