/*
 * Answers the effects from the main window and its interpreter, falling back to a neutral answer
 * when either is absent.
 */
#include "graphics/effects/MainWindowEffectHost.h"

#include "interpreter/ScenarioInterpreter.h"
#include "window/GameWnd.h"

void CMainWindowEffectHost::CompleteInstruction() {
  if (g_gameWnd) g_gameWnd->ResumeInterpreter();
}

int CMainWindowEffectHost::ScaleTransitionDuration(int durationMs) {
  const CScenarioInterpreter* interpreter = g_gameWnd ? g_gameWnd->GetInterpreter() : nullptr;
  return interpreter ? interpreter->ScaleEffectDuration(durationMs, true) : durationMs;
}

bool CMainWindowEffectHost::IsQuitConfirmed() { return g_gameWnd && g_gameWnd->quitConfirmed != 0; }

bool CMainWindowEffectHost::IsConfirmPressed() { return CEffectHost::IsConfirmPressed(); }

// LockFrame and UnlockFrame each test the window pointer, so it must not change between them or
// the lock would be left unpaired.
void CMainWindowEffectHost::LockFrame() {
  if (g_gameWnd) g_gameWnd->frameLock.lock();
}

void CMainWindowEffectHost::UnlockFrame() {
  if (g_gameWnd) g_gameWnd->frameLock.unlock();
}
