/*
 * Holds a picture as a top-down bitmap of 8 or 32 bits per pixel, with transparency in a one-bit
 * mask bitmap, where a set bit means transparent, or in a separate plane of alpha bytes. Create8
 * or Create32 has to succeed before anything can be drawn. Copies and rectangle fills first cut
 * their rectangles to both surfaces through ClipRects, then work on rows or through BitBlt.
 * TransCopy chooses between mask, alpha and plain copy by what the source holds. Fills, XOR and
 * stretching bring an existing mask back in step by treating black pixels as transparent.
 */
#include "graphics/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/PixelBlend.h"
#include "platform/api/PixelAccess.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"

namespace {

constexpr std::size_t kHeaderSize = sizeof(BITMAPINFOHEADER);

void Normalise(RECT& r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

// Rectangles are half-open, so ones that merely touch do not overlap. `out` is written even when
// the result is false and may then be inverted.
bool Intersect(const RECT& a, const RECT& b, RECT& out) {
  out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out.left < out.right && out.top < out.bottom;
}

BITMAPINFOHEADER& HeaderOf(std::vector<BYTE>& block) { return *reinterpret_cast<BITMAPINFOHEADER*>(block.data()); }

void FillHeader(std::vector<BYTE>& block, int width, int height, int bits) {
  BITMAPINFOHEADER& h = HeaderOf(block);
  h = BITMAPINFOHEADER{};
  h.biSize = kHeaderSize;
  h.biWidth = width;
  // A negative height makes the rows top-down, so row 0 is the top line; GetSize takes the sign
  // off again.
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
}

// The pixel memory belongs to the returned bitmap, so `pixels` is valid only until that bitmap is
// deleted.
HBITMAP MakeSection(std::vector<BYTE>& block, BYTE*& pixels) {
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  pixels = static_cast<BYTE*>(bits);
  return bitmap;
}

// Sets or clears bits [from, to) of one mask row.
void FillBits(BYTE* row, int from, int to, bool set) {
  // Whole bytes are filled at once and the ragged ends bit by bit: for [3, 21), bits 3 to 7 go
  // singly, byte 1 by memset, and bits 16 to 20 singly.
  for (int bit = from; bit < to;) {
    if ((bit & 7) == 0 && bit + 8 <= to) {
      const int bytes = (to - bit) / 8;
      std::memset(row + bit / 8, set ? 0xFF : 0x00, static_cast<std::size_t>(bytes));
      bit += bytes * 8;
      continue;
    }
    // The leftmost pixel of a byte is its highest bit: bit 3 gives 0x10.
    const BYTE m = static_cast<BYTE>(0x80u >> (bit & 7));
    row[bit >> 3] = set ? static_cast<BYTE>(row[bit >> 3] | m) : static_cast<BYTE>(row[bit >> 3] & ~m);
    ++bit;
  }
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool IsBlack(BYTE r, BYTE g, BYTE b) { return r == 0 && g == 0 && b == 0; }

}  // namespace

CSurface::CSurface() = default;

CSurface::~CSurface() {
  std::free(alpha_);
  alpha_ = nullptr;
  colourHeader_.clear();
  ReleaseBitmaps();
}

// Clears the pointers along with the bitmaps, so a later Create call or the destructor does not
// delete them twice. The alpha plane is separate and is freed by AllocAlpha and the destructor.
void CSurface::ReleaseBitmaps() {
  DeleteObject(colourBitmap_);
  colourBitmap_ = nullptr;
  colourPixels_ = nullptr;
  DeleteObject(maskBitmap_);
  maskBitmap_ = nullptr;
  maskPixels_ = nullptr;
}

const BITMAPINFO* CSurface::ColourHeader() const {
  return colourHeader_.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(colourHeader_.data());
}

bool CSurface::CreateMask(int width, int height, bool replaceHeader) {
  if (replaceHeader || maskHeader_.empty()) maskHeader_.assign(kHeaderSize + 2 * sizeof(RGBQUAD), 0);
  FillHeader(maskHeader_, width, height, 1);
  HeaderOf(maskHeader_).biCompression = BI_RGB;
  HeaderOf(maskHeader_).biClrUsed = 2;
  RGBQUAD* colours = DibColorTable(reinterpret_cast<BITMAPINFO*>(maskHeader_.data()));
  // Index 0 is black and index 1 white, so ANDing the mask into a picture blackens opaque pixels
  // and keeps the ones under transparent bits. The transparent blits depend on this order.
  colours[0] = RGBQUAD{0, 0, 0, 0};
  colours[1] = RGBQUAD{255, 255, 255, 0};
  maskBitmap_ = MakeSection(maskHeader_, maskPixels_);
  return maskBitmap_ != nullptr;
}

bool CSurface::Create8(int width, int height, const BYTE* palette) {
  ReleaseBitmaps();
  colourHeader_.assign(kHeaderSize + 256 * sizeof(RGBQUAD), 0);
  FillHeader(colourHeader_, width, height, 8);
  HeaderOf(colourHeader_).biCompression = BI_RGB;
  HeaderOf(colourHeader_).biClrUsed = 256;
  RGBQUAD* colours = DibColorTable(reinterpret_cast<BITMAPINFO*>(colourHeader_.data()));
  // The palette must hold 256 entries of four bytes, blue, green, red and one that is dropped,
  // 1024 bytes in all.
  for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2], 0};
  colourBitmap_ = MakeSection(colourHeader_, colourPixels_);
  if (colourBitmap_ == nullptr) return false;
  bitsPerPixel_ = 8;
  return CreateMask(width, height, false);
}

