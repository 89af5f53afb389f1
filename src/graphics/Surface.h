// The one image type: a top-down DIB section of 8 bits (with a 256-entry
// palette) or 32 bits (blue, green, red, zero), with either a 1-bit
// transparency mask (set bit = transparent) or an 8-bit alpha plane, and the
// parts table an image file may carry.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/api/DeviceContext.h"
#include "platform/api/GdiBitmap.h"
#include "platform/api/GdiFont.h"

// One record of a parts table, as image files store it.
struct PartsRecord {
  std::int16_t dstX = 0;
  std::int16_t dstY = 0;
  std::int16_t srcX = 0;
  std::int16_t srcY = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};
static_assert(sizeof(PartsRecord) == 12);

class CSurface {
 public:
  static constexpr int kMaxParts = 512;

  CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;
  virtual ~CSurface();

  // palette: 256 entries of four bytes (blue, green, red, ignored).
  bool Create8(int width, int height, const BYTE* palette);
  bool Create32(int width, int height, BYTE noMask);
  SIZE GetSize() const;
  bool AllocAlpha(int width, int height, BYTE zeroed);

  void Clear(BYTE red, BYTE green, BYTE blue);
  void FillRect(RECT& rect, COLORREF colour);
  void FillRectRgb(RECT& rect, BYTE red, BYTE green, BYTE blue);
  void XorRectRgb(RECT& rect, BYTE red, BYTE green, BYTE blue);

  void ClipRects(POINT& dst, const CSurface& src, RECT& srcRect) const;
  RECT Copy(POINT dst, const CSurface& src, RECT srcRect);
  RECT TransCopy(POINT dst, const CSurface& src, RECT srcRect);
  bool CopyWithAlpha(POINT dst, const CSurface& src, RECT srcRect);
  void AlphaBlend(int dstX, int dstY, int width, int height, const CSurface& src, int srcX, int srcY);
  void StretchCopy(const CSurface& src, int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop,
                   int dstRight, int dstBottom);
  // Kept for the panels' blit mode that calls it; it draws nothing.
  void BlendCopy(POINT dst, const CSurface& src, RECT srcRect, int level);
  // A new 1-bit bitmap (caller deletes it) with a set bit where the pixel is
  // pure black; false for a surface with the no-mask flag.
  bool MakeMaskBitmap(int left, int top, int right, int bottom, HBITMAP& out) const;
  void BltToDC(HDC dc, RECT srcRect, POINT dst) const;
  void MaskBltToDC(HDC dc, RECT srcRect, POINT dst) const;

  // Text in the language's code page, one character at a time; each returns
  // the total advance.
  int DrawText(int x, int y, COLORREF colour, COLORREF shadowColour, HFONT font, int size, const char* text,
               bool shadow);
  int DrawTextAA(int x, int y, COLORREF colour, COLORREF shadowColour, HFONT font, int size, const char* text,
                 bool shadow);
  int DrawTextSpaced(int x, int y, COLORREF colour, HFONT font, int size, const char* text, bool antiAlias,
                     int spacing);
  int DrawTextSpacedRgb(int x, int y, BYTE red, BYTE green, BYTE blue, HFONT font, int size, const char* text,
                        bool antiAlias, int spacing);
  int DrawTextRun(int x, int y, COLORREF colour, HFONT font, int size, const char* text, bool antiAlias);
  int DrawTextRunRgb(int x, int y, BYTE red, BYTE green, BYTE blue, HFONT font, int size, const char* text,
                     bool antiAlias);
  int MeasureText(const char* text, HFONT font, int size, int spacing) const;

  int BitsPerPixel() const { return bitsPerPixel_; }
  HBITMAP ColourBitmap() const { return colourBitmap_; }
  HBITMAP MaskBitmap() const { return maskBitmap_; }
  BYTE* Pixels() const { return colourPixels_; }
  BYTE* MaskPixels() const { return maskPixels_; }
  int Stride() const { return colourBitmap_ ? colourBitmap_->Stride() : 0; }
  int MaskStride() const { return maskBitmap_ ? maskBitmap_->Stride() : 0; }
  BYTE NoMask() const { return noMask_; }
  void SetNoMask(BYTE noMask) { noMask_ = noMask; }
  BYTE* Alpha() const { return alpha_; }
  const BITMAPINFO* ColourHeader() const;
  bool HasMaskBitmap() const { return maskBitmap_ != nullptr; }
  bool MaskBit(int x, int y) const;

  int partsCount = 0;
  PartsRecord parts[kMaxParts] = {};

 private:
  void ReleaseBitmaps();
  bool CreateMask(int width, int height, bool replaceHeader);
  void FillMask(const RECT& rect, bool transparent);
  void RebuildMask(RECT rect);
  void ClipToSelf(RECT& rect) const;
  void TransCopyColour(POINT dst, const CSurface& src, const RECT& srcRect);
  int DrawCharacters(int x, int y, COLORREF colour, const COLORREF* shadow, HFONT font, int size, const char* text,
                     bool antiAlias, int spacing);

  int bitsPerPixel_ = 0;
  HBITMAP colourBitmap_ = nullptr;
  std::vector<BYTE> colourHeader_;
  BYTE* colourPixels_ = nullptr;
  HBITMAP maskBitmap_ = nullptr;
  std::vector<BYTE> maskHeader_;
  BYTE* maskPixels_ = nullptr;
  BYTE noMask_ = 0;
  BYTE* alpha_ = nullptr;
};
