/*
 * Draws between small bitmaps and compares the stored pixels with values worked out by hand.
 * MakeDib builds a bitmap, SetPx and Px write and read raw values, and a CScopedBitmapDC makes the
 * bitmap the source or target of a drawing call. The tests go from creating sections through
 * BitBlt and StretchBlt to moving rows in and out of caller memory. Since Px returns the value as
 * stored, the same call yields a colour for 32-bit bitmaps and a palette index for 8-bit and 1-bit
 * ones.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/api/PixelAccess.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"

namespace {

// BITMAPINFO declares room for a single colour. Here 256 entries follow the header directly, so
// the cast pointer leads to a complete 8-bit palette.
struct Info {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256]{};
};

// A negative height makes a top-down bitmap, a positive one bottom-up. The result is null when the
// section is refused, and colours may hold at most 256 entries, as they are copied without a
// check.
std::unique_ptr<CGdiBitmap> MakeDib(int w, int h, int bits, std::vector<RGBQUAD> colours = {}) {
  Info info;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = w;
  info.header.biHeight = h;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  for (std::size_t i = 0; i < colours.size(); ++i) info.colours[i] = colours[i];
  return std::unique_ptr<CGdiBitmap>(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                                      nullptr, nullptr, 0));
}

std::uint32_t Px(const CGdiBitmap& b, int x, int y) {
  std::uint32_t v;
  // ReadValues takes the row before the column, while PutValue takes x before y.
  pixel::ReadValues(b, y, x, 1, &v);
  return v;
}
void SetPx(CGdiBitmap& b, int x, int y, std::uint32_t v) { pixel::PutValue(b, x, y, v); }

const std::vector<RGBQUAD> kMono = {{0, 0, 0, 0}, {255, 255, 255, 0}};

TEST(DibSection, RefusesSizesAndFormatsItCannotMake) {
  EXPECT_EQ(MakeDib(0, -4, 32), nullptr);
  EXPECT_EQ(MakeDib(-3, -4, 32), nullptr);
  EXPECT_EQ(MakeDib(4, 0, 32), nullptr);
  // INT_MIN has no positive counterpart in an int, so its row count cannot be had by negating it.
  EXPECT_EQ(MakeDib(4, INT_MIN, 32), nullptr);
  EXPECT_EQ(MakeDib(4, -4, 16), nullptr);
  // At 4 bytes a pixel this would need 40,000,000,000 bytes, more than 32 bits can count.
  EXPECT_EQ(MakeDib(100000, -100000, 32), nullptr);
}

TEST(DibSection, IsZeroFilledWithPaddedRowsInTopDownOrder) {
  auto b8 = MakeDib(5, -3, 8);
  ASSERT_NE(b8, nullptr);
  EXPECT_EQ(b8->Stride(), 8);
  EXPECT_EQ(MakeDib(33, -1, 1)->Stride(), 8);
  for (std::size_t i = 0; i < b8->ByteSize(); ++i) ASSERT_EQ(b8->Bits()[i], 0);
  EXPECT_EQ(b8->Row(0), b8->Bits());
  auto bottomUp = MakeDib(2, 3, 32);
  // Bottom-up memory starts with the lowest row, yet Row still counts from the top.
  EXPECT_EQ(bottomUp->Row(2), bottomUp->Bits());
}

TEST(BitBlt, RasterOperationsCombineValues) {
  struct Case {
    DWORD rop;
    std::uint32_t expected;
  };
  // With these values SRCAND gives 0x0030300C, SRCPAINT 0x00FCFC3F and PATINVERT 0x00C33CC3, so no
  // two cases share a result.
  const std::uint32_t src = 0x00F0F00F, dst = 0x003C3C3C, brush = 0x00FF00FF;  // brush as stored
  for (const Case& c : {Case{SRCCOPY, src}, Case{SRCAND, src & dst}, Case{SRCPAINT, src | dst},
                        Case{PATINVERT, dst ^ brush}, Case{PATCOPY, brush}, Case{BLACKNESS, 0}}) {
    auto s = MakeDib(1, -1, 32);
    auto d = MakeDib(1, -1, 32);
    SetPx(*s, 0, 0, src);
    SetPx(*d, 0, 0, dst);
    CScopedBitmapDC sdc(s.get()), ddc(d.get());
    HBRUSH b = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    SelectObject(ddc, b);
    EXPECT_TRUE(BitBlt(ddc, 0, 0, 1, 1, sdc, 0, 0, c.rop)) << c.rop;
    EXPECT_EQ(Px(*d, 0, 0), c.expected) << std::hex << c.rop;
    DeleteObject(b);
  }
  auto d = MakeDib(1, -1, 32);
  CScopedBitmapDC ddc(d.get());
  EXPECT_FALSE(BitBlt(ddc, 0, 0, 1, 1, ddc, 0, 0, 0x00660046));  // an operation the system never uses
}

TEST(BitBlt, ConvertsBetweenPaletteMonochromeAndDirectColour) {
  // RGBQUAD lists blue, green, red. Entry 1 is therefore blue 0x0A, green 0x14, red 0x1E, which
  // reads as 0x001E140A in a 32-bit pixel.
  auto indexed = MakeDib(3, -1, 8, {{0, 0, 0, 0}, {10, 20, 30, 0}, {250, 250, 250, 0}});
  SetPx(*indexed, 0, 0, 0);
  SetPx(*indexed, 1, 0, 1);
  SetPx(*indexed, 2, 0, 2);
  auto direct = MakeDib(3, -1, 32);
  auto mono = MakeDib(3, -1, 1, kMono);
  CScopedBitmapDC idc(indexed.get()), ddc(direct.get()), mdc(mono.get());
  BitBlt(ddc, 0, 0, 3, 1, idc, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(*direct, 1, 0), 0x001E140Au);
  BitBlt(mdc, 0, 0, 3, 1, idc, 0, 0, SRCCOPY);  // nearest of black and white
  EXPECT_EQ(Px(*mono, 0, 0), 0u);
  EXPECT_EQ(Px(*mono, 1, 0), 0u);
  EXPECT_EQ(Px(*mono, 2, 0), 1u);
  SetPx(*direct, 0, 0, 0x00123456);
  BitBlt(ddc, 0, 0, 3, 1, mdc, 0, 0, SRCAND);  // a mask seen as colour: white keeps, black clears
  EXPECT_EQ(Px(*direct, 0, 0), 0u);
  EXPECT_EQ(Px(*direct, 2, 0), 0x00FAFAFAu);
}

TEST(BitBlt, ClipsAgainstBothBitmapsAndCopiesOverlapsWithinOne) {
  auto s = MakeDib(4, -1, 32);
  for (int x = 0; x < 4; ++x) SetPx(*s, x, 0, 10 + x);
  auto d = MakeDib(3, -1, 32);
  CScopedBitmapDC sdc(s.get()), ddc(d.get());
  // The target spans x -1 to 3 and the source columns 1 to 5. Target 0 gets column 2 (12), target
  // 1 gets column 3 (13), and target 2 would need column 4, which does not exist. The height of 3
  // is cut to the single row.
  EXPECT_TRUE(BitBlt(ddc, -1, 0, 5, 3, sdc, 1, 0, SRCCOPY));  // dst x -1 drops source column 1
  EXPECT_EQ(Px(*d, 0, 0), 12u);
  EXPECT_EQ(Px(*d, 1, 0), 13u);
  EXPECT_EQ(Px(*d, 2, 0), 0u);  // past the source's right edge
  // Source and target overlap by two pixels. A plain left-to-right copy would read pixels it had
  // just written and spread 10 over the whole row.
  BitBlt(sdc, 1, 0, 3, 1, sdc, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(*s, 1, 0), 10u);
  EXPECT_EQ(Px(*s, 3, 0), 12u);
  auto tall = MakeDib(1, -3, 8);
  SetPx(*tall, 0, 0, 7);
  SetPx(*tall, 0, 1, 8);
  CScopedBitmapDC tdc(tall.get());
  BitBlt(tdc, 0, 1, 1, 2, tdc, 0, 0, SRCAND);
  EXPECT_EQ(Px(*tall, 0, 1), 7u & 8u);
  EXPECT_EQ(Px(*tall, 0, 2), 0u);
}

TEST(StretchBlt, NearestDuplicatesAndHalftoneAveragesArea) {
  auto s = MakeDib(2, -1, 32);
  SetPx(*s, 0, 0, 0x000000FF);
  SetPx(*s, 1, 0, 0x00FF0000);
  auto big = MakeDib(4, -2, 32);
  CScopedBitmapDC sdc(s.get()), bdc(big.get());
  SetStretchBltMode(bdc, COLORONCOLOR);
  StretchBlt(bdc, 0, 0, 4, 2, sdc, 0, 0, 2, 1, SRCCOPY);
  const std::uint32_t expected[4] = {0xFF, 0xFF, 0xFF0000, 0xFF0000};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(*big, x, y), expected[x]) << x << "," << y;
  // A negative source width reads leftwards from x = 2, so the right-hand column lands first.
  StretchBlt(bdc, 0, 0, 4, 1, sdc, 2, 0, -2, 1, SRCCOPY);  // mirrored
  EXPECT_EQ(Px(*big, 0, 0), 0xFF0000u);

  auto wide = MakeDib(4, -2, 32);
  for (int x = 0; x < 4; ++x) {
    SetPx(*wide, x, 0, x % 2 ? 0x00FFFFFF : 0);
    SetPx(*wide, x, 1, 0);
  }
  auto small = MakeDib(2, -1, 32);
  CScopedBitmapDC wdc(wide.get()), smdc(small.get());
  SetStretchBltMode(smdc, HALFTONE);
  StretchBlt(smdc, 0, 0, 2, 1, wdc, 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(Px(*small, 0, 0), 0x00404040u);  // a quarter of the area is white: 63.75 rounds to 64
  SetPx(*small, 0, 0, 7);
  SetPx(*small, 1, 0, 7);
  // Target pixel 0 averages source columns 2 and 3. Pixel 1 would need columns 4 and 5, so it
  // keeps the 7 set above.
  StretchBlt(smdc, 0, 0, 2, 1, wdc, 2, 0, 4, 2, SRCCOPY);  // the right half lies outside the source
  EXPECT_EQ(Px(*small, 0, 0), 0x00404040u);
  EXPECT_EQ(Px(*small, 1, 0), 7u);
}

TEST(DibTransfer, GetDIBitsWritesBottomUpRowsAndSetDIBitsToDeviceReadsThem) {
  auto b = MakeDib(2, -2, 32);
  SetPx(*b, 0, 0, 0x00010203);
  SetPx(*b, 1, 1, 0x00040506);
  Info info;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = 2;
  info.header.biHeight = 2;
  info.header.biBitCount = 24;
  // Two 24-bit pixels take 6 bytes, padded to 8, so two rows need 16. The 0xEE filling shows that
  // the padding bytes are left alone.
  std::vector<BYTE> rows(16, 0xEE);
  EXPECT_EQ(GetDIBits(nullptr, b.get(), 0, 2, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  // The bottom row comes first: a black pixel, then 0x00040506 as blue 6, green 5, red 4.
  const std::vector<BYTE> expected = {0, 0, 0, 6, 5, 4, 0xEE, 0xEE, 3, 2, 1, 0, 0, 0, 0xEE, 0xEE};
  EXPECT_EQ(rows, expected);

  auto d = MakeDib(2, -2, 32);
  CScopedBitmapDC ddc(d.get());
  EXPECT_EQ(SetDIBitsToDevice(ddc, 0, 0, 2, 2, 0, 0, 0, 2, rows.data(), reinterpret_cast<BITMAPINFO*>(&info),
                              DIB_RGB_COLORS),
            2);
  EXPECT_EQ(Px(*d, 0, 0), 0x00010203u);
  EXPECT_EQ(Px(*d, 1, 1), 0x00040506u);
}

TEST(DibTransfer, SetDIBColorTableChangesTheSelectedSection) {
  auto b = MakeDib(1, -1, 8);
  CScopedBitmapDC dc(b.get());
  RGBQUAD red{0, 0, 255, 0};
  // Four entries are asked for from index 255, but the table ends at 256, so one is set and only
  // one is read from red.
  EXPECT_EQ(SetDIBColorTable(dc, 255, 4, &red), 1u);
  EXPECT_EQ(b->Colors()[255].rgbRed, 255);
  EXPECT_EQ(SetDIBColorTable(dc, 256, 1, &red), 0u);
  EXPECT_TRUE(GdiFlush());
}

}  // namespace
