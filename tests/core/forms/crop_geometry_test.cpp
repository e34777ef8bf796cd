#include "forms/crop_geometry.h"

#include <gtest/gtest.h>

namespace lumora::forms {
namespace {

constexpr PixelSize kLandscape{1600, 1200};

void expectNear(const CropRect& a, const CropRect& b) {
  EXPECT_NEAR(a.left, b.left, 1e-9);
  EXPECT_NEAR(a.top, b.top, 1e-9);
  EXPECT_NEAR(a.right, b.right, 1e-9);
  EXPECT_NEAR(a.bottom, b.bottom, 1e-9);
}

TEST(CropGeometry, StartsAtRatio07InsideTheTenthMargins) {
  CropState s;
  EXPECT_EQ(s.aspectRatio, 0.7);
  EXPECT_EQ(s.crop, (CropRect{0.1, 0.1, 0.9, 0.9}));
  EXPECT_EQ(s.rotation, 0);
  // 1280 x 960 available: the 0.7 rectangle is 672 x 960, centred.
  EXPECT_EQ(cropPixels(s, kLandscape), (PixelRect{464, 120, 672, 960}));
}

TEST(CropGeometry, EachAspectRatioCutsItsShape) {
  struct Case {
    std::string_view label;
    PixelRect expected;  // of a 1600 x 1200 picture, inside 160..1440 x 120..1080
  };
  const Case cases[] = {
      {"Persegi", {320, 120, 960, 960}}, {"2:1", {160, 280, 1280, 640}}, {"1:2", {560, 120, 480, 960}},
      {"4:3", {160, 120, 1280, 960}},    {"16:9", {160, 240, 1280, 720}},
  };
  ASSERT_EQ(aspectRatioChoices().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const auto& choice = aspectRatioChoices()[i];
    EXPECT_EQ(choice.label, cases[i].label);
    CropState s;
    s.crop = {0.3, 0.3, 0.4, 0.4};
    chooseAspectRatio(s, choice.ratio);
    EXPECT_EQ(s.crop, (CropRect{0.1, 0.1, 0.9, 0.9})) << choice.label;
    EXPECT_EQ(s.aspectRatio, choice.ratio);
    EXPECT_EQ(cropPixels(s, kLandscape), cases[i].expected) << choice.label;
  }
}

TEST(CropGeometry, ResetAfterARatioGivesSquareRatioAndTheWholePicture) {
  CropState s;
  chooseAspectRatio(s, 16.0 / 9.0);
  rotateRight(s);
  resetCrop(s);
  EXPECT_EQ(s.aspectRatio, 1.0);
  EXPECT_EQ(s.crop, (CropRect{0, 0, 1, 1}));
  EXPECT_EQ(s.rotation, 0);
  EXPECT_EQ(cropPixels(s, kLandscape), (PixelRect{200, 0, 1200, 1200}));  // the centred square
  s.aspectRatio.reset();
  EXPECT_EQ(cropPixels(s, kLandscape), (PixelRect{0, 0, 1600, 1200}));
}

TEST(CropGeometry, RotationsTurnThePictureAndTheRectangleWithIt) {
  CropState s;
  s.aspectRatio.reset();
  s.crop = {0.0, 0.0, 0.5, 0.25};  // the top-left part
  rotateRight(s);
  EXPECT_EQ(s.rotation, 1);
  expectNear(s.crop, {0.75, 0.0, 1.0, 0.5});  // now at the top right
  EXPECT_EQ(rotatedSize(kLandscape, s.rotation), (PixelSize{1200, 1600}));
  EXPECT_EQ(cropPixels(s, kLandscape), (PixelRect{900, 0, 300, 800}));
  rotateLeft(s);
  rotateLeft(s);
  EXPECT_EQ(s.rotation, 3);
  expectNear(s.crop, {0.0, 0.5, 0.25, 1.0});  // the bottom left
  rotateLeft(s);
  rotateLeft(s);
  rotateLeft(s);
  EXPECT_EQ(s.rotation, 0);
  expectNear(s.crop, {0.0, 0.0, 0.5, 0.25});

  // With a ratio a turned picture is still cut to that ratio.
  CropState r;
  chooseAspectRatio(r, 2.0);
  rotateLeft(r);
  PixelRect px = cropPixels(r, kLandscape);
  EXPECT_EQ(px.width, 2 * px.height);
  EXPECT_EQ(px.width, 960);
}

TEST(CropGeometry, MovingStaysInsideThePicture) {
  CropState s;
  s.aspectRatio.reset();
  moveCrop(s, 0.05, -0.05, kLandscape);
  expectNear(s.crop, {0.15, 0.05, 0.95, 0.85});
  moveCrop(s, 0.5, 0.5, kLandscape);
  expectNear(s.crop, {0.2, 0.2, 1.0, 1.0});
}

TEST(CropGeometry, CornerDragsKeepTheRatioAndTheSizeLimits) {
  // A free rectangle of 640 x 480 pixels grows by its bottom-right corner only up to the limit.
  CropState s;
  s.aspectRatio.reset();
  s.crop = {0.1, 0.1, 0.5, 0.5};
  dragCorner(s, Corner::bottomRight, 0.6, 0.6, kLandscape, 100, 800);
  EXPECT_EQ(cropPixels(s, kLandscape), (PixelRect{160, 120, 800, 600}));
  dragCorner(s, Corner::bottomRight, 0.12, 0.12, kLandscape, 100, 800);
  EXPECT_EQ(cropPixels(s, kLandscape), (PixelRect{160, 120, 100, 100}));

  // With both limits 500, a larger rectangle shrinks to 500 and no further; the top-left corner moves.
  CropState r;
  chooseAspectRatio(r, 1.0);  // 960 x 960 at (320, 120)
  dragCorner(r, Corner::topLeft, 0.9, 0.9, kLandscape, 500, 500);
  EXPECT_EQ(cropPixels(r, kLandscape), (PixelRect{780, 580, 500, 500}));
  dragCorner(r, Corner::topLeft, 0.0, 0.0, kLandscape, 500, 500);
  EXPECT_EQ(cropPixels(r, kLandscape), (PixelRect{780, 580, 500, 500}));

  // A small picture cannot be cut larger than itself.
  CropState small;
  small.aspectRatio.reset();
  dragCorner(small, Corner::topLeft, 0.0, 0.0, {200, 100}, 500, 500);
  EXPECT_EQ(cropPixels(small, {200, 100}), (PixelRect{0, 0, 180, 90}));
}

}  // namespace
}  // namespace lumora::forms
