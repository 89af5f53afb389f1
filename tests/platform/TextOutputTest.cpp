/*
 * Checks text from font request to pixels: creating fonts, mapping them to installed families,
 * measuring strings and drawing them into memory bitmaps. Drawing tests select a font into a
 * bitmap's device context, call TextOutA and then count raw pixel values through CountValue.
 * Extents from GetTextExtentPoint32A tell how large the drawn cell should be.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/api/FontLibrary.h"
#include "platform/api/PixelAccess.h"
#include "platform/api/ScopedBitmapDC.h"
#include "platform/api/TextOutput.h"

namespace {

// Laid out like a BITMAPINFO with room for two palette entries, black then white, which a 1-bit
// bitmap needs; BITMAPINFO itself declares just one.
struct Info {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[2]{{0, 0, 0, 0}, {255, 255, 255, 0}};
};

std::unique_ptr<CGdiBitmap> MakeDib(int w, int h, int bits) {
  Info info;
  // The negative height asks for a top-down bitmap, whose first row is the top one.
  info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
  return std::unique_ptr<CGdiBitmap>(CGdiBitmap::Create(reinterpret_cast<BITMAPINFO*>(&info)).release());
}

HFONT Font(int height, BYTE charset, const char* face, LONG weight = 400, BYTE pitch = 0) {
  LOGFONTA request;
  request.lfHeight = height;
  request.lfWeight = weight;
  request.lfCharSet = charset;
  request.lfPitchAndFamily = pitch;
  std::strncpy(request.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&request);
}

// Compares raw values, so the meaning depends on the depth: a palette index in a 1-bit bitmap,
// 0x00RRGGBB in a 32-bit one.
int CountValue(const CGdiBitmap& b, std::uint32_t value) {
  int n = 0;
  std::uint32_t v;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      pixel::ReadValues(b, y, x, 1, &v);
      n += v == value;
    }
  return n;
}

TEST(TextOutput, CellHeightWeightsAndExtents) {
  HFONT font = Font(24, 0, "Times New Roman");
  HFONT bold = Font(24, 0, "Times New Roman", 700);
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICA tm;
  SelectObject(dc, font);
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 24) << "a positive height is the cell height";
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 24);
  SIZE one{}, two{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hi", 2, &one));
  EXPECT_EQ(one.cy, 24);
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "HiHi", 4, &two));
  EXPECT_EQ(two.cx, 2 * one.cx) << "extents add up the advances";
  SelectObject(dc, bold);
  SIZE heavy{};
  GetTextExtentPoint32A(dc, "Hi", 2, &heavy);
  EXPECT_GT(heavy.cx, one.cx);
  DeleteDC(dc);
  for (HFONT f : {font, bold}) DeleteObject(f);
}

TEST(TextOutput, FaceNamesAndCharacterSetsMapToInstalledFonts) {
  struct Case {
    const char* face;
    BYTE charset;
    BYTE pitch;
    const char* family;
  };
  // The two rows with an unknown face show the fallback: the same name resolves to a Japanese
  // family with charset 128 and to DejaVu Sans with charset 0. Pitch 1 asks for fixed width, 2 for
  // variable width, and 22 is variable width plus the roman family bits.
  for (const Case& c : {Case{"\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", 128, 1, "Noto Sans Mono CJK JP"},
                        Case{"GulimChe", 129, 1, "Noto Sans Mono CJK KR"},
                        Case{"MingLiU", 136, 1, "Noto Sans Mono CJK TC"},
                        Case{"Times New Roman", 0, 22, "DejaVu Serif"},
                        Case{"Unknown Face", 128, 2, "Noto Sans CJK JP"},
                        Case{"Unknown Face", 0, 0, "DejaVu Sans"}}) {
    HFONT f = Font(16, c.charset, c.face, 400, c.pitch);
    CFontFace* face = CFontLibrary::Instance().Resolve(f->Request());
    ASSERT_NE(face, nullptr) << c.face;
    EXPECT_EQ(face->family, c.family) << c.face;
    DeleteObject(f);
  }
}

TEST(TextOutput, DrawsIntoDirectAndMonochromeTargetsInTheFontsCodePage) {
  HFONT font = Font(16, 128, "MS Gothic", 400, 1);
  auto colour = MakeDib(40, 20, 32);
  auto mono = MakeDib(40, 20, 1);
  CScopedBitmapDC cdc(colour.get()), mdc(mono.get());
  for (HDC dc : {cdc.Get(), mdc.Get()}) {
    SelectObject(dc, font);
    // Without a background box, the white pixels counted below belong to the glyph alone.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    EXPECT_TRUE(TextOutA(dc, 1, 1, "\x82\x60", 2));  // full-width A in code page 932
  }
  const int lit = CountValue(*colour, 0x00FFFFFF);
  EXPECT_GT(lit, 10);
  EXPECT_EQ(CountValue(*mono, 1), lit) << "the same glyph covers the same pixels in both";
  SIZE full{};
  GetTextExtentPoint32A(cdc, "\x82\x60", 2, &full);
  EXPECT_EQ(full.cx, 16) << "a full-width character of a 16-pixel fixed-pitch face";

  SetBkMode(cdc, OPAQUE);
  // RGB() keeps red in the low byte, while a 32-bit pixel keeps it in the third, so red text reads
  // back as 0x00FF0000 and the blue background as 0x000000FF.
  SetBkColor(cdc, RGB(0, 0, 255));
  SetTextColor(cdc, RGB(255, 0, 0));
  TextOutA(cdc, 0, 0, "A", 1);
  SIZE half{};
  GetTextExtentPoint32A(cdc, "A", 1, &half);
  int box = 0;
  for (int y = 0; y < half.cy; ++y)
    for (int x = 0; x < half.cx; ++x) {
      std::uint32_t v;
      pixel::ReadValues(*colour, y, x, 1, &v);
      // Each pixel of the cell must be exactly one of the two colours; a blended edge or a white
      // pixel left from the first glyph would make the count fall short.
      box += v == 0x00FF0000u || v == 0x000000FFu;
    }
  EXPECT_EQ(box, half.cx * half.cy) << "the opaque background box fills the cell up to the advance";
  EXPECT_GT(CountValue(*colour, 0x00FF0000u), 5);
  // Both coordinates miss the 40 by 20 bitmap, and the call still reports success.
  EXPECT_TRUE(TextOutA(cdc, -50, 100, "A", 1)) << "text outside the bitmap is clipped";
  DeleteObject(font);
}

}  // namespace
