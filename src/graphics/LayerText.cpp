// Text on layers: byte-coded strings with colours, numbers and text runs,
// plain text in fixed-length lines, and the panels' string drawing. The font
// is made for each call; one that cannot be made leaves the device context's
// default font in use.
#include <algorithm>
#include <cstring>

#include "data/LanguageTable.h"
#include "graphics/GraphicsHost.h"
#include "graphics/KanaByteTable.h"
#include "graphics/LayerManager.h"
#include "graphics/NumberText.h"
#include "graphics/SurfaceText.h"
#include "platform/api/GdiObject.h"

namespace {

// DrawCodedText passes over a byte that is none of these codes, at the cost of one unit of the
// budget.
enum TextCode : BYTE { kCodeEnd = 0, kCodeColour = 1, kCodeMeasure = 2, kCodeNumber = 10, kCodeRun = 255 };
constexpr BYTE kEscape = 0x5C;
constexpr BYTE kLiteral = 0x7F;
constexpr BYTE kFirstLeadByte = 0x81;
constexpr int kLineBufferSize = 256;
constexpr int kMaxLineLength = kLineBufferSize - 1;

class CScopedFont {
 public:
  CScopedFont(int size, bool bold, bool italic) : font_(CreateGameTextFont(size, bold, italic)) {}
  ~CScopedFont() { DeleteObject(font_); }
  // Copies are ruled out because two holders of one handle would both delete it.
  CScopedFont(const CScopedFont&) = delete;
  CScopedFont& operator=(const CScopedFont&) = delete;
  HFONT get() const { return font_; }

 private:
  HFONT font_;
};

// The coded bytes as the drawing consumes them. `count` is the caller's
// budget, lowered by the rule of each code; the end of the bytes is a hard
// stop as well, so a budget that runs ahead never reads past them.
class CodedBytes {
 public:
  // A negative count becomes an empty range, so end_ is never before p_ and the first Next returns
  // false.
  CodedBytes(const BYTE* bytes, int count) : p_(bytes), end_(bytes + std::max(count, 0)), count_(count) {}

  bool Next(BYTE& b) {
    if (p_ == end_ || count_ < 1) return false;
    b = *p_++;
    --count_;
    return true;
  }
  // `n` operand bytes of a code, charged `charge` against the budget.
  const BYTE* Operands(int n, int charge) {
    // A refusal consumes nothing. The charge may be lower than the byte count: with a count of 6,
    // a number code takes 1 + 5 bytes but costs 1 + 4, so one unit is left when the bytes run out,
    // and the end_ test is what stops the reading.
    if (end_ - p_ < n || count_ < charge) return nullptr;
    const BYTE* at = p_;
    p_ += n;
    count_ -= charge;
    return at;
  }
  bool Exhausted() const { return count_ < 1 || p_ == end_; }

 private:
  const BYTE* p_;
  const BYTE* end_;
  int count_;
};

// One character drawn with the text-measure mode set as the switch says.
int DrawCharacter(CSurface& layer, int x, int y, COLORREF colour, HFONT font, int size, const char* text,
                  bool antiAlias, bool measure) {
  // The switch outlives this call, so the former value is put back for whatever text is drawn
  // next.
  const bool saved = CellTextMeasure();
  SetCellTextMeasure(measure);
  const int advance = layer.DrawTextRun(x, y, colour, font, size, text, antiAlias);
  SetCellTextMeasure(saved);
  return advance;
}

}  // namespace

void CLayerManager::SetFontSize(int size) {
  if (size >= 1) fontSize = size;
}

void CLayerManager::SetFontStyle(int boldFlag, int italicFlag) {
  bold = boldFlag;
  italic = italicFlag;
}

void CLayerManager::SetTextLayout(int lineLengthBytes, int firstIndented, int indentSpaces, int limit,
                                  BYTE antiAliasFlag) {
  // At most 255 bytes, so that a line and its end byte fit the 256-byte buffer of DrawWrappedText.
  lineLength = std::clamp(lineLengthBytes, 1, kMaxLineLength);
  firstIndentedLine = firstIndented;
  // Uses the line length just clamped, so it must come after it. The indent stays at least one
  // below the length (length 20, indent 30 gives 19), which leaves room for text on every line.
  indent = std::clamp(indentSpaces, 0, lineLength - 1);
  lengthLimit = limit;
  antiAlias = antiAliasFlag;
}

