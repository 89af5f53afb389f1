/*
 * Draws and measures text one character at a time: a shared walk splits the string, and an advance
 * rule picked by the global language moves the pen. DrawCharacters sends the glyphs through GDI
 * into the colour bitmap and, where there is one, the mask. Anti-aliasing draws glyphs at double
 * size and reduces each 2 x 2 block, either blending into the pixels or, in DrawTextAA, storing
 * coverage in the alpha plane. The walk puts the code page back at its end, so drawing methods
 * that return before it do that themselves.
 */
#include "graphics/SurfaceText.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <vector>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "data/ScriptCodePage.h"
#include "graphics/Surface.h"
#include "platform/api/PixelAccess.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"
#include "platform/api/TextOutput.h"

namespace {

// Read by the advance rules in their English branch only; atomic, so one thread can switch the
// mode while another measures.
std::atomic<bool> g_cellTextMeasure{false};

// Alpha of a 2 x 2 block by the number of its samples set.
constexpr BYTE kCoverage[5] = {0, 128, 170, 212, 255};
constexpr BYTE kShadowAlpha = 128;

// Calls draw(character, bytes) for each character up to the zero byte, then
// puts the code page back.
template <typename Draw>
void ForEachCharacter(const char* text, Draw&& draw) {
  // A null text counts as empty, and the code page is still put back after the loop.
  for (const char* p = text; p != nullptr && *p != '\0';) {
    const int bytes = static_cast<unsigned char>(*p) < 0x80 ? 1 : CharByteCount(p);
    draw(p, bytes);
    p += bytes;
  }
  RestoreCodePage();
}

int Measured(HDC dc, const char* character, int bytes) {
  SIZE size{};
  GetTextExtentPoint32A(dc, character, bytes, &size);
  return size.cx;
}

// The halving comes first and drops the remainder: size 15 with 1 extra pixel gives (7 + 1) * 2 =
// 16 for a two-byte character.
int AsianAdvance(int bytes, int size) { return (size / 2 + g_languageTable.extraCharPixels) * bytes; }

// Reads back the description a font was made from; if that fails, the caller gets a default
// request of height 16 instead of an error.
LOGFONTA RequestOf(HFONT font) {
  LOGFONTA request;
  if (GetObjectA(font, sizeof(request), &request) == 0) {
    request = LOGFONTA{};
    request.lfHeight = 16;
  }
  return request;
}

std::uint32_t Value(COLORREF colour) { return pixel::FromColorRef(colour); }

}  // namespace

void SetCellTextMeasure(bool on) { g_cellTextMeasure = on; }
bool CellTextMeasure() { return g_cellTextMeasure; }

int GlyphAdvance(HDC dc, const char* character, int bytes, int size) {
  switch (g_language) {
    case kLanguageEnglish:
      if (character == nullptr) return 0;
      // Here the product is formed before halving, so at size 15 one byte advances 7 and two bytes
      // advance 15.
      if (g_cellTextMeasure) return bytes * size / 2;
      return Measured(dc, character, bytes) + g_languageTable.extraCharPixels;
    case kLanguageJapanese:
    case kLanguageKorean:
    case kLanguageChinese:
      return AsianAdvance(bytes, size);
    default:
      return 0;
  }
}

int GlyphAdvanceForFont(HFONT font, const char* character, int bytes, int size) {
  // A null context will do, because the branches for the other languages work from the byte count
  // and size alone.
  if (g_language != kLanguageEnglish) return GlyphAdvance(nullptr, character, bytes, size);
  if (character == nullptr) return 0;
  if (g_cellTextMeasure) return bytes * size / 2;
  // This context exists only to measure with; deleting it leaves the font alive, and the font
  // stays the caller's.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  int advance = 0;
  for (int i = 0; i < bytes; ++i) advance += Measured(dc, character + i, 1) + g_languageTable.extraCharPixels;
  DeleteDC(dc);
  return advance;
}

HFONT CreateGameTextFont(int height, bool bold, bool italic) {
  FontRecord fallback{};
  const FontRecord* record = GetCurrentFontRecord();
  // The fallback is consulted only without a current record, and it must outlive the pointer to
  // it, hence its place at the top of the function.
  if (!record && FillFontRecord(g_language, fallback)) record = &fallback;
  LOGFONTA request;
  request.lfHeight = height;
  request.lfWeight = bold ? g_languageTable.boldWeight : g_languageTable.normalWeight;
  request.lfItalic = italic ? 1 : 0;
  request.lfPitchAndFamily = static_cast<BYTE>(g_languageTable.pitchAndFamily);
  if (record) {
    request.lfCharSet = static_cast<BYTE>(record->charset);
    std::memcpy(request.lfFaceName, record->face, sizeof record->face);
  }
  return CreateFontIndirectA(&request);
}

HFONT MakeDoubleSizeFont(HFONT font) {
  LOGFONTA request = RequestOf(font);
  // Doubling keeps the sign of the height, so cell and character heights both scale. A width of 0
  // stays 0, which lets GDI go on choosing the width from the height.
  request.lfHeight *= 2;
  request.lfWidth *= 2;
  return CreateFontIndirectA(&request);
}

