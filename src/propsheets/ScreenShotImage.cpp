/*
 * Copies a picture to 32 bits, blends a mark into a lower corner and encodes a surface as a BMP
 * file. ComposeMark gets the place from GetMarkPosition and passes it to BlendMark, which works on
 * copies from CopySurface, so the caller's surfaces stay unchanged. Encoding is a separate step:
 * EncodeBmp24 has FlipRows reverse the rows, then packs them behind the headers.
 */
#include "propsheets/ScreenShotImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Low byte first, as BMP headers need. The vector must already reach past at + 1, since nothing
// here grows it.
void Put16(std::vector<BYTE>& out, std::size_t at, DWORD v) {
  out[at] = static_cast<BYTE>(v);
  out[at + 1] = static_cast<BYTE>(v >> 8);
}

void Put32(std::vector<BYTE>& out, std::size_t at, DWORD v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

// Counts 4 bytes a pixel, so the surface must be 32-bit.
const BYTE* PixelAt(const CSurface& s, int x, int y) { return s.Pixels() + static_cast<std::size_t>(y) * s.Stride() + x * 4; }

}  // namespace

std::unique_ptr<CSurface> CopySurface(const CSurface* surface) {
  if (!surface || !surface->Pixels()) return nullptr;
  const SIZE size = surface->GetSize();
  auto copy = std::make_unique<CSurface>();
  if (!copy->Create32(size.cx, size.cy, surface->NoMask())) return nullptr;
  const RECT all = {0, 0, size.cx, size.cy};
  const RECT done = copy->Copy(POINT{0, 0}, *surface, all);
  if (done.right <= done.left || done.bottom <= done.top) return nullptr;
  return copy;
}

POINT GetMarkPosition(const CSurface* picture, int corner, const CSurface* mark) {
  if (!picture || !mark) return {0, 0};
  const SIZE p = picture->GetSize(), m = mark->GetSize();
  // A 100 x 40 mark on an 800 x 600 picture goes to (700, 560) for corner 1. A mark larger than
  // the picture gives negative coordinates, which BlendMark cuts.
  return {corner == 1 ? p.cx - m.cx : 0, p.cy - m.cy};
}

// t = (mark - picture) x mask x 10 / 255, and the picture byte moves by
// (t + 5) / 10, both truncated toward zero. Without a mask any mark pixel
// that is not all zero replaces the picture's.
std::unique_ptr<CSurface> BlendMark(const CSurface* picture, int x, int y, const CSurface* mark, const CSurface* mask) {
  std::unique_ptr<CSurface> result = CopySurface(picture);
  std::unique_ptr<CSurface> mark32 = CopySurface(mark);
  // Without a picture the result is null; without a mark it is the plain copy.
  if (!result || !mark32) return result;
  std::unique_ptr<CSurface> mask32 = CopySurface(mask);
  const SIZE p = result->GetSize(), m = mark32->GetSize();
  const SIZE k = mask32 ? mask32->GetSize() : SIZE{};
  // A mark that reaches outside the picture is cut at its edges.
  for (int j = std::max(0, -y); j < m.cy && y + j < p.cy; ++j)
    for (int i = std::max(0, -x); i < m.cx && x + i < p.cx; ++i) {
      BYTE* d = result->Pixels() + static_cast<std::size_t>(y + j) * result->Stride() + (x + i) * 4;
      const BYTE* s = PixelAt(*mark32, i, j);
      if (!mask32) {
        if (s[0] | s[1] | s[2] | s[3]) std::memcpy(d, s, 4);
        continue;
      }
      // Mask bytes that the mask does not have leave the picture as it is.
      if (i >= k.cx || j >= k.cy) continue;
      const BYTE* w = PixelAt(*mask32, i, j);
      for (int c = 0; c < 3; ++c) {
        const int diff = s[c] - d[c];
        // With diff 100 and mask byte 128, t is 501 and the byte rises by 50. The move never
        // passes the mark's value, so the cast back to BYTE cannot wrap.
        const int t = diff * w[c] * 10 / 255;
        d[c] = static_cast<BYTE>(d[c] + (t + 5) / 10);
      }
    }
  return result;
}

std::unique_ptr<CSurface> ComposeMark(const CSurface* picture, int corner, const CSurface* mark, const CSurface* mask) {
  const POINT at = GetMarkPosition(picture, corner, mark);
  return BlendMark(picture, at.x, at.y, mark, mask);
}

std::vector<BYTE> FlipRows(const CSurface& surface) {
  const SIZE size = surface.GetSize();
  // Packed at width x 4 bytes a row, whatever the surface's stride.
  std::vector<BYTE> rows(static_cast<std::size_t>(size.cx) * size.cy * 4);
  for (int y = 0; y < size.cy; ++y)
    std::memcpy(rows.data() + static_cast<std::size_t>(size.cy - 1 - y) * size.cx * 4, PixelAt(surface, 0, y),
                static_cast<std::size_t>(size.cx) * 4);
  return rows;
}

std::vector<BYTE> EncodeBmp24(const CSurface& surface) {
  const SIZE size = surface.GetSize();
  // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
  const std::size_t rowSize = (static_cast<std::size_t>(size.cx) * 3 + 3) & ~std::size_t{3};
  const std::size_t imageSize = rowSize * size.cy;
  // The zero fill supplies the row padding and the header fields not written below.
  std::vector<BYTE> file(54 + imageSize, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<DWORD>(54 + imageSize));
  Put32(file, 10, 54);
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<DWORD>(size.cx));
  // A positive height tells BMP readers that the bottom row comes first, which is why the rows are
  // flipped.
  Put32(file, 22, static_cast<DWORD>(std::abs(size.cy)));
  Put16(file, 26, 1);
  Put16(file, 28, 24);
  Put32(file, 34, static_cast<DWORD>(imageSize));
  const std::vector<BYTE> rows = FlipRows(surface);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const BYTE* s = rows.data() + (static_cast<std::size_t>(y) * size.cx + x) * 4;
      // Drops the fourth byte of each pixel.
      std::memcpy(file.data() + 54 + y * rowSize + x * 3, s, 3);
    }
  return file;
}
