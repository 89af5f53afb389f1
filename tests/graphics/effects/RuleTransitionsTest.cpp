// Rule transitions with small rule images from a "DATA" folder archive:
// frames against the variants' arithmetic, their lengths, the end picture,
// the early end, a missing rule, and the reading and scaling of rule images.
#include <gtest/gtest.h>

#include <vector>

#include "archive/ArchiveSet.h"
#include "graphics/effects/EffectPixels.h"
#include "graphics/effects/RuleFrames.h"
#include "graphics/effects/RuleImage.h"
#include "lib/ArchiveWriter.h"
#include "lib/PictureFiles.h"
#include "support/EffectRig.h"
#include "support/TempFolder.h"

namespace {

constexpr DWORD kOld = 0x203040;
constexpr int kScrollX = 40, kScrollY = 30;
// A 4 x 3 rule: each value covers a 200 x 200 block of the screen.
const std::vector<BYTE> kRule = {0, 1, 64, 128, 192, 255, 100, 30, 10, 250, 2, 180};

// Integer division picks the block a pixel lies in, so x must stay below 800 and y below 600 or
// the index leaves the 12 values. (450, 250) gives 1 * 4 + 2 = 6, the value 100.
int RuleAt(int x, int y) { return kRule[static_cast<std::size_t>(y / 200 * 4 + x / 200)]; }

// The weights add up to 255 but the sum is divided by 256, so no weight returns a colour
// unchanged: with w = 0 the old 0x20 becomes 32 * 255 / 256 = 31. Expected pixels of weight 0 or
// 255 therefore have to go through this function too.
DWORD Blend(DWORD n, DWORD o, int w) {
  DWORD out = 0;
  for (int shift : {16, 8, 0})
    out |= static_cast<DWORD>((((n >> shift) & 0xFF) * w + ((o >> shift) & 0xFF) * (255 - w)) / 256) << shift;
  return out;
}

class RuleTransitionTest : public ::testing::Test {
 protected:
  RuleTransitionTest() {
    // The archive must be on disk before Build looks for it, and the set attached before a
    // transition asks for its rule.
    WriteFolderArchive(folder.path() / "DATA", std::vector<ArchiveItem>{{"RULE.BMP", picture_files::EncodeRuleImage(4, 3, kRule)}});
    data.Build(folder.SystemPath().c_str(), "DATA");
    rig.layers.SetDataSet(&data);
    rig.MakeLayer(0, 1000, 800, [](int, int) { return kOld; });
    rig.MakeLayer(4, 800, 600, Pattern);
    rig.Show(0, kScrollX, kScrollY);
  }
  void Run(int variant, int time1, int flag, int time2, const char* name = "RULE.BMP") {
    rig.layers.RuleTransition(variant, 4, time1, flag, time2, name);
  }
  // The layer's (0, 0, 800, 600), not its visible area, takes the picture.
  void ExpectEndPicture() {
    // The whole layer is compared, so a picture spilling past column 799 or row 599 fails as well
    // as an incomplete one. An empty string means no mismatch.
    EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 1000, 800},
                            [](int x, int y) { return x < 800 && y < 600 ? Pattern(x, y) : kOld; }),
              "");
    EXPECT_EQ(rig.layers.effectRunning, 0);
    EXPECT_EQ(rig.layers.effectWorkSurface, nullptr);
    EXPECT_EQ(rig.layers.ruleBuffer, nullptr);
  }

  TempFolder folder;
  EffectRig rig;
  CArchiveSet data;
};

}  // namespace

namespace {

// Frames of 10 ms: the clock read at t0 + 1, 11, 21, ... gives acc 1, 11, 21,
// ..., and each frame is shown 9 ms later, after the confirm test. A frame
// taken at t0 + 10 k + 1 shows acc 10 k - 9.
constexpr DWORD kFrameCost = 9;

}  // namespace

