// Pixel values of a bitmap in its own terms: a colour index for 1- and 8-bit
// bitmaps, the bytes blue, green, red (and the fourth byte) for 24 and 32 bits.
// The raster operations work on these values, so on indexed bitmaps they
// combine the index bits as the original platform does.
#pragma once

#include <cstdint>

#include "platform/api/GdiBitmap.h"

namespace pixel {

// Blue in the low byte, as the pixels sit in memory.
constexpr std::uint32_t FromColorRef(COLORREF c) {
  return static_cast<std::uint32_t>(GetBValue(c)) | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
         static_cast<std::uint32_t>(GetRValue(c)) << 16;
}
constexpr std::uint32_t FromQuad(const RGBQUAD& q) {
  return static_cast<std::uint32_t>(q.rgbBlue) | static_cast<std::uint32_t>(q.rgbGreen) << 8 |
         static_cast<std::uint32_t>(q.rgbRed) << 16;
}

// The index of the colour table entry nearest to a colour (exact matches
// first; ties go to the lower index).
std::uint32_t NearestIndex(const CGdiBitmap& bitmap, std::uint32_t colour);
// A colour (blue low) as a value of this bitmap.
std::uint32_t ValueOf(const CGdiBitmap& bitmap, std::uint32_t colour);

void ReadValues(const CGdiBitmap& bitmap, int y, int x, int count, std::uint32_t* out);
void WriteValues(CGdiBitmap& bitmap, int y, int x, int count, const std::uint32_t* values);
// The colours (blue low, fourth byte 0) of a row segment.
void ReadColours(const CGdiBitmap& bitmap, int y, int x, int count, std::uint32_t* out);

void PutValue(CGdiBitmap& bitmap, int x, int y, std::uint32_t value);

}  // namespace pixel
