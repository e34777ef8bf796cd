#pragma once
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>

namespace lumora::app {

// The small icons of the form controls, drawn by the program so they follow the theme colour.
enum class FormIcon {
  clear,
  barcode,
  myLocation,
  addLocation,
  dropDown,
  calendar,
  addPhoto,
  camera,
  check,
  aspectRatio,
  crop,
  rotateLeft,
  rotateRight
};
QIcon formIcon(FormIcon kind, QColor color, int size);
// An icon of size drawn by paint into (0, 0, size, size), sharp on screens of pixel ratio 2.
QIcon paintedIcon(int size, const std::function<void(QPainter&, const QRectF&)>& paint);
void paintFormIcon(QPainter& p, FormIcon kind, const QRectF& r, QColor color);

// A five-pointed star in r: full, the left half filled, or only its outline.
enum class StarFill { empty, half, full };
void paintStar(QPainter& p, const QRectF& r, StarFill fill, QColor color);

}  // namespace lumora::app

class QToolButton;
namespace lumora::app {
// A round button of the given diameter holding one icon in white on the ground colour.
QToolButton* roundIconButton(FormIcon kind, QColor ground, int diameter, const QString& tooltip, const QString& name);
}  // namespace lumora::app
