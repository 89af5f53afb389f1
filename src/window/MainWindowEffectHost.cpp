/*
 * Passes the requests of the screen effects on to the main window, its interpreter, its screens
 * and the key-state map. The pointers are looked up anew on each call, so a missing object gives a
 * neutral answer: false, null, no action or an unchanged duration.
 */
#include "window/MainWindowEffectHost.h"

#include "interpreter/ScenarioInterpreter.h"
#include "screens/SystemScreenManager.h"
#include "window/GameWnd.h"
#include "window/KeyStateMap.h"

void CMainWindowEffectHost::CompleteInstruction() {
  if (g_gameWnd) g_gameWnd->ResumeInterpreter();
}

int CMainWindowEffectHost::ScaleTransitionDuration(int durationMs) {
  const CScenarioInterpreter* interpreter = g_gameWnd ? g_gameWnd->GetInterpreter() : nullptr;
  return interpreter ? interpreter->ScaleEffectDuration(durationMs, true) : durationMs;
}

bool CMainWindowEffectHost::IsQuitConfirmed() { return g_gameWnd && g_gameWnd->quitConfirmed != 0; }

bool CMainWindowEffectHost::IsConfirmPressed() { return g_keyStateMap && g_keyStateMap->IsConfirmPressed(); }

CSurface* CMainWindowEffectHost::GetBackgroundSnapshot() {
  return g_gameWnd && g_gameWnd->screens ? g_gameWnd->screens->GetBackgroundSnapshot() : nullptr;
}

// UnlockFrame tests g_gameWnd again, so the window must stay the same between the two calls, or
// the lock is not released.
void CMainWindowEffectHost::LockFrame() {
  if (g_gameWnd) g_gameWnd->frameLock.lock();
}

void CMainWindowEffectHost::UnlockFrame() {
  if (g_gameWnd) g_gameWnd->frameLock.unlock();
}
