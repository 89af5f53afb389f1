// The bookkeeping of activation: leaving the game in full screen gives the
// desktop its mode back and minimizes the window; coming back switches again
// and resumes what was paused. The five activation bytes follow the desktop's
// order of events: WM_ACTIVATE then WM_ACTIVATEAPP when the game is left;
// WM_ACTIVATEAPP, WM_ACTIVATE (still minimized) and WM_SIZE when it comes back
// from the taskbar.
#include "data/AppSettings.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/Window.h"
#include "window/GameWnd.h"

namespace {

bool IsKeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

void CGameWnd::OnActivateApp(BOOL active) {
  Default();
  if (!active) {
    appActive = 0;
    activationPending = 0;
    UpdateDisplayForActivation(false);
    PauseOrResumeMedia(false);
    ClearButtonState();
  } else {
    appActive = 1;
    activationPending = 1;
  }
}

void CGameWnd::OnActivate(UINT state) {
  Default();
  if (LOWORD(state) == WA_INACTIVE) {
    windowActivated = 0;
    return;
  }
  windowActivated = 1;
  if (!activationPending || minimized) return;
  UpdateDisplayForActivation(true);
  PauseOrResumeMedia(true);
  activationPending = 0;
  windowActivated = 0;
}

void CGameWnd::OnSize(UINT type, int cx, int cy) {
  Default();
  const bool wasMinimized = minimized != 0;
  const bool sizeSeenBefore = sizeSeen != 0;
  // The display as it was when the size came: the activation below may switch it.
  const BYTE modeBefore = currentDisplayMode;
  minimized = type == SIZE_MINIMIZED && cx == 0 && cy == 0 ? 1 : 0;
  sizeSeen = 1;
  if (activationPending && windowActivated) UpdateDisplayForActivation(true);
  if (type == SIZE_MINIMIZED) return;
  const bool backFromMinimize = sizeSeenBefore && wasMinimized && !minimized;
  if (!appActive || (modeBefore != 1 && backFromMinimize)) ResumeMediaAfterRestore();
  ApplyWindowFrame();
}

void CGameWnd::ResumeMediaAfterRestore() {
  if (g_appSettings->fullScreen) SetDisplayMode(1, 0);
  mediaResumed = 1;
  if (appActive) RaiseMusicMixerLines();
  PauseCd(false);
  if (GetMovieState() == kMoviePaused) PauseMovie(false);
  appActive = 1;
  if (clipRect) ClipCursor(clipRect);
  PauseStopwatch(false);
}

void CGameWnd::OnMove() {
  Default();
  const bool topmost = (GetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (!topmost && !g_appSettings->fullScreen && appActive && !IsIconic()) {
    RECT rect;
    GetWindowRect(&rect);
    g_appSettings->windowX = rect.left;
    g_appSettings->windowY = rect.top;
  }
  UpdateWindow();
}

void CGameWnd::UpdateDisplayForActivation(bool active) {
  if (active) {
    if (g_appSettings->fullScreen) SetDisplayMode(1, 0);
    return;
  }
  // A box or dialog of the game keeps the screen: it belongs to the game.
  if (g_appSettings->fullScreen && displayRestoreArmed && !modalOpen) {
    SetDisplayMode(0, 0);
    if (IsWindowVisible()) ShowWindow(SW_MINIMIZE);
  }
  displayRestoreArmed = 1;
}

void CGameWnd::PauseOrResumeMedia(bool resume) {
  if (resume) {
    voiceResumeWait = 1;
    if (!IsKeyHeld(VK_CONTROL)) SetSkipMode(-1);
    if (!IsKeyHeld(VK_SHIFT) && interpreter) interpreter->SetShiftMode(0);
    if (mediaResumed) return;
    mediaResumed = 1;
    if (appActive) RaiseMusicMixerLines();
    PauseCd(false);
    PauseMovie(false);
    if (clipRect) ClipCursor(clipRect);
    PauseStopwatch(false);
    return;
  }
  if (!IsWindowEnabled(GetSafeHwnd())) return;
  mediaResumed = 0;
  PauseCd(true);
  PauseMovie(true);
  RestoreSavedMixerLevels();
  ClipCursor(nullptr);
  PauseStopwatch(true);
}
