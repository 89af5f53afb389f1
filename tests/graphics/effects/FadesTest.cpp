// Fades and crossfades: frames taken while they run against the tables'
// arithmetic, their end pictures, early ends by a confirm press, and the
// threaded fade on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/EffectRig.h"

namespace {

constexpr BYTE kRed = 10, kGreen = 200, kBlue = 30;
constexpr DWORD kColour = 0x0AC81E;
constexpr DWORD kOld = 0x102030;
constexpr int kScrollX = 30, kScrollY = 20;

DWORD MapChannels(DWORD a, DWORD b, int (*f)(int, int, int), int level) {
  DWORD out = 0;
  for (int shift : {16, 8, 0}) out |= static_cast<DWORD>(f((a >> shift) & 0xFF, (b >> shift) & 0xFF, level)) << shift;
  return out;
}
// The fade table: (C (255 - L) + i L) / 255, from colour c to picture value i.
int FadeChannel(int c, int i, int level) { return (c * (255 - level) + i * level) / 255; }
// The crossfade: T2[OLD] + T1[NEW], T1[i] = i L / 255.
int CrossChannel(int o, int n, int level) { return o - o * level / 255 + n * level / 255; }

DWORD Faded(DWORD picture, int level) { return MapChannels(kColour, picture, FadeChannel, level); }
DWORD Crossed(DWORD from, DWORD to, int level) { return MapChannels(from, to, CrossChannel, level); }

// With D = 255 the raw level is the elapsed time: frame r is drawn at
// t0 + r on the odd half when r is odd. A frame taken at t0 + T shows the
// levels T - 1 and T - 2 on the two halves.
int LevelShownAt(int elapsedAtCapture, int x, int y) {
  const int last = elapsedAtCapture - 1;
  const bool lastHalfOdd = last % 2 == 1;
  const bool odd = (x + y) % 2 == 1;
  return odd == lastHalfOdd ? last : last - 1;
}

class FadeTest : public ::testing::Test {
 protected:
  FadeTest() {
    rig.MakeLayer(0, 900, 700, [](int, int) { return kOld; });
    rig.MakeLayer(3, 800, 600, Pattern);
    rig.Show(0, kScrollX, kScrollY);
  }
  // Layer 0 with the visible area set to `inside`.
  PixelFunction VisibleArea(const PixelFunction& inside) {
    return [inside](int x, int y) {
      const bool visible = x >= kScrollX && x < kScrollX + 800 && y >= kScrollY && y < kScrollY + 600;
      return visible ? inside(x - kScrollX, y - kScrollY) : kOld;
    };
  }
  EffectRig rig;
};

}  // namespace

TEST_F(FadeTest, AFadeInShowsTheTableOfEachLevelOnAlternateHalvesAndEndsOnTheLayer) {
  rig.CaptureIn(100, "mid");
  rig.host.presses = {EffectRig::Now() + 101};  // the rest of the fade would only take time
  rig.layers.FadeScreen(255, 3, kRed, kGreen, kBlue);
  EXPECT_EQ(FirstMismatch(rig.frames["mid"], RECT{0, 0, 800, 600},
                          [](int x, int y) { return Faded(Pattern(x, y), LevelShownAt(100, x, y)); }),
            "");
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 900, 700}, VisibleArea(Pattern)), "")
      << "the layer's (0, 0, 800, 600) at the scroll offset";
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, Pattern), "");
  EXPECT_EQ(rig.host.completions, 1);
  EXPECT_EQ(rig.layers.effectWorkSurface, nullptr);
}

TEST_F(FadeTest, AConfirmPressEndsAFadeOutAtOnceWithTheVisibleAreaFilled) {
  const DWORD t0 = EffectRig::Now();
  rig.host.presses = {t0 + 40};
  rig.CaptureIn(30, "mid");
  rig.layers.FadeScreen(255, -1, kRed, kGreen, kBlue);
  EXPECT_EQ(EffectRig::Now() - t0, 40u);
  // The fade out runs from the visible area (all kOld) to the colour.
  EXPECT_EQ(FirstMismatch(rig.frames["mid"], RECT{0, 0, 800, 600},
                          [](int x, int y) { return Faded(kOld, 255 - LevelShownAt(30, x, y)); }),
            "");
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 900, 700}, VisibleArea([](int, int) { return kColour; })),
            "");
  EXPECT_EQ(rig.host.completions, 1);
}

TEST_F(FadeTest, AFadeWithoutTimeDrawsNoFrameAndSetsTheEndPicture) {
  const DWORD t0 = EffectRig::Now();
  rig.layers.FadeScreen(0, 3, kRed, kGreen, kBlue);
  EXPECT_EQ(EffectRig::Now(), t0);
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 900, 700}, VisibleArea(Pattern)), "");
  rig.layers.FadeScreen(0, -1, kRed, kGreen, kBlue);
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, [](int, int) { return kColour; }), "");
  EXPECT_EQ(rig.host.completions, 2);
}

