// The layer manager: layer numbers, loading every image kind, composing
// keyed and alpha pictures, painting the window and what each change repaints.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/PixelBlend.h"
#include "lib/PictureFiles.h"
#include "platform/api/Random.h"
#include "support/LayerRig.h"

namespace {

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Comparing the lists as text checks count, order and coordinates at once, and a failure prints
// both lists in full.
std::string Describe(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects)
    s += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
  return s;
}

}  // namespace

TEST(LayerManager, CreatePagesMakesTwoTransparentBlackScreens) {
  LayerRig rig;
  // The rig has already created both pages; 799, 599 is the last pixel of an 800 x 600 surface, so
  // reading it also confirms the extent.
  for (int n : {0, 1}) {
    const CSurface* page = rig.layers.GetLayer(n);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSize().cx, 800);
    EXPECT_EQ(page->GetSize().cy, 600);
    EXPECT_EQ(PixelAt(*page, 799, 599), 0u);
    EXPECT_TRUE(page->MaskBit(0, 0) && page->MaskBit(799, 599)) << "a new page is transparent";
  }
  for (int n = 2; n < 128; ++n) EXPECT_EQ(rig.layers.GetLayer(n), nullptr);
}

TEST(LayerManager, LayerNumbersFollowTheirRules) {
  LayerRig rig;
  // Creation accepts 0 to 127 only.
  EXPECT_EQ(rig.layers.CreateLayer(-1, 10, 10), 0u);
  EXPECT_EQ(rig.layers.CreateLayer(128, 10, 10), 0u);
  // 130 would reduce to 2, so the empty layer 2 below shows that creation refuses the number and
  // does not wrap it.
  EXPECT_EQ(rig.layers.CreateLayer(130, 10, 10), 0u);
  EXPECT_EQ(rig.layers.GetLayer(2), nullptr);
  ASSERT_EQ(rig.layers.CreateLayer(2, 20, 10), 1u);
  CSurface* two = rig.layers.GetLayer(2);
  ASSERT_NE(two, nullptr);
  // Most operations reduce with the sign: 130 is layer 2, -1 is none.
  EXPECT_EQ(rig.layers.GetLayer(130), two);
  // The remainder keeps the sign: -126 stays negative and finds nothing, though its low seven bits
  // are 2. FreeLayer below uses those bits.
  EXPECT_EQ(rig.layers.GetLayer(-126), nullptr);
  rig.layers.FillLayerRect(130, 255, 0, 0, 0, 0, 5, 5, 0);
  EXPECT_EQ(PixelAt(*two, 4, 4), kRed);
  // Covers the whole 20 x 10 layer, so a wrongly reduced number would turn pixel 10, 0 green; it
  // lies outside the red 5 x 5 corner and must still be black.
  rig.layers.FillLayerRect(-1, 0, 255, 0, 0, 0, 20, 10, 0);
  EXPECT_EQ(PixelAt(*two, 10, 0), 0u) << "a negative number addresses no layer";
  rig.layers.CopyLayerRect(130, 0, 0, 5, 5, 2, 10, 0);
  // The 5 x 5 source lands at 10, 0, so 14, 4 is the last pixel copied.
  EXPECT_EQ(PixelAt(*two, 14, 4), kRed);
  // Clearing, showing and the blends take the number unreduced.
  rig.layers.ClearLayer(130, 0, 0, 255);
  EXPECT_EQ(PixelAt(*two, 4, 4), kRed);
  rig.layers.BlendLayer(130, 0, 0, 5, 5, 2, 0, 5, 128);
  // Row 5 is just below the red corner and still black; had 130 been taken as layer 2,
  // half-strength red would be here.
  EXPECT_EQ(PixelAt(*two, 0, 5), 0u);
  rig.layers.ShowLayer(130, 0, 0);
  EXPECT_FALSE(rig.layers.IsShown());
  // Freeing takes n & 127, so -126 frees layer 2.
  rig.layers.FreeLayer(-126);
  // -126 & 127 is 2, so this frees the layer that GetLayer(-126) could not find.
  EXPECT_EQ(rig.layers.GetLayer(2), nullptr);
  // A size below 1 leaves the layer empty but is done.
  EXPECT_EQ(rig.layers.CreateLayer(3, 0, 10), 1u);
  EXPECT_EQ(rig.layers.GetLayer(3), nullptr);
}