TEST_F(RuleTransitionTest, AHardEdgeFrameShowsTheNewPictureWhereTheRuleIsBelowTheLevel) {
  // T = 256: the level is the time; the frame taken at 101 ms is the one of
  // acc 91, where with the flag clear r' = 256 - r.
  rig.host.confirmTestCost = kFrameCost;
  rig.CaptureIn(101, "mid");
  Run(1, 256, 0, 0);
  // Only the blocks of 192, 255, 250 and 180 pass, with r' of 64, 1, 6 and 76. Frames show the
  // picture from the screen's corner, without the scroll offset.
  EXPECT_EQ(FirstMismatch(rig.frames["mid"], RECT{0, 0, 800, 600},
                          [](int x, int y) {
                            const int r = RuleAt(x, y);
                            const int rr = r != 0 ? 256 - r : 0;
                            return rr > 0 && rr < 91 ? Pattern(x, y) : kOld;
                          }),
            "");
  ExpectEndPicture();
  EXPECT_NE(rig.layers.ruleImages[0], nullptr) << "variants 1 and 2 keep their pictures";
}

TEST_F(RuleTransitionTest, ASoftEdgeFrameWeighsEachPixelByItsRuleValueOnBothPaths) {
  for (BYTE vector : {0, 1}) {
    SCOPED_TRACE(vector ? "vector path" : "plain path");
    // The pass before left the new picture on the layer; without repainting, old and new would be
    // equal and the blend would prove nothing.
    PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
    rig.layers.mmxFlag = vector;
    rig.frames.clear();
    rig.host.confirmTestCost = kFrameCost;
    rig.CaptureIn(301, "late");   // acc 291 of T = 400: L = 291 * 1024 / 400 - 512 = 232
    rig.CaptureIn(161, "early");  // acc 151: L = -126
    Run(0, 400, 1, 0);
    const auto weighted = [](int level) {
      return [level](int x, int y) {
        const int r = RuleAt(x, y);
        // The level slides a ramp over the rule values. At -126 the value 1 gets 255 - 126 = 129,
        // 100 gets 30 and 192 is clamped to 0; at 232 the value 250 gets 238 and 192 is clamped to
        // 255.
        const int w = r == 0 ? 0 : std::clamp(256 - r + level, 0, 255);
        return Blend(Pattern(x, y), kOld, w);
      };
    };
    EXPECT_EQ(FirstMismatch(rig.frames["late"], RECT{0, 0, 800, 600}, weighted(232)), "");
    EXPECT_EQ(FirstMismatch(rig.frames["early"], RECT{0, 0, 800, 600}, weighted(-126)), "");
    ExpectEndPicture();
    EXPECT_EQ(rig.layers.ruleImages[0], nullptr) << "variant 0 deletes its pictures";
  }
}

TEST_F(RuleTransitionTest, TheOnePixelFadeLastsItsFadeTimeAfterTheLastStart) {
  rig.host.confirmTestCost = 19;
  const DWORD t0 = EffectRig::Now();
  Run(2, 500, 0, 4);
  // Frames of 20 ms at acc 1, 21, ...: the last is the first at or past
  // 500 + 255 x 4 = 1520 ms.
  EXPECT_EQ(rig.layers.ruleLevel, 1521);
  // 1521 is 1 + 76 * 20, the 77th frame, and 77 frames of 20 ms make 1540. The 255 * 4 is the
  // latest start a pixel can have, as each starts at its r' times the second time.
  EXPECT_EQ(EffectRig::Now() - t0, 1540u);
  ExpectEndPicture();
}

TEST_F(RuleTransitionTest, WithoutTimeNoFrameIsShownAndThePictureArrivesAtOnce) {
  for (int variant : {0, 1, 2}) {
    SCOPED_TRACE(variant);
    PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
    const DWORD t0 = EffectRig::Now();
    Run(variant, 0, 0, 0);
    EXPECT_EQ(EffectRig::Now(), t0);
    ExpectEndPicture();
    // Scrolled by (40, 30), the screen shows the picture only in its first 800 - 40 = 760 columns
    // and 600 - 30 = 570 rows.
    EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 760, 570},
                            [](int x, int y) { return Pattern(x + kScrollX, y + kScrollY); }),
              "");
  }
}

