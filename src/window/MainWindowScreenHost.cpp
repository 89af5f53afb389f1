/*
 * Carries the system screens' requests to the main window: cursor, quick keys, log, title, window
 * mode, text speed and crossfades. The quick-key flags are read and written in g_gameWnd itself,
 * so no second copy has to be kept in step. With no window, requests are dropped and queries
 * answer false or null, except the cursor position, which the base class supplies.
 */
#include "window/MainWindowScreenHost.h"

#include "graphics/LayerManager.h"
#include "ui/message/MessageWindowSet.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"

CSystemScreenManager* CMainWindowScreenHost::GetScreenManager() { return g_gameWnd ? g_gameWnd->screens : nullptr; }

POINT CMainWindowScreenHost::GetCursorClientPosition() {
  return g_gameWnd ? g_gameWnd->CursorClientPosition() : CScreenHost::GetCursorClientPosition();
}

void CMainWindowScreenHost::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  // Posted, so this can return before the window handles it; anything lParam points to must live
  // until then.
  if (g_gameWnd) g_gameWnd->PostMessage(message, wParam, lParam);
}

void CMainWindowScreenHost::SetCursorShape(int id) {
  if (g_gameWnd && g_gameWnd->cursors) g_gameWnd->cursors->SetDefault(id);
}

bool CMainWindowScreenHost::IsQuickSaveEnabled() { return g_gameWnd && g_gameWnd->quickSaveEnabled != 0; }

bool CMainWindowScreenHost::IsQuickLoadEnabled() { return g_gameWnd && g_gameWnd->quickLoadEnabled != 0; }

void CMainWindowScreenHost::DisableQuickKeys() {
  if (!g_gameWnd) return;
  g_gameWnd->quickLoadEnabled = 0;
  g_gameWnd->quickSaveEnabled = 0;
}

bool CMainWindowScreenHost::LogHasContent() { return g_gameWnd && g_gameWnd->LogHasContent(); }

void CMainWindowScreenHost::OpenLog(int mode) {
  if (g_gameWnd) g_gameWnd->OpenLog(mode);
}

void CMainWindowScreenHost::ReturnToTitle() {
  if (g_gameWnd) g_gameWnd->ReturnToTitle();
}

void CMainWindowScreenHost::SwitchWindowMode(int fullScreen, int force) {
  if (g_gameWnd) g_gameWnd->SwitchWindowMode(fullScreen, force);
}

void CMainWindowScreenHost::SetTextSpeed(int window, int milliseconds) {
  if (CMessageWindowSet* windows = g_gameWnd ? g_gameWnd->GetMessageWindows() : nullptr)
    windows->SetTextSpeed(window, milliseconds);
}

bool CMainWindowScreenHost::CrossfadeSequence(CSurface** pictures, int* durationsMs, int count) {
  CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  // False tells the caller that no crossfade was started.
  if (!layers) return false;
  layers->CrossfadeSequence(pictures, durationsMs, count);
  return true;
}
