#pragma once
// A one-line label for a figure (an amount, a count): where its place is narrower than the text at
// its own size, the text gets smaller until it fits, never cut, so "Rp.66,810" never reads "Rp.66,81".
// Its smallest size is the least it asks of a layout.
#include <QLabel>

namespace lumora::app {

class FittedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit FittedLabel(const QString& text = QString(), QWidget* parent = nullptr);
  // The pixel size the text has where there is room, and the least it may shrink to.
  void setSizes(int pixelSize, int smallestPixelSize);
  void setFigure(const QString& text);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int widthAt(int pixelSize) const;
  void fit();
  int size_ = 14;
  int smallest_ = 9;
};

}  // namespace lumora::app
