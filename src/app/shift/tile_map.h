#pragma once
// Our own map view: Web Mercator tiles of 256 pixels at one zoom, centred on a point, with the
// position drawn over them (a translucent green circle and a red pin). Tiles come through the
// disk-cached picture loader; a tile that cannot be had leaves the plain ground, so without a
// network the marker still shows. It cannot be panned or zoomed.
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>

namespace lumora::app {

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};

// The point's pixel in the whole world at zoom z (256 << z pixels across).
QPointF worldPixel(const GeoPoint& p, int zoom);
// The tile address of column x and row y, both brought into 0 .. 2^z - 1 first.
QString tileAddress(const QString& pattern, int zoom, int x, int y);

class TileMap : public QWidget {
  Q_OBJECT
 public:
  // pattern: the tile address with {z}, {x} and {y}; empty: no tiles, only the ground.
  explicit TileMap(const QString& pattern, QWidget* parent = nullptr);

  // The map controller: the centre and the zoom. The marker stands at position (none: no marker).
  void setCenter(std::optional<GeoPoint> center, int zoom = 16);
  void setPosition(std::optional<GeoPoint> position) { position_ = position; update(); }
  std::optional<GeoPoint> center() const { return center_; }
  int zoom() const { return zoom_; }
  // The marker's pixel in the widget (nothing without a position).
  std::optional<QPointF> markerPixel() const;
  int tilesShown() const;  // tiles drawn from pictures at the last paint

 signals:
  void tileArrived();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void request(const QString& address);
  QString pattern_;
  std::optional<GeoPoint> center_, position_;
  int zoom_ = 16;
  QHash<QString, QImage> tiles_;
  QHash<QString, bool> asked_;
  int shown_ = 0;
};

}  // namespace lumora::app
