// The transition dispatcher and its effects, run on a displayed layer shown
// at a scroll offset: the end state of every transition kind, frames taken
// from the screen while an effect runs, and the dissolve's early end.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/api/Random.h"
#include "support/EffectRig.h"

namespace {

constexpr DWORD kOld = 0x102030;
constexpr int kScrollX = 100, kScrollY = 50;
// The source rectangle of layer 5 and where it lands on the displayed layer.
constexpr int kSrcX = 20, kSrcY = 10, kW = 250, kH = 150, kDstX = 300, kDstY = 200;
constexpr RECT kDest{kDstX, kDstY, kDstX + kW, kDstY + kH};

DWORD Source(int x, int y) { return Pattern(x, y); }
// The displayed-layer picture once the source rectangle has arrived.
DWORD Arrived(int x, int y) {
  const bool inside = x >= kDest.left && x < kDest.right && y >= kDest.top && y < kDest.bottom;
  return inside ? Source(x - kDstX + kSrcX, y - kDstY + kSrcY) : kOld;
}

class TransitionTest : public ::testing::Test {
 protected:
  TransitionTest() {
    rig.MakeLayer(0, 1000, 700, [](int, int) { return kOld; });
    rig.MakeLayer(5, 300, 200, Source);
    rig.Show(0, kScrollX, kScrollY);
  }
  void Run(int number, int durationMs, std::array<int, 4> extras = {}) {
    rig.layers.Transition(5, kSrcX, kSrcY, kW, kH, kDstX, kDstY, durationMs, extras[0], extras[1], extras[2],
                          extras[3], number);
  }
  // The screen shows the displayed layer at the scroll offset.
  std::string ScreenMismatch(const PixelFunction& layer) {
    return FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600},
                         [&](int x, int y) { return layer(x + kScrollX, y + kScrollY); });
  }

  EffectRig rig;
};

struct Kind {
  int number;
  std::array<int, 4> extras;
  bool endsBlack;  // the mosaic out leaves its rectangle black
};

}  // namespace

TEST_F(TransitionTest, EveryKindEndsWithItsTargetPictureOnTheLayerAndTheScreen) {
  const Kind kinds[] = {{0, {}, false},   {1, {}, false},         {2, {}, false},          {3, {}, false},
                        {4, {}, false},   {5, {}, false},         {6, {}, false},          {7, {}, false},
                        {8, {}, false},   {9, {}, false},         {10, {}, true},          {11, {}, false},
                        {12, {}, true},   {13, {60, 8}, false},   {14, {60, 8}, false},    {15, {40, 6}, false},
                        {16, {40, 6}, false}, {17, {}, false},    {22, {}, false},         {23, {}, false},
                        {24, {}, false},  {25, {}, false},        {26, {20, 4, 2, 3}, false}, {27, {20, 4, 1, 0}, false}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE("transition " + std::to_string(kind.number));
    PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
    Run(kind.number, 40, kind.extras);
    const PixelFunction expected = [&](int x, int y) {
      const bool inside = x >= kDest.left && x < kDest.right && y >= kDest.top && y < kDest.bottom;
      return kind.endsBlack && inside ? 0u : Arrived(x, y);
    };
    EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 1000, 700}, expected), "");
    EXPECT_EQ(ScreenMismatch(expected), "");
    EXPECT_EQ(rig.layers.effectRunning, 0);
  }
  EXPECT_EQ(rig.host.completions, 0) << "the caller completes the instruction";
}

TEST_F(TransitionTest, NumbersWithoutAnEffectOnlyRedrawTheScreen) {
  for (int number : {18, 19, 20, 21, 28, -1}) {
    SCOPED_TRACE(number);
    const int paints = rig.window.paints;
    Run(number, 40);
    EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 1000, 700}, [](int, int) { return kOld; }), "");
    EXPECT_GT(rig.window.paints, paints);
  }
  EXPECT_EQ(rig.host.completions, 0);
}

