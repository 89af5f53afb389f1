// A device-independent bitmap section: plain zero-filled pixel memory of 1, 8,
// 24 or 32 bits per pixel with its colour table. Rows are addressed top-down
// whatever the header's orientation.
#pragma once

#include <array>
#include <memory>

#include "platform/api/GdiObject.h"
#include "platform/api/GdiTypes.h"

class CGdiBitmap : public CGdiObject {
 public:
  // Null when the header asks for a size or format that cannot be made.
  static std::unique_ptr<CGdiBitmap> Create(const BITMAPINFO* info);
  ~CGdiBitmap() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  int Stride() const { return stride_; }
  bool TopDown() const { return topDown_; }
  bool Indexed() const { return bitsPerPixel_ <= 8; }
  BYTE* Bits() { return bits_; }
  const BYTE* Bits() const { return bits_; }
  std::size_t ByteSize() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_); }

  // Row y counted from the top of the picture.
  BYTE* Row(int y) { return bits_ + RowOffset(y); }
  const BYTE* Row(int y) const { return bits_ + RowOffset(y); }

  int ColorCount() const { return colorCount_; }
  const RGBQUAD* Colors() const { return colors_.data(); }
  // Returns the number of entries set.
  UINT SetColors(UINT start, UINT count, const RGBQUAD* colors);

  // Bytes per row of a DIB of this width and depth: padded to four bytes.
  static std::size_t StrideFor(LONG width, int bitsPerPixel);

 private:
  CGdiBitmap() = default;
  std::size_t RowOffset(int y) const {
    const int row = topDown_ ? y : height_ - 1 - y;
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_);
  }

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  int stride_ = 0;
  bool topDown_ = true;
  BYTE* bits_ = nullptr;
  int colorCount_ = 0;
  std::array<RGBQUAD, 256> colors_{};
};

using HBITMAP = CGdiBitmap*;

// The pixel memory is returned through bits. The device context only matters
// for palette-relative colour tables, which this layer does not offer.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
