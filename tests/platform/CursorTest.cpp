/*
 * Drives the cursor calls against the headless platform and reads back what the desktop was told
 * to show. A handle comes from a system id or from a cursor file in memory, SetCursor passes it to
 * the desktop, and the desktop counts each show. Animated cursors move only when AnimateCursor is
 * called after the clock has advanced. Each test gets a fresh platform from the fixture, so counts
 * and the current cursor start anew.
 */
#include "platform/api/Cursor.h"

#include <gtest/gtest.h>

#include "lib/CursorWriter.h"
#include "platform/api/Wnd.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

std::vector<BYTE> SolidCursorFile(int side, int hotX, int hotY) {
  const CursorPicture picture{side, side, hotX, hotY,
                              std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), 0xFFFF0000), 32};
  return WriteCursorFile(std::span(&picture, 1));
}

class CursorTest : public ::testing::Test {
 protected:
  CHeadlessCursors& Desktop() { return platform_.Cursors(); }
  CHeadlessPlatform platform_;
};

}  // namespace

TEST_F(CursorTest, SystemCursorsAreSharedAndTheUpArrowIsDrawnHere) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(LoadCursorA(nullptr, reinterpret_cast<const char*>(32517)), nullptr);
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(1), IDC_ARROW), nullptr);

  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  ASSERT_NE(Desktop().Shown(), nullptr);
  EXPECT_EQ(Desktop().Shown()->shape, SystemCursorShape::Wait);
  SetCursor(LoadCursorA(nullptr, IDC_UPARROW));
  ASSERT_NE(Desktop().Shown(), nullptr);
  // The up arrow is shown as a picture and not as one of the desktop's own shapes, so shape is
  // empty here.
  EXPECT_FALSE(Desktop().Shown()->shape);
  EXPECT_EQ(Desktop().Shown()->hotY, 0);  // the tip

  EXPECT_TRUE(DestroyCursor(arrow));  // shared: stays usable
  SetCursor(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(Desktop().Shown()->shape, SystemCursorShape::Arrow);
}

TEST_F(CursorTest, EverySetCursorReachesTheDesktop) {
  HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  // Setting the cursor that is already current still counts as a show, so the two calls below add
  // 2.
  const int before = Desktop().ShowCount();
  SetCursor(cross);
  EXPECT_EQ(SetCursor(cross), cross);
  EXPECT_EQ(Desktop().ShowCount(), before + 2);
  SetCursor(nullptr);
  EXPECT_EQ(Desktop().Shown(), nullptr);
  EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(CursorTest, CursorFromMemoryShowsItsFrameAndFreeingItPutsUpTheArrow) {
  const std::vector<BYTE> file = SolidCursorFile(24, 5, 7);
  HCURSOR cursor = LoadCursorFromMemory(file);
  ASSERT_NE(cursor, nullptr);
  // The first 10 bytes end inside the first image's directory entry, so no cursor can be made.
  EXPECT_EQ(LoadCursorFromMemory(std::span(file).first(10)), nullptr);
  SetCursor(cursor);
  ASSERT_NE(Desktop().Shown(), nullptr);
  EXPECT_EQ(Desktop().Shown()->width, 24);
  EXPECT_EQ(Desktop().Shown()->hotX, 5);
  EXPECT_EQ(Desktop().Shown()->hotY, 7);
  const std::size_t made = Desktop().LiveCursors();

  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_FALSE(DestroyCursor(cursor));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(Desktop().Shown()->shape, SystemCursorShape::Arrow);
  EXPECT_EQ(Desktop().LiveCursors(), made);  // its desktop cursor went, the arrow's came
}

TEST_F(CursorTest, AnimatedCursorFollowsItsRatesOnTheClock) {
  AnimatedCursor ani;
  ani.frames = {SolidCursorFile(8, 0, 0), SolidCursorFile(16, 0, 0)};
  ani.steps = {{0, 6}, {1, 3}};  // 100 ms, then 50 ms
  HCURSOR cursor = LoadCursorFromMemory(WriteAnimatedCursor(ani));
  ASSERT_NE(cursor, nullptr);
  SetCursor(cursor);
  EXPECT_EQ(Desktop().Shown()->width, 8);
  // The steps last 100 and 50 ms, a cycle of 150. The advances add up to 99 (frame 0), 100 (frame
  // 1), 149 (still frame 1), 150 (frame 0 again) and 275. The last is 125 ms into the second
  // cycle, so frame 1 shows even though a whole step was skipped in one advance.
  const struct {
    DWORD advance;
    int width;
  } timeline[] = {{99, 8}, {1, 16}, {49, 16}, {1, 8}, {125, 16}};
  for (const auto& t : timeline) {
    platform_.Clock().Advance(t.advance);
    AnimateCursor();
    EXPECT_EQ(Desktop().Shown()->width, t.width) << t.advance;
  }
  const int shows = Desktop().ShowCount();
  AnimateCursor();  // same frame: nothing to do
  EXPECT_EQ(Desktop().ShowCount(), shows);
  DestroyCursor(cursor);
}

TEST_F(CursorTest, CaptureBelongsToALivingWindow) {
  class CPlainWnd : public CWnd {};
  CPlainWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "Plain", "plain", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
  EXPECT_EQ(SetCapture(wnd.GetSafeHwnd()), nullptr);
  EXPECT_EQ(GetCapture(), wnd.GetSafeHwnd());
  EXPECT_TRUE(Desktop().Captured());
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Desktop().Captured());
  SetCapture(wnd.GetSafeHwnd());
  // Destroying the window that holds the capture gives it up without a call to ReleaseCapture.
  wnd.DestroyWindow();
  EXPECT_EQ(GetCapture(), nullptr);
}