bool CSurface::Create32(int width, int height, BYTE noMask) {
  ReleaseBitmaps();
  colourHeader_.assign(kHeaderSize + 3 * sizeof(DWORD), 0);
  FillHeader(colourHeader_, width, height, 32);
  BITMAPINFOHEADER& h = HeaderOf(colourHeader_);
  h.biCompression = BI_BITFIELDS;
  h.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
  // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, which in memory is the byte
  // order blue, green, red that the blend kernels expect.
  const DWORD masks[3] = {0xFF0000, 0xFF00, 0xFF};
  std::memcpy(colourHeader_.data() + kHeaderSize, masks, sizeof(masks));
  colourBitmap_ = MakeSection(colourHeader_, colourPixels_);
  if (colourBitmap_ == nullptr) return false;
  bitsPerPixel_ = 32;
  noMask_ = noMask;
  // A nonzero noMask succeeds without a mask bitmap; with zero, failing to make the mask fails the
  // whole call.
  return noMask != 0 || CreateMask(width, height, true);
}

SIZE CSurface::GetSize() const {
  const BITMAPINFO* info = ColourHeader();
  if (info == nullptr) return SIZE{0, 0};
  const LONG h = info->bmiHeader.biHeight;
  return SIZE{info->bmiHeader.biWidth, h < 0 ? -h : h};
}

bool CSurface::AllocAlpha(int width, int height, BYTE zeroed) {
  // The old plane goes first, so after a failure alpha_ is null rather than a plane of the wrong
  // size. With zeroed == 0 the contents are undefined and the caller must write every byte.
  std::free(alpha_);
  alpha_ = nullptr;
  if (width < 1 || height < 1) return false;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  alpha_ = static_cast<BYTE*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
  return alpha_ != nullptr;
}

