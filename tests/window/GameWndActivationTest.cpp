/*
 * Follows the window through being activated, left and switched between modes, with the headless
 * screen telling what became of the display. Starting on an 800 by 600 desktop gives full screen,
 * the fixture's usual one a window; input calls queue the activation, and draining the queue lets
 * the window react. ProbeWnd logs the pause and resume calls, so their order and number can be
 * compared.
 */
#include <string>

#include "platform/api/Clock.h"
#include "platform/api/Display.h"
#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WinApp.h"
#include "window/GameWndFixture.h"
#include "window/ProbeWindow.h"

namespace {

constexpr LONG kFrameStyles = static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);

class GameWndActivationTest : public GameWndTest {
 protected:
  void TearDown() override {
    // Key states are kept outside the window, so keys pressed here could otherwise carry over into
    // the next test.
    ResetKeyStates();
    GameWndTest::TearDown();
  }

  // A desktop no larger than the screen starts the game full screen.
  ProbeWnd& OpenFullScreen() {
    // The desktop size has to be set first, since the window picks its mode on start.
    SetDesktop(800, 600, 32);
    ProbeWnd& wnd = OpenWindow<ProbeWnd>();
    Drain();
    return wnd;
  }
  static LONG Style(const CGameWnd& wnd) { return GetWindowLongA(wnd.GetSafeHwnd(), GWL_STYLE); }
  bool Topmost() { return platform_.Windows().Screen().topmost; }
  // As the message loop does: the application's translation (the accelerators) first.
  static void DrainTranslated() {
    MSG msg;
    // A message the translation has taken must not be dispatched as well.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!AfxGetApp()->PreTranslateMessage(&msg)) DispatchMessageA(&msg);
  }
};

}  // namespace

TEST_F(GameWndActivationTest, TheFirstActivationSwitchesToFullScreen) {
  ProbeWnd& wnd = OpenFullScreen();
  EXPECT_EQ(app_->fullScreen, 1);
  EXPECT_TRUE(IsDisplayFullScreen());
  EXPECT_EQ(wnd.currentDisplayMode, 1);
  EXPECT_EQ(wnd.activationPending, 0);
  EXPECT_EQ(wnd.mediaResumed, 1);
  EXPECT_EQ(Style(wnd) & kFrameStyles, 0);
  EXPECT_TRUE(Topmost());
}

TEST_F(GameWndActivationTest, LeavingFullScreenGivesTheDesktopBackAndReturningResumes) {
  ProbeWnd& wnd = OpenFullScreen();
  app_->OnIdle(0);
  wnd.calls.clear();
  InputActivate(false);
  Drain();
  EXPECT_FALSE(IsDisplayFullScreen());
  EXPECT_TRUE(wnd.IsIconic());
  EXPECT_EQ(wnd.appActive, 0);
  // The whole list is compared, so an extra call or another order fails too.
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"cd-pause 1", "movie-pause 1", "stopwatch-pause 1"}));

  // Game time stands still in the background.
  const DWORD before = GameTime();
  // A second of idle passes, which would show up in GameTime if the background were counted.
  for (int i = 0; i < 50; ++i) {
    Sleep(20);
    app_->OnIdle(0);
  }
  EXPECT_EQ(GameTime(), before);

  wnd.calls.clear();
  InputMinimize(false);  // the taskbar button
  Drain();
  EXPECT_FALSE(wnd.IsIconic());
  EXPECT_TRUE(IsDisplayFullScreen());
  EXPECT_EQ(wnd.appActive, 1);
  EXPECT_EQ(wnd.mediaResumed, 1);
  EXPECT_EQ(wnd.Count("cd-pause 0"), 1);
  EXPECT_EQ(wnd.Count("stopwatch-pause 0"), 1);
  // This pass settles the time spent on the switch; from here exactly the 5 ms slept must be
  // counted.
  app_->OnIdle(0);
  const DWORD back = GameTime();
  Sleep(5);
  app_->OnIdle(0);
  EXPECT_EQ(GameTime(), back + 5);
}

TEST_F(GameWndActivationTest, ABoxOfTheGameKeepsTheFullScreenWhenTheGameIsLeft) {
  ProbeWnd& wnd = OpenFullScreen();
  // Setting modalOpen is enough to act as an open box: the display stays switched and the window
  // is not minimized.
  wnd.modalOpen = 1;
  InputActivate(false);
  Drain();
  EXPECT_TRUE(IsDisplayFullScreen());
  EXPECT_FALSE(wnd.IsIconic());
  EXPECT_EQ(wnd.displayRestoreArmed, 1);
}

TEST_F(GameWndActivationTest, InAWindowTheGameIsNeitherMinimizedNorSwitchedWhenLeft) {
  ProbeWnd& wnd = OpenWindow<ProbeWnd>();
  Drain();
  InputActivate(false);
  Drain();
  EXPECT_FALSE(wnd.IsIconic());
  EXPECT_EQ(wnd.mediaResumed, 0);
  InputActivate(true);
  Drain();
  EXPECT_EQ(wnd.mediaResumed, 1);
  EXPECT_EQ(wnd.voiceResumeWait, 1);
  EXPECT_FALSE(IsDisplayFullScreen());
}

TEST_F(GameWndActivationTest, AltEnterSwitchesModesAndKeepsTheWindowPlaceAndTheClip) {
  ProbeWnd& wnd = OpenWindow<ProbeWnd>();
  Drain();
  // Only the position changes here. It is remembered in windowX and windowY, which full screen
  // must not overwrite, because the window returns to that place.
  wnd.SetWindowPos(nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(app_->windowX, 120);
  EXPECT_EQ(app_->windowY, 80);
  wnd.clipRect = new RECT{130, 100, 230, 300};  // screen coordinates: client (10, 20) to (110, 220)
  ClipCursor(wnd.clipRect);

  // Alt goes down before Enter so that the pair counts as Alt+Enter, and the translated drain is
  // needed because the switch is an accelerator.
  auto altEnter = [] {
    InputKey(VK_MENU, true, false);
    InputKey(VK_RETURN, true, false);
    InputKey(VK_RETURN, false, false);
    InputKey(VK_MENU, false, false);
    DrainTranslated();
  };
  altEnter();
  EXPECT_EQ(app_->fullScreen, 1);
  EXPECT_TRUE(IsDisplayFullScreen());
  EXPECT_EQ(Style(wnd) & kFrameStyles, 0);
  EXPECT_TRUE(Topmost());
  RECT rect;
  wnd.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 800);
  EXPECT_EQ(app_->windowX, 120) << "full screen keeps the window's place for later";
  // Full screen puts the client area at (0, 0), so 130 - 120 and 100 - 80 leave 10 and 20; the way
  // back adds the window's place again.
  EXPECT_EQ(wnd.clipRect->left, 10);
  EXPECT_EQ(wnd.clipRect->top, 20);
  ASSERT_TRUE(platform_.Windows().Screen().cursorClip.has_value());
  EXPECT_EQ(platform_.Windows().Screen().cursorClip->left, 10);
  EXPECT_EQ(wnd.rightClickOn, 1);

  altEnter();
  EXPECT_EQ(app_->fullScreen, 0);
  EXPECT_FALSE(IsDisplayFullScreen());
  EXPECT_EQ(Style(wnd) & kFrameStyles, kFrameStyles);
  EXPECT_FALSE(Topmost());
  wnd.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 80);
  EXPECT_EQ(wnd.clipRect->left, 130);
  EXPECT_EQ(wnd.clipRect->bottom, 300);
  EXPECT_EQ(platform_.Windows().Screen().cursorClip->left, 10) << "the same client position";
}
