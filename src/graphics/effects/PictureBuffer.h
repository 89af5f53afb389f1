// A picture kept aside as 24-bit pixels (blue, green, red), rows packed end
// to end, as the fades and crossfades keep the pictures they blend between.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Surface.h"

class CPictureBuffer {
 public:
  // False when the memory cannot be had.
  bool Allocate(int width, int height);
  // The surface's area (0, 0, width, height) into the buffer, and back.
  void Capture(const CSurface& surface);
  void Restore(CSurface& surface) const;
  const BYTE* Row(int y) const { return bytes_.get() + static_cast<std::size_t>(y) * width_ * 3; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::unique_ptr<BYTE[]> bytes_;
  int width_ = 0;
  int height_ = 0;
};