// Walks the codes from left to right, each drawn piece moving the cursor by its advance. The
// measure switch starts off in every call, whereas a colour code changes textColour itself, so the
// colour stays for later calls.
void CLayerManager::DrawCodedText(int n, int x, int y, const BYTE* bytes, int count) {
  CSurface* layer = ReducedLayer(n);
  if (layer == nullptr || bytes == nullptr) return;
  CScopedFont font(fontSize, bold != 0, (italic & 0xFF) != 0);
  const bool aa = antiAlias != 0;
  int cursor = x;
  bool measure = false;
  // Evaluated at each draw, so a colour code takes effect from the next character of the same
  // string.
  auto colour = [this] { return RGB(textColour[2], textColour[1], textColour[0]); };
  auto draw = [&](const char* text) {
    cursor += DrawCharacter(*layer, cursor, y, colour(), font.get(), fontSize, text, aa, measure);
  };
  CodedBytes in(bytes, count);
  BYTE code = 0;
  while (in.Next(code) && code != kCodeEnd) {
    if (code == kCodeColour) {
      const BYTE* rgb = in.Operands(3, 3);
      // Leaves the loop instead of returning, so that what is already drawn still gets its redraw
      // below.
      if (rgb == nullptr) break;
      // The operands come red first and are stored in reverse: 255, 128, 0 becomes {0, 128, 255},
      // which the colour lambda turns into RGB(255, 128, 0).
      textColour[0] = rgb[2];
      textColour[1] = rgb[1];
      textColour[2] = rgb[0];
    } else if (code == kCodeMeasure) {
      measure = !measure;
    } else if (code == kCodeNumber) {
      const BYTE* operands = in.Operands(5, 4);
      if (operands == nullptr) break;
      // The variable's number is stored low byte first: 0x34, 0x12 means 0x1234.
      const LONG value = GraphicsHost().GetVariable(operands[0] | (operands[1] << 8));
      char number[kNumberTextSize];
      const int length = FormatNumberText(value, operands[2], operands[3] != 0, number, operands[4] != 0, g_language);
      // Two bytes per draw hold one full-width character or two ASCII ones. An ASCII text of odd
      // length ends in a single: "-12" is drawn as "-1" and "2".
      for (int i = 0; i < length; i += 2) {
        const char pair[3] = {number[i], i + 1 < length ? number[i + 1] : '\0', '\0'};
        draw(pair);
      }
    } else if (code == kCodeRun) {
      bool escaped = false;
      BYTE b = 0;
      while (in.Next(b)) {
        if (b == 0 && !escaped) break;
        // The escape byte is dropped and only strips the next byte of its role as terminator or
        // escape. An escaped 0 or 0x5C goes on to the glyph table, while an escaped 0x7F still
        // introduces a literal.
        if (b == kEscape && !escaped) {
          escaped = true;
          continue;
        }
        escaped = false;
        char character[3] = {};
        if (b == kLiteral) {
          if (!in.Next(b)) break;
          character[0] = static_cast<char>(b);
        } else if (b >= kFirstLeadByte) {
          BYTE trail = 0;
          // A lead byte without its trail byte ends the run, and the half character is not drawn.
          if (!in.Next(trail)) break;
          character[0] = static_cast<char>(b);
          character[1] = static_cast<char>(trail);
        } else {
          // Fills two of the three bytes; the third stays zero and ends the string.
          std::memcpy(character, KanaGlyph(b), 2);
        }
        draw(character);
      }
    }
    if (in.Exhausted()) break;
  }
  // The rectangle takes a margin of 2 pixels on each side: x 100, y 50, size 16 and a final cursor
  // of 180 give 98, 48, 182, 68.
  RedrawLayerRect(n, RECT{x - 2, y - 2, cursor + 2, y + fontSize + 2});
}

void CLayerManager::DrawWrappedText(int n, int x, int y, const char* text) {
  CSurface* layer = ReducedLayer(n);
  if (layer == nullptr || text == nullptr) return;
  CScopedFont font(fontSize, bold != 0, (italic & 0xFF) != 0);
  const COLORREF colour = RGB(textColour[2], textColour[1], textColour[0]);
  // The layout is kept in range by SetTextLayout; the fields are public, so
  // the same bounds are applied here too.
  const int length = std::clamp(lineLength, 1, kMaxLineLength);
  const int spaces = std::clamp(indent, 0, length - 1);
  // A length limit of zero or less leaves no text to draw.
  int remaining = std::clamp(static_cast<int>(std::strlen(text)), 0, std::max(lengthLimit, 0));
  // Without an indent, 45 bytes at 20 per line make 3 lines of 20, 20 and 5 bytes.
  const int lines = remaining / length + 1;
  const int pitch = fontSize + 2;
  int widest = 0;
  for (int i = 0; i < lines; ++i) {
    char line[kLineBufferSize] = {};
    // The leading spaces count towards the line length: at length 20 with 2 spaces, a line takes
    // 18 bytes of text.
    const int lead = i >= firstIndentedLine ? spaces : 0;
    std::memset(line, ' ', static_cast<std::size_t>(lead));
    const int taken = std::min(length - lead, remaining);
    std::memcpy(line + lead, text, static_cast<std::size_t>(taken));
    text += taken;
    remaining -= taken;
    // The widest advance sets the right edge of the redraw.
    widest = std::max(widest, layer->DrawTextRun(x, y + pitch * i, colour, font.get(), fontSize, line, antiAlias != 0));
  }
  RedrawLayerRect(n, RECT{x - 2, y - 2, x + widest + 2, y + pitch * lines + 2});
}

bool CLayerManager::DrawString(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out, int size,
                               DWORD colour, BYTE boldFlag) {
  return DrawStringEx(surface, x, y, text, spacing, out, size, colour, 0, 0, boldFlag);
}

// The rectangle returned in out is computed, not measured: bytes times size, without the spacing.
// Four bytes at size 16 from x 10 give a right edge of 74. A null out is refused before anything
// is drawn.
bool CLayerManager::DrawStringEx(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out,
                                 int size, DWORD colour, BYTE antiAliasFlag, int extraHeight, BYTE boldFlag) {
  if (surface == nullptr || text == nullptr || out == nullptr) return false;
  CScopedFont font(size, boldFlag != 0, (italic & 0xFF) != 0);
  // The colour is packed with its first component on top, the reverse of a COLORREF: 0xFF8000 is
  // passed as 255, 128, 0.
  surface->DrawTextSpacedRgb(x, y, static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                             static_cast<BYTE>(colour), font.get(), size, text, antiAliasFlag != 0, spacing);
  *out = RECT{x, y, x + static_cast<LONG>(std::strlen(text)) * size, y + size + extraHeight};
  return true;
}

int CLayerManager::MeasureString(CSurface* surface, const char* text, int size, int spacing, BYTE boldFlag) const {
  if (surface == nullptr || text == nullptr) return 0;
  CScopedFont font(size, boldFlag != 0, (italic & 0xFF) != 0);
  return surface->MeasureText(text, font.get(), size, spacing);
}
