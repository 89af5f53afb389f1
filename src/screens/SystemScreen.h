// What the system screens share on top of the panel base class: the look of
// the main window while a screen is open (cursor shape 3, right button and
// window toggle off) and its return, the system sounds, full-screen copies
// and transitions between layer slots, and the step that brings a screen
// back to running when a screen it opened has closed.
#pragma once

#include "ui/panel/UiPanel.h"

class CSystemScreenManager;

class CSystemScreen : public CUiPanel {
 public:
  static constexpr int kScreenCursor = 3;
  static constexpr const char* kDecideSound = "TITLE01.OGG";
  static constexpr const char* kCancelSound = "TITLE02.OGG";
  static constexpr const char* kFocusSound = "TITLE03.OGG";

 protected:
  static CSystemScreenManager* Manager();
  static void PlayDecideSound();
  static void PlayCancelSound();
  static void PlayFocusSound();
  // The settings block's effect speed, 0 to 100 whatever the file holds.
  static int EffectSpeed();

  // Cursor shape 3 and the main window's right-click flag off; the window
  // toggle off too unless the screen keeps it.
  void TakeOverMainWindow(bool keepWindowToggle = false);
  // The cursor shape and right-click flag saved at opening.
  void RestoreMainWindow();
  void AllowWindowToggle() { windowToggleAllowed = 1; }

  // Whole 800 x 600 pictures between slots.
  bool CopyScreen(int fromSlot, int toSlot);
  bool TransitionScreen(int slot, int durationMs);

  // Back on top after a screen it opened: the item under the cursor takes the
  // hover look, or the item that opened the other screen keeps it; running again.
  void ResumeAfterChild();
};
