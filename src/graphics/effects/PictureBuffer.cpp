/*
 * Moves pictures between 32-bit surfaces and a packed 24-bit buffer, limited to the area both
 * share; the fourth byte is dropped on capture and left as it was on restore.
 */
#include "graphics/effects/PictureBuffer.h"

#include <algorithm>
#include <new>

bool CPictureBuffer::Allocate(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  bytes_.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(width) * height * 3]);
  // A failed allocation leaves both sizes 0, so a later Capture or Restore touches nothing.
  width_ = bytes_ ? width : 0;
  height_ = bytes_ ? height : 0;
  return bytes_ != nullptr;
}

void CPictureBuffer::Capture(const CSurface& surface) {
  const SIZE size = surface.GetSize();
  const int w = std::min<int>(width_, size.cx);
  for (int y = 0; y < std::min<int>(height_, size.cy); ++y) {
    const BYTE* in = surface.ColourBitmap()->Row(y);
    // Rows are spaced by the buffer's width, even when the surface is narrower.
    BYTE* out = bytes_.get() + static_cast<std::size_t>(y) * width_ * 3;
    for (int x = 0; x < w; ++x, in += 4, out += 3) std::copy_n(in, 3, out);
  }
}

void CPictureBuffer::Restore(CSurface& surface) const {
  const SIZE size = surface.GetSize();
  const int w = std::min<int>(width_, size.cx);
  for (int y = 0; y < std::min<int>(height_, size.cy); ++y) {
    const BYTE* in = Row(y);
    BYTE* out = surface.ColourBitmap()->Row(y);
    for (int x = 0; x < w; ++x, in += 3, out += 4) std::copy_n(in, 3, out);
  }
}
