/*
 * Helpers for screens that take over the main window: system sounds, whole-screen copies and the
 * return from a child screen. TakeOverMainWindow and RestoreMainWindow form a pair, and the second
 * relies on savedCursorId and savedRightClick having been filled before it runs.
 */
#include "screens/SystemScreen.h"

#include <algorithm>

#include "save/SystemSaveFile.h"
#include "screens/ScreenHost.h"

CSystemScreenManager* CSystemScreen::Manager() { return ScreenHost().GetScreenManager(); }

void CSystemScreen::PlayDecideSound() { PlaySystemSe(kDecideSound, true, -1); }

void CSystemScreen::PlayCancelSound() { PlaySystemSe(kCancelSound, true, -1); }

void CSystemScreen::PlayFocusSound() { PlaySystemSe(kFocusSound, true, -1); }

int CSystemScreen::EffectSpeed() {
  return std::clamp<int>(g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed), 0, 100);
}

void CSystemScreen::TakeOverMainWindow(bool keepWindowToggle) {
  ScreenHost().SetCursorShape(kScreenCursor);
  SetMainWindowFlag(0);
  if (!keepWindowToggle) windowToggleAllowed = 0;
}

void CSystemScreen::RestoreMainWindow() {
  ScreenHost().SetCursorShape(savedCursorId);
  SetMainWindowFlag(savedRightClick);
}

bool CSystemScreen::CopyScreen(int fromSlot, int toSlot) {
  return Blit(0, fromSlot, 0, 0, kScreenWidth, kScreenHeight, toSlot, 0, 0);
}

bool CSystemScreen::TransitionScreen(int slot, int durationMs) {
  return Transition(slot, 0, 0, kScreenWidth, kScreenHeight, 0, 0, durationMs, 0);
}

// Draws without sound. If the cursor is no longer on the item that opened the child, that item
// goes back to its normal look; with no item in either place nothing is redrawn. hoverItem is then
// set to match the picture.
void CSystemScreen::ResumeAfterChild() {
  const int item = HitTest(&lastCursor);
  if (item != lastActivatedItem) {
    if (item != kNoItem) DrawHover(item, 0);
    if (lastActivatedItem != kNoItem) DrawNormal(lastActivatedItem, 0);
  } else if (lastActivatedItem != kNoItem) {
    DrawHover(lastActivatedItem, 0);
  }
  hoverItem = item;
  Present();
  state = kStateRunning;
}
