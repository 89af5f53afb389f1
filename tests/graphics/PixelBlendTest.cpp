/*
 * Checks the row blending functions in two ways. Rows of random bytes go through the plain and the
 * SSE2 form of a function, both starting from the same destination, and must come out equal byte
 * for byte. Single pixels with hand-computed results then pin down how the plain forms round, so
 * the two tests together tie the vector forms to the same arithmetic. Seeds derive from the row
 * length, which makes a failing length repeat with the same data.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/PixelBlend.h"
#include "platform/api/Random.h"

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  SeedRandom(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(NextRandom());
  return v;
}

// Alpha values biased to the edges, where the formulas are most fragile.
std::vector<std::uint8_t> Alphas(std::size_t n, unsigned seed) {
  std::vector<std::uint8_t> a = RandomBytes(n, seed);
  // Every third value alternates between the extremes: index 0 gets 0, index 3 gets 255, index 6
  // gets 0 again. The others stay random.
  for (std::size_t i = 0; i < n; i += 3) a[i] = (i / 3) % 2 ? 255 : 0;
  if (n > 5) a[5] = 1;
  return a;
}

TEST(PixelBlend, VectorAndPlainPathsGiveTheSameBytes) {
  std::uint8_t weights[256];
  // Lengths 0 to 37 include the empty row and every remainder modulo 4, 8 and 16, so leftover
  // pixels after whole vector groups are compared too.
  for (int count = 0; count <= 37; ++count) {
    const std::size_t bytes = static_cast<std::size_t>(count) * 4;
    const auto src = RandomBytes(bytes, 11 + count);
    const auto dst = RandomBytes(bytes, 97 + count);
    const auto alpha = Alphas(static_cast<std::size_t>(count), 5 + count);
    auto plain = dst, vector = dst;
    blend::AlphaRowPlain(plain.data(), src.data(), alpha.data(), count);
    blend::AlphaRowSse2(vector.data(), src.data(), alpha.data(), count);
    EXPECT_EQ(plain, vector) << "alpha row of " << count;
    // Eight bytes hold 64 mask bits. Starting at bit 3, the longest row reads up to bit 39.
    const auto mask = RandomBytes(8, 3 + count);
    for (int level : {1, 128, 254}) {
      plain = dst;
      vector = dst;
      blend::LevelRowPlain(plain.data(), src.data(), count, level);
      blend::LevelRowSse2(vector.data(), src.data(), count, level);
      EXPECT_EQ(plain, vector) << "level row of " << count << " at level " << level;
      plain = dst;
      vector = dst;
      blend::LevelRowMaskedPlain(plain.data(), src.data(), mask.data(), 3, count, level);
      blend::LevelRowMaskedSse2(vector.data(), src.data(), mask.data(), 3, count, level);
      EXPECT_EQ(plain, vector) << "masked level row of " << count << " at level " << level;
      blend::WeightTable(level, weights);
      plain = dst;
      vector = dst;
      blend::WeightedRowPlain(plain.data(), src.data(), alpha.data(), count, weights);
      blend::WeightedRowSse2(vector.data(), src.data(), alpha.data(), count, weights);
      EXPECT_EQ(plain, vector) << "weighted row of " << count << " at level " << level;
    }
  }
}

struct BlendCase {
  const char* name;
  std::uint8_t src, dst, alpha;
  int level;
  std::uint8_t expected;
};

TEST(PixelBlend, FormulasTruncateAsSpecified) {
  for (const BlendCase& c : {
           // White on black at alpha 255 is 255 * 255 >> 8 = 254, not 255. At alpha 128 the result
           // is (200 * 128 + 100 * 128) >> 8 = 150; a destination weight of 127 would give 149.
           BlendCase{"alpha 0 keeps", 255, 17, 0, 0, 17},
           BlendCase{"alpha 255 white on black", 255, 0, 255, 0, 254},
           BlendCase{"alpha 128", 200, 100, 128, 0, 150},
       }) {
    std::uint8_t d[4] = {c.dst, c.dst, c.dst, 0};
    const std::uint8_t s[4] = {c.src, c.src, c.src, 0};
    blend::AlphaRowPlain(d, s, &c.alpha, 1);
    EXPECT_EQ(d[0], c.expected) << c.name;
  }
  for (const BlendCase& c : {
           // Here each product is truncated before the sum: white on white gives (255 * 128 >> 8)
           // + (255 * 127 >> 8) = 127 + 126 = 253, while one shift of the whole sum would give
           // 254.
           BlendCase{"level 128 white on black", 255, 0, 0, 128, 127},
           BlendCase{"level 128 white on white", 255, 255, 0, 128, 253},
           BlendCase{"level 254", 10, 200, 0, 254, 9},
       }) {
    std::uint8_t d[4] = {c.dst, c.dst, c.dst, 77};
    const std::uint8_t s[4] = {c.src, c.src, c.src, 0};
    blend::LevelRowPlain(d, s, 1, c.level);
    EXPECT_EQ(d[0], c.expected) << c.name;
    EXPECT_EQ(d[3], 77) << "the fourth byte stays";
  }
  std::uint8_t weights[256];
  blend::WeightTable(128, weights);
  EXPECT_EQ(weights[1], 0);
  EXPECT_EQ(weights[255], 128);
  std::uint8_t d[4] = {40, 40, 40, 9};
  const std::uint8_t s[4] = {255, 255, 255, 0};
  const std::uint8_t one = 1, full = 255;
  blend::WeightedRowPlain(d, s, &one, 1, weights);
  EXPECT_EQ(d[0], 40) << "alpha 1 at level 128 weighs 0";
  EXPECT_EQ(d[3], 9);
  blend::WeightedRowPlain(d, s, &full, 1, weights);
  // The weighted form shifts the sum once: 37720 >> 8 = 147, where separate shifts would give 146.
  // A nonzero weight also clears the fourth byte, which weight 0 left at 9.
  EXPECT_EQ(d[0], (255 * 128 + 40 * 127) >> 8);
  EXPECT_EQ(d[3], 0);
}

TEST(PixelBlend, MaskedLevelBlendSkipsTransparentPixels) {
  std::uint8_t d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const std::uint8_t s[8] = {255, 255, 255, 0, 255, 255, 255, 0};
  const std::uint8_t mask[1] = {0x20};  // bit 2 set: the second pixel when starting at bit 1
  blend::LevelRowMaskedPlain(d, s, mask, 1, 2, 128);
  EXPECT_EQ(d[0], 127);
  EXPECT_EQ(d[4], 0);
}

}  // namespace
