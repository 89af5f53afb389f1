// Rule images: 8-bit Windows bitmaps of which only the width (offset 18), the
// height (offset 22) and the pixel bytes from offset 1078 on are read; rows
// of exactly width bytes, stored back to back, the bottom row first. A pixel's
// byte is its rule value; the palette is never consulted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/api/WinTypes.h"

class CRuleImage {
 public:
  static constexpr std::size_t kPixelOffset = 1078;
  // The image held top-down with stride width. A header that describes no
  // pixels (a width or height of 0 or less, a file too short to hold one) or
  // more than a picture may have (PictureLimits.h) leaves the image empty;
  // rows the file does not supply stay 0.
  static CRuleImage Read(std::span<const BYTE> file);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsEmpty() const { return pixels_.empty(); }
  const BYTE* Pixels() const { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<BYTE> pixels_;
};
