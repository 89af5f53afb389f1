/*
 * Follows the game window from creation to teardown on the headless platform, including the starts
 * it must refuse. Most tests open it through the fixture, act on it and then read its fields and
 * the platform's records of the screen and message boxes. The whole-run test instead goes through
 * RunGame, which builds and ends its own application. The C++ window object outlives its system
 * window, so fields can still be read after a close until the fixture deletes it.
 */
#include <cstring>
#include <thread>

#include "app/GameStartUp.h"
#include "archive/ArchiveSet.h"
#include "graphics/GraphicsArchiveSet.h"
#include "platform/api/Clock.h"
#include "platform/api/MessageBox.h"
#include "platform/api/WinApp.h"
#include "save/SystemSaveFile.h"
#include "window/GameWndFixture.h"

TEST_F(GameWndTest, CreatesTheWindowWithAn800x600ClientArea) {
  SetDesktop(1280, 1024, 32);
  TestGame game;
  game.title = "Lantern";
  CGameWnd& wnd = OpenWindow(game);
  RECT client;
  // A client rectangle starts at (0, 0), so right and bottom are the width and height.
  wnd.GetClientRect(&client);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_TRUE(wnd.IsWindowVisible());
  EXPECT_EQ(wnd.created, 1);
  EXPECT_EQ(GetWindowLongA(wnd.GetSafeHwnd(), GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
            static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
  EXPECT_EQ(platform_.Windows().Screen().title, "Lantern");
  EXPECT_NE(wnd.popupMenu, nullptr);
  EXPECT_TRUE(g_systemSaveFile.IsOpen());
}

TEST_F(GameWndTest, CloseWithNothingOpenClosesAtOnce) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  // Posted, not sent, so nothing happens until Drain dispatches it. Drain then returns true
  // because it meets WM_QUIT.
  wnd.PostMessage(WM_CLOSE);
  // The main window going ends the message loop.
  EXPECT_TRUE(Drain());
  EXPECT_FALSE(IsWindow(wnd.GetSafeHwnd()));
  EXPECT_EQ(wnd.quitConfirmed, 1);
  EXPECT_EQ(wnd.destroying, 1);
  EXPECT_EQ(wnd.popupMenu, nullptr);
  EXPECT_EQ(app_->GetMainWnd(), nullptr);
}

TEST_F(GameWndTest, DestroyWaitsForTheFadeThread) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  wnd.fadeThreadRunning = 1;
  std::thread fade([&] {
    Sleep(250);
    wnd.fadeThreadRunning = 0;
  });
  DWORD start = timeGetTime();
  wnd.DestroyWindow();
  // Joined before the test returns: the thread holds wnd by reference, and destroying a joinable
  // std::thread ends the process.
  fade.join();
  // Steps of 100 ms until the flag is seen clear.
  EXPECT_EQ((timeGetTime() - start) % 100, 30u);  // the display change waits 30 ms first
  // The flag clears at 250 ms. Looks at 30, 130 and 230 ms still find it set, so 330 is the
  // earliest end.
  EXPECT_GE(timeGetTime() - start, 330u);
}

TEST_F(GameWndTest, MessageBoxesTakeTheTitleAndRestoreTheModalFrame) {
  TestGame game;
  game.title = "Lantern";
  CGameWnd& wnd = OpenWindow(game);
  // Set beforehand to show that a message box leaves the switch as it found it.
  wnd.rightClickOn = 1;
  EXPECT_EQ(wnd.ShowMessageBox("Go on?", MB_YESNO), IDYES);
  EXPECT_EQ(wnd.ShowMessageBoxCaption("Careful", "Warning", MB_OK | MB_ICONWARNING), IDOK);
  const auto& boxes = platform_.MessageBoxes().Records();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].request.caption, "Lantern");
  EXPECT_EQ(boxes[0].request.owner, wnd.GetSafeHwnd());
  EXPECT_EQ(boxes[1].request.caption, "Warning");
  EXPECT_EQ(boxes[1].request.type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(wnd.rightClickOn, 1);
  EXPECT_EQ(wnd.modalOpen, 0);
}

TEST_F(GameWndTest, SystemSavePathIsCutToTheBuffer) {
  CGameWnd& wnd = OpenWindow();
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  // The result is the length without the terminator: 2 for ".\", 8 for the name and 4 for the
  // extension.
  EXPECT_EQ(wnd.GetSystemSavePath(buffer, sizeof buffer), 14);
  EXPECT_STREQ(buffer, ".\\ZORBALUN.SAV");
  // A size of 6 leaves room for five characters and the terminator, and the result counts what was
  // written, not the full length.
  EXPECT_EQ(wnd.GetSystemSavePath(buffer, 6), 5);
  EXPECT_STREQ(buffer, ".\\ZOR");
}

// A whole run, from the application's construction to its exit: the window
// and every subsystem go once (the sanitizer run checks for leaks and double
// deletes), and nothing is left behind for the next run.
TEST_F(GameWndTest, AWholeRunTearsEverythingDownOnce) {
  for (const char* start : {"END\n", "JUMPSCN \"NOWHERE\"\n"}) {
    TestGame game;
    game.startSource = start;
    game.WriteTo(program_);
    // Kept in a local because this test never fills the fixture's savedFolder_, so TearDown would
    // not go back.
    std::string savedFolder = GetCurrentDirectoryPath();
    AppRunResult result = RunGame(program_.str());
    SetCurrentDirectoryA(savedFolder.c_str());
    EXPECT_TRUE(result.started) << start;
    EXPECT_EQ(result.exitCode, std::string(start) == "END\n" ? 0 : 1) << start;
    EXPECT_EQ(g_gameWnd, nullptr);
    EXPECT_EQ(g_gameApp, nullptr);
    EXPECT_EQ(GetScreenWindow(), nullptr);
    // The flag is global and outlives a run, so it is cleared for the next start script.
    g_quitFlag = 0;
  }
}

TEST_F(GameWndTest, WithoutAnImageArchiveTheWindowRefusesToOpen) {
  TestGame game;
  game.images = false;
  EXPECT_FALSE(TryOpenWindow(game));
  const auto& boxes = platform_.MessageBoxes().Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "Can\u2019t use the connected file PXD.");
  EXPECT_EQ(boxes[0].request.type, MB_ICONSTOP);
  // Create failed, so no window is left on the screen, but g_gameWnd still points to the object
  // and TearDown deletes it.
  EXPECT_EQ(GetScreenWindow(), nullptr);
}

TEST_F(GameWndTest, WithoutScenariosTheWindowRefusesToOpenAfterTheInterpretersBox) {
  TestGame game;
  game.scenarios = false;
  EXPECT_FALSE(TryOpenWindow(game));
  const auto& boxes = platform_.MessageBoxes().Records();
  // Exactly one box: the window adds none of its own after the interpreter's.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "Can\u2019t use the connected file ISF.");
}

TEST_F(GameWndTest, OtherArchiveKindsMayBeMissing) {
  CGameWnd& wnd = OpenWindow();
  EXPECT_TRUE(IsWindow(wnd.GetSafeHwnd()));
  // A kind without archives still gets its set object, with a count of 0, so callers find a set
  // and not null.
  ASSERT_NE(wnd.GetVoiceSet(), nullptr);
  EXPECT_EQ(wnd.GetVoiceSet()->count, 0);
  EXPECT_EQ(wnd.GetGraphicsSet()->count, 1);
  EXPECT_TRUE(platform_.MessageBoxes().Records().empty());
}
