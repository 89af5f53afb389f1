// Row kernels of the blends, each in the exact integer arithmetic of its
// caller, with a portable path and an SSE2 path that gives the same bytes.
// Pixels are four bytes: blue, green, red, fourth.
#pragma once

#include <cstdint>

namespace blend {

// Whether the vectorised paths run; the application sets it from its
// processor test at start-up (default: on, SSE2 is always present on x86-64).
void SetVectorPaths(bool on);
bool VectorPaths();

// Alpha-plane blend: a = alpha; a == 0 keeps the pixel; otherwise each colour
// channel becomes (d * (256 - a) + s * a) >> 8. The fourth byte is untouched.
void AlphaRowPlain(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count);
void AlphaRowSse2(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count);
void AlphaRow(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count);

// Level blend: each colour channel becomes
// min(255, ((s * level) >> 8) + ((d * (255 - level)) >> 8)); fourth byte untouched.
// With a mask row, pixels whose bit (starting at maskBit) is set are skipped.
void LevelRowPlain(std::uint8_t* dst, const std::uint8_t* src, int count, int level);
void LevelRowSse2(std::uint8_t* dst, const std::uint8_t* src, int count, int level);
void LevelRow(std::uint8_t* dst, const std::uint8_t* src, int count, int level);
void LevelRowMaskedPlain(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* maskRow, int maskBit, int count,
                         int level);
void LevelRowMaskedSse2(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* maskRow, int maskBit, int count,
                        int level);
void LevelRowMasked(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* maskRow, int maskBit, int count,
                    int level);

// Alpha-weighted level blend: a = weights[alpha] (weights[i] = i * level / 255);
// a == 0 keeps the pixel; otherwise each colour channel becomes
// (s * a + d * (255 - a)) >> 8 and the fourth byte becomes 0.
void WeightTable(int level, std::uint8_t weights[256]);
void WeightedRowPlain(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count,
                      const std::uint8_t weights[256]);
void WeightedRowSse2(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count,
                     const std::uint8_t weights[256]);
void WeightedRow(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* alpha, int count,
                 const std::uint8_t weights[256]);

}  // namespace blend
