// The scroll view and the shake, stepped as the frame update steps them: the
// pan's position over time, the ways it ends, dragging, and the shake's
// offsets and black strips frame by frame.
#include <gtest/gtest.h>

#include "support/EffectRig.h"

namespace {

constexpr DWORD kOld = 0x102030;
constexpr RECT kView{100, 100, 500, 400};  // 400 x 300

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    rig.platform.Clock().Advance(10);
    rig.MakeLayer(0, 800, 600, [](int, int) { return kOld; });
    rig.MakeLayer(2, 1600, 900, Pattern);
    rig.Show(0);
  }
  BYTE Start(int mode, POINT start, POINT end, int duration) {
    return rig.layers.StartScrollView(mode, 2, RECT{0, 0, 1600, 900}, kView, start, end, duration);
  }
  // Moves the clock on and runs the frame update's step.
  void TickAfter(DWORD ms) {
    rig.platform.Clock().Advance(ms);
    rig.layers.TickViewMotion(EffectRig::Now());
  }
  POINT Position() const { return POINT{rig.layers.scrollViewSourceRect.left, rig.layers.scrollViewSourceRect.top}; }
  // The view shows the layer from `at` on; the rest of the screen the displayed layer.
  std::string ScreenShows(POINT at) {
    // Inside the view a screen pixel is first taken relative to the view's corner: with `at` =
    // (200, 0), screen pixel (100, 100) shows layer pixel (200, 0).
    return FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, [at](int x, int y) {
      const bool inView = x >= kView.left && x < kView.right && y >= kView.top && y < kView.bottom;
      return inView ? Pattern(x - kView.left + at.x, y - kView.top + at.y) : kOld;
    });
  }

  EffectRig rig;
};

}  // namespace

TEST_F(ScrollViewTest, ATimedPanFollowsTheClockWithSlowFramesCapped) {
  ASSERT_EQ(Start(0, POINT{0, 0}, POINT{400, 0}, 1000), 1);
  EXPECT_EQ(rig.layers.viewMode, CLayerManager::kViewScroll);
  for (int i = 0; i < 5; ++i) TickAfter(100);
  EXPECT_EQ(Position().x, 200) << "half of the travel after half of the time";
  EXPECT_EQ(ScreenShows(POINT{200, 0}), "");
  // The capped 200 ms bring the pan to 700 of its 1000 ms, and 400 * 700 / 1000 = 280. The next
  // two ticks reach 900 ms, still short of the arrival.
  TickAfter(900);
  EXPECT_EQ(Position().x, 280) << "a 900 ms gap counts as 200 ms";
  for (int i = 0; i < 2; ++i) TickAfter(100);
  EXPECT_EQ(rig.host.completions, 0);
  TickAfter(100);
  EXPECT_EQ(Position().x, 400);
  EXPECT_EQ(rig.host.completions, 1) << "arriving completes the instruction once";
  EXPECT_FALSE(rig.layers.IsScrollViewActive());
  EXPECT_EQ(rig.layers.viewMode, CLayerManager::kViewNone);
  TickAfter(100);
  EXPECT_EQ(rig.host.completions, 1);
}

TEST_F(ScrollViewTest, AClickEndsThePanWhereItIsAndTheLastViewStaysInTheLayer) {
  ASSERT_EQ(Start(0, POINT{0, 50}, POINT{600, 50}, 1000), 1);
  TickAfter(100);
  rig.host.presses = {EffectRig::Now() + 50};
  // The step moves the pan before the click ends it: 150 ms in all give 600 * 150 / 1000 = 90, not
  // the 60 of the tick before.
  TickAfter(50);
  EXPECT_EQ(rig.host.completions, 1);
  EXPECT_FALSE(rig.layers.IsScrollViewActive());
  EXPECT_EQ(Position().x, 90);
  EXPECT_EQ(ScreenShows(POINT{90, 50}), "");
  // The last view has been written into the displayed layer itself, so its picture no longer
  // depends on the view being active.
  EXPECT_EQ(FirstMismatch(*rig.layers.GetLayer(0), kView,
                          [](int x, int y) { return Pattern(x - kView.left + 90, y - kView.top + 50); }),
            "");
}

