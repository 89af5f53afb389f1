// The effects' row kernels: the vector path gives the bytes of the plain one
// for 8-bit and 32-bit sources, every width and every rule action.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/effects/EffectPixels.h"

namespace {

// The engine is taken by reference, so successive calls continue one sequence, and the fixed seeds
// make a failure repeat with the same bytes.
std::vector<BYTE> RandomBytes(std::mt19937& random, std::size_t n) {
  std::vector<BYTE> bytes(n);
  for (BYTE& b : bytes) b = static_cast<BYTE>(random());
  return bytes;
}

}  // namespace

TEST(EffectPixels, SelectedCopiesMatchForBothSourceDepthsAndAllWidths) {
  std::mt19937 random(7);
  std::vector<RGBQUAD> palette(256);
  for (RGBQUAD& q : palette) q = RGBQUAD{static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
  // A null table means 32-bit source pixels. With the palette the same buffer is read as one index
  // byte per pixel, so only its first width bytes count.
  for (const RGBQUAD* colours : {static_cast<const RGBQUAD*>(nullptr), static_cast<const RGBQUAD*>(palette.data())}) {
    for (int width = 0; width < 40; ++width) {
      SCOPED_TRACE(std::string(colours ? "8-bit" : "32-bit") + " width " + std::to_string(width));
      const auto source = RandomBytes(random, static_cast<std::size_t>(width) * 4);
      const auto before = RandomBytes(random, static_cast<std::size_t>(width) * 4);
      std::vector<BYTE> selected(static_cast<std::size_t>(width));
      // From width 8 on, the first condition selects at least one pixel, at width 20 pixels 4 and
      // 12; the others are selected at random, about one in five.
      for (int i = 0; i < width; ++i) selected[i] = i % 8 == width % 8 || random() % 5 == 0;
      auto plain = before, vector = before;
      effect_pixels::CopySelectedPlain(plain.data(), source.data(), colours, selected.data(), width);
      effect_pixels::CopySelectedSse2(vector.data(), source.data(), colours, selected.data(), width);
      EXPECT_EQ(plain, vector);
      for (int i = 0; i < width; ++i) {
        // Two equal outputs could share a mistake, so each pixel is also worked out here. The
        // destination is 32-bit for both source depths, hence the null table for before and plain.
        const std::uint32_t want = selected[i] ? effect_pixels::SourcePixel(source.data(), colours, i)
                                               : effect_pixels::SourcePixel(before.data(), nullptr, i);
        ASSERT_EQ(effect_pixels::SourcePixel(plain.data(), nullptr, i), want) << i;
      }
    }
  }
}

TEST(EffectPixels, FilledRowsMatch) {
  for (int width = 0; width < 20; ++width) {
    std::vector<BYTE> plain(static_cast<std::size_t>(width) * 4 + 8, 0xEE), vector = plain;
    effect_pixels::FillRowPlain(plain.data(), 0x11223344, width);
    effect_pixels::FillRowSse2(vector.data(), 0x11223344, width);
    EXPECT_EQ(plain, vector) << width;
    // The 8 extra bytes are a guard. This checks the first of them in the plain row, and the
    // comparison above extends the result to the vector row.
    EXPECT_EQ(plain[static_cast<std::size_t>(width) * 4], 0xEE) << "nothing past the row";
  }
}

TEST(EffectPixels, RulePassesMatchForEveryKindOfAction) {
  std::mt19937 random(11);
  std::int16_t actions[256];
  for (int r = 0; r < 256; ++r) {
    const int kind = r % 4;
    actions[r] = kind == 0 ? effect_pixels::kRuleOld : kind == 1 ? effect_pixels::kRuleNew : static_cast<std::int16_t>(random() % 256);
  }
  // 7 and 11 both leave remainder 3, so these replace random blend weights with the two extremes
  // and leave the copy actions alone.
  actions[7] = 0;
  actions[11] = 255;
  for (int width : {0, 1, 3, 4, 5, 17, 800}) {
    SCOPED_TRACE(width);
    const auto n = RandomBytes(random, static_cast<std::size_t>(width) * 4);
    const auto o = RandomBytes(random, static_cast<std::size_t>(width) * 4);
    const auto rule = RandomBytes(random, static_cast<std::size_t>(width));
    std::vector<BYTE> plain(static_cast<std::size_t>(width) * 4), vector(plain.size());
    effect_pixels::RulePassPlain(plain.data(), n.data(), o.data(), rule.data(), width, actions);
    effect_pixels::RulePassSse2(vector.data(), n.data(), o.data(), rule.data(), width, actions);
    EXPECT_EQ(plain, vector);
    for (int i = 0; i < width; ++i) {
      const int a = actions[rule[i]];
      if (a == effect_pixels::kRuleOld || a == effect_pixels::kRuleNew) continue;
      // Dividing by 256 while the weights add up to 255 rounds down: a = 128, n = 200 and o = 100
      // give 38300 / 256 = 149. Even weight 255 turns 200 into 199.
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(plain[i * 4 + c], (n[i * 4 + c] * a + o[i * 4 + c] * (255 - a)) / 256) << i;
      ASSERT_EQ(plain[i * 4 + 3], 0);
    }
  }
}
