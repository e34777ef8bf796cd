#pragma once
// A one-line label for a text that may be longer than its place (a name from the server or another
// till): it takes the width its layout gives and ends in "…" when the text does not fit, so the
// figures beside it keep theirs.
#include <QLabel>

namespace lumora::app {

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);
  void setFullText(const QString& text);
  QString fullText() const { return full_; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void elide();
  QString full_;
};

}  // namespace lumora::app
