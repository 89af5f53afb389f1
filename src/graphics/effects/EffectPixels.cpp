/*
 * Works on one row of pixels at a time: copying the selected pixels, filling with one value, or
 * mixing two pictures as a rule map directs. The entry points without a suffix choose a path by
 * their vector argument. Each SSE2 routine handles blocks of four pixels and hands the last zero
 * to three to its plain twin, so the plain code defines the result both must give. Loads and
 * stores accept unaligned addresses, no state is kept between calls, and a count of zero or less
 * changes nothing.
 */
#include "graphics/effects/EffectPixels.h"

#include <emmintrin.h>

#include <cstring>

namespace effect_pixels {

namespace {

inline __m128i Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four source pixels from x on.
inline __m128i SourceQuad(const BYTE* src, const RGBQUAD* palette, int x) {
  // Reads 16 bytes at once, so pixels x to x + 3 must all lie within the row.
  if (palette == nullptr) return Load(src + static_cast<std::ptrdiff_t>(x) * 4);
  return _mm_setr_epi32(static_cast<int>(SourcePixel(src, palette, x)), static_cast<int>(SourcePixel(src, palette, x + 1)),
                        static_cast<int>(SourcePixel(src, palette, x + 2)),
                        static_cast<int>(SourcePixel(src, palette, x + 3)));
}

// All ones in the lanes whose selection byte is not 0.
inline __m128i SelectionMask(const BYTE* selected) {
  std::uint32_t four;
  std::memcpy(&four, selected, 4);
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
  // Doubling twice spreads each selection byte over its whole 32-bit lane: the bytes 0, 1, 0, 5
  // become lanes of 0, 0x01010101, 0 and 0x05050505.
  const __m128i words = _mm_unpacklo_epi8(bytes, bytes);
  const __m128i lanes = _mm_unpacklo_epi16(words, words);
  // The comparison marks the zero lanes, so the xor turns the answer round: the same four bytes
  // give 0, -1, 0, -1.
  return _mm_xor_si128(_mm_cmpeq_epi32(lanes, _mm_setzero_si128()), _mm_set1_epi32(-1));
}

inline __m128i Merge(__m128i mask, __m128i chosen, __m128i kept) {
  return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, kept));
}

}  // namespace

void CopySelectedPlain(BYTE* dst, const BYTE* src, const RGBQUAD* palette, const BYTE* selected, int count) {
  for (int i = 0; i < count; ++i) {
    if (selected[i] == 0) continue;
    const std::uint32_t v = SourcePixel(src, palette, i);
    std::memcpy(dst + static_cast<std::ptrdiff_t>(i) * 4, &v, 4);
  }
}

void CopySelectedSse2(BYTE* dst, const BYTE* src, const RGBQUAD* palette, const BYTE* selected, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint32_t any;
    std::memcpy(&any, selected + i, 4);
    // A block with nothing selected needs no read or write of the destination.
    if (any == 0) continue;
    BYTE* out = dst + static_cast<std::ptrdiff_t>(i) * 4;
    // The whole block is stored again, its unselected lanes holding the values just loaded, so no
    // other thread may write those pixels meanwhile.
    Store(out, Merge(SelectionMask(selected + i), SourceQuad(src, palette, i), Load(out)));
  }
  const std::ptrdiff_t done = i;
  // An indexed source advances one byte per pixel, a 32-bit one four. With a count of 10, done is
  // 8 and two pixels remain.
  CopySelectedPlain(dst + done * 4, palette ? src + done : src + done * 4, palette, selected + done, count - i);
}

void CopySelected(bool vector, BYTE* dst, const BYTE* src, const RGBQUAD* palette, const BYTE* selected, int count) {
  if (vector) {
    CopySelectedSse2(dst, src, palette, selected, count);
  } else {
    CopySelectedPlain(dst, src, palette, selected, count);
  }
}

void FillRowPlain(BYTE* dst, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) std::memcpy(dst + static_cast<std::ptrdiff_t>(i) * 4, &value, 4);
}

void FillRowSse2(BYTE* dst, std::uint32_t value, int count) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 4 <= count; i += 4) Store(dst + static_cast<std::ptrdiff_t>(i) * 4, v);
  FillRowPlain(dst + static_cast<std::ptrdiff_t>(i) * 4, value, count - i);
}

