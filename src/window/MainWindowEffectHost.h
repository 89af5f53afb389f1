// The effect host that the game runs with: the main window, its interpreter,
// the system screens' snapshot and the key-state map, as far as each exists.
#pragma once

#include "graphics/effects/EffectHost.h"

class CMainWindowEffectHost : public CEffectHost {
 public:
  void CompleteInstruction() override;
  int ScaleTransitionDuration(int durationMs) override;
  bool IsQuitConfirmed() override;
  bool IsConfirmPressed() override;
  CSurface* GetBackgroundSnapshot() override;
  void LockFrame() override;
  void UnlockFrame() override;
};
