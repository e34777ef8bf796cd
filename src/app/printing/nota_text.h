#pragma once
// The receipt's rows drawn by one widget. A receipt of ten lines made of labels is some seventy
// widgets to make, style, lay out and show for every sale; this widget keeps their texts and places
// and draws them itself, sizing each text as a word-wrapped plain label in a box layout would, so
// the receipt looks the same.
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace lumora::app {

class NotaText : public QWidget {
  Q_OBJECT
 public:
  // One text as a label would show it: its font size and weight, alignment, word wrap and margins.
  struct Cell {
    QString text;
    double size = 0;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = true;
    QMargins margins;
    QString name;
  };
  // Where a text is at the widget's width: its box, and the width it needs (a label's minimum).
  struct Placed {
    QString text;
    QString name;
    QRect rect;
    bool wrap = true;
    int needed = 0;
  };

  explicit NotaText(QWidget* parent = nullptr);

  // Rows, top to bottom: a fixed gap, a black line across, a text across, or texts at the left
  // (one under the other) with an unwrapped text at the right end.
  void addSpace(int height);
  void addRule();
  void addText(Cell cell);
  void addRow(std::vector<Cell> left, Cell right);

  // The texts that are not empty, in order (as the labels were made).
  QStringList texts() const;
  // The texts at the current width.
  std::vector<Placed> placed() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  struct Measured {
    QFont font;
    int flags = 0;
    QSize hint;  // a label's size hint, never smaller than its minimum
    QSize min;
    QSize unwrapped;  // a wrapping text on its own lines, none wrapped
  };
  struct Row {
    enum class Kind { space, rule, text, row } kind;
    int height = 0;
    std::vector<int> left;  // cells
    int right = -1;
  };
  struct Layout {
    int width = -1;
    int height = 0;
    struct At {
      int cell;
      QRect rect;  // the label's box
      QRect clip;  // what of it shows
    };
    std::vector<At> cells;
    std::vector<QRect> rules;
  };

  int addCell(Cell cell);
  void measure() const;
  int cellHeightForWidth(int cell, int width) const;
  const Layout& layoutFor(int width) const;

  std::vector<Cell> cells_;
  std::vector<Row> rows_;
  mutable std::vector<Measured> measured_;
  mutable bool measuredValid_ = false;
  mutable std::vector<Layout> layouts_;  // the last few widths asked for
};

}  // namespace lumora::app