TEST_F(RuleTransitionTest, AConfirmPressShowsThePictureWithoutTheFrameComputedLast) {
  const DWORD t0 = EffectRig::Now();
  rig.host.presses = {t0 + 50};
  rig.CaptureIn(50, "before");
  Run(1, 256, 1, 0);
  // The press ends the run after 50 of its 256 ms and the rest is not waited for. With the flag
  // set r' is r, so the blocks of 1, 30, 10 and 2 are new by then.
  EXPECT_EQ(EffectRig::Now() - t0, 50u);
  // The frame shown last is acc 49's.
  EXPECT_EQ(FirstMismatch(rig.frames["before"], RECT{0, 0, 800, 600},
                          [](int x, int y) {
                            const int r = RuleAt(x, y);
                            return r > 0 && r < 49 ? Pattern(x, y) : kOld;
                          }),
            "");
  ExpectEndPicture();
}

TEST_F(RuleTransitionTest, AMissingRuleSaysSoAndLeavesTheScreen) {
  Run(0, 100, 0, 0, "NONE.BMP");
  EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{"Fail to open NONE.BMP"});
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 1000, 800}, [](int, int) { return kOld; }), "");
  EXPECT_EQ(rig.layers.effectWorkSurface, nullptr);
  // A rule that cannot be opened does not complete the instruction, whereas a missing layer does.
  EXPECT_EQ(rig.host.completions, 0);
}

TEST_F(RuleTransitionTest, AMissingLayerOnlyCompletes) {
  rig.layers.RuleTransition(0, 77, 100, 0, 0, "RULE.BMP");
  rig.layers.RuleTransition(0, -4, 100, 0, 0, "RULE.BMP");
  EXPECT_EQ(rig.host.completions, 2);
}

TEST(RuleFrames, TheSoftEdgeStaysOnTheOldPictureForItsFirstQuarter) {
  rule_frames::Actions actions{};
  const DWORD T = 1000;
  for (bool reverse : {false, true}) {
    // The level is t * 1024 / T - 512 and the weight 256 - r' + level, so r' = 1 is the first to
    // leave 0. At 251 ms the level is 257 - 512 = -255, which gives 0; at 252 ms it is -254, which
    // gives 1.
    rule_frames::SoftEdgeActions(rule_frames::SoftEdgeLevel(251, T), reverse, actions);
    for (int r = 0; r < 256; ++r) ASSERT_EQ(actions[r], 0) << r;
    rule_frames::SoftEdgeActions(rule_frames::SoftEdgeLevel(252, T), reverse, actions);
    EXPECT_EQ(actions[reverse ? 1 : 255], 1);
  }
  // 750 * 1024 / 1000 - 512 would be 256, but the level is held at 255. That is already enough to
  // give r' = 255 full weight.
  EXPECT_EQ(rule_frames::SoftEdgeLevel(750, T), 255);
}

TEST(RuleFrames, TheHardEdgeNeverTakesRuleValuesWhoseOrderIsZeroOr255) {
  rule_frames::Actions actions{};
  // Even five times the duration must not lift the level above 255: the test is r' < level, so 254
  // is taken and 255 is not. Such pixels, like those of rule value 0, turn new only when the
  // transition ends.
  rule_frames::HardEdgeActions(rule_frames::HardEdgeLevel(5000, 1000), false, actions);
  EXPECT_EQ(actions[0], effect_pixels::kRuleOld);
  EXPECT_EQ(actions[1], effect_pixels::kRuleOld) << "r' = 255";
  EXPECT_EQ(actions[2], effect_pixels::kRuleNew);
  rule_frames::HardEdgeActions(255, true, actions);
  EXPECT_EQ(actions[0], effect_pixels::kRuleOld);
  EXPECT_EQ(actions[255], effect_pixels::kRuleOld);
  EXPECT_EQ(actions[254], effect_pixels::kRuleNew);
}

