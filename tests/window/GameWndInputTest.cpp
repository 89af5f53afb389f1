/*
 * Feeds key, mouse and wheel events to a probe window on the headless platform and compares the
 * calls it logs with the expected routing. Open() builds the window through the fixture, drains
 * the start-up messages and clears the log, so what a test reads comes from its own input. Key()
 * and Button() queue an event and drain it at once, so its handler has run before the next check.
 * Logged numbers are the Win32 message or key values, such as 513 and 514 for the left button down
 * and up. Tests that loop over cases call CloseAll() between them, because window, map and
 * application are globals or fixture members.
 */
#include <string>
#include <vector>

#include "app/GameStartUp.h"
#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "window/GameWndFixture.h"
#include "window/ProbeWindow.h"

namespace {

class GameWndInputTest : public GameWndTest {
 protected:
  void SetUp() override {
    GameWndTest::SetUp();
    // Key states belong to the platform rather than to the window, so they are reset on both sides
    // of a test. The tick test, for one, never releases F5.
    ResetKeyStates();
  }
  void TearDown() override {
    ResetKeyStates();
    GameWndTest::TearDown();
  }

  ProbeWnd& Open() {
    ProbeWnd& wnd = OpenWindow<ProbeWnd>();
    // The drain has to come before the clear, or calls made by start-up messages would show up in
    // the first expectation.
    Drain();
    wnd.calls.clear();
    return wnd;
  }
  static void Key(int vk, bool down) {
    InputKey(vk, down, false);
    Drain();
  }
  static void Button(int vk, bool down, int x, int y) {
    InputMouseButton(vk, down, x, y);
    Drain();
  }
  // Gone as at exit, so the next case opens a window of its own.
  void CloseAll() {
    // Same order as TearDown: window, then map, then application. The pointers are nulled because
    // TearDown deletes them again, which does nothing on null.
    delete g_gameWnd;
    g_gameWnd = nullptr;
    delete g_keyStateMap;
    g_keyStateMap = nullptr;
    app_.reset();
    ResetKeyStates();
  }
};

}  // namespace

TEST_F(GameWndInputTest, AnEnterPressSentWhileTheKeyIsUpIsIgnored) {
  ProbeWnd& wnd = Open();
  // Posted directly instead of through InputKey, so the platform still has Enter as up, and the
  // window records no press in enterDown or in the map.
  wnd.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
  Drain();
  EXPECT_EQ(wnd.enterDown, 0);
  EXPECT_FALSE(g_keyStateMap->IsPressed(VK_RETURN));
  EXPECT_TRUE(wnd.calls.empty());
  // Its release still acts as a click: a left release at (-1, -1) for the windows.
  wnd.PostMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
  Drain();
  EXPECT_TRUE(g_keyStateMap->IsReleased(VK_RETURN));
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"choice-up 13", "windows 514"}));
}

TEST_F(GameWndInputTest, EnterClicksOnItsReleaseAndShowsHiddenWindowsFirst) {
  ProbeWnd& wnd = Open();
  Key(VK_RETURN, true);
  EXPECT_EQ(wnd.enterDown, 1);
  // The press made from Enter is dropped: the mouse button itself is up.
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"choice-down 13"}));
  EXPECT_EQ(wnd.leftDown, 0);
  Key(VK_RETURN, false);
  EXPECT_EQ(wnd.enterDown, 0);
  EXPECT_EQ(wnd.Count("windows 514"), 1);

  wnd.calls.clear();
  // State 2 means the windows are put away. The press then logs nothing, and the release first
  // slides them back ("slide 0") and then clicks, in that order.
  wnd.windowState = 2;
  Key(VK_RETURN, true);
  EXPECT_TRUE(wnd.calls.empty()) << "no click and no choice while the windows are put away";
  Key(VK_RETURN, false);
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"slide 0", "windows 514"}));
}

