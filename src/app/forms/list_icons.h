#pragma once
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>

class QHBoxLayout;

#include "app/common/painted_button.h"

namespace lumora::app {

// The icons of the list screens (header buttons, add button, detail actions), drawn by the program.
enum class ListIcon { search, sync, upload, arrowDown, arrowUp, add, clear, edit, remove, call };
void paintListIcon(QPainter& p, ListIcon kind, const QRectF& r, QColor color);
QIcon listIcon(ListIcon kind, QColor color, int size);

// A flat round button of side pixels showing one icon of glyph pixels; the mouse and the focus light
// it up. With a disc it is a filled circle of that colour under the icon.
class ListIconButton : public PaintedButton {
 public:
  ListIconButton(ListIcon icon, const QString& tooltip, int side, int glyph, QColor color, QWidget* parent = nullptr);
  ListIcon icon() const { return icon_; }
  void setIcon(ListIcon icon);
  void setDisc(QColor disc);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ListIcon icon_;
  int glyph_;
  QColor color_, disc_;
};

// The floating "Tambah Data" button: a square of size with rounded corners in color, the add icon.
class FloatingAddButton : public PaintedButton {
 public:
  FloatingAddButton(QColor color, int size, const QString& name, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor color_;
};

// The row under a list that holds its add button at the right end: below the rows, so the button never
// stands over a row's amount.
QHBoxLayout* addButtonRow(QWidget* add);

}  // namespace lumora::app