TEST(LayerManager, LoadsEveryImageKindIntoALayer) {
  LayerRig rig;
  Picture picture = SolidPicture(16, 8, kBlue);
  // The left band has a different value in each channel, so swapped colour channels or mirrored
  // columns would show in the two pixels read below.
  FillPicture(picture, 0, 0, 4, 8, 0x102030);
  ByteVector g256;
  std::string error;
  ASSERT_TRUE(tag_headed::Encode256G(picture, g256, error)) << error;
  rig.AddImages({{"A.256", g256},
                 {"B.FUL", Full(picture)},
                 {"C.RAW", Raw(picture)},
                 {"D.PNG", raw_images::EncodeScrambledPng(picture, {})}});
  // Layers 10 to 13 have not been created, so each load also has to make its layer.
  int layer = 10;
  for (const char* name : {"A.256", "B.FUL", "C.RAW", "D.PNG"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(rig.layers.LoadLayerImage(layer, name));
    const CSurface* s = rig.layers.GetLayer(layer);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->BitsPerPixel(), 32);
    EXPECT_EQ(s->GetSize().cx, 16);
    EXPECT_EQ(s->GetSize().cy, 8);
    EXPECT_EQ(PixelAt(*s, 2, 7), 0x102030u);
    EXPECT_EQ(PixelAt(*s, 15, 0), kBlue);
    ++layer;
  }
  EXPECT_TRUE(rig.BoxTexts().empty());
}

TEST(LayerManager, SmallerImagesKeepTheLayerSizeLargerOnesReplaceIt) {
  LayerRig rig;
  Picture alphaPicture = SolidPicture(640, 480, kGreen, true);
  rig.AddImages({{"SMALL.FUL", Full(SolidPicture(640, 480, kRed))},
                 {"ALPHA.RAW", Raw(alphaPicture)},
                 {"BIG.FUL", Full(SolidPicture(1024, 768, kBlue))}});

  ASSERT_TRUE(rig.layers.LoadLayerImage(0, "SMALL.FUL"));
  const CSurface* keyed = rig.layers.GetLayer(0);
  // Asserted, not just expected, because the pixels read below lie outside 640 x 480 and would be
  // out of range in a layer that shrank to the picture.
  ASSERT_EQ(keyed->GetSize().cx, 800);
  ASSERT_EQ(keyed->GetSize().cy, 600);
  EXPECT_EQ(PixelAt(*keyed, 639, 479), kRed);
  EXPECT_EQ(PixelAt(*keyed, 700, 500), 0u);
  EXPECT_FALSE(keyed->MaskBit(700, 500)) << "the rest of a masked layer is black and opaque";

  ASSERT_TRUE(rig.layers.LoadLayerImage(1, "ALPHA.RAW"));
  const CSurface* alpha = rig.layers.GetLayer(1);
  ASSERT_EQ(alpha->GetSize().cx, 800);
  ASSERT_NE(alpha->Alpha(), nullptr);
  EXPECT_EQ(PixelAt(*alpha, 10, 10), kGreen);
  // The plane holds one byte per pixel, row by row, at the layer's width of 800 and not the
  // picture's 640: row 10, column 10 is byte 8010.
  EXPECT_EQ(alpha->Alpha()[10 * 800 + 10], 255);
  EXPECT_EQ(alpha->Alpha()[500 * 800 + 700], 0) << "the rest of an alpha layer is transparent";

  // Larger than 800 x 600 in both directions, so the layer takes the picture's size.
  ASSERT_TRUE(rig.layers.LoadLayerImage(0, "BIG.FUL"));
  EXPECT_EQ(rig.layers.GetLayer(0)->GetSize().cx, 1024);
  EXPECT_EQ(rig.layers.GetLayer(0)->GetSize().cy, 768);
}