TEST_F(GameWndInputTest, EventsGoToTheOpenScreenThenTheLogThenTheGame) {
  struct Case {
    const char* what;
    BOOL screen;
    bool appActive;
    bool log;
    std::vector<std::string> expected;
  } cases[] = {
      {"a screen takes everything", TRUE, true, false,
       {"screens 513", "screens 514", "screens 516", "screens 256", "screens 257"}},
      {"in the background a screen drops it", TRUE, false, false, {}},
      {"the log comes next", FALSE, true, true, {"log 513", "log 514", "log 516", "choice-up 27", "log 257"}},
      {"then the game", FALSE, true, false, {"windows 513", "windows 514", "slide 1"}},
  };
  for (const Case& c : cases) {
    ProbeWnd& wnd = Open();
    wnd.screenActive = c.screen;
    wnd.logOpen = c.log ? 1 : 0;
    wnd.rightClickOn = 1;
    // With hiding off, the right press adds no slide to the game case, so its "slide 1" comes from
    // Escape.
    g_gameApp->rightClickHides = 0;
    if (!c.appActive) wnd.appActive = 0;
    Button(VK_LBUTTON, true, 100, 100);
    Button(VK_LBUTTON, false, 100, 100);
    Button(VK_RBUTTON, true, 100, 100);
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    EXPECT_EQ(wnd.calls, c.expected) << c.what;
    // This holds even for the background case, where the window logs no call at all: the map is
    // updated before the event is routed or dropped.
    EXPECT_TRUE(g_keyStateMap->IsReleased(VK_LBUTTON)) << c.what << ": the map records the button whoever takes it";
    EXPECT_EQ(wnd.leftDown, 0) << c.what;
    CloseAll();
  }
}

TEST_F(GameWndInputTest, WithTheLogOpenTheGameKeysDoNothing) {
  ProbeWnd& wnd = Open();
  wnd.logOpen = 1;
  wnd.logAllowed = 1;
  for (int vk : {VK_ESCAPE, VK_SPACE, VK_LEFT, VK_DOWN, VK_PRIOR}) {
    Key(vk, true);
    Key(vk, false);
  }
  EXPECT_EQ(wnd.Count("slide"), 0);
  EXPECT_EQ(wnd.Count("choice-down"), 0);
  EXPECT_EQ(wnd.Count("log-open"), 0) << "PgUp does not open it again";
  // Five keys, each pressed and released, give five 257 entries: the log is handed every release.
  EXPECT_EQ(wnd.Count("log 257"), 5);
}

TEST_F(GameWndInputTest, PgUpHomeAndTheWheelOpenTheLogWhenAllowed) {
  ProbeWnd& wnd = Open();
  // The log opens on the key's release, so a key-up without a press before it is enough to test
  // it.
  Key(VK_PRIOR, false);
  EXPECT_EQ(wnd.logOpen, 0) << "the script has not allowed the log";
  wnd.logAllowed = 1;
  wnd.calls.clear();
  Key(VK_HOME, false);
  // The number after "log-open" differs by source: 1 for the key here, 0 for the wheel below.
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"choice-up 36", "log-open 1"}));
  EXPECT_EQ(wnd.logOpen, 1);
  EXPECT_EQ(wnd.windowsStateBeforeLog, 1);
  wnd.CloseLog();
  wnd.calls.clear();
  // 120 is one wheel notch, and a negative value turns toward the player.
  InputMouseWheel(-120);
  Drain();
  EXPECT_EQ(wnd.logOpen, 0) << "only a turn away from the player opens it";
  InputMouseWheel(120);
  Drain();
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"log-open 0"}));
}

