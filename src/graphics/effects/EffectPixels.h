// Row kernels of the pixel transitions and rule transitions, each with a
// portable path and an SSE2 path that give the same bytes; the layer
// manager's MMX flag chooses between them. Destination pixels are four bytes
// (blue, green, red, fourth); a source row is either 32-bit pixels (palette
// null) or 8-bit indices whose pixel is the palette entry's four bytes.
#pragma once

#include <cstdint>

#include "platform/api/GdiTypes.h"

namespace effect_pixels {

inline std::uint32_t SourcePixel(const BYTE* row, const RGBQUAD* palette, int x) {
  if (palette != nullptr) {
    const RGBQUAD& q = palette[row[x]];
    return std::uint32_t{q.rgbBlue} | std::uint32_t{q.rgbGreen} << 8 | std::uint32_t{q.rgbRed} << 16 |
           std::uint32_t{q.rgbReserved} << 24;
  }
  std::uint32_t v;
  __builtin_memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  return v;
}

// Copies pixel i of [0, count) where selected[i] is not 0.
void CopySelectedPlain(BYTE* dst, const BYTE* src, const RGBQUAD* palette, const BYTE* selected, int count);
void CopySelectedSse2(BYTE* dst, const BYTE* src, const RGBQUAD* palette, const BYTE* selected, int count);
void CopySelected(bool vector, BYTE* dst, const BYTE* src, const RGBQUAD* palette, const BYTE* selected, int count);

void FillRowPlain(BYTE* dst, std::uint32_t value, int count);
void FillRowSse2(BYTE* dst, std::uint32_t value, int count);
void FillRow(bool vector, BYTE* dst, std::uint32_t value, int count);

// What a rule transition does with a pixel of one rule value, for one frame:
// kRuleOld or kRuleNew take that picture's whole pixel; 0 to 255 blend with
// that weight w, (NEW * w + OLD * (255 - w)) / 256 per colour, fourth byte 0.
constexpr std::int16_t kRuleOld = -1;
constexpr std::int16_t kRuleNew = 256;
void RulePassPlain(BYTE* out, const BYTE* newPixels, const BYTE* oldPixels, const BYTE* rule, int count,
                   const std::int16_t actions[256]);
void RulePassSse2(BYTE* out, const BYTE* newPixels, const BYTE* oldPixels, const BYTE* rule, int count,
                  const std::int16_t actions[256]);
void RulePass(bool vector, BYTE* out, const BYTE* newPixels, const BYTE* oldPixels, const BYTE* rule, int count,
              const std::int16_t actions[256]);

}  // namespace effect_pixels