TEST_F(TransitionTest, AMissingLayerOrHiddenViewCompletesTheInstructionAndRedraws) {
  const int paints = rig.window.paints;
  rig.layers.Transition(7, 0, 0, 10, 10, 0, 0, 40, 0, 0, 0, 0, 1);
  rig.layers.Transition(-5, 0, 0, 10, 10, 0, 0, 40, 0, 0, 0, 0, 1);
  EXPECT_EQ(rig.host.completions, 2);
  rig.layers.HideView();
  Run(1, 40);
  EXPECT_EQ(rig.host.completions, 3);
  EXPECT_GT(rig.window.paints, paints);
}

TEST_F(TransitionTest, ACrossfadeWithoutTimeCopiesAtOnce) {
  const DWORD start = EffectRig::Now();
  Run(17, 0);
  EXPECT_EQ(EffectRig::Now(), start) << "no frame, no wait";
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 1000, 700}, Arrived), "");
}

TEST_F(TransitionTest, ARectangleOutsideTheDisplayedLayerDrawsNothing) {
  for (int number : {0, 5, 9, 13, 15, 17, 22, 26}) {
    SCOPED_TRACE(number);
    rig.layers.Transition(5, 0, 0, 100, 100, 2000, 2000, 40, 10, 2, 10, 2, number);
    EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 1000, 700}, [](int, int) { return kOld; }), "");
  }
}

namespace {

// The dissolve's order: the cell positions in the order its steps take them.
std::array<int, 64> DissolveOrder(unsigned seed) {
  SeedRandom(seed);
  std::array<int, 64> ranks{};
  for (int k = 0; k < 64; ++k) ranks[k] = NextRandom() % (64 - k) + 1;
  std::array<bool, 64> used{};
  std::array<int, 64> order{};
  for (int k = 0; k < 63; ++k) {
    int rank = ranks[k];
    for (int p = 0; p < 64; ++p)
      if (!used[p] && --rank == 0) {
        used[p] = true;
        order[k] = p;
        break;
      }
  }
  SeedRandom(seed);
  return order;
}

// The dissolve after `steps` steps: a pixel shows the source once its
// position in the 8 x 8 cell has been taken.
PixelFunction DissolvedAfter(const std::array<int, 64>& order, int steps) {
  return [order, steps](int x, int y) {
    if (x < kDest.left || x >= kDest.right || y < kDest.top || y >= kDest.bottom) return kOld;
    const int p = (x - kDstX) % 8 + (y - kDstY) % 8 * 8;
    for (int k = 0; k < steps; ++k)
      if (order[k] == p) return Arrived(x, y);
    return kOld;
  };
}

}  // namespace

TEST_F(TransitionTest, DissolveFramesShowTheCellPositionsTakenSoFarOnBothPaths) {
  for (BYTE vector : {0, 1}) {
    SCOPED_TRACE(vector ? "vector path" : "plain path");
    PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
    rig.layers.mmxFlag = vector;
    const auto order = DissolveOrder(4321);
    // D = 640: step k at t0 + 10 k. A frame at 205 ms has steps 0 to 20.
    rig.frames.clear();
    rig.CaptureIn(205, "mid");
    rig.CaptureIn(625, "late");
    Run(0, 640);
    EXPECT_EQ(FirstMismatch(rig.frames["mid"], RECT{0, 0, 800, 600},
                            [&](int x, int y) { return DissolvedAfter(order, 21)(x + kScrollX, y + kScrollY); }),
              "");
    EXPECT_EQ(FirstMismatch(rig.frames["late"], RECT{0, 0, 800, 600},
                            [&](int x, int y) { return DissolvedAfter(order, 63)(x + kScrollX, y + kScrollY); }),
              "");
    EXPECT_EQ(ScreenMismatch(Arrived), "");
  }
}

