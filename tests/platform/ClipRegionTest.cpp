// Clip regions: unions kept without overlap, BitBlt and PatBlt inside the
// selected region only, and ScrollWindowEx on the retained screen.
#include <gtest/gtest.h>

#include <memory>

#include "platform/api/GdiRegion.h"
#include "platform/api/PixelAccess.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/Window.h"
#include "platform/api/WindowDC.h"
#include "platform/api/Wnd.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

std::unique_ptr<CGdiBitmap> MakeDib32(int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height makes the rows run from the top, so row 0 in memory is y = 0.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return std::unique_ptr<CGdiBitmap>(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
}

std::uint32_t Px(const CGdiBitmap& b, int x, int y) {
  std::uint32_t v;
  pixel::ReadValues(b, y, x, 1, &v);
  return v;
}

// Sums the rectangles without looking for overlaps. A region that kept overlapping ones would give
// too large an area, so an exact match shows that they are disjoint.
long Area(const CGdiRegion& r) {
  long area = 0;
  for (const RECT& p : r.Rects()) area += (p.right - p.left) * (p.bottom - p.top);
  return area;
}

}  // namespace

TEST(ClipRegion, AUnionCoversEachPixelOnceAndOffsetsAndBoxesFollow) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 20, 8);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
  // The second rectangle has 15 * 3 = 45 pixels, and 5 * 3 = 15 of them lie inside the first, so
  // the union gains 30.
  EXPECT_EQ(Area(*a), 100 + 10 * 3) << "the overlap counted once";
  OffsetRgn(a, 3, -2);
  RECT box{};
  GetRgnBox(a, &box);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, -2);
  EXPECT_EQ(box.right, 23);
  EXPECT_EQ(box.bottom, 8);
  // A copy reads only the first source, so the region becomes b alone, 45 pixels, and the earlier
  // union and offset are gone.
  EXPECT_EQ(CombineRgn(a, b, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(Area(*a), 45);
  DeleteObject(a);
  DeleteObject(b);
}

TEST(ClipRegion, TransfersChangeOnlyPixelsInsideTheSelectedRegion) {
  auto source = MakeDib32(16, 16);
  auto target = MakeDib32(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixel::PutValue(*source, x, y, 0x00AABBCC);
  CScopedBitmapDC from(source.get());
  CScopedBitmapDC to(target.get());
  CGdiRegion strips(RECT{2, 0, 4, 16});
  strips.Add(RECT{0, 10, 16, 12});
  SelectClipRgn(to, &strips);
  BitBlt(to, 0, 0, 16, 16, from, 0, 0, SRCCOPY);
  PatBlt(to, 6, 13, 10, 3, PATINVERT);  // outside the region: nothing
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Right and bottom edges are exclusive: the strips are columns 2 and 3 and rows 10 and 11.
      const bool inside = (x >= 2 && x < 4) || (y >= 10 && y < 12);
      ASSERT_EQ(Px(*target, x, y), inside ? 0x00AABBCCu : 0u) << x << "," << y;
    }
  SelectClipRgn(to, nullptr);
  BitBlt(to, 0, 0, 16, 16, from, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(*target, 15, 15), 0x00AABBCCu) << "no clip once it is removed";
}

TEST(ClipRegion, ScrollingTheWindowMovesTheScreenAndReportsWhatItUncovered) {
  // Declared before the window, so it is destroyed after it.
  CHeadlessPlatform platform;
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "Scroll", "scroll", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  CScreenFrame& frame = CScreenFrame::Instance();
  {
    auto lock = frame.Lock();
    // Each pixel stores its own position, x from bit 12 up and y below (599 fits in 12 bits), so a
    // value read after the scroll names the place it came from.
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) frame.Pixels()[y * 800 + x] = static_cast<DWORD>(x << 12 | y);
  }
  const RECT screen{0, 0, 800, 600};
  CGdiRegion uncovered;
  RECT box{};
  EXPECT_EQ(ScrollWindowEx(window.GetSafeHwnd(), -10, 5, &screen, &screen, &uncovered, &box, 0), COMPLEXREGION);
  // Moving left uncovers 10 columns over 600 rows. Moving down uncovers 5 rows, but their last 10
  // columns are already counted: 6000 + 3950 = 9950.
  EXPECT_EQ(Area(uncovered), 10 * 600 + 5 * 790) << "a right strip and a top strip";
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 800);
  const std::vector<DWORD> after = frame.Snapshot();
  EXPECT_EQ(after[100 * 800 + 300], static_cast<DWORD>(310 << 12 | 95)) << "pixels moved left 10 and down 5";
  window.DestroyWindow();
}
