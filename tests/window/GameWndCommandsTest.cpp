/*
 * Exercises the commands a player or an outside script can give the game window: quick save and
 * load, exit, skip and auto mode, and the messages that notify it. OpenGame writes a tiny
 * scenario, runs it until variable 1 is 42 and returns a ProbeWnd whose call log starts empty.
 * Keys and commands then go through the message queue or straight to the window, and the tests
 * read the log, the recorded message boxes, the save file and the interpreter. Thread priority and
 * the dialog message filter are tested at the end without a game window.
 */
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "interpreter/ScenarioInterpreter.h"
#include "lib/ArchiveWriter.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/MediaControl.h"
#include "platform/api/MessageBox.h"
#include "platform/api/ThreadPriority.h"
#include "platform/api/VirtualKeys.h"
#include "platform/headless/EventScript.h"
#include "save/SystemSaveFile.h"
#include "support/SaveFileFolder.h"
#include "window/GameWndFixture.h"
#include "window/MessageFilter.h"
#include "window/ProbeWindow.h"

namespace {

std::vector<BYTE> Assemble(const std::string& source) {
  std::string error;
  // A source that does not assemble fails the test with its error; the empty result keeps the
  // return from reading a file that is not there.
  auto file = AssembleScenario(source, {}, error);
  EXPECT_TRUE(file) << error;
  return file ? *file : std::vector<BYTE>();
}

class GameWndCommandsTest : public GameWndTest {
 protected:
  void TearDown() override {
    ResetKeyStates();
    GameWndTest::TearDown();
  }

  // A game whose start sets variable 1 to 42 and waits; "LOAD" waits too.
  ProbeWnd& OpenGame() {
    TestGame game;
    // The game's own scenarios are left out, because the ISF archive is written here instead and
    // has to be there before the window opens.
    game.scenarios = false;
    game.WriteTo(program_);
    // Both scripts jump to themselves for ever, so neither reaches its end, which would close the
    // game.
    WriteArchive(program_.path() / "ISF", archive_layout::kSigned,
                 std::vector<ArchiveItem>{{"START", Assemble("VARALLOC w:4\nLET w:1 v:42\nloop: GOTO @loop\n")},
                                          {"LOAD", Assemble("again: GOTO @again\n")}});
    ProbeWnd& wnd = OpenWindow<ProbeWnd>(game);
    Drain();
    // A few passes let the start scenario reach its loop, and the check proves it ran; the log is
    // then cleared so that counts cover only the test's own steps.
    for (int pass = 0; pass < 5; ++pass) app_->OnIdle(0);
    EXPECT_EQ(Variable(wnd, 1), 42);
    wnd.calls.clear();
    return wnd;
  }
  static LONG Variable(CGameWnd& wnd, LONG i) { return wnd.GetInterpreter()->GetVariables()->Get(i); }
  static void Release(int vk) {
    InputKey(vk, true, false);
    InputKey(vk, false, false);
    Drain();
  }
};

}  // namespace

TEST_F(GameWndCommandsTest, F3SavesToAQuickSlotAndF4LoadsItBack) {
  ProbeWnd& wnd = OpenGame();
  g_systemSaveFile.SetSetting(CSystemSaveFile::quickKeys, 1);  // no confirmation
  Release(VK_F3);
  EXPECT_FALSE(g_systemSaveFile.SlotHasData(50)) << "the scenario has not enabled quick save";
  wnd.quickSaveEnabled = 1;
  Release(VK_F3);
  ASSERT_TRUE(g_systemSaveFile.SlotHasData(50));
  EXPECT_EQ(wnd.Count("sound TITLE01.OGG"), 1);

  // Changing the variable after the save makes the load visible: the LOAD scenario sets no
  // variable, so 42 can only come from the slot.
  wnd.GetInterpreter()->SetVariable(1, 7);
  Release(VK_F4);
  EXPECT_EQ(Variable(wnd, 1), 42);
  EXPECT_STREQ(wnd.GetInterpreter()->GetScenarioName(), "LOAD");
  EXPECT_EQ(wnd.quickLoadEnabled, 0);
  EXPECT_EQ(wnd.quickSaveEnabled, 0);
  // The second try starts from 7 again, and it stays, since the first load cleared both enable
  // flags.
  wnd.GetInterpreter()->SetVariable(1, 7);
  Release(VK_F4);
  EXPECT_EQ(Variable(wnd, 1), 7) << "a quick load turns the quick keys off";
  EXPECT_TRUE(platform_.MessageBoxes().Records().empty());
}