TEST_F(TransitionTest, AConfirmPressStopsTheDissolveButTheFullPictureWaitsForItsTime) {
  const auto order = DissolveOrder(99);
  const DWORD t0 = EffectRig::Now();
  rig.host.presses = {t0 + 100};  // seen after step 10
  rig.CaptureIn(400, "stopped");
  rig.CaptureIn(629, "still");
  Run(0, 640);
  EXPECT_EQ(rig.host.confirmsSeen, 1);
  EXPECT_EQ(EffectRig::Now() - t0, 630u) << "the full picture at t0 + 63 D / 64";
  const auto at = [&](int steps) {
    return [&, steps](int x, int y) { return DissolvedAfter(order, steps)(x + kScrollX, y + kScrollY); };
  };
  EXPECT_EQ(FirstMismatch(rig.frames["stopped"], RECT{0, 0, 800, 600}, at(11)), "");
  EXPECT_EQ(FirstMismatch(rig.frames["still"], RECT{0, 0, 800, 600}, at(11)), "");
  EXPECT_EQ(ScreenMismatch(Arrived), "");
}

TEST_F(TransitionTest, MosaicFramesShowTheLevelReachedWithEitherSampling) {
  // An 800 x 600 rectangle has 10 levels; D = 1000 gives one level per
  // 100 ms: blocks of 1024 at once, 512 at 100 ms, 256 at 200 ms.
  rig.MakeLayer(6, 800, 600, Source);
  rig.Show(0, 0, 0);
  for (int number : {9, 11}) {
    SCOPED_TRACE(number);
    rig.frames.clear();
    rig.CaptureIn(250, "level");
    rig.layers.Transition(6, 0, 0, 800, 600, 0, 0, 1000, 0, 0, 0, 0, number);
    const int S = 256;
    EXPECT_EQ(FirstMismatch(rig.frames["level"], RECT{0, 0, 800, 600},
                            [&](int x, int y) {
                              const int i = x / S, j = y / S;
                              if (number == 9) return Source(i, j);
                              return Source(std::min(i * S + S / 2, 799), std::min(j * S + S / 2, 599));
                            }),
              "");
    EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, Source), "") << "mosaic in ends on the picture";
  }
}

TEST_F(TransitionTest, AStraightWipeNeverRunsAheadOfTheClockNorFarBehindIt) {
  rig.CaptureIn(100, "mid");
  const DWORD t0 = EffectRig::Now();
  Run(2, 250);  // right to left over 250 columns
  const std::vector<DWORD>& frame = rig.frames["mid"];
  // Revealed columns form one band at the right edge.
  int revealed = 0;
  for (int x = kW - 1; x >= 0; --x) {
    if (FramePixel(frame, kDstX - kScrollX + x, kDstY - kScrollY + 5) == kOld) break;
    ++revealed;
  }
  EXPECT_LE(revealed, 100);
  EXPECT_GE(revealed, 100 - 8 - 3) << "at most one step and a few pumps behind";
  EXPECT_EQ(FirstMismatch(frame, RECT{kDstX - kScrollX, kDstY - kScrollY, kDstX - kScrollX + kW - revealed,
                                      kDstY - kScrollY + kH},
                          [](int, int) { return kOld; }),
            "");
  EXPECT_GE(EffectRig::Now() - t0, 250u);
}

TEST_F(TransitionTest, ARandomEdgedWipeFillsEachColumnOneRowOffsetPerStep) {
  // 64 x 48: W + 16 = 80 steps, step k waits for t0 + k D / 96; with D = 960
  // the k-th step is drawn at t0 + 10 (k - 1) and a frame at 205 ms has 22.
  rig.MakeLayer(6, 64, 48, Source);
  rig.Show(0, 0, 0);
  PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
  rig.CaptureIn(205, "band");
  rig.layers.Transition(6, 0, 0, 64, 48, 0, 0, 960, 0, 0, 0, 0, 5);
  const int steps = 22;
  for (int c = 0; c < 64; ++c) {
    int shown = 0;
    for (int y = 0; y < 48; ++y) shown += FramePixel(rig.frames["band"], c, y) == Source(c, y);
    // Column c is in the band for steps c + 1 to c + 16.
    EXPECT_EQ(shown, std::clamp(steps - 1 - c, 0, 16) * 3) << "column " << c;
  }
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 64, 48}, Source), "");
}

