#pragma once
// What a crop controller holds and how it acts: an aspect ratio, a crop rectangle in fractions of the
// picture as it is shown (after the rotation) and the rotation in quarter turns. The held rectangle is
// what was set; the rectangle shown and cut is that one narrowed about its centre to the aspect ratio
// in the picture's own pixels, so "2:1" cuts a picture twice as wide as high whatever its shape.
#include <array>
#include <optional>
#include <string_view>

namespace lumora::forms {

struct CropRect {
  double left = 0, top = 0, right = 1, bottom = 1;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool operator==(const CropRect&) const = default;
};

struct CropState {
  std::optional<double> aspectRatio = 0.7;  // width to height; none: free
  CropRect crop{0.1, 0.1, 0.9, 0.9};
  int rotation = 0;  // quarter turns clockwise, 0 to 3
  bool operator==(const CropState&) const = default;
};

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct AspectRatioChoice {
  std::string_view label;
  double ratio;
};
// The entries of "Select aspect ratio", in order.
const std::array<AspectRatioChoice, 5>& aspectRatioChoices();

// _rotateLeft / _rotateRight: a quarter turn; the rectangle turns with the picture.
void rotateLeft(CropState& s);
void rotateRight(CropState& s);
// A choice of "Select aspect ratio": the ratio, and the rectangle 0.1 to 0.9 both ways.
void chooseAspectRatio(CropState& s, double ratio);
// The aspect-ratio icon: no rotation, the whole picture, ratio 1.0.
void resetCrop(CropState& s);

// The picture's size once turned.
PixelSize rotatedSize(PixelSize picture, int rotation);
// The rectangle shown and cut for a picture of this (unturned) size.
CropRect shownCrop(const CropState& s, PixelSize picture);
// The same in pixels of the turned picture; at least one pixel each way.
PixelRect cropPixels(const CropState& s, PixelSize picture);

// Dragging inside the rectangle moves it (dx, dy in fractions of the turned picture), kept inside.
void moveCrop(CropState& s, double dx, double dy, PixelSize picture);
enum class Corner { topLeft, topRight, bottomLeft, bottomRight };
// Dragging a corner to (x, y) (fractions of the turned picture) while the opposite corner stays; the
// aspect ratio holds, and a side ends between minSide and maxSide pixels (a rectangle already outside
// that range may only move towards it).
void dragCorner(CropState& s, Corner corner, double x, double y, PixelSize picture, int minSide, int maxSide);

}  // namespace lumora::forms
