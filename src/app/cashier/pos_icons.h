#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QToolButton>

namespace lumora::app {

// The cashier screen's icons, drawn as plain strokes so they stay sharp at every size.
enum class PosIcon {
  back,
  print,
  barcode,
  save,
  menu,
  plus,
  minus,
  remove,  // a bin
  more,    // a round drop-down arrow
  arrowDown,
  listKinds,
  clear,
  moneyOff,
  money,
  dollar,
  percent,
  truck,
  bookmark,
  person,
  folderOpen,
  cloudDownload,
  edit,
  produk,  // the empty cart's box
  cafe,
  klinik,
};

QImage posImage(PosIcon icon, QColor color, int size);
QIcon posIcon(PosIcon icon, QColor color, int size);

// A flat icon button with its tooltip and object name.
QToolButton* posIconButton(PosIcon icon, QColor color, int size, const QString& tooltip, const QString& objectName);

}  // namespace lumora::app
