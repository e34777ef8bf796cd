#pragma once
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>

#include "app/common/painted_button.h"

namespace lumora::app {

// The icons of the table screens (list header, detail actions), drawn by the program.
enum class CrudIcon { search, sync, arrowDown, arrowUp, add, edit, remove, call };
void paintCrudIcon(QPainter& p, CrudIcon kind, const QRectF& r, QColor color);
QIcon crudIcon(CrudIcon kind, QColor color, int size);

// The floating "Tambah Data" button: a square of size with rounded corners in color, the add icon.
class FloatingAddButton : public PaintedButton {
 public:
  FloatingAddButton(QColor color, int size, const QString& name, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor color_;
};

}  // namespace lumora::app