TEST(RuleFrames, EachPixelFadesFromItsOwnStart) {
  rule_frames::Actions actions{};
  // time1 500, time2 4, flag set (r' = r): r = 10 starts at 40.
  rule_frames::PerPixelActions(39, 500, 4, true, actions);
  EXPECT_EQ(actions[10], effect_pixels::kRuleOld);
  // 250 ms after its start at 40 the pixel is halfway through its 500 ms, a weight of 127. At 540
  // the fade is over and the plain new-picture action takes the weight's place.
  rule_frames::PerPixelActions(290, 500, 4, true, actions);
  EXPECT_EQ(actions[10], 250 * 255 / 500);
  rule_frames::PerPixelActions(540, 500, 4, true, actions);
  EXPECT_EQ(actions[10], effect_pixels::kRuleNew);
  // A fade time of 0 switches at the start without dividing.
  rule_frames::PerPixelActions(40, 0, 4, true, actions);
  EXPECT_EQ(actions[10], effect_pixels::kRuleNew);
}

TEST(RuleImage, RowsArePackedBottomUpAndMissingBytesStayZero) {
  const std::vector<BYTE> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // 5 x 2: no padding to 8
  ByteVector file = picture_files::EncodeRuleImage(5, 2, values);
  CRuleImage image = CRuleImage::Read(file);
  ASSERT_EQ(image.Width(), 5);
  EXPECT_EQ(std::vector<BYTE>(image.Pixels(), image.Pixels() + 10), values);
  // The bottom row comes first in the file, so the cut hits the row that is first in memory: 1 and
  // 2 survive, while 3, 4 and 5 become 0.
  file.resize(file.size() - 3);  // the top row loses its last 3 bytes
  image = CRuleImage::Read(file);
  EXPECT_EQ(std::vector<BYTE>(image.Pixels(), image.Pixels() + 10), (std::vector<BYTE>{1, 2, 0, 0, 0, 6, 7, 8, 9, 10}));
}

TEST(RuleImage, HeadersThatDescribeNoPixelsGiveAnEmptyRule) {
  struct Case {
    const char* name;
    std::int32_t width, height;
  };
  for (const Case& c : {Case{"negative height", 4, -3}, Case{"zero width", 0, 3}, Case{"too large", 100000, 100000}}) {
    SCOPED_TRACE(c.name);
    ByteVector file = picture_files::EncodeRuleImage(4, 3, kRule);
    // A bitmap file holds its width at byte 18 and its height at byte 22, low byte first, so -3 is
    // written as FD FF FF FF. The pixel data stays valid, which leaves the header as the only
    // reason for an empty rule.
    for (int i = 0; i < 4; ++i) {
      file[18 + i] = static_cast<BYTE>(static_cast<std::uint32_t>(c.width) >> (8 * i));
      file[22 + i] = static_cast<BYTE>(static_cast<std::uint32_t>(c.height) >> (8 * i));
    }
    EXPECT_TRUE(CRuleImage::Read(file).IsEmpty());
  }
  EXPECT_TRUE(CRuleImage::Read(ByteVector(20, 0xFF)).IsEmpty()) << "a file too short for its header";
}

TEST(ScaleRule, ScalesUpByRepeatingAndDownBySkipping) {
  std::vector<BYTE> small(400 * 300), large(1600 * 1200), out(800 * 600);
  for (std::size_t i = 0; i < small.size(); ++i) small[i] = static_cast<BYTE>(i * 7);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<BYTE>(i * 13);
  const RECT smallArea{0, 0, 400, 300}, largeArea{0, 0, 1600, 1200};
  ASSERT_TRUE(CLayerManager::ScaleRule(small.data(), out.data(), &smallArea, 400, 800, 600));
  // Halving drops the remainder, so neighbouring pixels share a source pixel: (555, 301) reads
  // column 277 of row 150.
  for (int y : {0, 1, 301, 599})
    for (int x : {0, 1, 555, 799}) EXPECT_EQ(out[y * 800 + x], small[y / 2 * 400 + x / 2]);
  ASSERT_TRUE(CLayerManager::ScaleRule(large.data(), out.data(), &largeArea, 1600, 800, 600));
  // Every second column and row is read and nothing is averaged: (555, 301) reads column 1110 of
  // row 602.
  for (int y : {0, 1, 301, 599})
    for (int x : {0, 1, 555, 799}) EXPECT_EQ(out[y * 800 + x], large[y * 2 * 1600 + x * 2]);
}