int DrawTextAAToDC(HDC dc, int x, int y, const char* character, int bytes) {
  SIZE size{};
  if (dc == nullptr || !GetTextExtentPoint32A(dc, character, bytes, &size)) return -1;
  // Both sides are rounded up to a multiple of 4, so a 13-pixel glyph works on a 16-pixel area.
  const int w = (size.cx + 3) / 4 * 4;
  const int h = (size.cy + 3) / 4 * 4;
  if (w <= 0 || h <= 0) return 0;
  HFONT font = MakeDoubleSizeFont(static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)));
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down, so output row r comes from rows 2r
  // and 2r + 1.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2 * w, -2 * h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP big = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (font == nullptr || big == nullptr) {
    DeleteObject(font);
    DeleteObject(big);
    return -1;
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  {
    CScopedBitmapDC work(big);
    // The double-size glyph must look as it would on the target, so the alignment, colours and
    // background mode are carried over.
    SetTextAlign(work, GetTextAlign(dc));
    SetTextColor(work, GetTextColor(dc));
    SetBkColor(work, GetBkColor(dc));
    SetBkMode(work, GetBkMode(dc));
    SetStretchBltMode(work, COLORONCOLOR);
    // The background goes in first. COLORONCOLOR repeats pixels without mixing them, so a block
    // the glyph does not touch holds four equal samples and averages back to the original pixel.
    StretchBlt(work, 0, 0, 2 * w, 2 * h, dc, x, y, w, h, SRCCOPY);
    SelectObject(work, font);
    TextOutA(work, 0, 0, character, bytes);
  }
  const std::uint8_t* in = static_cast<const std::uint8_t*>(bits);
  const std::size_t stride = static_cast<std::size_t>(2 * w) * 4;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      // a points at the upper left sample of the block and b at the one below it; adding 4 bytes
      // reaches the right-hand neighbour. Samples 0, 0, 255 and 255 give 510 / 4 = 127.
      const std::uint8_t* a = in + stride * (2 * r) + static_cast<std::size_t>(2 * c) * 4;
      const std::uint8_t* b = a + stride;
      for (int ch = 0; ch < 3; ++ch)
        out[(static_cast<std::size_t>(r) * w + c) * 4 + ch] = static_cast<std::uint8_t>((a[ch] + a[4 + ch] + b[ch] + b[4 + ch]) / 4);
    }
  }
  // The header is reused for the averaged picture, which has half the size in each direction and
  // the same top-down order.
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h), out.data(), &info,
                    DIB_RGB_COLORS);
  DeleteObject(big);
  DeleteObject(font);
  return 0;
}