TEST(LayerManager, AMissingNameIsReportedOnlyForAnExistingLayer) {
  LayerRig rig;
  rig.AddImages({{"X.FUL", Full(SolidPicture(2, 2, kRed))}});
  // Layer 5 was never created, so the load fails silently. The same missing name on layer 0, which
  // exists, brings up the message.
  EXPECT_FALSE(rig.layers.LoadLayerImage(5, "NONE.FUL"));
  EXPECT_TRUE(rig.BoxTexts().empty());
  EXPECT_EQ(rig.layers.GetLayer(5), nullptr);
  EXPECT_FALSE(rig.layers.LoadLayerImage(0, "NONE.FUL"));
  EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{"Fail to open NONE.FUL"});
  EXPECT_NE(rig.layers.GetLayer(0), nullptr) << "a failed load keeps the layer";
  // X.FUL is in the archive, so only the layer number can make this load fail.
  EXPECT_FALSE(rig.layers.LoadLayerImage(-1, "X.FUL"));
}

TEST(LayerManager, PaintsTheDisplayedLayerAtItsScrollOffset) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(4, 1200, 700), 1u);
  rig.layers.FillLayerRect(4, 255, 0, 0, 0, 0, 1200, 700, 0);
  rig.layers.FillLayerRect(4, 0, 0, 255, 400, 100, 10, 10, 0);
  // The view ends at 1195 x 695, still inside the 1200 x 700 layer, so no edge of the layer comes
  // into the picture.
  rig.layers.ShowLayer(4, 395, 95);
  ASSERT_EQ(rig.window.paints.size(), 1u);
  EXPECT_TRUE(SameRect(rig.window.paints[0], CLayerManager::kScreenRect));
  // The blue square starts at 400 - 395 = 5 and 100 - 95 = 5 and is 10 pixels wide, so it covers 5
  // to 14 in the window; 4 and 15 are the first red pixels on either side.
  EXPECT_EQ(rig.window.At(4, 4), kRed);
  EXPECT_EQ(rig.window.At(5, 5), kBlue);
  EXPECT_EQ(rig.window.At(14, 14), kBlue);
  EXPECT_EQ(rig.window.At(15, 15), kRed);
  // Showing what is shown does not repaint; hiding paints the window black once.
  rig.layers.ShowLayer(4, 395, 95);
  EXPECT_EQ(rig.window.paints.size(), 1u);
  rig.layers.HideView();
  rig.layers.HideView();
  // One paint from the first ShowLayer and one from the first HideView; the second HideView adds
  // none.
  EXPECT_EQ(rig.window.paints.size(), 2u);
  EXPECT_EQ(rig.window.At(5, 5), 0u);
  EXPECT_EQ(rig.window.At(799, 599), 0u);
}

TEST(LayerManager, ChangesRepaintTheirRectangleMovedByTheScrollOffset) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(2, 1600, 1200), 1u);
  ASSERT_EQ(rig.layers.CreateLayer(3, 100, 100), 1u);
  rig.layers.ShowLayer(2, 100, 50);
  // Drops the full paint made by ShowLayer, so the list holds only what the changes below cause.
  rig.window.paints.clear();

  rig.layers.FillLayerRect(2, 0, 255, 0, 150, 80, 10, 10, 0);
  rig.layers.FillLayerRect(3, 0, 255, 0, 0, 0, 10, 10, 0);        // not displayed: no repaint
  rig.layers.FillLayerRect(2, 0, 255, 0, 50, 20, 100, 100, 0);    // partly above and left of the window
  rig.layers.FillLayerRect(2, 0, 255, 0, 1500, 1000, 10, 10, 0);  // outside the window: no repaint
  rig.layers.CopyLayerRect(3, 0, 0, 100, 100, 2, 890, 640);       // clipped by the window
  rig.layers.ClearLayer(2, 0, 0, 0);
  // Each rectangle is the changed one less the scroll offset 100, 50, clipped to the window. The
  // first fill gives 150 - 100 = 50 and 80 - 50 = 30. The third starts at -50, -30 and is cut to
  // 0, 0, 50, 70. The copy starts at 790, 590 and is cut at 800, 600. Clearing repaints the full
  // window.
  const std::vector<RECT> expected{{50, 30, 60, 40}, {0, 0, 50, 70}, {790, 590, 800, 600}, {0, 0, 800, 600}};
  EXPECT_EQ(Describe(rig.window.paints), Describe(expected));
  EXPECT_EQ(rig.window.At(55, 35), 0u) << "the last paint shows the cleared layer";
}

