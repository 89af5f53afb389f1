/*
 * Blends rows of 4-byte pixels into a destination row in three ways: by an alpha byte per pixel,
 * by one level for the whole row with or without a bit mask, and by alpha looked up in a weight
 * table. Each blend has a plain loop and an SSE2 version that takes four pixels at a time and
 * leaves the last few to the plain loop. A shared switch picks the version on each call. Both must
 * round alike, because a single row can pass through both.
 */
#include "graphics/PixelBlend.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace blend {

namespace {

// Relaxed access is enough, as the flag guards no other data.
std::atomic<bool> g_vectorPaths{true};

// Four alpha bytes, each spread over the four 16-bit lanes of its pixel:
// pixels 0 and 1 in lo, 2 and 3 in hi.
inline void SpreadAlpha(std::uint32_t four, __m128i& lo, __m128i& hi) {
  // For alpha bytes 11, 22, 33, 44 the two unpacks repeat each byte four times. Widening with zero
  // then gives lo the lanes 11 x 4 and 22 x 4, and hi the lanes 33 x 4 and 44 x 4.
  const __m128i zero = _mm_setzero_si128();
  __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
  a = _mm_unpacklo_epi8(a, a);
  a = _mm_unpacklo_epi16(a, a);
  lo = _mm_unpacklo_epi8(a, zero);
  hi = _mm_unpackhi_epi8(a, zero);
}

inline std::uint32_t Load4(const std::uint8_t* p) {
  // memcpy reads four bytes from any address without alignment or aliasing trouble.
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Selects the three colour bytes of each pixel and leaves out the fourth.
const __m128i kColourBytes = _mm_set1_epi32(0x00FFFFFF);

}  // namespace

void SetVectorPaths(bool on) { g_vectorPaths.store(on, std::memory_order_relaxed); }
bool VectorPaths() { return g_vectorPaths.load(std::memory_order_relaxed); }

// The weights add up to 256, so alpha 0 would return the destination exactly and the skip only
// saves work. Alpha 255 falls just short of the source: 200 over 100 gives (100 * 1 + 200 * 255)
// >> 8 = 199. The fourth byte is never written.
void AlphaRowPlain(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count) {
  for (int i = 0; i < count; ++i, dst += 4, src += 4) {
    const unsigned a = alpha[i];
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((dst[c] * (256 - a) + src[c] * a) >> 8);
  }
}

void AlphaRowSse2(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k256 = _mm_set1_epi16(256);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    __m128i aLo, aHi;
    SpreadAlpha(Load4(alpha + i), aLo, aHi);
    // d * (256 - a) + s * a stays below 65536: 16-bit lanes suffice.
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k256, aLo)),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLo)),
        8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k256, aHi)),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHi)),
        8);
    // a == 0 gives d * 256 >> 8 = d, so no selection is needed; the fourth
    // byte is put back from the destination.
    const __m128i blended = _mm_packus_epi16(lo, hi);
    // Colour comes from the blend, the fourth byte from the destination, as in the plain loop.
    const __m128i out = _mm_or_si128(_mm_and_si128(blended, kColourBytes), _mm_andnot_si128(kColourBytes, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
  }
  AlphaRowPlain(dst + i * 4, src + i * 4, alpha + i, count - i);
}

void AlphaRow(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count) {
  if (VectorPaths()) {
    AlphaRowSse2(dst, src, alpha, count);
  } else {
    AlphaRowPlain(dst, src, alpha, count);
  }
}

namespace {

// Each product is shifted on its own before the sum. White over white at level 128 gives 127 + 126
// = 253, where one shift of the whole sum would give 254, so LevelFour shifts separately too.
// Level 0 is not a plain copy of the destination: 100 becomes 99.
inline void LevelPixel(std::uint8_t* d, const std::uint8_t* s, int level) {
  for (int c = 0; c < 3; ++c)
    d[c] = static_cast<std::uint8_t>(std::min(255, ((s[c] * level) >> 8) + ((d[c] * (255 - level)) >> 8)));
}

}  // namespace

void LevelRowPlain(std::uint8_t* dst, const std::uint8_t* src, int count, int level) {
  for (int i = 0; i < count; ++i) LevelPixel(dst + i * 4, src + i * 4, level);
}

namespace {

// Four pixels of the level blend; keep selects pixels (all bits of their
// lane set) that stay as they are.
inline __m128i LevelFour(__m128i d, __m128i s, __m128i level, __m128i inverse, __m128i keep) {
  // Widens the bytes to 16-bit lanes for the products. This holds for levels 0 to 255, where the
  // largest product is 255 * 255 = 65025; outside that range the lanes would wrap.
  const __m128i zero = _mm_setzero_si128();
  // (s * L) >> 8 and (d * (255 - L)) >> 8 each fit 16-bit lanes; their sum
  // saturates to 255 when packed, which is the min(255, ...).
  const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), level), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), 8));
  const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), level), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), 8));
  const __m128i blended = _mm_and_si128(_mm_packus_epi16(lo, hi), kColourBytes);
  // Joins the pixels to keep with the fourth byte of every pixel, so one selection restores both
  // from the destination.
  const __m128i untouched = _mm_or_si128(keep, _mm_andnot_si128(kColourBytes, _mm_set1_epi32(-1)));
  return _mm_or_si128(_mm_and_si128(untouched, d), _mm_andnot_si128(untouched, blended));
}