TEST_F(FadeTest, AFadeFromAMissingLayerOnlyCompletes) {
  rig.layers.FadeScreen(100, 9, kRed, kGreen, kBlue);
  EXPECT_EQ(rig.host.completions, 1);
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 900, 700}, [](int, int) { return kOld; }), "");
}

TEST_F(FadeTest, TheThreadedFadeRunsBesideTheWindowThreadAndNeverCompletes) {
  std::atomic<bool> done{false};
  std::thread fade([&] {
    rig.layers.FadeScreenAsync(200, -1, kRed, kGreen, kBlue);
    done = true;
  });
  // The window thread goes on: its clock steps, and it paints meanwhile.
  bool sawRunning = false;
  HDC dc = GetDC(GetScreenWindow());
  for (int i = 0; !done; ++i) {
    rig.platform.Clock().Advance(1);
    if (i % 50 == 0) rig.layers.Paint(dc, nullptr);
    sawRunning = sawRunning || rig.layers.effectRunning != 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ReleaseDC(GetScreenWindow(), dc);
  fade.join();
  EXPECT_TRUE(sawRunning);
  EXPECT_EQ(rig.layers.effectRunning, 0);
  EXPECT_EQ(rig.host.completions, 0);
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), RECT{0, 0, 900, 700}, VisibleArea([](int, int) { return kColour; })),
            "");
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, [](int, int) { return kColour; }), "");
}

TEST_F(FadeTest, ASurfaceCrossfadeBlendsOntoTheSnapshotAlternatingHalvesOfAnOddRectangle) {
  CSurface snapshot;
  snapshot.Create32(800, 600, 1);
  PaintSurface(snapshot, [](int, int) { return kOld; });
  rig.host.snapshot = &snapshot;
  CSurface source;
  source.Create32(64, 64, 1);
  PaintSurface(source, Pattern);
  const RECT dest{101, 51, 101 + 33, 51 + 21};
  rig.CaptureIn(100, "mid");
  rig.layers.CrossfadeSurface(&source, 5, 7, 33, 21, 101, 51, 255, 0);
  EXPECT_EQ(FirstMismatch(rig.frames["mid"], dest,
                          [&](int x, int y) {
                            const int lx = x - dest.left, ly = y - dest.top;
                            return Crossed(kOld, Pattern(lx + 5, ly + 7), LevelShownAt(100, lx, ly));
                          }),
            "");
  EXPECT_EQ(FirstMismatch(snapshot, RECT{0, 0, 800, 600},
                          [&](int x, int y) {
                            const bool in = x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom;
                            return in ? Pattern(x - dest.left + 5, y - dest.top + 7) : kOld;
                          }),
            "");
  EXPECT_EQ(rig.layers.effectRunning, 0);
  EXPECT_EQ(rig.host.completions, 0) << "the instruction is not touched";
}

TEST_F(FadeTest, ASurfaceCrossfadeEndsOnAConfirmPressUnlessItMayNotBeSkipped) {
  CSurface snapshot;
  snapshot.Create32(800, 600, 1);
  rig.host.snapshot = &snapshot;
  CSurface source;
  source.Create32(20, 20, 1);
  for (int noSkip : {0, 1}) {
    SCOPED_TRACE(noSkip);
    const DWORD t0 = EffectRig::Now();
    rig.host.presses = {t0 + 10};
    rig.layers.CrossfadeSurface(&source, 0, 0, 20, 20, 0, 0, 255, noSkip);
    EXPECT_EQ(EffectRig::Now() - t0, noSkip ? 255u : 10u);
  }
}

TEST_F(FadeTest, ASequenceStepEndedByAConfirmPressLeavesTheNextStepFromTheFullPicture) {
  CSurface snapshot, pictures[3];
  snapshot.Create32(800, 600, 1);
  PaintSurface(snapshot, [](int, int) { return kOld; });
  const DWORD colours[3] = {0xFF8000, 0x00FF80, 0x8000FF};
  CSurface* list[3];
  for (int i = 0; i < 3; ++i) {
    pictures[i].Create32(800, 600, 1);
    PaintSurface(pictures[i], [&](int, int) { return colours[i]; });
    list[i] = &pictures[i];
  }
  rig.host.snapshot = &snapshot;
  int durations[3] = {255, 255, 20};
  const DWORD t0 = EffectRig::Now();
  rig.host.presses = {t0 + 50, t0 + 160};  // end step 0 after its frame at level 50, and step 1
  rig.CaptureIn(150, "second step");
  rig.layers.CrossfadeSequence(list, durations, 3);
  // Step 0 drew 50 frames, so the halves are where they started; step 1
  // blends picture 0 (not the half-blended screen) into picture 1.
  EXPECT_EQ(FirstMismatch(rig.frames["second step"], RECT{0, 0, 800, 600},
                          [&](int x, int y) { return Crossed(colours[0], colours[1], LevelShownAt(100, x, y)); }),
            "");
  EXPECT_EQ(FirstMismatch(snapshot, RECT{0, 0, 800, 600}, [&](int, int) { return colours[2]; }), "");
  EXPECT_EQ(rig.layers.effectRunning, 0);
}