TEST(LayerManager, KeyedAndAlphaPicturesComposeOverTheDisplayedLayer) {
  LayerRig rig;
  Picture keyed = SolidPicture(100, 100, kRed);
  FillPicture(keyed, 0, 0, 50, 100, 0x000000);  // left half black: transparent
  Picture alpha = SolidPicture(100, 100, kWhite, true);
  FillPicture(alpha, 0, 0, 100, 50, kWhite, 0);      // top half transparent
  FillPicture(alpha, 0, 50, 100, 100, kWhite, 128);  // bottom half half opaque
  rig.AddImages({{"BG.FUL", Full(SolidPicture(800, 600, kBlue))}, {"KEY.FUL", Full(keyed)}, {"HALF.RAW", Raw(alpha)}});
  ASSERT_TRUE(rig.layers.LoadLayerImage(0, "BG.FUL"));
  ASSERT_TRUE(rig.layers.LoadLayerImage(10, "KEY.FUL"));
  ASSERT_TRUE(rig.layers.LoadLayerImage(11, "HALF.RAW"));
  rig.layers.ShowLayer(0, 0, 0);
  // The picture lands at 100, 100, so window column 120 is its column 20, in the black half, and
  // 170 is its column 70, in the red half.
  rig.layers.TransCopyLayerRect(10, 0, 0, 100, 100, 0, 100, 100);
  rig.layers.TransCopyLayerRect(11, 0, 0, 100, 100, 0, 300, 100);
  EXPECT_EQ(rig.window.At(120, 150), kBlue) << "black of a keyed picture is transparent";
  EXPECT_EQ(rig.window.At(170, 150), kRed);
  EXPECT_EQ(rig.window.At(350, 120), kBlue);
  // The surface blend of an alpha plane: (d * (256 - a) + s * a) >> 8.
  const DWORD mixed = (((255 * 128) >> 8) << 16) | (((255 * 128) >> 8) << 8) | ((255 * 128 + 255 * 128) >> 8);
  // Red and green give 32640 >> 8 = 127. Blue adds both products before the shift, 65280 >> 8, and
  // so stays 255; shifting each product first would give 254.
  EXPECT_EQ(rig.window.At(350, 180), mixed);
  EXPECT_EQ(rig.window.At(500, 500), kBlue);
}

