/*
 * Draws and measures text on a device context using glyph bitmaps from the font library. Bytes are
 * converted through the font's code page into code points, whose advances give the width and move
 * the pen. TextOutA and GetTextExtentPoint32A share that path, so measured and drawn widths agree.
 * The remaining calls report font metrics and the objects selected in a context.
 */
#include "platform/api/TextOutput.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/api/CodePage.h"
#include "platform/api/FontLibrary.h"
#include "platform/api/PixelAccess.h"

namespace {

// A context without a selected font draws with this one.
const LOGFONTA& DefaultFont() {
  static const LOGFONTA font = [] {
    LOGFONTA f;
    f.lfHeight = 16;
    f.lfWeight = 400;
    return f;
  }();
  return font;
}

CFontFace* FaceOf(HDC dc) {
  // Measuring, drawing and metrics all resolve the font here, so they use the same face for the
  // same context.
  const LOGFONTA& request = dc->Font() ? dc->Font()->Request() : DefaultFont();
  return CFontLibrary::Instance().Resolve(request);
}

BYTE CharsetOf(HDC dc) { return dc->Font() ? dc->Font()->Request().lfCharSet : 0; }

std::vector<std::uint32_t> CodePoints(HDC dc, const char* text, int length) {
  std::vector<std::uint32_t> points;
  // Empty or missing text gives no code points; TextOutA then draws nothing, yet still returns
  // TRUE if it has a face and a bitmap.
  if (text == nullptr || length <= 0) return points;
  const std::string utf8 = ConvertToUtf8(CFontLibrary::CodePageOfCharset(CharsetOf(dc)), std::string_view(text, static_cast<std::size_t>(length)));
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C3 A9,
    // one byte follows: 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is 0xE9. The inner loop's size test
    // stops a cut-off sequence from reading past the end.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    points.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return points;
}

int Advance(CFontFace& face, const std::vector<std::uint32_t>& points) {
  int width = 0;
  // The glyph is used without a null test, so Glyph has to return one for each code point,
  // including those the font lacks.
  for (std::uint32_t cp : points) width += CFontLibrary::Instance().Glyph(face, cp)->advance;
  return width;
}

void DrawGlyph(CGdiBitmap& target, const CGlyph& glyph, int penX, int baseline, std::uint32_t value, RECT& changed) {
  const int x0 = penX + glyph.left;
  // glyph.top counts rows upward from the baseline, while y grows downward.
  const int y0 = baseline - glyph.top;
  for (int r = 0; r < glyph.rows; ++r) {
    const int y = y0 + r;
    if (y < 0 || y >= target.Height()) continue;
    const std::uint8_t* row = glyph.bits.data() + static_cast<std::size_t>(r) * glyph.pitch;
    for (int c = 0; c < glyph.width; ++c) {
      const int x = x0 + c;
      // Pixels are packed with the leftmost in the high bit: column 10 is byte 1, shifted right by
      // 5. Each pixel is clipped to the bitmap by itself, so glyphs partly outside still show
      // their visible part.
      if (x < 0 || x >= target.Width() || !((row[c >> 3] >> (7 - (c & 7))) & 1)) continue;
      pixel::PutValue(target, x, y, value);
      // Right and bottom are exclusive, hence the + 1.
      changed = RECT{std::min(changed.left, x), std::min(changed.top, y), std::max(changed.right, x + 1),
                     std::max(changed.bottom, y + 1)};
    }
  }
}

void FillBox(CGdiBitmap& target, RECT box, std::uint32_t value) {
  box = RECT{std::max(box.left, 0), std::max(box.top, 0), std::min<LONG>(box.right, target.Width()),
             std::min<LONG>(box.bottom, target.Height())};
  // A box wholly off one side ends up with left at or beyond right; returning here keeps the width
  // below from going negative. An empty height needs no test, as the loop does not run.
  if (box.left >= box.right) return;
  std::vector<std::uint32_t> line(static_cast<std::size_t>(box.right - box.left), value);
  for (int y = box.top; y < box.bottom; ++y) pixel::WriteValues(target, y, box.left, box.right - box.left, line.data());
}

}  // namespace

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (dc == nullptr) return FALSE;
  CFontFace* face = FaceOf(dc);
  if (face == nullptr) return FALSE;
  const std::vector<std::uint32_t> points = CodePoints(dc, text, length);
  const int width = Advance(*face, points);
  // TA_CENTER contains the TA_RIGHT bit, so the masked value is compared as a whole; testing
  // single bits would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM overlap in
  // the same way.
  const UINT horizontal = dc->textAlign & TA_CENTER;
  if (horizontal == TA_CENTER) {
    x -= width / 2;
  } else if (horizontal == TA_RIGHT) {
    x -= width;
  }
  const UINT vertical = dc->textAlign & TA_BASELINE;
  // The y given is turned into a baseline: with ascent 12, descent 4 and y 100, top alignment
  // gives 112, bottom 96 and baseline 100.
  const int baseline = vertical == TA_BASELINE ? y : vertical == TA_BOTTOM ? y - face->descent : y + face->ascent;
  CTargetLock lock(dc);
  CGdiBitmap* target = lock.Bitmap();
  if (target == nullptr) return FALSE;
  const int top = baseline - face->ascent;
  RECT changed{x, top, x, top};
  if (dc->bkMode == OPAQUE && width > 0) {
    changed = RECT{x, top, x + width, top + face->Height()};
    // The background goes down before the glyphs, which would otherwise be painted over. Glyph
    // pixels that reach outside this box widen the changed area further.
    FillBox(*target, changed, pixel::ValueOf(*target, pixel::FromColorRef(dc->bkColor)));
  }
  const std::uint32_t value = pixel::ValueOf(*target, pixel::FromColorRef(dc->textColor));
  int pen = x;
  for (std::uint32_t cp : points) {
    const CGlyph* glyph = CFontLibrary::Instance().Glyph(*face, cp);
    DrawGlyph(*target, *glyph, pen, baseline, value, changed);
    pen += glyph->advance;
  }
  lock.MarkChanged(changed);
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  if (dc == nullptr || size == nullptr) return FALSE;
  CFontFace* face = FaceOf(dc);
  if (face == nullptr) return FALSE;
  *size = SIZE{Advance(*face, CodePoints(dc, text, length)), face->Height()};
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (dc == nullptr || metrics == nullptr) return FALSE;
  CFontFace* face = FaceOf(dc);
  if (face == nullptr) return FALSE;
  const LOGFONTA& request = dc->Font() ? dc->Font()->Request() : DefaultFont();
  *metrics = TEXTMETRICA{};
  metrics->tmHeight = face->Height();
  metrics->tmAscent = face->ascent;
  metrics->tmDescent = face->descent;
  metrics->tmAveCharWidth = face->averageWidth;
  metrics->tmMaxCharWidth = face->maxWidth;
  metrics->tmWeight = face->weight;
  // Pitch, family and character set repeat what was requested; the sizes and weight come from the
  // face actually found.
  metrics->tmPitchAndFamily = request.lfPitchAndFamily;
  metrics->tmCharSet = request.lfCharSet;
  return TRUE;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_FONT:
      // This is null when no font was selected, even though text is then drawn with the default
      // font.
      return dc->Font();
    case OBJ_BITMAP:
      return dc->Bitmap();
    case OBJ_BRUSH:
      return dc->Brush();
    default:
      return nullptr;
  }
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  // Only fonts are described; a null or other object fails the cast and gives 0. The result is the
  // font as requested, not the face it resolved to.
  auto* font = dynamic_cast<CGdiFont*>(object);
  if (font == nullptr || out == nullptr || size < static_cast<int>(sizeof(LOGFONTA))) return 0;
  std::memcpy(out, &font->Request(), sizeof(LOGFONTA));
  return sizeof(LOGFONTA);
}
