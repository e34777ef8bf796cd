/*
 * Draws a fixed map view by turning coordinates into pixels of one world-wide square and painting
 * the tiles that fall under the widget. Painting drives the loading: a tile not yet held is
 * requested and skipped, and its arrival stores the picture and schedules another paint. The
 * marker is placed by the same projection, so it stays aligned with the tiles.
 */
#include "app/shift/tile_map.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <cmath>
#include <numbers>

#include "app/common/image_service.h"

namespace lumora::app {
namespace {

constexpr int kTile = 256;

// The remainder in C++ keeps the sign of v, so negatives are lifted first: with n = 8, -1 gives 7
// and 9 gives 1.
int wrap(int v, int n) {
  while (v < 0) v += n;
  return v % n;
}

}  // namespace

QPointF worldPixel(const GeoPoint& p, int zoom) {
  const double size = static_cast<double>(kTile) * std::ldexp(1.0, zoom);
  // The projection runs to infinity at the poles; at this latitude limit y reaches the edge of the
  // square world. At zoom 0, latitude 0 and longitude 0 give (128, 128).
  const double lat = std::clamp(p.latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180.0;
  const double x = (p.longitude + 180.0) / 360.0 * size;
  const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
  return {x, y};
}

QString tileAddress(const QString& pattern, int zoom, int x, int y) {
  const int n = 1 << zoom;
  QString out = pattern;
  out.replace("{z}", QString::number(zoom));
  out.replace("{x}", QString::number(wrap(x, n)));
  out.replace("{y}", QString::number(wrap(y, n)));
  return out;
}

TileMap::TileMap(const QString& pattern, QWidget* parent) : QWidget(parent), pattern_(pattern) {
  setObjectName("tileMap");
  setMinimumSize(200, 200);
}

void TileMap::setCenter(std::optional<GeoPoint> center, int zoom) {
  center_ = center;
  zoom_ = zoom;
  update();
}

std::optional<QPointF> TileMap::markerPixel() const {
  if (!position_ || !center_) return std::nullopt;
  const QPointF c = worldPixel(*center_, zoom_), p = worldPixel(*position_, zoom_);
  return p - c + QPointF(width() / 2.0, height() / 2.0);
}

int TileMap::tilesShown() const { return shown_; }

void TileMap::request(const QString& address) {
  // Marked before the fetch, so repaints while it is under way do not ask again. A failed address
  // stays marked too.
  if (asked_.contains(address)) return;
  asked_.insert(address, true);
  const QUrl url(address);
  ImageService::instance().fetch(url, this, [this, address](const QImage& image) {
    if (image.isNull()) return;  // the ground stays
    tiles_.insert(address, image);
    update();
    emit tileArrived();
  });
}

void TileMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(0xee, 0xeb, 0xe3));  // the plain ground of a map
  shown_ = 0;
  if (!center_) return;
  const QPointF c = worldPixel(*center_, zoom_);
  const QPointF origin = c - QPointF(width() / 2.0, height() / 2.0);  // world pixel of the widget's corner
  if (!pattern_.isEmpty()) {
    // Floor, not a plain cast: left of the world's edge origin.x() may be -10, which must give
    // column -1, where a cast would give 0 and leave a strip bare.
    const int x0 = static_cast<int>(std::floor(origin.x() / kTile)), y0 = static_cast<int>(std::floor(origin.y() / kTile));
    const int x1 = static_cast<int>(std::floor((origin.x() + width()) / kTile));
    const int y1 = static_cast<int>(std::floor((origin.y() + height()) / kTile));
    for (int ty = y0; ty <= y1; ++ty)
      for (int tx = x0; tx <= x1; ++tx) {
        const QString address = tileAddress(pattern_, zoom_, tx, ty);
        // Uses the unwrapped column and row, so a tile repeated across the world's edge lands
        // beside its neighbour; only the address is wrapped.
        const QRectF target(tx * kTile - origin.x(), ty * kTile - origin.y(), kTile, kTile);
        auto it = tiles_.constFind(address);
        if (it == tiles_.constEnd()) {
          request(address);
          continue;
        }
        p.drawImage(target, *it);  // scaled to cover its square
        ++shown_;
      }
  }
  const auto marker = markerPixel();
  if (!marker) return;
  // The circle: 200 across, its corner 100 left of and above the position.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4c, 0xaf, 0x50, 0x55));
  p.drawEllipse(QRectF(marker->x() - 100, marker->y() - 100, 200, 200));
  // The pin: 35 high, in the 24 by 24 box whose corner is 16 left of and above the position.
  const QRectF box(marker->x() - 16, marker->y() - 16, 24, 24);
  const double r = 10;
  const QPointF head(box.center().x(), box.top() + r + 1), tip(box.center().x(), box.top() + 35);
  QPainterPath pin;
  pin.addEllipse(head, r, r);
  QPolygonF point;
  point << QPointF(head.x() - r * 0.86, head.y() + r * 0.5) << tip << QPointF(head.x() + r * 0.86, head.y() + r * 0.5);
  QPainterPath cone;
  cone.addPolygon(point);
  // United into one outline, so the pen draws no seam where the cone meets the head.
  pin = pin.united(cone);
  p.setBrush(QColor(0xe5, 0x39, 0x35));
  p.setPen(QPen(QColor(0xb7, 0x1c, 0x1c), 1));
  p.drawPath(pin);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(head, r * 0.4, r * 0.4);
}

}  // namespace lumora::app