TEST(LayerManager, BlendsFollowTheirArithmetic) {
  struct Case {
    const char* name;
    DWORD src, dst;
    int level;
    BYTE alpha;  // 0: the source has a mask (opaque); else its alpha plane value
    DWORD expected;
  };
  // For an opaque source a channel is (s * level >> 8) + (d * (255 - level) >> 8). White on white
  // at 128 gives 127 + 126 = 253, or 0xFD: the weights add up to 255 and each product is cut, so
  // even a colour blended onto itself darkens. The last row fits the same sum with a weight of 78,
  // close to 200 * 100 / 255; its red is 39 + 11 = 50, or 0x32.
  const Case cases[] = {
      {"white_on_black_at_128", kWhite, 0x000000, 128, 0, 0x7F7F7F},
      {"white_on_white_at_128", kWhite, kWhite, 128, 0, 0xFDFDFD},
      {"alpha_1_weighs_nothing_at_128", kWhite, 0x000000, 128, 1, 0x000000},
      {"alpha_255_at_128", kWhite, 0x000000, 128, 255, 0x7F7F7F},
      {"alpha_200_at_100", 0x804020, 0x102030, 100, 200, 0x32292A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerRig rig;
    ASSERT_EQ(rig.layers.CreateLayer(2, 4, 1), 1u);
    // The shifted colours are not masked: for 0x102030 the green argument is 0x1020. The expected
    // values rely on only the low byte counting.
    rig.layers.FillLayerRect(2, c.dst >> 16, c.dst >> 8, c.dst, 0, 0, 4, 1, 0);
    if (c.alpha != 0) {
      ASSERT_EQ(rig.layers.CreateLayer(3, 4, 1), 1u);
      CSurface* layer = rig.layers.GetLayer(3);
      // CreateLayer gives a masked surface. Making it again in place drops the mask, and
      // AllocAlpha then adds the plane that the weighted blend reads.
      ASSERT_TRUE(layer->Create32(4, 1, 1));
      ASSERT_TRUE(layer->AllocAlpha(4, 1, 0));
      // Set before the colour fill, so the cases with alpha 1 and 200 also depend on FillRectRgb
      // leaving the plane alone.
      std::memset(layer->Alpha(), c.alpha, 4);
      RECT all{0, 0, 4, 1};
      layer->FillRectRgb(all, c.src >> 16, c.src >> 8, c.src);
      rig.layers.BlendLayerTransparent(3, 0, 0, 4, 1, 2, 0, 0, c.level);
    } else {
      rig.layers.FillLayerRect(0, c.src >> 16, c.src >> 8, c.src, 0, 0, 4, 1, 0);
      rig.layers.BlendLayer(0, 0, 0, 4, 1, 2, 0, 0, c.level);
    }
    EXPECT_EQ(PixelAt(*rig.layers.GetLayer(2), 3, 0), c.expected);
  }
}

TEST(LayerManager, TransparentBlendSkipsMaskedPixelsAndNeedsTransparency) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(2, 4, 1), 1u);             // masked, transparent black
  rig.layers.FillLayerRect(2, 255, 255, 255, 0, 0, 2, 1, 0);  // two opaque white pixels
  ASSERT_EQ(rig.layers.CreateLayer(3, 4, 1), 1u);
  rig.layers.ClearLayer(3, 0, 0, 255);
  rig.layers.BlendLayerTransparent(2, 0, 0, 4, 1, 3, 0, 0, 128);
  const CSurface& out = *rig.layers.GetLayer(3);
  // Red and green are 127 + 0; blue is 127 from the white source plus 126 from the blue below,
  // 0xFD.
  EXPECT_EQ(PixelAt(out, 0, 0), 0x7F7FFDu);
  EXPECT_EQ(PixelAt(out, 3, 0), kBlue) << "a masked pixel is skipped";
  // A source with neither a mask nor an alpha plane blends nothing.
  rig.layers.GetLayer(2)->Create32(4, 1, 1);
  rig.layers.FillLayerRect(2, 255, 0, 0, 0, 0, 4, 1, 0);
  rig.layers.BlendLayerTransparent(2, 0, 0, 4, 1, 3, 0, 0, 128);
  EXPECT_EQ(PixelAt(out, 3, 0), kBlue);
}

TEST(LayerManager, AlphaWeightedBlendGivesTheSamePixelsOnBothPaths) {
  SeedRandom(7);
  CSurface results[2];
  for (int path = 0; path < 2; ++path) {
    LayerRig rig;
    // The flag is the only setting that differs between the two runs; source, target and level are
    // the same.
    rig.layers.mmxFlag = static_cast<BYTE>(path);
    ASSERT_EQ(rig.layers.CreateLayer(2, 37, 9), 1u);
    CSurface* src = rig.layers.GetLayer(2);
    ASSERT_TRUE(src->Create32(37, 9, 1));
    ASSERT_TRUE(src->AllocAlpha(37, 9, 0));
    // Seeding again inside the loop gives both runs the same source bytes. Without it the second
    // run would continue the sequence and the results would differ for that reason alone.
    SeedRandom(11);
    for (int i = 0; i < 37 * 9; ++i) {
      src->Alpha()[i] = static_cast<BYTE>(NextRandom());
      for (int c = 0; c < 4; ++c) src->Pixels()[i * 4 + c] = static_cast<BYTE>(NextRandom());
    }
    CSurface* dst = rig.layers.GetLayer(1);
    // A fixed pattern over all four channels. i * 31 alone repeats every 256 bytes; the shifted
    // term changes it every 512, so neighbouring stretches of the target differ.
    for (int i = 0; i < 800 * 600 * 4; ++i) dst->Pixels()[i] = static_cast<BYTE>(i * 31 + (i >> 9));
    // The width of 37 is odd, so a path that takes several pixels at a time also has to finish a
    // remainder in each row.
    rig.layers.BlendLayerTransparent(2, 0, 0, 37, 9, 1, 3, 2, 173);
    results[path].Create32(40, 12, 1);
    // The blend covers columns 3 to 39 and rows 2 to 10. The 40 x 12 cut also takes in the columns
    // to its left and the rows above and below, so a stray write there would count as a
    // difference. The copy outlives the rig, which ends with each pass.
    results[path].Copy(POINT{0, 0}, *dst, RECT{0, 0, 40, 12});
  }
  EXPECT_EQ(std::memcmp(results[0].Pixels(), results[1].Pixels(), 40 * 12 * 4), 0);
}