TEST_F(TransitionTest, BlindsOpenEveryBlindByTheStepAndTheShortLastBlindFirst) {
  // Period 60 and step 8 over 800 columns: 8 steps of 100 ms for D = 800;
  // 13 full blinds get 8 columns per step and their last 4 in the 8th, the
  // 14th blind (20 columns) gets 8, 8 and 4.
  rig.MakeLayer(6, 800, 600, Source);
  rig.Show(0, 0, 0);
  PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
  rig.CaptureIn(150, "two");
  rig.CaptureIn(250, "three");
  rig.CaptureIn(650, "seven");
  rig.layers.Transition(6, 0, 0, 800, 600, 0, 0, 800, 60, 8, 0, 0, 14);
  const auto opened = [](int columns) {
    return [columns](int x, int y) {
      const int offset = x % 60;
      const int open = x >= 780 ? std::min(columns, 20) : columns;
      return offset < open ? Source(x, y) : kOld;
    };
  };
  EXPECT_EQ(FirstMismatch(rig.frames["two"], RECT{0, 0, 800, 600}, opened(16)), "");
  EXPECT_EQ(FirstMismatch(rig.frames["three"], RECT{0, 0, 800, 600}, opened(24)), "");
  EXPECT_EQ(FirstMismatch(rig.frames["seven"], RECT{0, 0, 800, 600}, opened(56)), "");
  EXPECT_GT(rig.host.frameLocks, 0) << "each step holds the frame lock";
}

TEST_F(TransitionTest, SlidingStripsSweepAStripFromEachEndPerPass) {
  // Period 40, step 10 over 200 rows: 4 sub-strips, 5 periods, 2 passes, so
  // 10 steps; D = 1000 gives 100 ms each. After the first pass (5 steps) every
  // period has rows [0, 10) from the start and [30, 40) mirrored from 200.
  rig.MakeLayer(6, 300, 200, Source);
  rig.Show(0, 0, 0);
  PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
  rig.CaptureIn(450, "pass");
  rig.layers.Transition(6, 0, 0, 300, 200, 0, 0, 1000, 40, 10, 0, 0, 13 + 2);
  EXPECT_EQ(FirstMismatch(rig.frames["pass"], RECT{0, 0, 300, 200},
                          [](int x, int y) { return y % 40 < 10 || y % 40 >= 30 ? Source(x, y) : kOld; }),
            "");
}

TEST_F(TransitionTest, SteppedStripsInFrameModeGrowEveryStripUntilTheirWidthIsPassed) {
  // Delay 0 and D = 0: frame f shows every strip at f x growStep (frame 0 none),
  // and the effect ends with the first frame above E / growStep.
  rig.MakeLayer(6, 100, 40, Source);
  rig.Show(0, 0, 0);
  PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
  // Frame f reads the clock at t0 + f + 1; a capture at 4 ms follows frame 2.
  rig.CaptureIn(4, "two frames");
  const DWORD t0 = EffectRig::Now();
  rig.layers.Transition(6, 0, 0, 100, 40, 0, 0, 0, 20, 5, 0, 0, 27);
  EXPECT_EQ(EffectRig::Now() - t0, 6u) << "frames 0 to 5, one clock reading each";
  EXPECT_EQ(FirstMismatch(rig.frames["two frames"], RECT{0, 0, 100, 40},
                          [](int x, int y) { return x % 20 < 10 ? Source(x, y) : kOld; }),
            "");
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 100, 40}, Source), "");
}

TEST_F(TransitionTest, SteppedStripsWithANegativeDirectionShowNothingUntilTheEnd) {
  rig.MakeLayer(6, 100, 40, Source);
  rig.Show(0, 0, 0);
  PaintSurface(*rig.layers.GetLayer(0), [](int, int) { return kOld; });
  rig.CaptureIn(20, "mid");
  rig.layers.Transition(6, 0, 0, 100, 40, 0, 0, 100, 20, 5, -1, 10, 27);
  EXPECT_EQ(FirstMismatch(rig.frames["mid"], RECT{0, 0, 100, 40}, [](int, int) { return kOld; }), "");
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 100, 40}, Source), "");
}