TEST_F(GameWndCommandsTest, TheQuickKeysAskFirstWhenTheSettingSaysSo) {
  ProbeWnd& wnd = OpenGame();
  wnd.quickSaveEnabled = 1;
  // The setting is left as it is, so the key only opens the question; nothing is saved until the
  // callback runs with 1.
  Release(VK_F3);
  EXPECT_EQ(wnd.Count("confirm 3"), 1);
  EXPECT_FALSE(g_systemSaveFile.SlotHasData(50));
  ASSERT_NE(wnd.confirmCallback, nullptr);
  // ProbeWnd keeps the callback and its context, which lets the test give the answer itself: 1 is
  // Yes, 0 is No.
  EXPECT_EQ(wnd.confirmCallback(1, wnd.confirmContext), 1);
  EXPECT_TRUE(g_systemSaveFile.SlotHasData(50));

  wnd.GetInterpreter()->SetVariable(1, 7);
  Release(VK_F4);
  EXPECT_EQ(wnd.Count("confirm 4"), 1);
  EXPECT_EQ(wnd.confirmCallback(0, wnd.confirmContext), 1);
  EXPECT_EQ(Variable(wnd, 1), 7) << "No loads nothing";
  EXPECT_EQ(wnd.confirmCallback(1, nullptr), 1) << "no window, nothing done";
  wnd.confirmCallback(1, wnd.confirmContext);
  EXPECT_EQ(Variable(wnd, 1), 42);
  EXPECT_EQ(wnd.quickLoadEnabled, 0);

  // Neither key acts while the confirmation is open or a movie plays.
  wnd.calls.clear();
  // Both keys are switched on, so only the open question or the running movie can hold them back.
  wnd.quickSaveEnabled = wnd.quickLoadEnabled = 1;
  wnd.confirmOpen = true;
  Release(VK_F3);
  Release(VK_F4);
  wnd.confirmOpen = false;
  wnd.movieState = CGameWnd::kMovieRunning;
  Release(VK_F3);
  Release(VK_F4);
  EXPECT_EQ(wnd.Count("confirm"), 0);
  EXPECT_EQ(wnd.Count("sound"), 0);
}

