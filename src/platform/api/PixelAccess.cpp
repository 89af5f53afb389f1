/*
 * Reads and writes runs of pixels in bitmaps of 32, 24, 8 or 1 bit, either as raw values or as
 * colours. A raw value is a palette index in an indexed bitmap and the colour itself otherwise;
 * ValueOf turns a colour into such a value and ReadColours goes the other way. Coordinates are not
 * checked here, so callers must keep each run inside its row.
 */
#include "platform/api/PixelAccess.h"

#include <cstring>

namespace pixel {

namespace {

// The sum of the squared differences of the three low bytes, at most 3 * 255 * 255 = 195075.
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += c * c;
  }
  return d;
}

}  // namespace

// On a tie the lowest index wins, because only a smaller distance replaces the best. An empty
// palette gives 0.
std::uint32_t NearestIndex(const CGdiBitmap& bitmap, std::uint32_t colour) {
  colour &= 0x00FFFFFF;
  std::uint32_t best = 0;
  // Above any distance possible, so the first palette entry is always taken.
  int bestDistance = 1 << 30;
  for (int i = 0; i < bitmap.ColorCount(); ++i) {
    const int d = Distance(FromQuad(bitmap.Colors()[i]), colour);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<std::uint32_t>(i);
      if (d == 0) break;
    }
  }
  return best;
}

std::uint32_t ValueOf(const CGdiBitmap& bitmap, std::uint32_t colour) {
  return bitmap.Indexed() ? NearestIndex(bitmap, colour) : (colour & 0x00FFFFFF);
}

void ReadValues(const CGdiBitmap& bitmap, int y, int x, int count, std::uint32_t* out) {
  const BYTE* row = bitmap.Row(y);
  switch (bitmap.BitsPerPixel()) {
    case 32:
      std::memcpy(out, row + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(count) * 4);
      break;
    case 24:
      for (int i = 0; i < count; ++i) {
        const BYTE* p = row + static_cast<std::size_t>(x + i) * 3;
        out[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                 static_cast<std::uint32_t>(p[2]) << 16;
      }
      break;
    case 8:
      for (int i = 0; i < count; ++i) out[i] = row[x + i];
      break;
    default:
      for (int i = 0; i < count; ++i) {
        const int bit = x + i;
        // The leftmost pixel sits in the highest bit: pixel 10 is in byte 1, shifted down by 5.
        out[i] = (row[bit >> 3] >> (7 - (bit & 7))) & 1u;
      }
      break;
  }
}

void WriteValues(CGdiBitmap& bitmap, int y, int x, int count, const std::uint32_t* values) {
  BYTE* row = bitmap.Row(y);
  switch (bitmap.BitsPerPixel()) {
    case 32:
      std::memcpy(row + static_cast<std::size_t>(x) * 4, values, static_cast<std::size_t>(count) * 4);
      break;
    case 24:
      for (int i = 0; i < count; ++i) {
        BYTE* p = row + static_cast<std::size_t>(x + i) * 3;
        p[0] = static_cast<BYTE>(values[i]);
        p[1] = static_cast<BYTE>(values[i] >> 8);
        p[2] = static_cast<BYTE>(values[i] >> 16);
      }
      break;
    case 8:
      for (int i = 0; i < count; ++i) row[x + i] = static_cast<BYTE>(values[i]);
      break;
    default:
      for (int i = 0; i < count; ++i) {
        const int bit = x + i;
        const BYTE m = static_cast<BYTE>(0x80u >> (bit & 7));
        // Sets or clears just this pixel's bit, as the other seven in the byte belong to its
        // neighbours.
        if (values[i] & 1u) {
          row[bit >> 3] |= m;
        } else {
          row[bit >> 3] &= static_cast<BYTE>(~m);
        }
      }
      break;
  }
}

void ReadColours(const CGdiBitmap& bitmap, int y, int x, int count, std::uint32_t* out) {
  // The raw values land in out first and are then replaced in place, so no second buffer is
  // needed.
  ReadValues(bitmap, y, x, count, out);
  if (bitmap.Indexed()) {
    for (int i = 0; i < count; ++i) out[i] = FromQuad(bitmap.Colors()[out[i]]);
  } else {
    // The top byte of a 32-bit pixel is no part of its colour and is cleared, so results compare
    // equal across depths.
    for (int i = 0; i < count; ++i) out[i] &= 0x00FFFFFF;
  }
}

void PutValue(CGdiBitmap& bitmap, int x, int y, std::uint32_t value) { WriteValues(bitmap, y, x, 1, &value); }

}  // namespace pixel
