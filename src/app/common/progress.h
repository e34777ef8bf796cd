#pragma once
#include <QColor>
#include <QTimer>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// An indeterminate circular progress indicator, centred in the space it gets.
class CircularProgress : public QWidget {
  Q_OBJECT
 public:
  explicit CircularProgress(QWidget* parent = nullptr);
  void setTrackColor(QColor c) { track_ = c; }
  void setArcColor(QColor c) { arc_ = c; }
  QSize sizeHint() const override { return {40, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTimer timer_;
  int angle_ = 0;
  QColor track_ = Qt::transparent;
  QColor arc_ = QColor(0x21, 0x96, 0xf3);
};

// The view screens show when their load fails.
QWidget* ErrorLoad(QWidget* window);

}  // namespace lumora::app
