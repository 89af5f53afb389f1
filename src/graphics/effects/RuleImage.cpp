/*
 * Decodes a rule image from the bytes of a file into a top-down array with one byte per pixel. The
 * size is read and checked before anything is allocated, then rows are copied in file order and
 * flipped vertically on the way.
 */
#include "graphics/effects/RuleImage.h"

#include <algorithm>

#include "graphics/PictureLimits.h"

namespace {

std::int32_t ReadSigned32(std::span<const BYTE> bytes, std::size_t offset) {
  // A field beyond the end reads as 0, so a cut-off header ends as a refused size.
  if (offset + 4 > bytes.size()) return 0;
  return static_cast<std::int32_t>(std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                                   std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24);
}

}  // namespace

CRuleImage CRuleImage::Read(std::span<const BYTE> file) {
  CRuleImage image;
  const std::int32_t width = ReadSigned32(file, 18);
  const std::int32_t height = ReadSigned32(file, 22);
  if (!IsPictureSizeAllowed(width, height)) return image;
  image.width_ = width;
  image.height_ = height;
  image.pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const std::size_t rowBytes = static_cast<std::size_t>(width);
  for (int k = 0; k < height; ++k) {
    const std::size_t from = kPixelOffset + static_cast<std::size_t>(k) * rowBytes;
    // Storage starts at the bottom row, so a short file leaves the top rows at 0.
    if (from >= file.size()) break;
    const std::size_t count = std::min(rowBytes, file.size() - from);
    // The k-th stored row is row height - 1 - k from the top.
    std::copy_n(file.data() + from, count, image.pixels_.data() + static_cast<std::size_t>(height - 1 - k) * rowBytes);
  }
  return image;
}