TEST(LayerManager, StretchModes) {
  LayerRig rig;
  ASSERT_EQ(rig.layers.CreateLayer(2, 2, 2), 1u);
  rig.layers.FillLayerRect(2, 255, 0, 0, 0, 0, 2, 2, 0);
  rig.layers.FillLayerRect(2, 0, 0, 0, 0, 0, 1, 2, 0);  // left column black
  rig.layers.ClearLayer(1, 0, 0, 255);
  // Two source columns stretch over 40 pixels, 20 each: 105 falls in the black left column and 135
  // in the red right one.
  EXPECT_EQ(rig.layers.StretchLayerRect(1, 2, 0, 0, 2, 2, 1, 100, 100, 140, 140), 1u);
  EXPECT_EQ(PixelAt(*rig.layers.GetLayer(1), 105, 120), kBlue) << "mode 1 keeps black transparent";
  EXPECT_EQ(PixelAt(*rig.layers.GetLayer(1), 135, 120), kRed);
  EXPECT_EQ(rig.layers.StretchLayerRect(0, 2, 0, 0, 2, 2, 1, 200, 100, 240, 140), 1u);
  EXPECT_EQ(PixelAt(*rig.layers.GetLayer(1), 205, 120), 0u) << "mode 0 is opaque";
  EXPECT_TRUE(rig.layers.GetLayer(1)->MaskBit(205, 120)) << "its black becomes transparent in the mask";
  // Mode 2 is refused although both layers exist; the next call has a valid mode but names layer
  // 9, which was never created. Both return 0.
  EXPECT_EQ(rig.layers.StretchLayerRect(2, 2, 0, 0, 2, 2, 1, 0, 0, 4, 4), 0u);
  EXPECT_EQ(rig.layers.StretchLayerRect(0, 9, 0, 0, 2, 2, 1, 0, 0, 4, 4), 0u);
}

TEST(LayerManager, ShakingPaintsTheOffsetPictureBetweenBlackStrips) {
  LayerRig rig;
  rig.layers.ClearLayer(0, 255, 0, 0);
  rig.layers.FillLayerRect(0, 0, 0, 255, 0, 0, 10, 10, 0);
  // The shake values have to be in place before ShowLayer, because that call paints the window at
  // once.
  rig.layers.shaking = 1;
  rig.layers.shakePhase = 0;
  rig.layers.shakeAmplitudeX = 8;
  rig.layers.shakeAmplitudeY = 4;
  rig.layers.shakeMarginX = 0;
  rig.layers.shakeMarginY = 0;
  rig.layers.ShowLayer(0, 0, 0);
  // With phase 0 and no margin the picture moves 8 right and 4 down, which leaves columns 0 to 7
  // and rows 0 to 3 black.
  EXPECT_EQ(rig.window.At(3, 100), 0u);
  EXPECT_EQ(rig.window.At(100, 2), 0u);
  EXPECT_EQ(rig.window.At(8, 4), kBlue) << "the picture moves by the amplitude";
  // The 10 x 10 blue square now ends at column 17 and row 13, so 18, 14 is the first red pixel
  // past its corner.
  EXPECT_EQ(rig.window.At(18, 14), kRed);
}
