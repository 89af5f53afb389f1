/*
 * Checks measuring and drawing text on surfaces in the supported languages. Fonts are built from
 * the same language data the game uses, and the current language and its table are globals that
 * must be set before a character is measured or drawn. Plain text is checked through the colour
 * and mask bits, anti-aliased text through the alpha plane or through blending with the ground.
 * The final test compares whole renderings with stored text files, which needs particular fonts to
 * be installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/LanguageTable.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceText.h"
#include "lib/PictureFiles.h"
#include "platform/api/FontLibrary.h"
#include "platform/api/TextOutput.h"

namespace {

// The font the game makes from a language's font record.
HFONT GameFont(int language, int height, bool bold = false) {
  FontRecord record{};
  FillFontRecord(language, record);
  // The table must be loaded before its weights and pitch are read below. This replaces the global
  // table but leaves g_language alone, so a test still has to call Use for the language it draws
  // in.
  LoadLanguageTable(language);
  LOGFONTA request;
  request.lfHeight = height;
  request.lfWeight = bold ? g_languageTable.boldWeight : g_languageTable.normalWeight;
  request.lfCharSet = static_cast<BYTE>(record.charset);
  request.lfPitchAndFamily = static_cast<BYTE>(g_languageTable.pitchAndFamily);
  std::memcpy(request.lfFaceName, record.face, sizeof(record.face));
  return CreateFontIndirectA(&request);
}

// Sets the language number and its table together, and puts the globals back after each test so
// that one test's language or cell measuring does not reach the next.
class SurfaceTextTest : public ::testing::Test {
 protected:
  void Use(int language) {
    g_language = language;
    LoadLanguageTable(language);
  }
  void TearDown() override {
    SetCellTextMeasure(false);
    Use(kLanguageJapanese);
  }
};

std::unique_ptr<CSurface> AlphaSurface(int w, int h) {
  auto s = std::make_unique<CSurface>();
  // The last argument asks for a surface without a mask, since coverage goes into the alpha plane.
  EXPECT_TRUE(s->Create32(w, h, 1));
  EXPECT_TRUE(s->AllocAlpha(w, h, 1));
  return s;
}

std::uint32_t Pixel(const CSurface& s, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, s.Pixels() + static_cast<std::size_t>(y) * s.Stride() + x * 4, 4);
  return v;
}

// The A is a separate literal because a hex escape takes every hex digit that follows, and "\xb7A"
// would be read as one oversized escape.
const char kJapanese[] = "\x93\xfa\x96\x7b\x8c\xea\x82\xc5\x82\xb7" "A";  // 日本語ですA in code page 932

TEST_F(SurfaceTextTest, AdvancesFollowTheLanguageRule) {
  HFONT font = GameFont(kLanguageJapanese, 16);
  Use(kLanguageJapanese);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  EXPECT_EQ(GlyphAdvance(dc, "\x93\xfa", 2, 16), 16);
  EXPECT_EQ(GlyphAdvance(dc, "A", 1, 16), 8);
  Use(kLanguageKorean);
  // Korean adds 2 to the font size, giving 18. English uses the measured width plus 1, unless cell
  // measuring is on: then each byte counts half the size, 8 for one W and 16 for two.
  EXPECT_EQ(GlyphAdvance(dc, "\xb0\xa1", 2, 16), 18);
  Use(kLanguageEnglish);
  SIZE measured{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "W", 1, &measured));
  EXPECT_EQ(GlyphAdvance(dc, "W", 1, 16), measured.cx + 1);
  EXPECT_EQ(GlyphAdvanceForFont(font, "W", 1, 16), measured.cx + 1);
  SetCellTextMeasure(true);
  EXPECT_EQ(GlyphAdvance(dc, "W", 1, 16), 8);
  EXPECT_EQ(GlyphAdvanceForFont(font, "WW", 2, 16), 16);
  // An unknown language number gives an advance of 0.
  g_language = 7;
  EXPECT_EQ(GlyphAdvance(dc, "W", 1, 16), 0);
  DeleteDC(dc);

  Use(kLanguageJapanese);
  CSurface s;
  // Five two-byte characters take 16 + 2 each and the single A takes 8 + 2, 100 in all. The
  // spacing is added after the last character as well.
  EXPECT_EQ(s.MeasureText(kJapanese, font, 16, 2), 5 * 18 + 10);
  EXPECT_EQ(s.MeasureText("", font, 16, 2), 0);
  DeleteObject(font);
}

TEST_F(SurfaceTextTest, PlainTextMarksTheMaskAndBlackTextStaysTransparent) {
  Use(kLanguageJapanese);
  HFONT font = GameFont(kLanguageJapanese, 16);
  for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 0)}) {
    CSurface s;
    ASSERT_TRUE(s.Create32(40, 20, 0));
    s.Clear(0, 0, 0);
    EXPECT_EQ(s.DrawText(2, 2, colour, RGB(0, 0, 255), font, 16, "\x93\xfa", true), 16);
    int drawn = 0, opaque = 0, shadow = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (Pixel(s, x, y) == 0x000000FFu >> 0 && colour != 0) ++drawn;
        if (Pixel(s, x, y) == 0x00FF0000u) ++shadow;
        if (!s.MaskBit(x, y)) ++opaque;
      }
    }
    if (colour == 0) {
      // This holds even though a blue shadow was asked for: not one mask bit may clear.
      EXPECT_EQ(opaque, 0) << "black text keeps the mask transparent";
    } else {
      EXPECT_GT(drawn, 10);
      EXPECT_GT(shadow, 0) << "the plain shadow peeks out at (+2, +1)";
      EXPECT_GE(opaque, drawn + shadow);
    }
  }
  CSurface empty;
  ASSERT_TRUE(empty.Create32(4, 4, 0));
  // An empty string draws nothing and returns an advance of 0.
  EXPECT_EQ(empty.DrawText(0, 0, RGB(255, 255, 255), 0, font, 16, "", false), 0);
  DeleteObject(font);
}

TEST_F(SurfaceTextTest, AntiAliasedTextUsesTheCoverageLevelsAndAShadowAtTwoTwo) {
  Use(kLanguageJapanese);
  HFONT font = GameFont(kLanguageJapanese, 16);
  auto s = AlphaSurface(40, 20);
  EXPECT_EQ(s->DrawTextAA(1, 1, RGB(255, 255, 255), RGB(10, 20, 30), font, 16, "\x93\xfa", true), 16);
  std::set<int> levels;
  int shadows = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      levels.insert(s->Alpha()[y * 40 + x]);
      if (Pixel(*s, x, y) == 0x000A141Eu) {
        ++shadows;
        EXPECT_EQ(s->Alpha()[y * 40 + x], 128);
      }
    }
  }
  // Coverage has five steps. The shadow uses 128, so its alpha cannot be told from the lightest
  // text step and the loop above finds it by colour.
  for (int level : levels) EXPECT_TRUE(level == 0 || level == 128 || level == 170 || level == 212 || level == 255) << level;
  EXPECT_TRUE(levels.count(255));
  EXPECT_GT(shadows, 0);

  // Text on the bottom row is drawn; its shadow beyond the surface is dropped.
  auto low = AlphaSurface(40, 20);
  // A 16-pixel character at y = 12 would reach row 28 of a surface with 20 rows, so its lower part
  // is cut. Row 19 must still receive coverage.
  low->DrawTextAA(0, 12, RGB(255, 255, 255), 0, font, 16, "\x93\xfa", true);
  int bottom = 0;
  for (int x = 0; x < 40; ++x) bottom += low->Alpha()[19 * 40 + x] != 0;
  EXPECT_GT(bottom, 0);

  CSurface masked;
  ASSERT_TRUE(masked.Create32(8, 8, 0));
  EXPECT_EQ(masked.DrawTextAA(0, 0, RGB(255, 255, 255), 0, font, 16, "A", false), 0) << "needs an alpha plane";
  DeleteObject(font);
}

TEST_F(SurfaceTextTest, AntiAliasedCharactersOnAContextBlendWithWhatIsUnder) {
  Use(kLanguageJapanese);
  HFONT font = GameFont(kLanguageJapanese, 24);
  CSurface s;
  ASSERT_TRUE(s.Create32(60, 30, 0));
  s.Clear(0, 0, 200);
  EXPECT_EQ(s.DrawTextRun(2, 2, RGB(255, 255, 0), font, 24, "\x93\xfa", true), 24);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) colours.insert(Pixel(s, x, y));
  EXPECT_TRUE(colours.count(0x000000C8u)) << "the blue ground is kept";
  EXPECT_TRUE(colours.count(0x00FFFF00u));
  // With the pure ground and the pure text colour taken out, whatever is left must be a mixture
  // from the edges of the strokes.
  colours.erase(0x000000C8u);
  colours.erase(0x00FFFF00u);
  EXPECT_FALSE(colours.empty()) << "edges mix the text colour with the ground";
  // Each single-byte character advances by half of 24 plus the spacing of 3, so two give 30.
  EXPECT_EQ(s.DrawTextSpacedRgb(2, 2, 255, 255, 0, font, 24, "AB", true, 3), 2 * (12 + 3));
  DeleteObject(font);
}

// Coverage as one digit per pixel (the index into the coverage levels).
std::string CoverageText(const CSurface& s) {
  const SIZE size = s.GetSize();
  std::string text;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const int a = s.Alpha()[y * size.cx + x];
      // An alpha outside the five steps becomes '?', so an unexpected level shows up in the
      // comparison instead of passing as a neighbour.
      text += a == 0 ? '.' : a == 128 ? '1' : a == 170 ? '2' : a == 212 ? '3' : a == 255 ? '4' : '?';
    }
    text += '\n';
  }
  return text;
}

TEST_F(SurfaceTextTest, GoldenRenderingsWithThePinnedFonts) {
  struct Case {
    const char* name;
    int language;
    int size;
    const char* text;
    const char* family;
  };
  for (const Case& c : {Case{"jp16", kLanguageJapanese, 16, kJapanese, "Noto Sans Mono CJK JP"},
                        Case{"jp24", kLanguageJapanese, 24, kJapanese, "Noto Sans Mono CJK JP"},
                        Case{"en16", kLanguageEnglish, 16, "Hello, Ag!", "DejaVu Serif"},
                        Case{"en24", kLanguageEnglish, 24, "Hello, Ag!", "DejaVu Serif"}}) {
    HFONT font = GameFont(c.language, c.size);
    // Comes after GameFont because drawing also depends on g_language, which GameFont does not
    // set.
    Use(c.language);
    CFontFace* face = CFontLibrary::Instance().Resolve(font->Request());
    ASSERT_NE(face, nullptr) << c.name;
    // Another font would change the pixels throughout, so the test stops here with a clear reason
    // rather than reporting a rendering difference.
    ASSERT_EQ(face->family, c.family) << c.name << ": the pinned font is not installed";
    auto s = AlphaSurface(c.size * 7, c.size + 4);
    s->DrawTextAA(1, 1, RGB(255, 255, 255), 0, font, c.size, c.text, false);
    const std::string actual = CoverageText(*s);
    const std::string path = std::string(SL_SOURCE_DIR) + "/tests/graphics/golden/" + c.name + ".txt";
    // With this variable set, the current rendering replaces the stored file before it is read
    // back, so such a run compares the output with itself. The temporary stream closes at the end
    // of the statement, which puts the text on disk before the read.
    if (std::getenv("SL_WRITE_GOLDEN") != nullptr) std::ofstream(path) << actual;
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << c.name;
    DeleteObject(font);
  }
}

}  // namespace