bool CSurface::MaskBit(int x, int y) const {
  const BYTE* row = maskBitmap_->Row(y);
  // For x = 10 this reads byte 1 and shifts by 5. There is no bounds test: the mask must exist and
  // x and y must lie inside it.
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void CSurface::FillMask(const RECT& rect, bool transparent) {
  // The rectangle must already be clipped to the surface, since FillBits writes wherever it is
  // told.
  for (int y = rect.top; y < rect.bottom; ++y) FillBits(maskBitmap_->Row(y), rect.left, rect.right, transparent);
}

void CSurface::Clear(BYTE red, BYTE green, BYTE blue) {
  if (bitsPerPixel_ != 32 || colourBitmap_ == nullptr) return;
  const SIZE size = GetSize();
  const std::uint32_t value = pixel::FromColorRef(RGB(red, green, blue));
  std::fill_n(reinterpret_cast<std::uint32_t*>(colourPixels_), static_cast<std::size_t>(size.cx) * size.cy, value);
  // Black counts as transparent: it sets every mask bit or, without a mask, makes every alpha byte
  // 0; other colours make the surface opaque.
  const bool black = IsBlack(red, green, blue);
  if (maskBitmap_ != nullptr) {
    std::memset(maskPixels_, black ? 0xFF : 0x00, maskBitmap_->ByteSize());
  } else if (alpha_ != nullptr) {
    std::memset(alpha_, black ? 0 : 255, static_cast<std::size_t>(size.cx) * size.cy);
  }
}

void CSurface::ClipToSelf(RECT& rect) const {
  // With this surface as both source and target at the same point, ClipRects comes down to cutting
  // the rectangle to the surface's bounds. The adjusted point is not needed.
  POINT at{rect.left, rect.top};
  ClipRects(at, *this, rect);
}

void CSurface::FillRect(RECT& rect, COLORREF colour) {
  if (bitsPerPixel_ != 32 || colourBitmap_ == nullptr) return;
  // The caller's rectangle is changed: it comes back with its edges in order and cut to the
  // surface.
  ClipToSelf(rect);
  if (Width(rect) <= 0 || Height(rect) <= 0) return;
  const std::uint32_t value = pixel::FromColorRef(colour);
  for (int y = rect.top; y < rect.bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(colourBitmap_->Row(y));
    std::fill(row + rect.left, row + rect.right, value);
  }
  if (maskBitmap_ != nullptr) FillMask(rect, IsBlack(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

void CSurface::FillRectRgb(RECT& rect, BYTE red, BYTE green, BYTE blue) { FillRect(rect, RGB(red, green, blue)); }

void CSurface::XorRectRgb(RECT& rect, BYTE red, BYTE green, BYTE blue) {
  if (bitsPerPixel_ != 32 || colourBitmap_ == nullptr) return;
  ClipToSelf(rect);
  if (Width(rect) <= 0 || Height(rect) <= 0) return;
  HBRUSH brush = CreateSolidBrush(RGB(red, green, blue));
  {
    // The inner block ends the device context before the brush selected into it is deleted.
    CScopedBitmapDC dc(colourBitmap_);
    dc.Get()->SelectBrush(brush);
    PatBlt(dc, rect.left, rect.top, Width(rect), Height(rect), PATINVERT);
  }
  DeleteObject(brush);
  // XOR can turn a coloured pixel black or a black one coloured, so the mask has to be read again
  // from the result.
  RebuildMask(rect);
}

// The mask over a rectangle becomes the picture's black pixels.
void CSurface::RebuildMask(RECT rect) {
  if (maskBitmap_ == nullptr) return;
  HBITMAP built = nullptr;
  if (!MakeMaskBitmap(rect.left, rect.top, rect.right, rect.bottom, built)) return;
  {
    CScopedBitmapDC from(built);
    CScopedBitmapDC to(maskBitmap_);
    // The built mask covers just the rectangle, so its own origin 0, 0 matches rect.left, rect.top
    // here.
    BitBlt(to, rect.left, rect.top, Width(rect), Height(rect), from, 0, 0, SRCCOPY);
  }
  DeleteObject(built);
}

// Cuts the source rectangle to the source, then the shifted target to this surface, and carries
// that second cut back. A rectangle (0,0,30,20) aimed at (-5,10) on a 50 by 50 target, from a
// large enough source, becomes (5,0,30,20) aimed at (0,10).
void CSurface::ClipRects(POINT& dst, const CSurface& src, RECT& srcRect) const {
  Normalise(srcRect);
  const SIZE srcSize = src.GetSize();
  const SIZE dstSize = GetSize();
  RECT a{};
  RECT b{};
  // The result when nothing overlaps: zero width and height, which callers test for; dst keeps its
  // value.
  const RECT empty{srcRect.left, srcRect.top, srcRect.left, srcRect.top};
  if (!Intersect(srcRect, RECT{0, 0, srcSize.cx, srcSize.cy}, a)) {
    srcRect = empty;
    return;
  }
  // Whatever was cut off the source's left or top moves the target by the same amount, so the
  // remaining pixels land where they would have without clipping.
  const int x = dst.x + (a.left - srcRect.left);
  const int y = dst.y + (a.top - srcRect.top);
  if (!Intersect(RECT{x, y, x + Width(a), y + Height(a)}, RECT{0, 0, dstSize.cx, dstSize.cy}, b)) {
    srcRect = empty;
    return;
  }
  const int sx = a.left + (b.left - x);
  const int sy = a.top + (b.top - y);
  const int w = std::min(a.right - sx, Width(b));
  const int h = std::min(a.bottom - sy, Height(b));
  dst = POINT{b.left, b.top};
  srcRect = RECT{sx, sy, sx + w, sy + h};
}

RECT CSurface::Copy(POINT dst, const CSurface& src, RECT srcRect) {
  ClipRects(dst, src, srcRect);
  // The clipped target area is returned even when a missing bitmap means that nothing is drawn.
  const RECT result{dst.x, dst.y, dst.x + Width(srcRect), dst.y + Height(srcRect)};
  if (Width(srcRect) <= 0 || Height(srcRect) <= 0 || colourBitmap_ == nullptr || src.colourBitmap_ == nullptr)
    return result;
  {
    CScopedBitmapDC to(colourBitmap_);
    CScopedBitmapDC from(src.colourBitmap_);
    BitBlt(to, dst.x, dst.y, Width(srcRect), Height(srcRect), from, srcRect.left, srcRect.top, SRCCOPY);
  }
  // A source without a mask bitmap leaves the destination's mask alone.
  if (src.maskBitmap_ != nullptr && maskBitmap_ != nullptr) {
    CScopedBitmapDC to(maskBitmap_);
    CScopedBitmapDC from(src.maskBitmap_);
    BitBlt(to, dst.x, dst.y, Width(srcRect), Height(srcRect), from, srcRect.left, srcRect.top, SRCCOPY);
  }
  return result;
}

// The colour part of a transparent copy: AND the mask (seen as black and
// white) into the destination, then OR the source in.
void CSurface::TransCopyColour(POINT dst, const CSurface& src, const RECT& srcRect) {
  const int w = Width(srcRect);
  const int h = Height(srcRect);
  if (bitsPerPixel_ == 32 && src.bitsPerPixel_ == 32) {
    // The same two operations in one pass; rows are ordered so a copy within
    // one surface reads what it has not yet written.
    const bool upward = &src == this && dst.y > srcRect.top;
    // Each source row is buffered first, so a copy within one surface whose source and target
    // share a row does not read pixels it has already overwritten.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(w));
    for (int i = 0; i < h; ++i) {
      const int r = upward ? h - 1 - i : i;
      const int sy = srcRect.top + r;
      std::memcpy(line.data(), src.colourBitmap_->Row(sy) + static_cast<std::size_t>(srcRect.left) * 4,
                  static_cast<std::size_t>(w) * 4);
      const BYTE* mask = src.maskBitmap_->Row(sy);
      auto* out = reinterpret_cast<std::uint32_t*>(colourBitmap_->Row(dst.y + r)) + dst.x;
      int c = 0;
      while (c < w) {
        const int bit = srcRect.left + c;
        // Whole mask bytes of opaque pixels are a plain copy.
        if ((bit & 7) == 0 && c + 8 <= w && mask[bit >> 3] == 0) {
          // 32 bytes are eight pixels of four bytes, those covered by one mask byte.
          std::memcpy(out + c, line.data() + c, 32);
          c += 8;
          continue;
        }
        const bool transparent = (mask[bit >> 3] >> (7 - (bit & 7))) & 1;
        // An opaque pixel takes the source value. A transparent one keeps its colour ORed with the
        // source's, so a black source pixel leaves it unchanged; the fourth byte comes from the
        // source either way.
        out[c] = (transparent ? (out[c] & 0x00FFFFFFu) : 0u) | line[c];
        ++c;
      }
    }
    return;
  }
  CScopedBitmapDC to(colourBitmap_);
  CScopedBitmapDC mask(src.maskBitmap_);
  CScopedBitmapDC from(src.colourBitmap_);
  // The AND has to come first: it blackens the opaque pixels so that the OR can put the source
  // colours in unmixed.
  BitBlt(to, dst.x, dst.y, w, h, mask, srcRect.left, srcRect.top, SRCAND);
  BitBlt(to, dst.x, dst.y, w, h, from, srcRect.left, srcRect.top, SRCPAINT);
}

RECT CSurface::TransCopy(POINT dst, const CSurface& src, RECT srcRect) {
  // Kept because the plain path calls Copy, which does its own clipping from the original request.
  const POINT requested = dst;
  const RECT requestedRect = srcRect;
  ClipRects(dst, src, srcRect);
  const RECT result{dst.x, dst.y, dst.x + Width(srcRect), dst.y + Height(srcRect)};
  if (Width(srcRect) <= 0 || Height(srcRect) <= 0 || colourBitmap_ == nullptr || src.colourBitmap_ == nullptr)
    return result;
  if (src.maskBitmap_ != nullptr) {
    TransCopyColour(dst, src, srcRect);
    if (maskBitmap_ != nullptr) {
      CScopedBitmapDC to(maskBitmap_);
      CScopedBitmapDC from(src.maskBitmap_);
      // ANDing the masks leaves a target pixel transparent only where both source and target were;
      // an opaque source pixel makes it opaque.
      BitBlt(to, dst.x, dst.y, Width(srcRect), Height(srcRect), from, srcRect.left, srcRect.top, SRCAND);
    }
  } else if (src.alpha_ != nullptr) {
    AlphaBlend(dst.x, dst.y, Width(srcRect), Height(srcRect), src, srcRect.left, srcRect.top);
  } else {
    Copy(requested, src, requestedRect);
  }
  return result;
}

bool CSurface::CopyWithAlpha(POINT dst, const CSurface& src, RECT srcRect) {
  Copy(dst, src, srcRect);
  if (!noMask_ || !src.noMask_ || alpha_ == nullptr || src.alpha_ == nullptr) return true;
  // Copy took its arguments by value, so point and rectangle are still unclipped and must be cut
  // again before they index the planes.
  ClipRects(dst, src, srcRect);
  const int w = Width(srcRect);
  const std::size_t srcPitch = static_cast<std::size_t>(src.GetSize().cx);
  // Alpha rows have no padding, so the distance between rows is simply the width.
  const std::size_t dstPitch = static_cast<std::size_t>(GetSize().cx);
  for (int r = 0; r < Height(srcRect) && w > 0; ++r) {
    std::memmove(alpha_ + (dst.y + r) * dstPitch + dst.x, src.alpha_ + (srcRect.top + r) * srcPitch + srcRect.left,
                 static_cast<std::size_t>(w));
  }
  return true;
}

void CSurface::AlphaBlend(int dstX, int dstY, int width, int height, const CSurface& src, int srcX, int srcY) {
  if (bitsPerPixel_ != 32 || src.bitsPerPixel_ != 32 || src.alpha_ == nullptr) return;
  POINT dst{dstX, dstY};
  RECT rect{srcX, srcY, srcX + width, srcY + height};
  // Direct callers pass unclipped values; after TransCopy the area is already cut and this changes
  // nothing.
  ClipRects(dst, src, rect);
  const int w = Width(rect);
  const int h = Height(rect);
  if (w < 1 || h < 1) return;
  const std::size_t alphaPitch = static_cast<std::size_t>(src.GetSize().cx);
  for (int r = 0; r < h; ++r) {
    const int sy = rect.top + r;
    blend::AlphaRow(colourBitmap_->Row(dst.y + r) + static_cast<std::size_t>(dst.x) * 4,
                    src.colourBitmap_->Row(sy) + static_cast<std::size_t>(rect.left) * 4,
                    src.alpha_ + sy * alphaPitch + rect.left, w);
  }
}

void CSurface::StretchCopy(const CSurface& src, int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft,
                           int dstTop, int dstRight, int dstBottom) {
  if (colourBitmap_ == nullptr || src.colourBitmap_ == nullptr) return;
  {
    CScopedBitmapDC to(colourBitmap_);
    CScopedBitmapDC from(src.colourBitmap_);
    SetStretchBltMode(to, HALFTONE);
    StretchBlt(to, dstLeft, dstTop, dstRight - dstLeft, dstBottom - dstTop, from, srcLeft, srcTop, srcRight - srcLeft,
               srcBottom - srcTop, SRCCOPY);
  }
  RECT changed{dstLeft, dstTop, dstRight, dstBottom};
  // The stretch itself gets the edges as passed, reversed ones included; only the mask update
  // needs them in order and inside the surface.
  Normalise(changed);
  ClipToSelf(changed);
  // HALFTONE blends neighbouring pixels, so the mask is derived from the finished colours, not
  // stretched from the source's mask.
  if (Width(changed) > 0 && Height(changed) > 0) RebuildMask(changed);
}

void CSurface::BlendCopy(POINT, const CSurface&, RECT, int) {}

bool CSurface::MakeMaskBitmap(int left, int top, int right, int bottom, HBITMAP& out) const {
  // `out` stays null on every failure; on success the caller owns the bitmap and must delete it,
  // as RebuildMask does.
  out = nullptr;
  if (noMask_ || colourBitmap_ == nullptr || right <= left || bottom <= top) return false;
  std::vector<BYTE> header(kHeaderSize + 2 * sizeof(RGBQUAD), 0);
  FillHeader(header, right - left, bottom - top, 1);
  HeaderOf(header).biClrUsed = 2;
  DibColorTable(reinterpret_cast<BITMAPINFO*>(header.data()))[1] = RGBQUAD{255, 255, 255, 0};
  BYTE* bits = nullptr;
  HBITMAP bitmap = MakeSection(header, bits);
  if (bitmap == nullptr) return false;
  // Pixels outside the surface stay clear (opaque).
  const SIZE size = GetSize();
  const int x0 = std::max(left, 0);
  const int x1 = std::min<int>(right, size.cx);
  // The max with 0 matters when the rectangle lies wholly beside the surface: x1 - x0 is then
  // negative and would become a huge size.
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(std::max(x1 - x0, 0)));
  for (int y = std::max(top, 0); y < std::min<int>(bottom, size.cy) && x0 < x1; ++y) {
    pixel::ReadColours(*colourBitmap_, y, x0, x1 - x0, colours.data());
    BYTE* row = bitmap->Row(y - top);
    for (int x = x0; x < x1; ++x) {
      // Bits count from the rectangle's left edge, not the surface's: with left = -3, surface
      // column 0 sets bit 3 of the row.
      if (colours[x - x0] == 0) row[(x - left) >> 3] |= static_cast<BYTE>(0x80u >> ((x - left) & 7));
    }
  }
  out = bitmap;
  return true;
}

void CSurface::BltToDC(HDC dc, RECT srcRect, POINT dst) const {
  if (colourBitmap_ == nullptr) return;
  Normalise(srcRect);
  CScopedBitmapDC from(colourBitmap_);
  BitBlt(dc, dst.x, dst.y, Width(srcRect), Height(srcRect), from, srcRect.left, srcRect.top, SRCCOPY);
}

void CSurface::MaskBltToDC(HDC dc, RECT srcRect, POINT dst) const {
  if (colourBitmap_ == nullptr) return;
  // Without a mask the whole rectangle is drawn opaque; an alpha plane is not consulted here.
  if (maskBitmap_ == nullptr) {
    BltToDC(dc, srcRect, dst);
    return;
  }
  Normalise(srcRect);
  CScopedBitmapDC mask(maskBitmap_);
  CScopedBitmapDC from(colourBitmap_);
  // Same order as in TransCopyColour: the mask first blackens the opaque pixels in dc, then the
  // picture is ORed in. Transparent pixels must be black in the picture, or they would tint what
  // is behind them.
  BitBlt(dc, dst.x, dst.y, Width(srcRect), Height(srcRect), mask, srcRect.left, srcRect.top, SRCAND);
  BitBlt(dc, dst.x, dst.y, Width(srcRect), Height(srcRect), from, srcRect.left, srcRect.top, SRCPAINT);
}