TEST_F(ScrollViewTest, TheRightButtonShortensEndsOrRestartsThePanByMode) {
  ASSERT_EQ(Start(1, POINT{0, 0}, POINT{400, 0}, 1000), 1);
  for (int i = 0; i < 4; ++i) TickAfter(100);
  // At 400 ms the pan stands at 160. The remaining 240 columns are covered from there in 600 / 3 =
  // 200 ms, which the two ticks further down use up exactly.
  rig.layers.FinishScrollView();
  EXPECT_EQ(rig.layers.scrollViewDuration, 200) << "the remaining 600 ms in a third";
  rig.layers.FinishScrollView();
  EXPECT_EQ(rig.layers.scrollViewDuration, 200) << "a second finish is ignored";
  TickAfter(100);
  TickAfter(100);
  EXPECT_EQ(Position().x, 400);
  EXPECT_EQ(rig.host.completions, 1);

  // The completion counter runs on from the first pan, so this one brings it to 2.
  ASSERT_EQ(Start(2, POINT{0, 0}, POINT{400, 0}, 1000), 1);
  TickAfter(100);
  rig.layers.FinishScrollView();
  EXPECT_EQ(rig.host.completions, 2) << "mode 2 ends at once";
  EXPECT_EQ(Position().x, 40);
}

TEST_F(ScrollViewTest, AFinishAfterADragRescalesTheTimeByTheDistanceLeft) {
  ASSERT_EQ(Start(3, POINT{0, 0}, POINT{300, 100}, 1000), 1);
  EXPECT_EQ(rig.layers.viewMode, CLayerManager::kViewNone) << "a drag mode has no timed pan";
  rig.layers.ScrollViewDrag(MK_LBUTTON, POINT{300, 300});
  EXPECT_TRUE(rig.layers.ScrollViewHitTest(POINT{300, 300}));
  // The layer follows the pointer, so the source position moves the opposite way: 100 to the left
  // and up gives (100, 100). The distance counts from the point passed to the earlier move and the
  // hit test.
  rig.layers.ScrollViewDrag(MK_LBUTTON, POINT{200, 200});
  EXPECT_EQ(Position().x, 100);
  EXPECT_EQ(Position().y, 100);
  // Length here is the horizontal plus the vertical distance, not the diagonal. The division comes
  // first and drops its remainder: 1000 / 400 is 2 and 2 * 200 = 400, where multiplying first
  // would give 500.
  rig.layers.FinishScrollView();
  // The old travel (300, 100) is 400 long, the rest (200, 0) 200: 1000 / 400 x 200.
  EXPECT_EQ(rig.layers.scrollViewDuration, 400);
  EXPECT_EQ(rig.layers.viewMode, CLayerManager::kViewScroll);
  for (int i = 0; i < 4; ++i) TickAfter(100);
  EXPECT_EQ(Position().x, 300);
  EXPECT_EQ(rig.host.completions, 1);
}

TEST_F(ScrollViewTest, DraggingStopsAtTheRegionsEdge) {
  ASSERT_EQ(Start(4, POINT{100, 0}, POINT{400, 0}, 1000), 1);
  rig.layers.ScrollViewDrag(MK_LBUTTON, POINT{150, 150});
  rig.layers.ScrollViewHitTest(POINT{150, 150});
  // Moving right by 300 asks for 100 - 300 = -200 and moving down by 10 for -10. Both stop at 0,
  // the left and top edge of the region.
  rig.layers.ScrollViewDrag(MK_LBUTTON, POINT{450, 160});
  EXPECT_EQ(Position().x, 0) << "300 asked, 100 allowed";
  EXPECT_EQ(Position().y, 0);
  // Were the drag still armed, the next move, 300 to the left, would bring the position to 300.
  rig.layers.ScrollViewDrag(0, POINT{400, 160});
  rig.layers.ScrollViewDrag(MK_LBUTTON, POINT{100, 160});
  EXPECT_EQ(Position().x, 0) << "a move without the button disarms the drag";
  rig.layers.FinishScrollView();
  EXPECT_EQ(rig.host.completions, 1) << "mode 4 ends on the right button";
}

TEST_F(ScrollViewTest, NothingStartsThatCouldNotMoveOrNeverEnd) {
  // A region of 300 x 200 leaves a 400 x 300 view nothing to travel over. Each refusal returns 0
  // and leaves no view active.
  EXPECT_EQ(rig.layers.StartScrollView(0, 2, RECT{0, 0, 300, 200}, kView, POINT{}, POINT{}, 100), 0) << "fits the view";
  EXPECT_EQ(rig.layers.StartScrollView(0, 9, RECT{0, 0, 1600, 900}, kView, POINT{}, POINT{400, 0}, 100), 0)
      << "no such layer";
  EXPECT_EQ(Start(5, POINT{}, POINT{400, 0}, 100), 0) << "mode 5 could never end";
  EXPECT_FALSE(rig.layers.IsScrollViewActive());
}

