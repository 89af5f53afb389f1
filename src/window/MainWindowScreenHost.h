// The screen host that the game runs with: the main window and what it owns,
// as far as each exists. Until the main window has been created every call
// answers as the empty host does.
#pragma once

#include "screens/ScreenHost.h"

class CMainWindowScreenHost : public CScreenHost {
 public:
  CSystemScreenManager* GetScreenManager() override;
  POINT GetCursorClientPosition() override;
  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetCursorShape(int id) override;
  bool IsQuickSaveEnabled() override;
  bool IsQuickLoadEnabled() override;
  void DisableQuickKeys() override;
  bool LogHasContent() override;
  void OpenLog(int mode) override;
  void ReturnToTitle() override;
  void SwitchWindowMode(int fullScreen, int force) override;
  void SetTextSpeed(int window, int milliseconds) override;
  bool CrossfadeSequence(CSurface** pictures, int* durationsMs, int count) override;
};
