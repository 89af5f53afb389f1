/*
 * Drives the application's idle pass and checks how it turns clock time into game time. Time is
 * handed out in periods of 17 ms measured from a moving base, and the tests vary whether the
 * window is active, minimized or left by the cursor. The last ones let a script end or fail and
 * follow it to the quit flag and the exit code.
 */
#include <string>

#include "platform/api/Clock.h"
#include "window/GameWndFixture.h"

TEST_F(GameWndTest, TickCountsWholePeriodsAndKeepsTheGrid) {
  // DWORD subtraction would turn 30 - 34 into a huge elapsed time, which is why the last row asks
  // for zero ticks.
  struct Case {
    DWORD base;
    DWORD now;
    DWORD ticks;
    DWORD newBase;
  } cases[] = {
      {0, 17, 0, 0},     // exactly one period: not yet (strictly more is needed)
      {0, 18, 1, 17},    //
      {0, 50, 2, 34},    // 50 ms after the boundary: 2 ticks, the base moves by 34
      {17, 120, 6, 119}, // 103 ms: six whole periods, the base stays on the grid from 0
      {34, 30, 0, 34},   // a clock behind the base runs nothing
  };
  CGameApp& app = MakeApp();
  for (const Case& c : cases) {
    app.tickBase = c.base;
    EXPECT_EQ(app.TakeDueTicks(c.now), c.ticks) << c.base << " " << c.now;
    EXPECT_EQ(app.tickBase, c.newBase) << c.base << " " << c.now;
  }
}

TEST_F(GameWndTest, GameTimeStandsStillWhileInactive) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  CGameApp& app = *app_;
  // This pass uses up the start-up time, so the later differences count only the test's own
  // sleeps.
  app.OnIdle(0);
  const DWORD start = GameTime();
  Sleep(40);
  app.OnIdle(0);
  DWORD before = GameTime();
  EXPECT_EQ(before, start + 40);
  SendMessageA(wnd.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
  for (int i = 0; i < 1000; ++i) {
    Sleep(10);
    app.OnIdle(0);
  }
  EXPECT_EQ(GameTime(), before);
  // The grid kept up: back in front, at most one period's remainder is due, not ten seconds.
  SendMessageA(wnd.GetSafeHwnd(), WM_ACTIVATEAPP, TRUE, 0);
  Sleep(5);
  // The earlier passes may leave up to 17 ms undone, since a single full period is not yet due;
  // with the 5 ms slept that is 22 at the most, one whole period.
  DWORD due = (timeGetTime() - app.tickBase) / 17;
  EXPECT_LE(due, 1u);
  app.OnIdle(0);
  EXPECT_EQ(GameTime(), before + 5);
}

TEST_F(GameWndTest, MinimizedWindowRunsTheClocksButNoFrameUpdate) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  CGameApp& app = *app_;
  // The pending fade is the probe: a frame update completes it and hands the saved right-click
  // setting back, so it must survive the minimized pass.
  wnd.fadeCompletionPending = 1;
  wnd.fadeSavedRightClick = 1;
  ShowWindow(wnd.GetSafeHwnd(), SW_SHOWMINNOACTIVE);
  Sleep(100);
  app.OnIdle(0);
  const DWORD now = timeGetTime();
  EXPECT_EQ(app.lastIdleTime, now);
  EXPECT_EQ(app.tickBase, now - now % 17);
  EXPECT_EQ(wnd.fadeCompletionPending, 1);
  ShowWindow(wnd.GetSafeHwnd(), SW_RESTORE);
  app.OnIdle(0);
  EXPECT_EQ(wnd.fadeCompletionPending, 0);
  EXPECT_EQ(wnd.rightClickOn, 1);
}

TEST_F(GameWndTest, ButtonsAreForgottenWhenTheCursorIsOutsideAtATick) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  wnd.leftDown = wnd.rightDown = wnd.middleDown = 1;
  // The window's start-up (its mixer lines) has taken time already.
  const DWORD now = timeGetTime();
  // The cursor is inside from 1 ms on and outside from 30 ms on; the two sleeps of 20 ms put one
  // pass between the moves and one after both.
  platform_.Windows().SetEvents(
      ParseEventScript(std::to_string(now + 1) + " move 400 300\n" + std::to_string(now + 30) + " move 850 10\n").events);
  Sleep(20);
  app_->OnIdle(0);
  EXPECT_EQ(wnd.leftDown, 1);
  Sleep(20);
  app_->OnIdle(0);
  EXPECT_EQ(wnd.leftDown, 0);
  EXPECT_EQ(wnd.rightDown, 0);
  EXPECT_EQ(wnd.middleDown, 0);
}

TEST_F(GameWndTest, QuitFlagEndsTheIdlePasses) {
  OpenWindow();
  EXPECT_TRUE(app_->OnIdle(0));
  g_quitFlag = 1;
  EXPECT_FALSE(app_->OnIdle(0));
}

TEST_F(GameWndTest, TheScriptsEndClosesTheGameWithoutAsking) {
  TestGame game;
  game.startSource = "END\n";
  CGameWnd& wnd = OpenWindow(game);
  Drain();
  // Four passes at most, so a script that does not end the game fails the test instead of hanging
  // it.
  for (int pass = 0; pass < 4 && !g_quitFlag; ++pass) app_->OnIdle(0);
  EXPECT_EQ(g_quitFlag, 1u);
  EXPECT_FALSE(IsWindow(wnd.GetSafeHwnd()));
  EXPECT_EQ(wnd.quitConfirmed, 0);
  EXPECT_FALSE(app_->OnIdle(0));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(GameWndTest, AHaltAfterAScriptErrorEndsTheGameWithItsOwnCode) {
  TestGame game;
  game.startSource = "JUMPSCN \"NOWHERE\"\n";
  OpenWindow(game);
  Drain();
  for (int pass = 0; pass < 4 && !g_quitFlag; ++pass) app_->OnIdle(0);
  EXPECT_EQ(g_quitFlag, 1u);
  ASSERT_EQ(platform_.MessageBoxes().Records().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes().Records()[0].request.text, "Fail to open NOWHERE");
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  // WM_QUIT carries the exit code in wParam: 1 after the halt, where the normal end gives 0.
  EXPECT_EQ(msg.wParam, 1u);
}
