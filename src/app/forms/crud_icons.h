#pragma once
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>

namespace lumora::app {

// The icons of the table screens (list header, detail actions), drawn by the program.
enum class CrudIcon { search, sync, arrowDown, arrowUp, add, edit, remove, call };
void paintCrudIcon(QPainter& p, CrudIcon kind, const QRectF& r, QColor color);
QIcon crudIcon(CrudIcon kind, QColor color, int size);

}  // namespace lumora::app
