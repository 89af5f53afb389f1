/*
 * Exercises surfaces in memory: creation, clearing, clipping, the copy variants, stretching and
 * copies to a device context. The thread through the tests is transparency, held either as one
 * mask bit per pixel, where a set bit means transparent, or as an alpha plane. Clearing, filling
 * and XOR treat black as transparent, whereas a newly created surface is black yet opaque. Pixels
 * are read and written through small helpers that go straight to memory, so a test can set colours
 * without the surface updating its mask.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/PixelBlend.h"
#include "graphics/Surface.h"

namespace {

// The stride is in bytes, and memcpy reads the pixel without assuming alignment or breaking
// aliasing rules. The value has the form 0x00RRGGBB.
std::uint32_t Pixel(const CSurface& s, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, s.Pixels() + static_cast<std::size_t>(y) * s.Stride() + x * 4, 4);
  return v;
}
void SetPixel(CSurface& s, int x, int y, std::uint32_t v) {
  // Only the colour is written. The mask bit keeps its old value until an operation rebuilds it.
  std::memcpy(s.Pixels() + static_cast<std::size_t>(y) * s.Stride() + x * 4, &v, 4);
}

std::unique_ptr<CSurface> Make32(int w, int h, BYTE noMask = 0) {
  auto s = std::make_unique<CSurface>();
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one.
  EXPECT_TRUE(s->Create32(w, h, noMask));
  return s;
}

TEST(Surface, NewSurfacesAreBlackAndOpaqueUntilClearedBlack) {
  auto s = Make32(3, 2);
  EXPECT_EQ(s->GetSize().cx, 3);
  EXPECT_EQ(s->GetSize().cy, 2);
  EXPECT_EQ(Pixel(*s, 2, 1), 0u);
  EXPECT_FALSE(s->MaskBit(2, 1));
  s->Clear(0, 0, 0);
  EXPECT_TRUE(s->MaskBit(2, 1));
  s->Clear(1, 2, 3);
  EXPECT_FALSE(s->MaskBit(0, 0));
  EXPECT_EQ(Pixel(*s, 0, 0), 0x00010203u);

  // With an alpha plane in place of a mask, clearing to a colour sets alpha to 255 and clearing to
  // black sets it to 0.
  auto alpha = Make32(2, 1, 1);
  ASSERT_TRUE(alpha->AllocAlpha(2, 1, 1));
  alpha->Clear(9, 9, 9);
  EXPECT_EQ(alpha->Alpha()[1], 255);
  alpha->Clear(0, 0, 0);
  EXPECT_EQ(alpha->Alpha()[1], 0);

  CSurface empty;
  EXPECT_EQ(empty.GetSize().cx, 0);
  EXPECT_FALSE(empty.Create32(0, 4, 0));
  EXPECT_FALSE(empty.Create32(4, 0, 0));
}

struct ClipCase {
  const char* name;
  POINT dst;
  RECT src;
  POINT expectedDst;
  RECT expectedSrc;
};

TEST(Surface, ClipRectsMovesThePointByWhatWasCut) {
  auto src = Make32(10, 10);
  auto dst = Make32(8, 8);
  // In the second case the source starts at (-2, -3), so 2 columns and 3 rows are cut and the
  // point (1, 1) moves to (3, 4). At the right edge, 8 - 6 leaves two columns.
  for (const ClipCase& c : {
           ClipCase{"inside", {1, 1}, {2, 2, 5, 5}, {1, 1}, {2, 2, 5, 5}},
           ClipCase{"left of and above the source", {1, 1}, {-2, -3, 4, 4}, {3, 4}, {0, 0, 4, 4}},
           ClipCase{"reversed rectangle", {0, 0}, {5, 5, 2, 2}, {0, 0}, {2, 2, 5, 5}},
           ClipCase{"off the destination's top-left", {-2, -1}, {0, 0, 5, 5}, {0, 0}, {2, 1, 5, 5}},
           ClipCase{"past the destination's right edge", {6, 0}, {0, 0, 5, 1}, {6, 0}, {0, 0, 2, 1}},
       }) {
    POINT p = c.dst;
    RECT r = c.src;
    dst->ClipRects(p, *src, r);
    EXPECT_EQ(p.x, c.expectedDst.x) << c.name;
    EXPECT_EQ(p.y, c.expectedDst.y) << c.name;
    EXPECT_EQ(r.left, c.expectedSrc.left) << c.name;
    EXPECT_EQ(r.top, c.expectedSrc.top) << c.name;
    EXPECT_EQ(r.right, c.expectedSrc.right) << c.name;
    EXPECT_EQ(r.bottom, c.expectedSrc.bottom) << c.name;
  }
  for (RECT outside : {RECT{20, 20, 30, 30}, RECT{-9, 0, -1, 4}}) {
    POINT p{0, 0};
    dst->ClipRects(p, *src, outside);
    // A rectangle with nothing in common may come back with a negative width, so callers must test
    // for zero or less.
    EXPECT_LE(outside.right - outside.left, 0);
  }
  POINT far{50, 50};
  RECT r{0, 0, 4, 4};
  const RECT copied = dst->Copy(far, *src, r);
  EXPECT_EQ(copied.right - copied.left, 0);
}

TEST(Surface, TransparentCopyKeepsDestinationWhereSourceIsTransparent) {
  auto src = Make32(2, 1);
  auto dst = Make32(2, 1);
  src->Clear(0, 0, 0);  // all transparent
  RECT one{1, 0, 2, 1};
  src->FillRectRgb(one, 10, 20, 30);  // pixel 1 opaque
  dst->Clear(200, 200, 200);
  RECT left{0, 0, 1, 1};
  // Together with the source this sets up transparent over transparent and opaque over opaque. The
  // second destination below adds transparent over opaque.
  dst->FillRectRgb(left, 0, 0, 0);  // destination pixel 0 transparent, pixel 1 opaque
  dst->TransCopy(POINT{0, 0}, *src, RECT{0, 0, 2, 1});
  EXPECT_EQ(Pixel(*dst, 0, 0), 0u);
  EXPECT_EQ(Pixel(*dst, 1, 0), 0x000A141Eu);
  EXPECT_TRUE(dst->MaskBit(0, 0)) << "transparent in both stays transparent";
  EXPECT_FALSE(dst->MaskBit(1, 0));

  auto over = Make32(2, 1);
  over->Clear(200, 200, 200);
  over->TransCopy(POINT{0, 0}, *src, RECT{0, 0, 2, 1});
  EXPECT_EQ(Pixel(*over, 0, 0), 0x00C8C8C8u);
  EXPECT_FALSE(over->MaskBit(0, 0));
}

TEST(Surface, AlphaBlendAndTransparentCopyOfAnAlphaSource) {
  auto src = Make32(3, 1, 1);
  ASSERT_TRUE(src->AllocAlpha(3, 1, 0));
  for (int x = 0; x < 3; ++x) SetPixel(*src, x, 0, 0x00FFFFFF);
  src->Alpha()[0] = 0;
  src->Alpha()[1] = 255;
  src->Alpha()[2] = 128;
  for (bool vector : {false, true}) {
    blend::SetVectorPaths(vector);
    auto dst = Make32(3, 1);
    dst->TransCopy(POINT{0, 0}, *src, RECT{0, 0, 3, 1});
    EXPECT_EQ(Pixel(*dst, 0, 0), 0u);
    // White over black at alpha 255 is 255 * 255 >> 8 = 254, and at 128 it is 255 * 128 >> 8 =
    // 127. Both code paths must give these values.
    EXPECT_EQ(Pixel(*dst, 1, 0), 0x00FEFEFEu);
    EXPECT_EQ(Pixel(*dst, 2, 0), 0x007F7F7Fu);
  }
  // The switch is shared by the whole process, so it must be on again for the tests that follow.
  blend::SetVectorPaths(true);
}

TEST(Surface, XorRectRebuildsTheMaskFromBlackPixels) {
  auto s = Make32(2, 2);
  s->Clear(0, 0, 0);
  RECT r{0, 0, 1, 2};
  s->XorRectRgb(r, 255, 255, 255);
  EXPECT_EQ(Pixel(*s, 0, 1), 0x00FFFFFFu);
  EXPECT_FALSE(s->MaskBit(0, 1));
  EXPECT_TRUE(s->MaskBit(1, 1));
  r = RECT{0, 0, 1, 2};
  // A second XOR with the same colour brings the pixel back to black, and the mask must follow it
  // back to transparent.
  s->XorRectRgb(r, 255, 255, 255);
  EXPECT_EQ(Pixel(*s, 0, 1), 0u);
  EXPECT_TRUE(s->MaskBit(0, 1));
}

TEST(Surface, CopiesWithinOneSurfaceOnOverlappingRectangles) {
  auto s = Make32(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(*s, x, y, static_cast<std::uint32_t>(y * 4 + x + 1));
  // Pixels are numbered 1 to 16. Copying down and right in plain forward order would read pixels
  // already overwritten and carry the 1 to (3, 3). The move back up and left would fail in the
  // same way in backward order.
  s->Copy(POINT{1, 1}, *s, RECT{0, 0, 3, 3});
  EXPECT_EQ(Pixel(*s, 1, 1), 1u);
  EXPECT_EQ(Pixel(*s, 3, 3), 11u);
  s->TransCopy(POINT{0, 0}, *s, RECT{1, 1, 4, 4});
  EXPECT_EQ(Pixel(*s, 0, 0), 1u);
  EXPECT_EQ(Pixel(*s, 2, 2), 11u);
}

TEST(Surface, CopyCarriesPaletteColoursAndMaskAndCopyWithAlphaTheAlphaBytes) {
  BYTE palette[1024] = {};
  palette[4] = 30;  // entry 1: blue 30
  CSurface indexed;
  ASSERT_TRUE(indexed.Create8(2, 1, palette));
  indexed.Pixels()[1] = 1;
  RECT all{0, 0, 2, 1};
  indexed.MaskPixels()[0] = 0x80;  // pixel 0 transparent
  auto dst = Make32(2, 1);
  dst->Copy(POINT{0, 0}, indexed, all);
  EXPECT_EQ(Pixel(*dst, 1, 0), 30u);
  EXPECT_TRUE(dst->MaskBit(0, 0));
  EXPECT_FALSE(dst->MaskBit(1, 0));

  auto a = Make32(2, 1, 1);
  auto b = Make32(2, 1, 1);
  ASSERT_TRUE(a->AllocAlpha(2, 1, 0));
  ASSERT_TRUE(b->AllocAlpha(2, 1, 1));
  a->Alpha()[0] = 5;
  a->Alpha()[1] = 6;
  // The copy starts at column 1 of a surface two wide, so only the first source pixel fits: its 5
  // lands in column 1 and the 6 is cut off.
  EXPECT_TRUE(b->CopyWithAlpha(POINT{1, 0}, *a, all));
  EXPECT_EQ(b->Alpha()[0], 0);
  EXPECT_EQ(b->Alpha()[1], 5);
}

TEST(Surface, StretchCopyScalesAndRebuildsTheMask) {
  auto src = Make32(2, 1);
  SetPixel(*src, 0, 0, 0x00FFFFFF);
  auto dst = Make32(4, 2);
  dst->Clear(5, 5, 5);
  // Each source pixel covers a 2 x 2 block. The right one is black but opaque in the source, and
  // still comes out transparent because the mask is rebuilt from the colours.
  dst->StretchCopy(*src, 0, 0, 2, 1, 0, 0, 4, 2);
  EXPECT_EQ(Pixel(*dst, 0, 1), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(*dst, 3, 0), 0u);
  EXPECT_TRUE(dst->MaskBit(3, 1));
  EXPECT_FALSE(dst->MaskBit(0, 0));
}

TEST(Surface, MakeMaskBitmapAndDeviceContextCopies) {
  auto s = Make32(3, 1);
  SetPixel(*s, 1, 0, 0x00010000);  // dark but not black
  HBITMAP mask = nullptr;
  ASSERT_TRUE(s->MakeMaskBitmap(0, 0, 3, 1, mask));
  EXPECT_EQ(mask->Stride(), 4);
  // Pixels 0 and 2 are black and pixel 1 is not, which gives the bits 101, or 0xA0 with the
  // leftmost pixel in the top bit. The single byte is padded to a 4-byte row.
  EXPECT_EQ(mask->Row(0)[0], 0xA0);
  DeleteObject(mask);
  auto noMask = Make32(1, 1, 1);
  EXPECT_FALSE(noMask->MakeMaskBitmap(0, 0, 1, 1, mask));

  s->Clear(0, 0, 0);
  RECT mid{1, 0, 2, 1};
  s->FillRectRgb(mid, 1, 2, 3);
  auto target = Make32(3, 1);
  target->Clear(9, 9, 9);
  HDC dc = CreateCompatibleDC(nullptr);
  // Selecting the target's bitmap makes drawing on the context land in the target's own pixels.
  SelectObject(dc, target->ColourBitmap());
  s->MaskBltToDC(dc, RECT{0, 0, 3, 1}, POINT{0, 0});
  EXPECT_EQ(Pixel(*target, 0, 0), 0x00090909u);
  EXPECT_EQ(Pixel(*target, 1, 0), 0x00010203u);
  // The corners are given in reverse and must still cover the whole surface. This copy ignores the
  // mask, so the transparent black pixel overwrites the 9s.
  s->BltToDC(dc, RECT{3, 1, 0, 0}, POINT{0, 0});
  EXPECT_EQ(Pixel(*target, 0, 0), 0u);
  DeleteDC(dc);
}

}  // namespace