// The plain, spaced and run forms: the colour bitmap and, with a mask, the
// same glyphs into the mask (black makes them opaque; black text is drawn
// white there, so it stays transparent).
int CSurface::DrawCharacters(int x, int y, COLORREF colour, const COLORREF* shadow, HFONT font, int size,
                             const char* text, bool antiAlias, int spacing) {
  if (colourBitmap_ == nullptr) {
    // ForEachCharacter is not reached on this path, so its restoring of the code page has to
    // happen here.
    RestoreCodePage();
    return 0;
  }
  CScopedBitmapDC colourDc(colourBitmap_);
  SelectObject(colourDc, font);
  SetBkMode(colourDc, TRANSPARENT);
  std::optional<CScopedBitmapDC> maskDc;
  if (maskBitmap_ != nullptr) {
    maskDc.emplace(maskBitmap_);
    SelectObject(*maskDc, font);
    SetBkMode(*maskDc, TRANSPARENT);
    SetTextColor(*maskDc, colour == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  }
  auto draw = [&](HDC dc, int at, int top, const char* p, int n) {
    if (antiAlias) {
      DrawTextAAToDC(dc, at, top, p, n);
    } else {
      TextOutA(dc, at, top, p, n);
    }
  };
  int total = 0;
  ForEachCharacter(text, [&](const char* p, int n) {
    const int advance = GlyphAdvance(colourDc, p, n, size);
    if (shadow != nullptr) {
      // The shadow is drawn before its own character so that the character covers it; the text
      // colour is therefore set again for each one.
      SetTextColor(colourDc, *shadow);
      draw(colourDc, x + 2, y + 1, p, n);
      if (maskDc) draw(*maskDc, x + 2, y + 1, p, n);
    }
    SetTextColor(colourDc, colour);
    draw(colourDc, x, y, p, n);
    if (maskDc) draw(*maskDc, x, y, p, n);
    x += advance + spacing;
    // The spacing is counted after the last character too: advances of 8 and 7 with spacing 2
    // return 19.
    total += advance + spacing;
  });
  return total;
}

int CSurface::DrawText(int x, int y, COLORREF colour, COLORREF shadowColour, HFONT font, int size, const char* text,
                       bool shadow) {
  // A null pointer tells DrawCharacters to draw no shadow; otherwise it points at this call's own
  // parameter, which lives until the return.
  return DrawCharacters(x, y, colour, shadow ? &shadowColour : nullptr, font, size, text, false, 0);
}

int CSurface::DrawTextSpaced(int x, int y, COLORREF colour, HFONT font, int size, const char* text, bool antiAlias,
                             int spacing) {
  return DrawCharacters(x, y, colour, nullptr, font, size, text, antiAlias, spacing);
}

int CSurface::DrawTextSpacedRgb(int x, int y, BYTE red, BYTE green, BYTE blue, HFONT font, int size, const char* text,
                                bool antiAlias, int spacing) {
  return DrawTextSpaced(x, y, RGB(red, green, blue), font, size, text, antiAlias, spacing);
}

int CSurface::DrawTextRun(int x, int y, COLORREF colour, HFONT font, int size, const char* text, bool antiAlias) {
  return DrawCharacters(x, y, colour, nullptr, font, size, text, antiAlias, 0);
}

int CSurface::DrawTextRunRgb(int x, int y, BYTE red, BYTE green, BYTE blue, HFONT font, int size, const char* text,
                             bool antiAlias) {
  return DrawTextRun(x, y, RGB(red, green, blue), font, size, text, antiAlias);
}

int CSurface::MeasureText(const char* text, HFONT font, int size, int spacing) const {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  int width = 0;
  // Uses the same advance and spacing as DrawCharacters, so a measured width includes the spacing
  // after the last character as well.
  ForEachCharacter(text, [&](const char* p, int n) { width += GlyphAdvance(dc, p, n, size) + spacing; });
  DeleteDC(dc);
  return width;
}

// Glyphs at double size into a 1-bit picture, then each 2 x 2 block becomes
// one pixel of the text colour with the coverage of its set samples.
int CSurface::DrawTextAA(int x, int y, COLORREF colour, COLORREF shadowColour, HFONT font, int size, const char* text,
                         bool shadow) {
  // The result is written as 32-bit pixels plus one alpha byte each, so a surface without either
  // cannot take it.
  if (alpha_ == nullptr || bitsPerPixel_ != 32) {
    RestoreCodePage();
    return 0;
  }
  const SIZE surface = GetSize();
  // A 1-bit bitmap needs two palette entries, one more than BITMAPINFO declares, hence a structure
  // of its own with the same layout.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info{{sizeof(BITMAPINFOHEADER), 2 * surface.cx, -2 * surface.cy, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
         {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  HBITMAP samples = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr, nullptr, 0);
  HFONT big = MakeDoubleSizeFont(font);
  if (samples == nullptr || big == nullptr) {
    DeleteObject(samples);
    DeleteObject(big);
    RestoreCodePage();
    return 0;
  }
  int total = 0;
  {
    CScopedBitmapDC dc(samples);
    SelectObject(dc, big);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    ForEachCharacter(text, [&](const char* p, int n) {
      // Only the drawing position is doubled; x and the advance stay in surface pixels, measured
      // with the font at its normal size.
      TextOutA(dc, 2 * x, 2 * y, p, n);
      const int advance = GlyphAdvanceForFont(font, p, n, size);
      x += advance;
      total += advance;
    });
    // GDI may still hold drawing calls in a batch, so they are flushed before the samples are read
    // from memory.
    GdiFlush();
  }
  const std::uint32_t textValue = Value(colour);
  const std::uint32_t shadowValue = Value(shadowColour);
  // Replaces the pixel and its alpha without blending; the alpha plane is indexed with rows
  // exactly as long as the surface is wide.
  auto put = [&](int px, int py, std::uint32_t value, BYTE alpha) {
    reinterpret_cast<std::uint32_t*>(colourBitmap_->Row(py))[px] = value;
    alpha_[static_cast<std::size_t>(py) * surface.cx + px] = alpha;
  };
  for (int r = 0; r < surface.cy; ++r) {
    const BYTE* top = samples->Row(2 * r);
    const BYTE* bottom = samples->Row(2 * r + 1);
    for (int c = 0; c < surface.cx; ++c) {
      // Four output pixels share one byte of each sample row.
      if ((c & 3) == 0 && top[c >> 2] == 0 && bottom[c >> 2] == 0) {
        // Together with the loop's own increment this skips four pixels; running past the row's
        // end merely ends the loop.
        c += 3;
        continue;
      }
      // Each pixel owns two bits of the byte, leftmost highest: c = 1 gives shift 4. Upper bits 11
      // and lower bits 01 make a count of 3, so alpha 212.
      const int shift = 6 - 2 * (c & 3);
      const int count = __builtin_popcount(((top[c >> 2] >> shift) & 3) | (((bottom[c >> 2] >> shift) & 3) << 2));
      if (count == 0) continue;
      put(c, r, textValue, kCoverage[count]);
      // The shadow lands further on in scan order, so a text pixel belonging there is written
      // later and replaces it.
      if (shadow && c + 2 < surface.cx && r + 2 < surface.cy) put(c + 2, r + 2, shadowValue, kShadowAlpha);
    }
  }
  DeleteObject(samples);
  DeleteObject(big);
  return total;
}
