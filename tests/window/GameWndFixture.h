// The application object of its own program folder, with the game window
// created on the headless platform.
#pragma once

#include "app/GameAppFixture.h"
#include "platform/api/Path.h"
#include "support/TestGame.h"
#include "window/GameWnd.h"
#include "window/KeyStateMap.h"

class GameWndTest : public GameAppTest {
 protected:
  void TearDown() override {
    if (!savedFolder_.empty()) SetCurrentDirectoryA(savedFolder_.c_str());
    delete g_gameWnd;
    g_gameWnd = nullptr;
    delete g_keyStateMap;
    g_keyStateMap = nullptr;
    g_quitFlag = 0;
    GameAppTest::TearDown();
  }

  // Writes the game, then makes the application and its window as start-up
  // does; false when the window refused to open.
  // The window may be of a class derived from the game window.
  template <typename Window = CGameWnd>
  bool TryOpenWindow(const TestGame& game = TestGame()) {
    game.WriteTo(program_);
    CGameApp& app = MakeApp();
    // As at start-up: ".\" is the program folder, where the save file goes.
    savedFolder_ = GetCurrentDirectoryPath();
    SetCurrentDirectoryA(app.programDir.c_str());
    app.ReadStartUpConfig();
    app.CheckDisplay();
    // A test may open several windows in turn: one key-state map at a time.
    delete g_keyStateMap;
    g_keyStateMap = new CKeyStateMap;
    g_gameWnd = new Window;
    if (!g_gameWnd->Create()) return false;
    app.SetMainWnd(g_gameWnd);
    return true;
  }

  template <typename Window = CGameWnd>
  Window& OpenWindow(const TestGame& game = TestGame()) {
    EXPECT_TRUE(TryOpenWindow<Window>(game));
    return static_cast<Window&>(*g_gameWnd);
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
