/*
 * Turns, narrows, moves and resizes a crop rectangle held as fractions of the picture as shown
 * after its rotation. The state keeps the rectangle as set, and shownCrop derives the narrowed one
 * from it; cropPixels, moveCrop and dragCorner all start from that derived rectangle, so what is
 * cut or dragged is what is seen. Moving and dragging write their result back into the state.
 * Picture sizes arrive unturned and pass through rotatedSize before fractions become pixels.
 */
#include "forms/crop_geometry.h"

#include <algorithm>
#include <cmath>

namespace lumora::forms {

const std::array<AspectRatioChoice, 5>& aspectRatioChoices() {
  static const std::array<AspectRatioChoice, 5> choices{{
      {"Persegi", 1.0},
      {"2:1", 2.0},
      {"1:2", 0.5},
      {"4:3", 4.0 / 3.0},
      {"16:9", 16.0 / 9.0},
  }};
  return choices;
}

void rotateRight(CropState& s) {
  const CropRect r = s.crop;  // (x, y) of the old view is (1 - y, x) of the new one
  // {0.1, 0.2, 0.5, 0.9} becomes {0.1, 0.1, 0.8, 0.5}: the old bottom edge is the new left one.
  // The aspect ratio is not turned, so shownCrop narrows the turned rectangle afresh.
  s.crop = {1 - r.bottom, r.left, 1 - r.top, r.right};
  s.rotation = (s.rotation + 1) % 4;
}

void rotateLeft(CropState& s) {
  const CropRect r = s.crop;  // (x, y) becomes (y, 1 - x)
  s.crop = {r.top, 1 - r.right, r.bottom, 1 - r.left};
  // Three turns right equal one left, and adding keeps the remainder from going negative: 0
  // becomes 3.
  s.rotation = (s.rotation + 3) % 4;
}

void chooseAspectRatio(CropState& s, double ratio) {
  s.aspectRatio = ratio;
  s.crop = {0.1, 0.1, 0.9, 0.9};
}

void resetCrop(CropState& s) {
  s.rotation = 0;
  s.crop = {0, 0, 1, 1};
  s.aspectRatio = 1.0;
}

PixelSize rotatedSize(PixelSize picture, int rotation) {
  return rotation % 2 ? PixelSize{picture.height, picture.width} : picture;
}

namespace {

// The rectangle put in order and inside the picture.
CropRect inside(CropRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  r.left = std::clamp(r.left, 0.0, 1.0);
  r.right = std::clamp(r.right, 0.0, 1.0);
  r.top = std::clamp(r.top, 0.0, 1.0);
  r.bottom = std::clamp(r.bottom, 0.0, 1.0);
  return r;
}

}  // namespace

CropRect shownCrop(const CropState& s, PixelSize picture) {
  CropRect r = inside(s.crop);
  const PixelSize seen = rotatedSize(picture, s.rotation);
  // Without a ratio or a picture size there is nothing to narrow to, and the divisions below would
  // have a zero divisor.
  if (!s.aspectRatio || *s.aspectRatio <= 0 || seen.width <= 0 || seen.height <= 0) return r;
  double w = r.width() * seen.width, h = r.height() * seen.height;
  if (w <= 0 || h <= 0) return r;
  const double ratio = *s.aspectRatio;
  // Only the side that is too long shrinks, so the result stays within the held rectangle. In a
  // 1000 x 500 picture, 0.1 to 0.9 both ways is 800 x 400; ratio 1.0 makes it 400 x 400, shown
  // from 0.3 to 0.7 across.
  if (w / h > ratio) w = h * ratio;
  else h = w / ratio;
  const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const double fw = w / seen.width, fh = h / seen.height;
  return {cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2};
}

PixelRect cropPixels(const CropState& s, PixelSize picture) {
  const PixelSize seen = rotatedSize(picture, s.rotation);
  const CropRect r = shownCrop(s, picture);
  // The start stops at the last pixel, which leaves room for a width of one. Start and size are
  // rounded apart and may overshoot together: 0.5 to 1 of 5 pixels gives 3 and 3, so the width is
  // cut to 2.
  int x = std::clamp(static_cast<int>(std::lround(r.left * seen.width)), 0, std::max(0, seen.width - 1));
  int y = std::clamp(static_cast<int>(std::lround(r.top * seen.height)), 0, std::max(0, seen.height - 1));
  int w = std::clamp(static_cast<int>(std::lround(r.width() * seen.width)), 1, std::max(1, seen.width - x));
  int h = std::clamp(static_cast<int>(std::lround(r.height() * seen.height)), 1, std::max(1, seen.height - y));
  return {x, y, w, h};
}

void moveCrop(CropState& s, double dx, double dy, PixelSize picture) {
  CropRect r = shownCrop(s, picture);
  // The shift is cut short at the edge, so the size holds: with the sides at 0.3 and 0.7, a dx of
  // 0.5 becomes 0.3.
  dx = std::clamp(dx, -r.left, 1 - r.right);
  dy = std::clamp(dy, -r.top, 1 - r.bottom);
  s.crop = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void dragCorner(CropState& s, Corner corner, double x, double y, PixelSize picture, int minSide, int maxSide) {
  const PixelSize seen = rotatedSize(picture, s.rotation);
  if (seen.width <= 0 || seen.height <= 0) return;
  const CropRect r = shownCrop(s, picture);
  const bool left = corner == Corner::topLeft || corner == Corner::bottomLeft;
  const bool top = corner == Corner::topLeft || corner == Corner::topRight;
  // The opposite corner stays; everything below is in pixels of the turned picture.
  const double ax = (left ? r.right : r.left) * seen.width, ay = (top ? r.bottom : r.top) * seen.height;
  const double px = std::clamp(x, 0.0, 1.0) * seen.width, py = std::clamp(y, 0.0, 1.0) * seen.height;
  // The room is what lies between the fixed corner and the picture's edge on the dragged side.
  const double roomW = left ? ax : seen.width - ax, roomH = top ? ay : seen.height - ay;
  double w = std::max(1.0, left ? ax - px : px - ax), h = std::max(1.0, top ? ay - py : py - ay);
  const double curW = r.width() * seen.width, curH = r.height() * seen.height;
  // The limits stretch to take in the current size, but not past the room. With 100 to 500 allowed
  // and room for 800, a side of 600 may range from 100 to 600, and one of 60 from 60 to 500.
  auto range = [&](double cur, double room) {
    double lo = std::min({static_cast<double>(minSide), cur, room});
    double hi = std::min(std::max(static_cast<double>(maxSide), cur), room);
    return std::pair{std::max(1.0, lo), std::max(1.0, hi)};
  };
  const auto [loW, hiW] = range(curW, roomW);
  const auto [loH, hiH] = range(curH, roomH);
  if (s.aspectRatio && *s.aspectRatio > 0) {
    const double ratio = *s.aspectRatio;
    // One size for both sides: the pointer's box narrowed to the ratio, then the width kept where
    // both the width and the height it brings stay in range.
    w = std::min(w, h * ratio);
    // The height's limits times the ratio are limits on the width. When the two ranges do not
    // meet, the current width stays.
    const double lo = std::max(loW, loH * ratio), hi = std::min(hiW, hiH * ratio);
    w = lo <= hi ? std::clamp(w, lo, hi) : curW;
    h = w / ratio;
  } else {
    w = std::clamp(w, loW, hiW);
    h = std::clamp(h, loH, hiH);
  }
  const double l = left ? ax - w : ax, t = top ? ay - h : ay;
  s.crop = inside({l / seen.width, t / seen.height, (l + w) / seen.width, (t + h) / seen.height});
}

}  // namespace lumora::forms
