// The main window's side of the click waits and the input opcodes: its button
// bytes, the switches a click wait turns off, the kept cursor clip and the
// script's confirmation question.
#include "platform/api/Window.h"
#include "screens/SystemScreenManager.h"
#include "sound/SoundManager.h"
#include "window/GameWnd.h"

void CGameWnd::ClearLeftAndEnterDown() {
  leftDown = 0;
  enterDown = 0;
}

void CGameWnd::DisableRightClickAndQuickSave() {
  rightClickOn = 0;
  quickSaveEnabled = 0;
}

// The clip is kept in screen coordinates, so a mode switch can put it back.
void CGameWnd::SetCursorClip(const RECT* clientRect) {
  delete clipRect;
  clipRect = nullptr;
  if (!clientRect) {
    ClipCursor(nullptr);
    return;
  }
  POINT topLeft = {clientRect->left, clientRect->top};
  POINT bottomRight = {clientRect->right, clientRect->bottom};
  ClientToScreen(GetSafeHwnd(), &topLeft);
  ClientToScreen(GetSafeHwnd(), &bottomRight);
  clipRect = new RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  ClipCursor(clipRect);
}

// A question of the script: only when no confirmation is open already.
bool CGameWnd::OpenConfirmation(BYTE mode, const char* text, ConfirmCallback callback, void* context) {
  if (!screens || screens->IsScreenActive(CSystemScreenManager::kConfirm)) return false;
  screens->SetScreenMode(CSystemScreenManager::kConfirm, mode);
  return screens->OpenConfirm(text, callback, context);
}

bool CGameWnd::IsSoundSlotPlaying(int slot) {
  CSoundManager* sound = GetSoundManager();
  return sound && sound->IsPlaying(slot);
}

// After a program of its own ran, the game takes the sound device back at the
// quality it played at before.
void CGameWnd::RestartSound() {
  CSoundManager* sound = GetSoundManager();
  if (!sound) return;
  const BYTE quality = sound->GetQuality();
  sound->Shutdown();
  HRESULT result = 0;
  sound->Init(GetSafeHwnd(), &result, quality);
}