TEST_F(GameWndCommandsTest, QuickSlotsAreChosenByTheirTimes) {
  using savefile::Time;
  // Slots 50 to 59 are the quick slots. Saving takes the lowest empty one, else the oldest;
  // loading takes the newest, or gives -1 when none is used.
  struct Case {
    const char* what;
    std::map<int, Time> slots;
    int forSaving;
    int forLoading;
  } cases[] = {
      {"no record", {}, 50, -1},
      {"an empty slot comes first, however old the others",
       {{50, {2024, 1, 0, 1, 0, 0, 0, 0}}, {51, {2020, 1, 0, 1, 0, 0, 0, 0}}, {52, {2025, 1, 0, 1, 0, 0, 0, 0}}},
       53, 52},
      {"all used: the oldest is overwritten, the newest loaded",
       [] {
         std::map<int, Time> all;
         // The milliseconds run from 50 to 59 with the slot number, so without the two exceptions
         // below slot 50 would be the oldest and 59 the newest.
         for (int s = 50; s <= 59; ++s) all[s] = {2024, 5, 0, 10, 12, 0, 0, static_cast<WORD>(s)};
         all[56] = {2024, 5, 0, 9, 23, 59, 59, 999};   // the day before
         all[53] = {2024, 5, 0, 10, 12, 0, 1, 0};      // a second later than the rest
         return all;
       }(),
       56, 53},
      {"the same millisecond: the lower slot",
       [] {
         std::map<int, Time> all;
         for (int s = 50; s <= 59; ++s) all[s] = {2024, 5, 0, 10, 12, 0, 0, 500};
         return all;
       }(),
       50, 50},
      {"milliseconds decide", {{57, {2024, 5, 0, 10, 12, 0, 0, 2}}, {58, {2024, 5, 0, 10, 12, 0, 0, 1}}}, 50, 57},
  };
  for (const Case& c : cases) {
    // Every case gets a save file of its own, so no slot filled by one row is seen by the next.
    SaveFileFolder folder;
    folder.Replace([&](savefile::SaveFileImage& image) {
      for (const auto& [slot, time] : c.slots) {
        savefile::Record record;
        record.time = time;
        image.AppendRecord(slot, record);
      }
    });
    CGameWnd wnd;
    EXPECT_EQ(wnd.FindQuickSlot(true), c.forSaving) << c.what;
    EXPECT_EQ(wnd.FindQuickSlot(false), c.forLoading) << c.what;
    EXPECT_EQ(wnd.AnyQuickSlotUsed(), !c.slots.empty()) << c.what;
  }
}

TEST_F(GameWndCommandsTest, AQuickSaveRefreshesItsThumbnailInTheStrip) {
  ProbeWnd& wnd = OpenGame();
  wnd.strip = std::make_unique<CSurface>();
  // The strip stacks 60 thumbnails of 82 rows, so slot 50 starts at row 4100. Filling it with 0xAB
  // shows afterwards which bytes the refresh has written.
  ASSERT_TRUE(wnd.strip->Create32(110, 82 * 60, 1));
  std::fill_n(wnd.strip->Pixels(), static_cast<size_t>(wnd.strip->Stride()) * 82 * 60, BYTE{0xAB});
  g_systemSaveFile.SetSetting(CSystemSaveFile::quickKeys, 1);
  wnd.quickSaveEnabled = 1;
  Release(VK_F3);
  // Slot 50's rows now hold the record's pixels with a zero fourth byte; slot 49's are untouched.
  const BYTE* slot50 = wnd.strip->Pixels() + static_cast<size_t>(wnd.strip->Stride()) * 82 * 50;
  EXPECT_EQ(slot50[3], 0);
  // One byte back is the end of slot 49's last row, so a refresh that starts too early is caught.
  EXPECT_EQ(slot50[-1], 0xAB);
  EXPECT_TRUE(wnd.LoadAllThumbnails());
  wnd.strip.reset();
  EXPECT_FALSE(wnd.RefreshThumbnail(50)) << "no strip";
}

TEST_F(GameWndCommandsTest, TheExitCommandAsksThenMinimizesAndDestroysWithoutClosing) {
  ProbeWnd& wnd = OpenGame();
  wnd.rightClickOn = 1;
  platform_.MessageBoxes().SetPolicy(CHeadlessMessageBoxes::Policy::No);
  wnd.SendMessage(WM_COMMAND, 32801);
  const auto& boxes = platform_.MessageBoxes().Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "Do you want to quit?");
  EXPECT_EQ(boxes[0].request.caption, "Test Game");
  EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(IsWindow(wnd.GetSafeHwnd()));
  EXPECT_EQ(wnd.rightClickOn, 1) << "the modal frame gives the right button back";
  EXPECT_EQ(wnd.modalOpen, 0);

  platform_.MessageBoxes().SetPolicy(CHeadlessMessageBoxes::Policy::Yes);
  wnd.SendMessage(WM_COMMAND, 32801);
  EXPECT_FALSE(IsWindow(wnd.GetSafeHwnd()));
  // The C++ object outlives its window here, so its fields can still tell which way it went.
  EXPECT_EQ(wnd.minimized, 1) << "minimized before it went";
  EXPECT_EQ(wnd.quitConfirmed, 0) << "no WM_CLOSE";
  EXPECT_EQ(wnd.destroying, 1);
}

