// Text on layers: the number text, coded strings with their codes, escapes
// and budgets, wrapped lines, the panels' strings, and what each repaints.
// Drawings are compared with the same characters drawn straight onto a
// surface of the same size, so a wrong byte, position or colour shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/NumberText.h"
#include "graphics/SurfaceText.h"
#include "support/LayerRig.h"
#include "support/VariableGraphicsHost.h"

namespace {

using Bytes = std::vector<BYTE>;

// Filling the buffer with 0x55 first means the check on `out[length]` passes only if the formatter
// wrote the end itself. The returned bytes include that zero, so an empty text comes back as
// {0x00}, not as an empty vector.
Bytes NumberBytes(LONG value, BYTE minDigits, bool zeroPad, bool ascii, int language) {
  char out[kNumberTextSize];
  std::memset(out, 0x55, sizeof out);
  const int length = FormatNumberText(value, minDigits, zeroPad, out, ascii, language);
  EXPECT_EQ(out[length], '\0');
  return Bytes(out, out + length + 1);
}

// Each test draws through the layer manager onto layer 2 and draws the expected characters onto a
// plain surface of the same 400 by 100 size, then compares the two pixel by pixel.
class LayerTextTest : public ::testing::Test {
 protected:
  LayerTextTest() {
    EXPECT_EQ(rig.layers.CreateLayer(2, 400, 100), 1u);
    reference.Create32(400, 100, 0);
    reference.Clear(0, 0, 0);
  }
  // The measure mode is set through a free function and so outlives the fixture; clearing it here
  // keeps one test from changing the drawing of the next.
  ~LayerTextTest() override { SetCellTextMeasure(false); }

  CSurface& Layer() { return *rig.layers.GetLayer(2); }

  // Draws `text` onto the reference in the layer text font and colour.
  int Expect(int x, int y, const char* text, COLORREF colour = RGB(255, 255, 255), bool measure = false) {
    // The font is built from the rig's settings at the time of the call, so the reference follows
    // whatever size and style the test has set. The returned advance lets a caller place the next
    // piece.
    HFONT font = CreateGameTextFont(rig.layers.fontSize, rig.layers.bold != 0, rig.layers.italic != 0);
    SetCellTextMeasure(measure);
    const int advance = reference.DrawTextRun(x, y, colour, font, rig.layers.fontSize, text, false);
    SetCellTextMeasure(false);
    DeleteObject(font);
    return advance;
  }

  // The first pixel where layer and reference differ, or "" when none does.
  std::string Difference() {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 400; ++x)
        if (PixelAt(Layer(), x, y) != PixelAt(reference, x, y))
          return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return "";
  }

  // Two blank surfaces also compare equal, so a test pairs this with Difference() to prove that
  // something was drawn at all.
  bool AnyInk() {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 400; ++x)
        if (PixelAt(Layer(), x, y) != 0) return true;
    return false;
  }

  // Exactly `bytes`, so that a read past them shows under the sanitizers.
  void Draw(const Bytes& bytes, int count = -1) {
    std::vector<BYTE> exact(bytes);
    // A negative count stands for the whole vector. The position is fixed at (10, 20), which is
    // why the expected pieces start at x = 10.
    rig.layers.DrawCodedText(2, 10, 20, exact.data(), count < 0 ? static_cast<int>(exact.size()) : count);
  }

  // Declared before the rig, so it is constructed first and destroyed last. The number code reads
  // its values from here.
  CVariableGraphicsHost variables;
  LayerRig rig;
  CSurface reference;
};

}  // namespace