// Lanes of four pixels whose mask bits are set.
inline __m128i MaskLanes(const std::uint8_t* maskRow, int bit) {
  // The leftmost pixel is the top bit of a byte: bit 10 is in byte 1 under a shift of 5, that is
  // 0x20. A set bit becomes -1, a lane of all ones.
  const auto b = [&](int k) { return (maskRow[(bit + k) >> 3] >> (7 - ((bit + k) & 7))) & 1 ? -1 : 0; };
  // _mm_set_epi32 takes the highest lane first, hence the reversed order; b(0) belongs to the
  // first pixel.
  return _mm_set_epi32(b(3), b(2), b(1), b(0));
}

}  // namespace

void LevelRowSse2(std::uint8_t* dst, const std::uint8_t* src, int count, int level) {
  const __m128i l = _mm_set1_epi16(static_cast<short>(level));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - level));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), LevelFour(d, s, l, inverse, _mm_setzero_si128()));
  }
  LevelRowPlain(dst + i * 4, src + i * 4, count - i, level);
}

void LevelRow(std::uint8_t* dst, const std::uint8_t* src, int count, int level) {
  if (VectorPaths()) {
    LevelRowSse2(dst, src, count, level);
  } else {
    LevelRowPlain(dst, src, count, level);
  }
}

// A set mask bit protects its pixel. maskBit is the position of the first pixel's bit within the
// row and need not be a multiple of 8.
void LevelRowMaskedPlain(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* maskRow, int maskBit, int count,
                         int level) {
  for (int i = 0; i < count; ++i) {
    const int bit = maskBit + i;
    if ((maskRow[bit >> 3] >> (7 - (bit & 7))) & 1) continue;
    LevelPixel(dst + i * 4, src + i * 4, level);
  }
}

void LevelRowMaskedSse2(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* maskRow, int maskBit, int count,
                        int level) {
  const __m128i l = _mm_set1_epi16(static_cast<short>(level));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - level));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), LevelFour(d, s, l, inverse, MaskLanes(maskRow, maskBit + i)));
  }
  // The bit position advances with the pixels, so the mask stays in step for the remainder.
  LevelRowMaskedPlain(dst + i * 4, src + i * 4, maskRow, maskBit + i, count - i, level);
}

void LevelRowMasked(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* maskRow, int maskBit, int count,
                    int level) {
  if (VectorPaths()) {
    LevelRowMaskedSse2(dst, src, maskRow, maskBit, count, level);
  } else {
    LevelRowMaskedPlain(dst, src, maskRow, maskBit, count, level);
  }
}

// Scales each alpha by the level: at 128, alpha 200 becomes 25600 / 255 = 100, and at 255 the
// table returns alpha itself. The level must lie in 0 to 255 for the weights to fit a byte.
void WeightTable(int level, std::uint8_t weights[256]) {
  for (int i = 0; i < 256; ++i) weights[i] = static_cast<std::uint8_t>(i * level / 255);
}

void WeightedRowPlain(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count,
                      const std::uint8_t weights[256]) {
  for (int i = 0; i < count; ++i, dst += 4, src += 4) {
    const unsigned a = weights[alpha[i]];
    // Needed for the result and not just for speed. The weights here add up to 255 under a shift
    // of 8, so weight 0 would turn a destination of 100 into 25500 >> 8 = 99 and clear its fourth
    // byte.
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * a + dst[c] * (255 - a)) >> 8);
    dst[3] = 0;
  }
}

void WeightedRowSse2(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count,
                     const std::uint8_t weights[256]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // The first pixel's weight goes into the lowest byte, the order in which SpreadAlpha hands the
    // lanes out.
    const std::uint32_t four = static_cast<std::uint32_t>(weights[alpha[i]]) |
                               static_cast<std::uint32_t>(weights[alpha[i + 1]]) << 8 |
                               static_cast<std::uint32_t>(weights[alpha[i + 2]]) << 16 |
                               static_cast<std::uint32_t>(weights[alpha[i + 3]]) << 24;
    // Four zero weights leave the whole group unwritten, as the plain loop would.
    if (four == 0) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    __m128i aLo, aHi;
    SpreadAlpha(four, aLo, aHi);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLo),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k255, aLo))),
        8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHi),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k255, aHi))),
        8);
    // Masking clears the fourth byte, which matches dst[3] = 0 in the plain loop.
    const __m128i blended = _mm_and_si128(_mm_packus_epi16(lo, hi), kColourBytes);
    // Pixels of weight 0 keep every byte.
    const __m128i keep = _mm_cmpeq_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero), zero);
    const __m128i out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
  }
  WeightedRowPlain(dst + i * 4, src + i * 4, alpha + i, count - i, weights);
}

void WeightedRow(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count,
                 const std::uint8_t weights[256]) {
  if (VectorPaths()) {
    WeightedRowSse2(dst, src, alpha, count, weights);
  } else {
    WeightedRowPlain(dst, src, alpha, count, weights);
  }
}

}  // namespace blend