TEST_F(GameWndInputTest, TheRightButtonHidesOnlyInsideTheScreenAndAlwaysShows) {
  struct Case {
    int x, y;
    BYTE hides;
    int windowState;
    bool sliding;
    std::vector<std::string> expected;
  } cases[] = {
      {100, 100, 1, 1, false, {"slide 1"}},
      {850, 10, 1, 2, false, {"slide 0"}},  // outside the client area: shows hidden windows
      {850, 10, 1, 1, false, {}},           // and never hides shown ones
      {100, 100, 0, 1, false, {}},          // the script keeps the right button from hiding
      {100, 100, 0, 2, false, {"slide 0"}},
      {100, 100, 1, 1, true, {"slide 1", "slide 0"}},  // a second toggle while a window slides
  };
  for (const Case& c : cases) {
    ProbeWnd& wnd = Open();
    g_gameApp->rightClickHides = c.hides;
    wnd.windowState = c.windowState;
    wnd.sliding = c.sliding;
    // Switched on in every case, so only the position, the script's hide flag, the window state
    // and the sliding flag decide the result.
    wnd.rightClickOn = 1;
    Button(VK_RBUTTON, true, c.x, c.y);
    EXPECT_EQ(wnd.calls, c.expected) << c.x << " " << static_cast<int>(c.hides) << " " << c.windowState;
    // The press is recorded even in the cases where nothing slides.
    EXPECT_EQ(wnd.rightDown, 1);
    CloseAll();
  }
}

TEST_F(GameWndInputTest, TheRightButtonFinishesARunningScrollView) {
  ProbeWnd& wnd = Open();
  wnd.scrollView = true;
  // Hiding is off, yet the press is still used: it finishes the scroll view, and no slide follows.
  g_gameApp->rightClickHides = 0;
  Button(VK_RBUTTON, true, 100, 100);
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"scroll-finish 0"}));
}

TEST_F(GameWndInputTest, MouseMovesFollowTheCursorUntilTheQuitIsConfirmed) {
  ProbeWnd& wnd = Open();
  InputMouseMove(300, 200);
  Drain();
  EXPECT_EQ(wnd.lastMouseX, 300);
  EXPECT_EQ(wnd.lastMouseY, 200);
  EXPECT_EQ(wnd.Count("windows 512"), 1);
  // From here on a move is dropped whole: the stored position stays at 300 and the count of
  // forwarded moves stays at 1.
  wnd.quitConfirmed = 1;
  InputMouseMove(310, 210);
  Drain();
  EXPECT_EQ(wnd.lastMouseX, 300);
  EXPECT_EQ(wnd.Count("windows 512"), 1);
}

TEST_F(GameWndInputTest, TheTickForgetsKeysAndButtonsWhenTheCursorIsOutside) {
  ProbeWnd& wnd = Open();
  Key(VK_F5, true);
  Button(VK_LBUTTON, true, 10, 10);
  EXPECT_TRUE(g_keyStateMap->IsPressed(VK_F5));
  EXPECT_TRUE(g_keyStateMap->IsPressed(VK_LBUTTON));
  wnd.MouseTick(1, timeGetTime());
  EXPECT_TRUE(g_keyStateMap->IsPressed(VK_F5)) << "the cursor is inside";
  // The client area is 800 wide, so x = 900 is outside. Neither F5 nor the button was released, so
  // only the tick can have cleared them from the map.
  InputMouseMove(900, 10);
  Drain();
  wnd.MouseTick(1, timeGetTime());
  EXPECT_FALSE(g_keyStateMap->IsPressed(VK_F5));
  EXPECT_FALSE(g_keyStateMap->IsPressed(VK_LBUTTON));
  EXPECT_EQ(wnd.leftDown, 0);
}

TEST_F(GameWndInputTest, StartUpMakesTheKeyStateMapAndExitDeletesIt) {
  TestGame().WriteTo(program_);
  InstallMainWindowHooks();
  // This test does not go through TryOpenWindow, which normally saves the folder. TearDown returns
  // to it only when the string is not empty.
  savedFolder_ = GetCurrentDirectoryPath();
  CGameApp& app = MakeApp();
  ASSERT_TRUE(app.InitInstance());
  EXPECT_NE(g_keyStateMap, nullptr);
  EXPECT_NE(g_gameWnd, nullptr);
  app.ExitInstance();
  EXPECT_EQ(g_keyStateMap, nullptr);
  EXPECT_EQ(g_gameWnd, nullptr);
  // The hooks outlast the application object, so they are emptied here to keep them from the tests
  // that follow.
  SetMainWindowHooks({});
}