// The commands no menu or key issues, handed in from outside as a script's
// events (or another program) hand them: each reaches its handler.
TEST_F(GameWndCommandsTest, CommandsHandedInFromOutsideReachTheirHandlers) {
  ProbeWnd& wnd = OpenGame();
  wnd.logAllowed = 1;
  wnd.quickSaveEnabled = 1;
  platform_.MessageBoxes().SetPolicy(CHeadlessMessageBoxes::Policy::No);
  auto script = ParseEventScript("0 command 32775\n0 command 32774\n0 command 32812\n0 command 40000\n"
                                 "0 command 32800\n0 command 32801\n");
  ASSERT_TRUE(script.ok()) << script.error;
  platform_.Windows().SetEvents(script.events);
  // The pump only puts the commands in the queue, which the empty log proves; Drain runs their
  // handlers.
  PumpPlatformEvents();
  EXPECT_TRUE(wnd.calls.empty()) << "posted, not sent";
  Drain();
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"settings-sheet 0", "save-load-sheet save", "log-open 0"}));
  const auto& boxes = platform_.MessageBoxes().Records();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].request.text, "Do you want to return to the title?");
  EXPECT_EQ(boxes[1].request.text, "Do you want to quit?");
  EXPECT_TRUE(IsWindow(wnd.GetSafeHwnd())) << "both answered no";
}

TEST_F(GameWndCommandsTest, CommandsDoNothingOnceTheQuitIsConfirmed) {
  ProbeWnd& wnd = OpenGame();
  wnd.quitConfirmed = 1;
  for (UINT id : {32801u, 2002u, 32802u, 32803u})
    wnd.SendMessage(WM_COMMAND, id);
  EXPECT_TRUE(platform_.MessageBoxes().Records().empty());
  EXPECT_TRUE(wnd.calls.empty());
  EXPECT_FALSE(wnd.GetInterpreter()->IsAutoMode());
}

TEST_F(GameWndCommandsTest, SkipAndAutoCommandsToggle) {
  ProbeWnd& wnd = OpenGame();
  CScenarioInterpreter& interpreter = *wnd.GetInterpreter();
  // With windowState 2 the skip command also slides the windows back in, which the log shows as
  // one call.
  wnd.windowState = 2;
  wnd.SendMessage(WM_COMMAND, 32802);
  EXPECT_TRUE(interpreter.IsSkipping(true));
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"slide 0"})) << "skipping shows the windows";
  wnd.SendMessage(WM_COMMAND, 32802);
  EXPECT_FALSE(interpreter.IsSkipping(true));
  wnd.SendMessage(WM_COMMAND, 32803);
  EXPECT_TRUE(interpreter.IsAutoMode());
  wnd.SendMessage(WM_COMMAND, 32803);
  EXPECT_FALSE(interpreter.IsAutoMode());
  // Ctrl held skips until it is released.
  InputKey(VK_CONTROL, true, false);
  Drain();
  EXPECT_TRUE(interpreter.IsCtrlSkipOn());
  InputKey(VK_CONTROL, false, false);
  Drain();
  EXPECT_FALSE(interpreter.IsCtrlSkipOn());
}