namespace {

class ShakeTest : public ::testing::Test {
 protected:
  ShakeTest() {
    rig.platform.Clock().Advance(10);
    rig.MakeLayer(0, 800, 600, Pattern);
    rig.Show(0);
  }
  void TickAfter(DWORD ms) {
    rig.platform.Clock().Advance(ms);
    rig.layers.TickViewMotion(EffectRig::Now());
  }
  // The picture moved by (dx, dy), black where nothing of it is shown.
  std::string ScreenMovedBy(int dx, int dy, int ax, int ay) {
    // The sign of an offset decides the side of its strip, while ax and ay give the strip's width.
    // Moved by -10, the picture leaves columns 790 to 799 black, and screen column 0 shows picture
    // column 10.
    return FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, [=](int x, int y) {
      const bool blackColumn = dx < 0 ? x >= 800 - ax : x < ax;
      const bool blackRow = dy < 0 ? y >= 600 - ay : y < ay;
      if ((ax > 0 && blackColumn) || (ay > 0 && blackRow)) return 0u;
      return Pattern(x - dx, y - dy);
    });
  }
  EffectRig rig;
};

}  // namespace

TEST_F(ShakeTest, ThePictureStandsAtMinusPlusMinusAndThenRests) {
  ASSERT_TRUE(rig.layers.StartShake(2, 10, 6, 400));  // a step of 400 / 4 = 100 ms
  // The first offset appears on the first tick, without waiting a step; the following ones are
  // each a step apart.
  TickAfter(1);
  EXPECT_EQ(ScreenMovedBy(-10, -6, 10, 6), "");
  TickAfter(50);
  EXPECT_EQ(ScreenMovedBy(-10, -6, 10, 6), "") << "not yet the next step";
  TickAfter(51);  // the next step comes strictly after its time
  EXPECT_EQ(ScreenMovedBy(10, 6, 10, 6), "");
  TickAfter(101);
  EXPECT_EQ(ScreenMovedBy(-10, -6, 10, 6), "");
  EXPECT_EQ(rig.host.completions, 0);
  // The fourth step is the rest position: it draws the unmoved picture, completes the instruction
  // and clears the view mode.
  TickAfter(101);
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, Pattern), "");
  EXPECT_EQ(rig.host.completions, 1);
  EXPECT_EQ(rig.layers.shaking, 0);
  EXPECT_EQ(rig.layers.viewMode, CLayerManager::kViewNone);
}

TEST_F(ShakeTest, AVerticalShakeBlackensOnlyRows) {
  // A count of 1 makes two steps of 100 / 2 = 50 ms, one offset and then rest. One of the two
  // offsets may be 0 as long as the other is not.
  ASSERT_TRUE(rig.layers.StartShake(1, 0, 5, 100));
  TickAfter(1);
  EXPECT_EQ(ScreenMovedBy(0, -5, 0, 5), "");
  // A repaint meanwhile shows the same.
  RedrawWindow(GetScreenWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(ScreenMovedBy(0, -5, 0, 5), "");
  TickAfter(51);
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, Pattern), "");
  EXPECT_EQ(rig.host.completions, 1);
}

TEST_F(ShakeTest, InvalidShakesDoNotStartAndAResetEndsOneWithoutCompleting) {
  // A count of 0, a duration of 0 and two offsets of 0 are each refused.
  EXPECT_FALSE(rig.layers.StartShake(0, 5, 5, 100));
  EXPECT_FALSE(rig.layers.StartShake(1, 5, 5, 0));
  EXPECT_FALSE(rig.layers.StartShake(1, 0, 0, 100));
  ASSERT_TRUE(rig.layers.StartShake(3, 4, 4, 600));
  TickAfter(1);
  // The reset comes while the picture stands at its first offset, so it has to bring back the
  // unmoved picture as well as clear the state. Code that waits for the shake's completion gets
  // none after a reset.
  EXPECT_EQ(rig.layers.ResetViewModes(255), 255);
  EXPECT_EQ(rig.layers.shaking, 0);
  EXPECT_EQ(FirstMismatch(rig.Screen(), RECT{0, 0, 800, 600}, Pattern), "");
  EXPECT_EQ(rig.host.completions, 0);
}
