/*
 * Builds bitmap sections from caller-supplied headers. Create checks the header, bounds the size,
 * allocates zeroed pixels and copies the colour table; CreateDIBSection wraps it for handle users
 * and passes ownership to them.
 */
#include "platform/api/GdiBitmap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Larger sections are refused rather than attempted: no picture of the system
// comes near this, and it keeps every size computation far from overflow.
constexpr std::size_t kMaxSectionBytes = std::size_t{1} << 30;

bool SupportedDepth(int bits) { return bits == 1 || bits == 8 || bits == 24 || bits == 32; }

bool SupportedCompression(const BITMAPINFOHEADER& h) {
  if (h.biCompression == BI_RGB) return true;
  return h.biCompression == BI_BITFIELDS && h.biBitCount == 32;
}

}  // namespace

std::size_t CGdiBitmap::StrideFor(LONG width, int bitsPerPixel) {
  // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which become 4 units or 16
  // bytes.
  const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
  return (bits + 31) / 32 * 4;
}

std::unique_ptr<CGdiBitmap> CGdiBitmap::Create(const BITMAPINFO* info) {
  if (info == nullptr) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT_MIN is refused because it has no positive counterpart for the negation below.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth < 1 || h.biHeight == 0 || h.biHeight == INT_MIN) return nullptr;
  if (!SupportedDepth(h.biBitCount) || !SupportedCompression(h)) return nullptr;
  const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const std::size_t stride = StrideFor(h.biWidth, h.biBitCount);
  // The stride is tested first so that the product in the second test stays within 64 bits.
  if (stride > kMaxSectionBytes || stride * static_cast<std::size_t>(height) > kMaxSectionBytes) return nullptr;

  std::unique_ptr<CGdiBitmap> bitmap(new CGdiBitmap);
  bitmap->bits_ = static_cast<BYTE*>(std::calloc(stride * static_cast<std::size_t>(height), 1));
  if (bitmap->bits_ == nullptr) return nullptr;
  bitmap->width_ = h.biWidth;
  bitmap->height_ = height;
  bitmap->bitsPerPixel_ = h.biBitCount;
  bitmap->stride_ = static_cast<int>(stride);
  bitmap->topDown_ = h.biHeight < 0;
  if (bitmap->Indexed()) {
    // A count of 0 means a full table, 256 entries at 8 bits. Larger counts are cut to that; with
    // smaller ones the remaining entries stay zero but still count as settable. The caller's block
    // must hold the used entries behind the header.
    const int full = 1 << h.biBitCount;
    const int used = h.biClrUsed == 0 ? full : static_cast<int>(std::min<DWORD>(h.biClrUsed, static_cast<DWORD>(full)));
    bitmap->colorCount_ = full;
    std::memcpy(bitmap->colors_.data(), DibColorTable(info), static_cast<std::size_t>(used) * sizeof(RGBQUAD));
  }
  return bitmap;
}

CGdiBitmap::~CGdiBitmap() { std::free(bits_); }

UINT CGdiBitmap::SetColors(UINT start, UINT count, const RGBQUAD* colors) {
  // Bitmaps of 24 and 32 bits have a colour count of 0 and so end here.
  if (colors == nullptr || start >= static_cast<UINT>(colorCount_)) return 0;
  // The range is clipped at the table's end: start 250 with count 10 sets 6 of 256 entries.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(colorCount_) - start);
  std::memcpy(colors_.data() + start, colors, n * sizeof(RGBQUAD));
  return n;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
  // Cleared first, so that a failing call leaves no stale pointer behind.
  if (bits != nullptr) *bits = nullptr;
  if (usage != DIB_RGB_COLORS) return nullptr;
  std::unique_ptr<CGdiBitmap> bitmap = CGdiBitmap::Create(info);
  if (!bitmap) return nullptr;
  // The pixels belong to the bitmap; this pointer dies with it in DeleteObject.
  if (bits != nullptr) *bits = bitmap->Bits();
  return bitmap.release();
}
