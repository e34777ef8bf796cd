#pragma once
// A label for a plain text that changes often (a cart line's quantity, the sale's total): it keeps
// its text laid out. A layout asks a wrapping label its sizes and its height for a width several
// times after each change, and every paint lays the text out again; this label lays each new text out
// once for its sizes and once for its width, and draws from that. It looks and measures exactly as a
// QLabel of the same text; what it cannot draw the same way (rich text, pictures, a disabled or
// right-to-left text, an indent, other than left alignment) it leaves to QLabel.
#include <QLabel>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace lumora::app {

class LaidOutLabel : public QLabel {
 public:
  explicit LaidOutLabel(const QString& text = QString(), QWidget* parent = nullptr);
  ~LaidOutLabel() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // All a QLabel's sizes depend on: when any of it changes, what was kept is measured anew.
  struct Measured {
    QString text;
    QFont font;
    int alignment = 0;
    bool wordWrap = false;
    int margin = 0;
    int indent = 0;
    int frameWidth = 0;
    QMargins contents;
    QSize minimum, maximum;
    QSizePolicy policy;
    bool operator==(const Measured&) const = default;
  };
  Measured measured() const;
  bool plain() const;
  void keep() const;
  bool drawnHere() const;

  mutable Measured kept_;
  mutable bool hinted_ = false;
  mutable QSize hint_, minimumHint_;
  mutable std::vector<std::pair<int, int>> heights_;  // width, height
  // The text laid out in lines as a painter's drawText lays it out in a rectangle of this width.
  struct Lines {
    QString text;
    QFont font;
    qreal width = -1;
    std::unique_ptr<QTextLayout> layout;
    std::vector<qreal> bottoms;  // where each line ends, as drawText counts it
  };
  Lines lines_;
};

}  // namespace lumora::app
