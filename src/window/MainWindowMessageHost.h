// The message-window host the game runs with: the main window, the
// application's clocks and switches, and what the main window owns, as far
// as each exists.
#pragma once

#include "ui/message/MessageWindowHost.h"

class CMainWindowMessageHost : public CMessageWindowHost {
 public:
  DWORD GameTime() override;
  // The layer manager's cel animator.
  void PlayCelRange(int first, int last) override;
  void StopCelRange(int first, int last) override;
  void ResumeCelRange(int first, int last) override;
  bool IsAnyScreenActive() override;
  POINT CursorPosition() override;
  POINT ScreenToClientPoint(POINT screen) override;
  POINT ClientToScreenPoint(POINT client) override;
  CSurface* DisplayedLayer() override;
  void SetOverrideCursor(int id) override;
  void ClearOverrideCursor() override;
  void RestoreCursor() override;
  void ForceCursor(int id) override;
  bool HasCursor(int id) override;
  int CurrentCursorId() override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  bool HasMouseCapture() override;
  bool IsVoicePlaying() override;
  bool IsWaitedSoundPlaying() override;
  void SetMenuOpen(bool open) override;
  void AcknowledgeClick() override;
  void OpenMenu() override;
  void NotifyLogClosed() override;
  int GetMessageWindowsState() override;
  bool IsClickFromEnter() override;
  void SendCommand(UINT id) override;
};