// The width counts characters, not bytes, and leaves out the sign: -42 at width 4 gives the minus,
// two spaces, then "42", five bytes in ASCII. Full-width digits are 0x82 followed by 0x4F plus the
// digit, so 7 becomes 0x82 0x56. An unknown language gives an empty text. INT_MIN has no positive
// counterpart in a LONG, so its row catches a formatter that simply negates the value.
TEST(NumberText, FormsFollowLanguageWidthAndPadding) {
  struct Case {
    LONG value;
    BYTE minDigits;
    bool zeroPad, ascii;
    int language;
    Bytes expected;
  } cases[] = {
      {7, 3, false, false, 0, {0x81, 0x40, 0x81, 0x40, 0x82, 0x56, 0x00}},
      {7, 3, true, false, 0, {0x82, 0x4F, 0x82, 0x4F, 0x82, 0x56, 0x00}},
      {-5, 1, false, true, 0, {0x2D, 0x35, 0x00}},
      {-42, 4, false, true, 0, {0x2D, 0x20, 0x20, 0x34, 0x32, 0x00}},
      {-42, 0, false, false, 0, {0x81, 0x7C, 0x82, 0x53, 0x82, 0x51, 0x00}},
      {0, 0, false, true, 1, {0x30, 0x00}},
      {305, 5, true, false, 1, {'0', '0', '3', '0', '5', 0}},  // only Japanese is full-width
      {12, 0, false, false, 3, {'1', '2', 0}},
      {7, 3, false, false, 7, {0x00}},
      {7, 3, false, false, -1, {0x00}},
      {INT_MIN, 0, false, true, 1, {'-', '2', '1', '4', '7', '4', '8', '3', '6', '4', '8', 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberBytes(c.value, c.minDigits, c.zeroPad, c.ascii, c.language), c.expected)
        << c.value << " width " << int{c.minDigits} << " language " << c.language;
}

// 255 is the largest width a BYTE can ask for. With the sign that makes 256 characters of two
// bytes each, plus the closing zero: 513 bytes, which must be exactly the buffer size. The last
// digit of INT_MIN is 8, found just before the zero.
TEST(NumberText, TheWidestTextFitsItsBuffer) {
  const Bytes text = NumberBytes(INT_MIN, 255, true, false, 0);
  ASSERT_EQ(text.size(), std::size_t{kNumberTextSize});
  EXPECT_EQ(text[0], 0x81);
  EXPECT_EQ(text[1], 0x7C);
  EXPECT_EQ(text[kNumberTextSize - 3], 0x82);
  EXPECT_EQ(text[kNumberTextSize - 2], 0x4F + 8);
}

TEST_F(LayerTextTest, RunsDrawKanaBytesTwoByteCharactersEscapesAndLiterals) {
  // 'A' stands for its full-width glyph; 0x7F makes the next byte literal;
  // the backslash escapes and is not drawn itself, also before 0x7F.
  Draw({0xFF, 'A', 0x82, 0xA0, 0x5C, 0x7F, 'B', 0x7F, 'C', 0x5C, 0x5C, 0x00, 0x00});
  // Each character is drawn as its own run, and x grows by the advance of the one before, so a
  // wrong advance shifts everything after it and shows up as a difference.
  int x = 10;
  x += Expect(x, 20, "\x82\x60");
  x += Expect(x, 20, "\x82\xA0");
  x += Expect(x, 20, "B");
  x += Expect(x, 20, "C");
  Expect(x, 20, "\x81\x5F");  // the escaped backslash goes through the table
  EXPECT_TRUE(AnyInk());
  EXPECT_EQ(Difference(), "");
}

// 0x01 takes red, green and blue in that order, while textColour keeps them reversed, with red at
// index 2. The zero after the first W ends that run only; 0x02 then switches the measure mode on
// for the second run, and the colour stays in force.
TEST_F(LayerTextTest, ColourAndMeasureCodesApplyToWhatFollows) {
  Draw({0x01, 0xFF, 0x00, 0x00, 0xFF, 0x7F, 'W', 0x00, 0x02, 0xFF, 0x7F, 'W', 0x7F, 'W', 0x00});
  EXPECT_EQ(rig.layers.textColour[2], 0xFF);
  EXPECT_EQ(rig.layers.textColour[1], 0x00);
  EXPECT_EQ(rig.layers.textColour[0], 0x00);
  int x = 10 + Expect(10, 20, "W", RGB(255, 0, 0));
  x += Expect(x, 20, "W", RGB(255, 0, 0), true);
  Expect(x, 20, "W", RGB(255, 0, 0), true);
  EXPECT_EQ(Difference(), "");
  EXPECT_FALSE(CellTextMeasure()) << "the measure mode is put back";
}

// The variable number is stored low byte first: 0x2C 0x01 is 0x012C, or 300. The reference is
// split into " 4" and "2" because the text goes out in steps of two bytes, and each step is placed
// by the advance of the previous one.
TEST_F(LayerTextTest, NumbersComeFromTheVariableTwoBytesAtATime) {
  variables.values[300] = 42;
  // Variable 300, three digits, spaces, ASCII: " 42", the last step one byte.
  Draw({0x0A, 0x2C, 0x01, 0x03, 0x00, 0x01, 0x00});
  int x = 10 + Expect(10, 20, " 4");
  Expect(x, 20, "2");
  EXPECT_EQ(Difference(), "");
}

// The count is a hard limit even when more bytes follow: with a count of 2 the 'B' of the first
// row is never drawn. A code or character that would need a byte past the limit is dropped whole
// and not drawn in part.
TEST_F(LayerTextTest, ACodeOrRunCutShortByTheCountStops) {
  struct Case {
    Bytes bytes;
    int count;
    const char* drawn;  // what must appear, or null for nothing
  } cases[] = {
      {{0xFF, 'A', 'B', 0x00}, 2, "\x82\x60"},
      {{0xFF, 0x82}, 2, nullptr},             // a two-byte character without its second byte
      {{0xFF, 0x5C}, 2, nullptr},             // an escape at the end
      {{0xFF, 0x7F}, 2, nullptr},             // a literal without its byte
      {{0x01, 0xFF, 0x00}, 3, nullptr},       // a colour without its blue
      {{0x0A, 0x01, 0x00, 0x01}, 4, nullptr}, // a number without its flags
      {{0xFF, 'A', 0x00, 0xFF, 'B', 0x00}, 3, "\x82\x60"},
  };
  for (const Case& c : cases) {
    // Blank surfaces and white text for each row keep one row's ink or colour from deciding the
    // next.
    rig.layers.ClearLayer(2, 0, 0, 0);
    reference.Clear(0, 0, 0);
    rig.layers.textColour[0] = rig.layers.textColour[1] = rig.layers.textColour[2] = 255;
    Draw(c.bytes, c.count);
    if (c.drawn) Expect(10, 20, c.drawn);
    EXPECT_EQ(Difference(), "") << "case of " << c.bytes.size() << " bytes, count " << c.count;
    EXPECT_EQ(rig.layers.textColour[2], 255);
  }
}

TEST_F(LayerTextTest, WrappedTextDrawsLinesOfTheLayoutWithTheIndent) {
  rig.layers.SetTextLayout(30, 2, 1, 80, 0);
  std::string text;
  for (int i = 0; i < 65; ++i) text += static_cast<char>('a' + i % 26);
  rig.layers.DrawWrappedText(2, 10, 5, text.c_str());
  Expect(10, 5, text.substr(0, 30).c_str());
  Expect(10, 5 + 18, text.substr(30, 30).c_str());
  Expect(10, 5 + 36, (" " + text.substr(60, 5)).c_str());
  EXPECT_TRUE(AnyInk());
  EXPECT_EQ(Difference(), "");
}

// The indent uses up room on the line but does not count towards the limit: lines of 4 hold a
// space and three letters, and the limit of 6 ends the text after "def".
TEST_F(LayerTextTest, WrappedTextStopsAtTheLengthLimit) {
  rig.layers.SetTextLayout(4, 0, 1, 6, 0);
  rig.layers.DrawWrappedText(2, 0, 0, "abcdefghij");
  Expect(0, 0, " abc");
  Expect(0, 18, " def");
  EXPECT_EQ(Difference(), "");
}

// The length is held to 1..255 and the indent to 0..length - 1, so each line has room for at least
// one letter of text and wrapping moves forward. A length of 30 with an indent of 40 keeps 29.
TEST_F(LayerTextTest, TheLayoutIsKeptInsideTheLineBuffer) {
  struct Case {
    int lineLength, indent, keptLength, keptIndent;
  } cases[] = {{0, 1, 1, 0}, {-5, 0, 1, 0}, {300, 2, 255, 2}, {30, 40, 30, 29}, {30, -3, 30, 0}};
  for (const Case& c : cases) {
    rig.layers.SetTextLayout(c.lineLength, 0, c.indent, 1000, 0);
    EXPECT_EQ(rig.layers.lineLength, c.keptLength) << c.lineLength;
    EXPECT_EQ(rig.layers.indent, c.keptIndent) << c.indent;
    // 600 letters against a limit of 1000 fill lines of the kept length, so a line buffer overrun
    // would show here under the sanitizers.
    rig.layers.DrawWrappedText(2, 0, 0, std::string(600, 'x').c_str());
  }
  rig.layers.SetTextLayout(0, 2, 1, 80, 0);
  rig.layers.DrawWrappedText(2, 0, 0, "abc");
  EXPECT_TRUE(AnyInk());
}

// 24 differs from the default of 16, so falling back to the default would be noticed as well as
// storing the zero.
TEST_F(LayerTextTest, FontSizeBelowOneIsIgnored) {
  rig.layers.SetFontSize(24);
  rig.layers.SetFontSize(0);
  EXPECT_EQ(rig.layers.fontSize, 24);
  rig.layers.SetFontStyle(0, 1);
  EXPECT_EQ(rig.layers.bold, 0);
  EXPECT_EQ(rig.layers.italic, 1);
}

TEST_F(LayerTextTest, MissingLayersAndTextDrawNothing) {
  // The literal is split because 'A' is a hex digit and would otherwise be read as part of the
  // \xFF escape.
  rig.layers.DrawCodedText(5, 0, 0, reinterpret_cast<const BYTE*>("\xFF" "A"), 3);
  rig.layers.DrawCodedText(-2, 0, 0, reinterpret_cast<const BYTE*>("\xFF" "A"), 3);
  rig.layers.DrawCodedText(2, 0, 0, nullptr, 3);
  rig.layers.DrawWrappedText(2, 0, 0, nullptr);
  EXPECT_FALSE(AnyInk());
}

// The repainted rectangle is the text box widened by 2 pixels on each side: from (98, 48) to 100 +
// advance + 2 and 50 + 16 + 2. Showing the layer paints too, so the list is cleared first. The
// reference is used here only to get the advance.
TEST_F(LayerTextTest, TextOnTheDisplayedLayerRepaintsWhatItDrew) {
  rig.layers.ShowLayer(0, 0, 0);
  rig.window.paints.clear();
  std::vector<BYTE> bytes{0xFF, 0x7F, 'A', 0x00};
  rig.layers.DrawCodedText(0, 100, 50, bytes.data(), 4);
  const int advance = Expect(0, 0, "A");
  ASSERT_EQ(rig.window.paints.size(), 1u);
  const RECT r = rig.window.paints[0];
  EXPECT_EQ(r.left, 98);
  EXPECT_EQ(r.top, 48);
  EXPECT_EQ(r.right, 100 + advance + 2);
  EXPECT_EQ(r.bottom, 50 + 16 + 2);
  bool inked = false;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) inked = inked || rig.window.At(x, y) != 0;
  EXPECT_TRUE(inked) << "the glyph is on the window";

  rig.window.paints.clear();
  // Seven letters in lines of 3 make three lines, and they are repainted together in one rectangle
  // rather than line by line.
  rig.layers.SetTextLayout(3, 5, 0, 80, 0);
  rig.layers.DrawWrappedText(0, 200, 100, "abcdefg");
  ASSERT_EQ(rig.window.paints.size(), 1u);
  EXPECT_EQ(rig.window.paints[0].top, 98);
  EXPECT_EQ(rig.window.paints[0].bottom, 100 + 3 * 18 + 2) << "three lines";
  rig.window.paints.clear();
  rig.layers.DrawWrappedText(2, 0, 0, "abc");
  EXPECT_TRUE(rig.window.paints.empty()) << "a layer off the screen repaints nothing";
}

// The surface, the text and the result rectangle are all required; without one of them the call
// returns false. The rectangle is computed from the size and not from the glyphs: four letters of
// 20 give a right edge of 85, and the height is 20 plus the extra 3.
TEST_F(LayerTextTest, PanelStringsDrawAndMeasureOnAnySurface) {
  RECT out{};
  EXPECT_FALSE(rig.layers.DrawString(nullptr, 0, 0, "x", 0, &out, 16, 0xFF0000, 1));
  EXPECT_FALSE(rig.layers.DrawString(&Layer(), 0, 0, nullptr, 0, &out, 16, 0xFF0000, 1));
  EXPECT_FALSE(rig.layers.DrawString(&Layer(), 0, 0, "x", 0, nullptr, 16, 0xFF0000, 1));
  ASSERT_TRUE(rig.layers.DrawStringEx(&Layer(), 5, 6, "Load", 1, &out, 20, 0xFF0000, 0, 3, 1));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.top, 6);
  EXPECT_EQ(out.right, 5 + 4 * 20);
  EXPECT_EQ(out.bottom, 6 + 20 + 3);
  HFONT font = CreateGameTextFont(20, true, false);
  reference.DrawTextSpacedRgb(5, 6, 255, 0, 0, font, 20, "Load", false, 1);
  EXPECT_EQ(Difference(), "");
  EXPECT_EQ(rig.layers.MeasureString(&Layer(), "Load", 20, 1, 1), reference.MeasureText("Load", font, 20, 1));
  DeleteObject(font);
  EXPECT_EQ(rig.layers.MeasureString(nullptr, "Load", 20, 1, 1), 0);
  EXPECT_EQ(rig.layers.MeasureString(&Layer(), nullptr, 20, 1, 1), 0);
}