// Skip mode from the menu is not the held Ctrl: passes without Ctrl keep it,
// while a Ctrl skip still ends with its key, at the key-up or, when that never
// came, at the next pass.
TEST_F(GameWndCommandsTest, SkipModeOutlivesIdlePassesWithoutCtrl) {
  ProbeWnd& wnd = OpenGame();
  CScenarioInterpreter& interpreter = *wnd.GetInterpreter();
  wnd.SendMessage(WM_COMMAND, 32802);
  for (int pass = 0; pass < 100; ++pass) app_->OnIdle(0);
  EXPECT_TRUE(interpreter.IsSkipping(true));

  // Menu skip is turned off first, so any skipping after the key-up could only come from Ctrl.
  wnd.SendMessage(WM_COMMAND, 32802);
  InputKey(VK_CONTROL, true, false);
  Drain();
  app_->OnIdle(0);
  EXPECT_TRUE(interpreter.IsCtrlSkipOn());
  InputKey(VK_CONTROL, false, false);
  Drain();
  EXPECT_FALSE(interpreter.IsSkipping(false));

  // The flag is set with no key down, so the next pass finds Ctrl released and drops it.
  interpreter.SetCtrlSkip(1);  // as when the key-up went to another window
  app_->OnIdle(0);
  EXPECT_FALSE(interpreter.IsCtrlSkipOn());
}

TEST_F(GameWndCommandsTest, NotificationsAnswerZero) {
  ProbeWnd& wnd = OpenGame();
  for (UINT message : {MM_MCINOTIFY, CGameWnd::kMusicEndNotify, CGameWnd::kMovieEventNotify,
                       CGameWnd::kCdFadeEndNotify, CGameWnd::kRefreshNotify})
    EXPECT_EQ(wnd.SendMessage(message, 1, 0), 0) << message;
  // The screen-save request without its settings record shows nothing.
  EXPECT_EQ(wnd.SendMessage(CGameWnd::kSavePictureNotify, 0, 2), 0);
  EXPECT_TRUE(platform_.MessageBoxes().Records().empty());
}

TEST(UiThreadPriority, LevelsMapToTheThreadPriorities) {
  // A thread of its own: a lowered priority cannot always be raised again.
  std::thread([] {
    EXPECT_TRUE(SetUiThreadPriority(1));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_TRUE(SetUiThreadPriority(0));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
  }).join();
  // A second thread is needed, since the first one ended at the lowest priority; each join keeps
  // its thread inside the test.
  std::thread([] {
    // Any level outside 0..4 means normal, which the thread already has.
    EXPECT_TRUE(SetUiThreadPriority(9));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  }).join();
}

TEST(MessageFilter, AnEnterHeldWhenADialogOpensPressesNothing) {
  ResetKeyStates();
  InstallMessageFilter();
  // True means the filter swallowed the message and the dialog does not get it.
  auto filter = [](UINT message, WPARAM key) {
    MSG msg;
    msg.message = message;
    msg.wParam = key;
    // The queue's key table follows the messages as they are taken.
    if (key == VK_RETURN) SetLogicalKeyState(VK_RETURN, message == WM_KEYDOWN);
    return CallMsgFilterA(&msg, MSGF_DIALOGBOX) != FALSE;
  };
  // A release left behind by an earlier dialog must not count in the next one.
  filter(WM_KEYUP, VK_RETURN);
  // This is a dialog opening while Enter is held: the filter starts afresh, but the key table says
  // the key is down.
  ResetMessageFilter();
  SetLogicalKeyState(VK_RETURN, true);
  EXPECT_TRUE(filter(WM_KEYDOWN, VK_RETURN)) << "the held key repeats into the dialog";
  EXPECT_TRUE(filter(WM_KEYDOWN, VK_RETURN));
  EXPECT_FALSE(filter(WM_KEYUP, VK_RETURN)) << "its release passes, and presses nothing";
  // A fresh press is held back until its release; then the filter swallows the key-up and sends
  // the key-down again, and this second one is let through. A key held from before never gets that
  // far, because its release is passed on as it is.
  EXPECT_TRUE(filter(WM_KEYDOWN, VK_RETURN)) << "a new press waits for its release";
  EXPECT_TRUE(filter(WM_KEYUP, VK_RETURN));
  EXPECT_EQ(MessageFilterState(), 4) << "the press comes again at the release";
  EXPECT_FALSE(filter(WM_KEYDOWN, VK_RETURN)) << "and now passes";
  // The filter and the key table reach beyond this test, so both are put back for the tests that
  // follow.
  RemoveMessageFilter();
  ResetKeyStates();
}
