/*
 * Runs the window layer, the application loop, message boxes, accelerators and scripted input on a
 * headless platform with a simulated clock. Apart from the script parser's test, each test builds
 * a CHeadlessPlatform before anything that uses it. Most of the checks compare the message log of
 * a CProbeWnd with an exact list, so tests drain the queue and clear the log after creation,
 * before the part they examine. Input comes from an event script or direct Input calls;
 * PumpPlatformEvents moves the clock and queues what is due, and DrainQueue delivers it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api/Accelerators.h"
#include "platform/api/Clock.h"
#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/MessageBox.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WinApp.h"
#include "platform/api/Wnd.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// An empty name keeps a message out of the log. WM_ENABLE and WM_COMMAND are left out this way,
// and the tests that need them watch through onMessage. Adding a case here changes the exact lists
// that tests compare against.
std::string Name(UINT message) {
  switch (message) {
    case WM_CREATE: return "CREATE";
    case WM_DESTROY: return "DESTROY";
    case WM_NCDESTROY: return "NCDESTROY";
    case WM_SIZE: return "SIZE";
    case WM_MOVE: return "MOVE";
    case WM_ACTIVATE: return "ACTIVATE";
    case WM_ACTIVATEAPP: return "ACTIVATEAPP";
    case WM_SETFOCUS: return "SETFOCUS";
    case WM_KILLFOCUS: return "KILLFOCUS";
    case WM_PAINT: return "PAINT";
    case WM_CLOSE: return "CLOSE";
    case WM_TIMER: return "TIMER";
    case WM_KEYDOWN: return "KEYDOWN";
    case WM_KEYUP: return "KEYUP";
    case WM_SYSKEYDOWN: return "SYSKEYDOWN";
    case WM_SYSKEYUP: return "SYSKEYUP";
    case WM_LBUTTONDOWN: return "LBUTTONDOWN";
    case WM_LBUTTONUP: return "LBUTTONUP";
    case WM_MOUSEMOVE: return "MOUSEMOVE";
    case WM_SETCURSOR: return "SETCURSOR";
    case WM_MOUSEWHEEL: return "MOUSEWHEEL";
    case WM_SYSCOMMAND: return "SYSCOMMAND";
    case WM_USER: return "USER";
    case WM_USER + 1: return "USER+1";
    default: return "";
  }
}

// A window that logs the messages it cares about, with the argument that
// tells them apart, and can answer WM_CREATE with -1.
class CProbeWnd : public CWnd {
 public:
  std::vector<std::string> log;
  bool failCreate = false;
  // Called for every message, named or not, after logging and before the default handling. A
  // handler for WM_PAINT therefore still finds the update area that the default handling will
  // validate.
  std::function<void(UINT, WPARAM, LPARAM)> onMessage;

  bool Create(DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateEx(0, "Probe", "probe", style, 0, 0, 800, 600, nullptr, nullptr) != FALSE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::string name = Name(message);
    if (!name.empty()) {
      // Only the low word is logged: for WM_ACTIVATE the high word carries the minimized flag,
      // which would otherwise alter the number when a minimized window is activated.
      if (message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_SIZE)
        name += "(" + std::to_string(LOWORD(static_cast<DWORD>(wParam))) + ")";
      if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
        name += "(" + std::to_string(wParam) + ")";
      log.push_back(name);
    }
    if (onMessage) onMessage(message, wParam, lParam);
    // The creation is refused without reaching the default handling, but the message has been
    // logged by then, so "CREATE" still appears.
    if (message == WM_CREATE && failCreate) return -1;
    return Default();
  }
};

// Runs the message loop until the queue and the paints are done.
void DrainQueue() {
  // The loop ends only because the probe's default handling validates what it paints; a window
  // left with an invalid area would be given WM_PAINT again and again.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Takes the log by value, so the window's own log stays whole. Tests use it to drop the SETCURSOR
// messages that come along with mouse input.
std::vector<std::string> Without(std::vector<std::string> log, const std::string& name) {
  std::erase(log, name);
  return log;
}

}  // namespace

TEST(WindowLayer, CreationSendsCreateSizeMoveThenActivation) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  // All of these arrive while Create runs, since nothing has pumped the queue yet; that is also
  // why no PAINT is listed.
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"CREATE", "SIZE(0)", "MOVE", "ACTIVATEAPP(1)", "ACTIVATE(1)",
                                               "SETFOCUS"}));
  EXPECT_EQ(GetActiveWindow(), wnd.GetSafeHwnd());
  EXPECT_EQ(GetScreenWindow(), wnd.GetSafeHwnd());
  EXPECT_TRUE(platform.Windows().Screen().visible);
}

TEST(WindowLayer, CreateAnsweredWithMinusOneFailsAndDestroys) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  wnd.failCreate = true;
  EXPECT_FALSE(wnd.Create());
  // The refused window gets no size, move or activation, only the two messages that take it down.
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"CREATE", "DESTROY", "NCDESTROY"}));
  EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(platform.Windows().Screen().exists);
}

TEST(WindowLayer, SendRunsAtOncePostWaitsForTheQueue) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  wnd.PostMessage(WM_USER);
  // Posted second in the source but handled first: a sent message calls the window procedure
  // directly and passes by the queue.
  wnd.SendMessage(WM_USER + 1);
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"USER+1"}));
  DrainQueue();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"USER+1", "USER"}));
}

TEST(WindowLayer, InvalidateThenUpdatePaintsBeforeReturning) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  RECT area = {10, 20, 30, 40};
  RECT seen{};
  wnd.onMessage = [&](UINT message, WPARAM, LPARAM) {
    // The area has to be read inside the handler, because it is gone once the default handling has
    // run.
    if (message == WM_PAINT) GetUpdateRect(wnd.GetSafeHwnd(), &seen, FALSE);
  };
  wnd.InvalidateRect(&area, FALSE);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"PAINT"}));
  EXPECT_EQ(seen.left, 10);
  EXPECT_EQ(seen.bottom, 40);
  // The default handling validated it: nothing more to paint.
  EXPECT_FALSE(GetUpdateRect(wnd.GetSafeHwnd(), nullptr, FALSE));
  // With nothing invalid, UpdateWindow sends no message, so the log keeps its single entry.
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.log.size(), 1u);
}

TEST(WindowLayer, InputReachesThePhysicalTableBeforeDispatch) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  platform.Windows().SetEvents(ParseEventScript("2 ldown 100 50\n3 lup 100 50\n").events);
  // A busy loop pumps: the press shows in the physical table with nothing dispatched.
  PumpPlatformEvents();
  // Each pump advances the clock by 1 ms here, so the second one reaches the press scripted at 2
  // ms.
  PumpPlatformEvents();
  EXPECT_EQ(timeGetTime(), 2u);
  EXPECT_TRUE(wnd.log.empty());
  // Down, and pressed since the last query: that bit is read once.
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LBUTTON)), 0x8001u);
  // The high bit stays for as long as the button is down; the low bit was used up by the query
  // before.
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LBUTTON)), 0x8000u);
  PumpPlatformEvents();
  // The third pump reached the release at 3 ms, and the recent-press bit was already read, so no
  // bit is left.
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  // The logical state follows the messages as they are taken.
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
  bool logicalDownInHandler = false;
  wnd.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
      // The button is physically up by now, yet GetKeyState reports it down, because it has only
      // followed the queue as far as this message.
      logicalDownInHandler = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
      EXPECT_EQ(GET_X_LPARAM(lParam), 100);
      EXPECT_EQ(GET_Y_LPARAM(lParam), 50);
    }
  };
  DrainQueue();
  EXPECT_EQ(Without(wnd.log, "SETCURSOR"), (std::vector<std::string>{"LBUTTONDOWN", "LBUTTONUP"}));
  EXPECT_TRUE(logicalDownInHandler);
}

// While idle passes run, a release whose press no pass has seen yet waits:
// the button reads as down, and its message comes after the pass. A press
// whose message is never taken lets go after a second pass; a modal loop
// gets a held release at once.
TEST(WindowLayer, AReleaseWaitsUntilAPassHasSeenThePress) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  // Turns on the holding of releases described above; the test switches it off again at its end.
  InputIdleLoopRunning(true);
  InputMouseButton(VK_LBUTTON, true, 10, 10);
  InputMouseButton(VK_LBUTTON, false, 10, 10);
  // The result is a signed 16-bit value, so below zero means that the high bit, the down state, is
  // set.
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  DrainQueue();
  // The press has been delivered, but the release is still held back and is not in the queue yet.
  EXPECT_EQ(Without(wnd.log, "SETCURSOR"), (std::vector<std::string>{"LBUTTONDOWN"}));
  InputIdlePassBegins();
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0) << "down while the pass runs";
  InputIdlePassEnded();
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
  DrainQueue();
  EXPECT_EQ(Without(wnd.log, "SETCURSOR"), (std::vector<std::string>{"LBUTTONDOWN", "LBUTTONUP"}));

  // The queue is deliberately not drained here, so the press message stays untaken and the release
  // has to wait through both passes.
  InputKey(VK_RETURN, true, false);
  InputKey(VK_RETURN, false, false);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_LT(GetAsyncKeyState(VK_RETURN), 0) << pass;
    InputIdlePassBegins();
    InputIdlePassEnded();
  }
  EXPECT_EQ(GetAsyncKeyState(VK_RETURN) & 0x8000, 0) << "its message was never taken";

  InputKey(VK_SPACE, true, false);
  InputKey(VK_SPACE, false, false);
  // No pass has run since this press; entering the modal loop alone lets the release through.
  EnterModalLoop();
  EXPECT_EQ(GetAsyncKeyState(VK_SPACE) & 0x8000, 0);
  LeaveModalLoop();
  InputIdleLoopRunning(false);
}

TEST(WindowLayer, KeysWithAltAreSystemKeysAndAltF4Closes) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  // Two time stamps need two pumps: Return goes down and up at 1 ms, Alt and F4 go down at 2 ms.
  platform.Windows().SetEvents(ParseEventScript("1 keydown RETURN\n1 keyup RETURN\n2 keydown ALT\n2 keydown F4\n").events);
  PumpPlatformEvents();
  PumpPlatformEvents();
  DrainQueue();
  // The numbers are virtual key codes: 13 is Return, 18 Alt and 115 F4. Alt itself already counts
  // as a system key. The default handling turns Alt+F4 into WM_SYSCOMMAND, that into WM_CLOSE, and
  // that into the window's destruction, which deactivates it first.
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"KEYDOWN(13)", "KEYUP(13)", "SYSKEYDOWN(18)", "SYSKEYDOWN(115)",
                                               "SYSCOMMAND", "CLOSE", "ACTIVATE(0)", "ACTIVATEAPP(0)", "KILLFOCUS",
                                               "DESTROY", "NCDESTROY"}));
}

TEST(WindowLayer, ActivationFollowsWindowsOrder) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  platform.Windows().SetEvents(ParseEventScript("1 activate 0\n2 activate 1\n").events);
  PumpPlatformEvents();
  DrainQueue();
  // Leaving tells the window first and then the application; coming back, checked below, runs the
  // other way round.
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"ACTIVATE(0)", "ACTIVATEAPP(0)", "KILLFOCUS"}));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  wnd.log.clear();
  PumpPlatformEvents();
  DrainQueue();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"ACTIVATEAPP(1)", "ACTIVATE(1)", "SETFOCUS"}));
}

TEST(WindowLayer, RestoreFromMinimizedActivatesFirstThenSizes) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  wnd.ShowWindow(SW_MINIMIZE);
  // Deactivation comes before the size message; SIZE(1) is SIZE_MINIMIZED. ShowWindow sends all of
  // it before returning, so no draining is needed.
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"ACTIVATE(0)", "ACTIVATEAPP(0)", "KILLFOCUS", "SIZE(1)"}));
  EXPECT_TRUE(platform.Windows().Screen().minimized);
  wnd.log.clear();
  bool minimizedWhenActivated = false;
  wnd.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
    // The high word of WM_ACTIVATE tells whether the window is minimized. It is still set here
    // because the size is restored only after activation.
    if (message == WM_ACTIVATE) minimizedWhenActivated = HIWORD(static_cast<DWORD>(wParam)) != 0;
  };
  wnd.ShowWindow(SW_RESTORE);
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"ACTIVATEAPP(1)", "ACTIVATE(1)", "SETFOCUS", "SIZE(0)"}));
  EXPECT_TRUE(minimizedWhenActivated);
}

TEST(WindowLayer, TimersArriveWhenTheQueueIsEmpty) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  wnd.log.clear();
  wnd.SetTimer(7, 50, nullptr);
  // One millisecond short of the 50 ms interval, so nothing may be due yet; the Sleep(1) below
  // completes it.
  Sleep(49);
  DrainQueue();
  EXPECT_TRUE(wnd.log.empty());
  Sleep(1);
  // Posted after the timer fell due, yet delivered first, since timer messages give way to posted
  // ones.
  wnd.PostMessage(WM_USER);
  DrainQueue();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"USER", "TIMER"}));
  wnd.KillTimer(7);
  // Twice the interval passes, so a timer still running would have added another entry.
  Sleep(100);
  DrainQueue();
  EXPECT_EQ(wnd.log.size(), 2u);
}

namespace {

// An application whose idle passes are counted and which ends itself.
class CCountingApp : public CWinApp {
 public:
  // Gets one entry per idle pass, as counts does, so equal indexes in the two lists describe the
  // same pass.
  std::vector<DWORD> passTimes;
  std::vector<LONG> counts;
  // The clock time at which OnIdle destroys the main window, which ends the loop.
  DWORD quitAt = 5;
  bool posted = false;
  CProbeWnd wnd;

  BOOL InitInstance() override {
    if (!wnd.Create()) return FALSE;
    // Ties the loop's life to this window: destroying it makes RunWinApp return.
    SetMainWnd(&wnd);
    return TRUE;
  }
  BOOL OnIdle(LONG count) override {
    passTimes.push_back(timeGetTime());
    counts.push_back(count);
    // The flag lets this happen once. Handling the message brings a second pass at the same time
    // 2, and posting again in that pass would keep the clock from moving on.
    if (timeGetTime() == 2 && !posted) posted = wnd.PostMessage(WM_USER);
    if (timeGetTime() >= quitAt) wnd.DestroyWindow();
    // Asking for more idle time keeps the passes coming without a message to wake the loop.
    return TRUE;
  }
};

}  // namespace

TEST(WinApp, IdlePassesStepTheClockAndTheMainWindowEndsTheLoop) {
  CHeadlessPlatform platform;
  platform.Windows().SetStep(1);
  CCountingApp app;
  AppRunResult result = RunWinApp(app);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
  // One pass per millisecond; the posted message restarts the count.
  EXPECT_EQ(app.passTimes, (std::vector<DWORD>{0, 1, 2, 2, 3, 4, 5}));
  // Pairs with the times above: the second pass at time 2 has count 0, since it follows the posted
  // message.
  EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2, 3}));
  EXPECT_EQ(app.GetMainWnd(), nullptr);
}

TEST(WinApp, TimeRunningOutEndsTheLoop) {
  CHeadlessPlatform platform;
  platform.Windows().SetStep(10);
  platform.Windows().SetUntil(100);
  CCountingApp app;
  // Out of reach, so the window is never destroyed from OnIdle and only the time limit can end the
  // loop.
  app.quitAt = 0xFFFFFFFF;
  RunWinApp(app);
  EXPECT_TRUE(platform.Windows().TimedOut());
  // Steps of 10 give passes at 0, 10 and so on up to 90; at 100 the time is up and no further pass
  // runs.
  EXPECT_EQ(app.passTimes.back(), 90u);
}

TEST(HeadlessFrames, CaptureFallsAtItsTimeEvenInsideABusyLoop) {
  CHeadlessPlatform platform;
  std::vector<FrameCapture> frames;
  platform.Windows().SetFrameHandler([&](const FrameCapture& f) { frames.push_back(f); });
  platform.Windows().AddFrameCapture(25, "mid.bmp");
  // Lies beyond the 50 ms loop, so it stays pending until CapturePendingFrames is called.
  platform.Windows().AddFrameCapture(1000, "late.bmp");
  CScreenFrame& frame = CScreenFrame::Instance();
  // A busy effect: paints its step number and pumps, until 50 ms have passed.
  for (DWORD start = timeGetTime(); timeGetTime() - start < 50;) {
    {
      // The inner block gives up the lock before the pump, which is where a due capture is taken.
      auto lock = frame.Lock();
      frame.Pixels()[0] = timeGetTime();
    }
    PumpPlatformEvents();
  }
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].path, "mid.bmp");
  EXPECT_EQ(frames[0].pixels[0], 24u);  // drawn at 24, captured when the clock reached 25
  platform.Windows().CapturePendingFrames();
  ASSERT_EQ(frames.size(), 2u);
  // The last pass of the loop painted at 49; the pump after it moved the clock to 50 and ended the
  // loop.
  EXPECT_EQ(frames[1].pixels[0], 49u);
}

TEST(EventScript, ParsesEveryEventAndNamesTheBadLine) {
  auto result = ParseEventScript(
      "# clicks\n10 move 5 6\n20 ldown 5 6\n20 lup 5 6\n30 rdown 1 2\n31 rup 1 2\n40 wheel 120\n"
      "5 keydown f3\n6 keyup SPACE\n50 activate 0\n60 close\n70 command 32775\n");
  ASSERT_TRUE(result.ok()) << result.error;
  // The comment line yields no event. The events come back ordered by time, not as written: the
  // keys at 5 and 6 ms stand near the end of the script but take indexes 0 and 1, which moves the
  // first mouse event to index 2.
  ASSERT_EQ(result.events.size(), 11u);
  EXPECT_EQ(result.events[0].kind, ScriptedEvent::Kind::KeyDown);
  EXPECT_EQ(result.events[0].code, VK_F3);
  EXPECT_EQ(result.events[2].kind, ScriptedEvent::Kind::Move);
  EXPECT_EQ(result.events[4].code, VK_LBUTTON);
  EXPECT_EQ(result.events[5].kind, ScriptedEvent::Kind::ButtonDown);
  EXPECT_EQ(result.events[5].code, VK_RBUTTON);
  EXPECT_EQ(result.events[7].code, 120);
  EXPECT_EQ(result.events[9].kind, ScriptedEvent::Kind::Close);
  EXPECT_EQ(result.events[10].kind, ScriptedEvent::Kind::Command);
  EXPECT_EQ(result.events[10].code, 32775);

  // Covers a time that is no number, an unknown verb, missing, extra or non-numeric arguments, an
  // unknown key name, and values out of range: activate takes 0 or 1, and a command id must fit in
  // 16 bits.
  const char* bad[] = {"x move 1 2", "10 jump",          "10 move 1",        "10 keydown NOPE", "10 activate 2",
                       "10 move a b", "10 command 65536", "10 command -1",    "10 command",      "10 command 1 2"};
  for (const char* line : bad) {
    // A good line goes first, which proves two things: the error counts lines from 1, and one bad
    // line discards the events already parsed.
    auto r = ParseEventScript(std::string("1 close\n") + line + "\n");
    EXPECT_EQ(r.error.rfind("line 2: ", 0), 0u) << line << " gave " << r.error;
    EXPECT_TRUE(r.events.empty());
  }
}

TEST(MessageBox, OwnerTakesNoInputWhileTheBoxIsOpen) {
  CHeadlessPlatform platform;
  platform.MessageBoxes().SetOutput(nullptr);
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  bool enabledDuringBox = true;
  bool modalDuringBox = false;
  wnd.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
    // WM_ENABLE with a zero wParam means the window is being disabled.
    if (message == WM_ENABLE && !wParam) {
      enabledDuringBox = false;
      modalDuringBox = !InModalLoop();  // disabled before the loop starts
    }
  };
  EXPECT_EQ(wnd.MessageBox("text", "caption", MB_OK), IDOK);
  EXPECT_FALSE(enabledDuringBox);
  EXPECT_TRUE(modalDuringBox);
  // Once the call returns, the owner must be usable again and the modal loop must be over.
  EXPECT_TRUE(IsWindowEnabled(wnd.GetSafeHwnd()));
  EXPECT_FALSE(InModalLoop());
}

TEST(Accelerators, ListedKeysBecomeCommandsWithTheirModifiersOnly) {
  CHeadlessPlatform platform;
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create());
  DrainQueue();
  std::vector<WPARAM> commands;
  wnd.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) commands.push_back(wParam);
  };
  // F1 must come without modifiers and Return only with Alt, so the plain Return at 2 ms matches
  // neither entry.
  const ACCEL entries[] = {{FVIRTKEY, VK_F1, 100}, {FVIRTKEY | FALT, VK_RETURN, 200}};
  HACCEL table = CreateAcceleratorTableA(entries, 2);
  platform.Windows().SetEvents(ParseEventScript("1 keydown F1\n2 keydown RETURN\n3 keyup RETURN\n"
                                                "4 keydown ALT\n5 keydown RETURN\n6 keyup RETURN\n6 keyup ALT\n")
                                   .events);
  // Six pumps reach 6 ms, so the whole script is queued before the first message is taken.
  for (int i = 0; i < 6; ++i) PumpPlatformEvents();
  wnd.log.clear();
  MSG msg;
  // A translated press has already reached the window as WM_COMMAND; dispatching it too would
  // deliver the key a second time.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!TranslateAcceleratorA(wnd.GetSafeHwnd(), table, &msg)) DispatchMessageA(&msg);
  // The low word is the command id, and the 1 in the high word marks an accelerator as its source.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(100, 1), MAKEWPARAM(200, 1)}));
  // The translated presses are not dispatched; everything else is.
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"KEYDOWN(13)", "KEYUP(13)", "SYSKEYDOWN(18)", "SYSKEYUP(13)",
                                               "SYSKEYUP(18)"}));
  DestroyAcceleratorTable(table);
}
