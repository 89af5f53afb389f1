#include "app/GameStartUp.h"

#include "app/GameApp.h"
#include "platform/api/InputEvents.h"
#include "platform/api/ProgramFolder.h"
#include "platform/api/SingleInstance.h"
#include "window/GameWnd.h"
#include "window/KeyStateMap.h"

namespace {

void DeleteKeyStateMap(CGameApp&) {
  delete g_keyStateMap;
  g_keyStateMap = nullptr;
}

BOOL CreateMainWindow(CGameApp& app) {
  g_keyStateMap = new CKeyStateMap;
  g_gameWnd = new CGameWnd;
  if (!g_gameWnd->Create()) {
    delete g_gameWnd;
    g_gameWnd = nullptr;
    DeleteKeyStateMap(app);
    return FALSE;
  }
  app.SetMainWnd(g_gameWnd);
  return TRUE;
}

void DeleteMainWindow(CGameApp&) {
  if (!g_gameWnd) return;
  if (IsWindow(g_gameWnd->GetSafeHwnd())) g_gameWnd->DestroyWindow();
  delete g_gameWnd;
  g_gameWnd = nullptr;
}

// A command handed over the single-instance socket, on its listener thread:
// posted to the main window as another program's would be, when it is one
// the game takes from outside.
bool PostCommandFromOutside(unsigned id) { return CGameWnd::TakesCommandFromOutside(id) && InputCommand(id); }

}  // namespace

void InstallMainWindowHooks() {
  MainWindowHooks hooks;
  hooks.create = &CreateMainWindow;
  hooks.deleteMainWindow = &DeleteMainWindow;
  hooks.deleteKeyStateMap = &DeleteKeyStateMap;
  SetMainWindowHooks(hooks);
}

AppRunResult RunGame(const std::string& gameFolder) {
  // The application reads GAME.SUF from the game folder while it is constructed.
  SetProgramFolder(gameFolder);
  InstallMainWindowHooks();
  g_quitFlag = 0;
  SetCommandRequestHandler(&PostCommandFromOutside);
  AppRunResult result;
  {
    CGameApp app;
    result = RunWinApp(app);
  }
  SetCommandRequestHandler(nullptr);
  return result;
}
