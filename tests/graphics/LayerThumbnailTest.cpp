// Thumbnails of the screen and the capture of the current view.
#include <gtest/gtest.h>

#include <vector>

#include "support/LayerRig.h"

namespace {

using Thumbnail = std::vector<BYTE>;

// The 0xAA filling makes any byte that MakeThumbnail leaves unwritten stand out in the
// comparisons.
Thumbnail MakeThumbnail(const CLayerManager& layers, int n) {
  Thumbnail t(CLayerManager::kThumbnailBytes, 0xAA);
  layers.MakeThumbnail(t.data(), n);
  return t;
}

// The thumbnail pixel as 0xRRGGBB (stored blue, green, red).
DWORD ThumbAt(const Thumbnail& t, int x, int y) {
  // A row is 110 pixels of 3 bytes with nothing between rows, so the pixel below is 330 bytes
  // further on.
  const BYTE* p = t.data() + (static_cast<std::size_t>(y) * 110 + x) * 3;
  return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}

}  // namespace

// -1 asks for the displayed layer, so ShowLayer has to come first. 110 * 82 * 3 gives the 27060
// bytes.
TEST(LayerThumbnail, ASolidScreenGivesItsColourInEveryPixel) {
  LayerRig rig;
  rig.layers.ClearLayer(0, 0x20, 0x40, 0x60);
  rig.layers.ShowLayer(0, 0, 0);
  const Thumbnail t = MakeThumbnail(rig.layers, -1);
  ASSERT_EQ(t.size(), 27060u);
  Thumbnail expected;
  for (int i = 0; i < 110 * 82; ++i) expected.insert(expected.end(), {0x60, 0x40, 0x20});
  EXPECT_EQ(t, expected);
}

// Scaled down, the colour borders fall at column 55 and row 41. The samples at 53 and 56, and at
// 39 and 42, keep clear of them, so mixing at an edge does not matter.
TEST(LayerThumbnail, RowsRunFromTheTopWithoutPadding) {
  LayerRig rig;
  rig.layers.ClearLayer(1, 255, 0, 0);
  rig.layers.FillLayerRect(1, 0, 0, 255, 0, 300, 800, 300, 0);  // bottom half blue
  rig.layers.FillLayerRect(1, 0, 255, 0, 400, 0, 400, 300, 0);  // top right quarter green
  const Thumbnail t = MakeThumbnail(rig.layers, 129);           // layer 1
  for (int y : {0, 20, 39}) {
    EXPECT_EQ(ThumbAt(t, 0, y), 0xFF0000u) << y;
    EXPECT_EQ(ThumbAt(t, 53, y), 0xFF0000u) << y;
    EXPECT_EQ(ThumbAt(t, 56, y), 0x00FF00u) << y;
    EXPECT_EQ(ThumbAt(t, 109, y), 0x00FF00u) << y;
  }
  for (int y : {42, 60, 81}) {
    EXPECT_EQ(ThumbAt(t, 0, y), 0x0000FFu) << y;
    EXPECT_EQ(ThumbAt(t, 109, y), 0x0000FFu) << y;
  }
}

// At offset 400 the screen shows columns 400 to 1199, whose right half is red. The thumbnail still
// takes columns 0 to 799, so even its last column is green.
TEST(LayerThumbnail, ShowsTheLayersTopLeftWhateverTheScrollOffset) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(5, 1200, 600), 1u);
  rig.layers.ClearLayer(5, 0, 255, 0);
  rig.layers.FillLayerRect(5, 255, 0, 0, 800, 0, 400, 600, 0);
  rig.layers.ShowLayer(5, 400, 0);
  const Thumbnail t = MakeThumbnail(rig.layers, -1);
  EXPECT_EQ(ThumbAt(t, 109, 0), 0x00FF00u);
  EXPECT_EQ(ThumbAt(t, 109, 81), 0x00FF00u);
}

// A 400 by 300 layer fills only about 55 by 41 thumbnail pixels. A missing layer still has the
// whole buffer written, with zeros.
TEST(LayerThumbnail, SmallAndMissingLayers) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(6, 400, 300), 1u);
  rig.layers.ClearLayer(6, 255, 255, 255);
  const Thumbnail small = MakeThumbnail(rig.layers, 6);
  EXPECT_EQ(ThumbAt(small, 10, 10), 0xFFFFFFu);
  EXPECT_EQ(ThumbAt(small, 100, 70), 0u) << "outside a smaller layer is black";
  EXPECT_EQ(MakeThumbnail(rig.layers, 7), Thumbnail(27060, 0));
  EXPECT_EQ(MakeThumbnail(rig.layers, -2), Thumbnail(27060, 0));
  rig.layers.MakeThumbnail(nullptr, 6);  // no buffer: nothing happens
}

// The capture takes the layer's full 1200 by 600, not the visible 800. The small red block in the
// far corner proves that the part off the screen is copied too.
TEST(LayerThumbnail, CaptureHoldsTheWholeDisplayedLayer) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(5, 1200, 600), 1u);
  rig.layers.ClearLayer(5, 0, 0, 255);
  rig.layers.FillLayerRect(5, 255, 0, 0, 1190, 590, 10, 10, 0);
  rig.layers.ShowLayer(5, 400, 0);
  std::unique_ptr<CSurface> capture = rig.layers.CaptureScreen();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->GetSize().cx, 1200);
  EXPECT_EQ(capture->GetSize().cy, 600);
  EXPECT_EQ(PixelAt(*capture, 0, 0), 0x0000FFu);
  EXPECT_EQ(PixelAt(*capture, 1199, 599), 0xFF0000u);
  EXPECT_FALSE(capture->MaskBit(0, 0)) << "the layer's mask comes along";

  // Without a displayed layer the capture is the black screen size.
  rig.layers.FreeLayer(5);
  capture = rig.layers.CaptureScreen();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->GetSize().cx, 800);
  EXPECT_EQ(PixelAt(*capture, 400, 300), 0u);
}