void FillRow(bool vector, BYTE* dst, std::uint32_t value, int count) {
  if (vector) {
    FillRowSse2(dst, value, count);
  } else {
    FillRowPlain(dst, value, count);
  }
}

void RulePassPlain(BYTE* out, const BYTE* newPixels, const BYTE* oldPixels, const BYTE* rule, int count,
                   const std::int16_t actions[256]) {
  for (int i = 0; i < count; ++i, out += 4, newPixels += 4, oldPixels += 4) {
    const int action = actions[rule[i]];
    // The whole-picture actions are tested first because no weight can stand in for them: the
    // weights sum to 255 but the divisor is 256, so even 255 blended with 255 gives 65025 / 256 =
    // 254. Taking the whole pixel also keeps its fourth byte.
    if (action == kRuleOld) {
      std::memcpy(out, oldPixels, 4);
    } else if (action == kRuleNew) {
      std::memcpy(out, newPixels, 4);
    } else {
      for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>((newPixels[c] * action + oldPixels[c] * (255 - action)) / 256);
      out[3] = 0;
    }
  }
}

void RulePassSse2(BYTE* out, const BYTE* newPixels, const BYTE* oldPixels, const BYTE* rule, int count,
                  const std::int16_t actions[256]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::int16_t a0 = actions[rule[i]], a1 = actions[rule[i + 1]], a2 = actions[rule[i + 2]],
                       a3 = actions[rule[i + 3]];
    // The action of each pixel in its four 16-bit lanes: pixels 0, 1 and 2, 3.
    const __m128i act = _mm_setr_epi16(a0, a0, a0, a0, a1, a1, a1, a1);
    const __m128i actHi = _mm_setr_epi16(a2, a2, a2, a2, a3, a3, a3, a3);
    const __m128i n = Load(newPixels + static_cast<std::ptrdiff_t>(i) * 4);
    const __m128i o = Load(oldPixels + static_cast<std::ptrdiff_t>(i) * 4);
    // Weights clamped to 0..255; NEW * w + OLD * (255 - w) stays below 65536.
    const __m128i wLo = _mm_min_epi16(_mm_max_epi16(act, zero), k255);
    const __m128i wHi = _mm_min_epi16(_mm_max_epi16(actHi, zero), k255);
    // The sums are unsigned 16-bit values of up to 65025, so the shift must be the logical one; an
    // arithmetic shift would take those above 32767 as negative. With weight 100, NEW 200 and OLD
    // 50, 20000 + 7750 = 27750, which shifts down to 108.
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(n, zero), wLo),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(o, zero), _mm_sub_epi16(k255, wLo))),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(n, zero), wHi),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(o, zero), _mm_sub_epi16(k255, wHi))),
                                      8);
    // After the shift no lane exceeds 254, so packing loses nothing; the mask then clears the
    // fourth byte, as the plain path does.
    __m128i result = _mm_and_si128(_mm_packus_epi16(lo, hi), colour);
    const __m128i takeOld = _mm_setr_epi32(a0 == kRuleOld ? -1 : 0, a1 == kRuleOld ? -1 : 0, a2 == kRuleOld ? -1 : 0,
                                           a3 == kRuleOld ? -1 : 0);
    const __m128i takeNew = _mm_setr_epi32(a0 == kRuleNew ? -1 : 0, a1 == kRuleNew ? -1 : 0, a2 == kRuleNew ? -1 : 0,
                                           a3 == kRuleNew ? -1 : 0);
    // The markers -1 and 256 were clamped to weights 0 and 255 above, and their lanes are now
    // replaced by whole pixels. The two paths agree for actions from -1 to 256; a value beyond
    // that range would be clamped here but not in the plain path.
    result = Merge(takeOld, o, Merge(takeNew, n, result));
    Store(out + static_cast<std::ptrdiff_t>(i) * 4, result);
  }
  const std::ptrdiff_t done = i;
  RulePassPlain(out + done * 4, newPixels + done * 4, oldPixels + done * 4, rule + done, count - i, actions);
}

void RulePass(bool vector, BYTE* out, const BYTE* newPixels, const BYTE* oldPixels, const BYTE* rule, int count,
              const std::int16_t actions[256]) {
  if (vector) {
    RulePassSse2(out, newPixels, oldPixels, rule, count, actions);
  } else {
    RulePassPlain(out, newPixels, oldPixels, rule, count, actions);
  }
}

}  // namespace effect_pixels
