// The application object of its own program folder, with the game window
// created on the headless platform.
#pragma once

#include "app/GameAppFixture.h"
#include "platform/api/Path.h"
#include "window/GameWnd.h"

class GameWndTest : public GameAppTest {
 protected:
  void TearDown() override {
    if (!savedFolder_.empty()) SetCurrentDirectoryA(savedFolder_.c_str());
    delete g_gameWnd;
    g_gameWnd = nullptr;
    g_quitFlag = 0;
    GameAppTest::TearDown();
  }

  CGameWnd& OpenWindow() {
    CGameApp& app = MakeApp();
    // As at start-up: ".\" is the program folder, where the save file goes.
    savedFolder_ = GetCurrentDirectoryPath();
    SetCurrentDirectoryA(app.programDir.c_str());
    app.ReadStartUpConfig();
    g_gameWnd = new CGameWnd;
    EXPECT_TRUE(g_gameWnd->Create());
    app.SetMainWnd(g_gameWnd);
    return *g_gameWnd;
  }

  // Runs the queued messages and paints, as the message loop would between
  // passes; true when WM_QUIT came (the loop would end there).
  static bool Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return true;
      DispatchMessageA(&msg);
    }
    return false;
  }

  std::string savedFolder_;

  // Game time as the message windows and screens compute it.
  DWORD GameTime() const { return app_->lastIdleTime - app_->inactiveTotal; }
};
