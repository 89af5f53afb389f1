// What the screen effects reach outside the layer manager: the interpreter's
// pending instruction, the main window's quit confirmation, the key-state
// map's confirm test, the system screens' background snapshot and the frame
// lock that the music-wait worker's frame update holds. The game runs with
// the main window's host; the defaults answer as if none of these existed,
// and tests install a host of their own.
#pragma once

#include "platform/api/WinTypes.h"

class CSurface;

class CEffectHost {
 public:
  virtual ~CEffectHost() = default;

  virtual void CompleteInstruction();
  // A transition's duration scaled by the effect speed, 0 while the
  // interpreter skips (Ctrl-held skipping not counted).
  virtual int ScaleTransitionDuration(int durationMs);
  virtual bool IsQuitConfirmed();
  // True once per press of the left button or Enter, and while Ctrl or Shift is held.
  virtual bool IsConfirmPressed();
  virtual CSurface* GetBackgroundSnapshot();
  // Held around each step an effect draws on the window thread, so that a
  // frame update running on another thread meanwhile never interleaves with it.
  virtual void LockFrame();
  virtual void UnlockFrame();
};

// Installs a host (null puts the empty one back).
void SetEffectHost(CEffectHost* host);
CEffectHost& EffectHost();

// One step's hold of the frame lock.
class CEffectFrameLock {
 public:
  CEffectFrameLock() { EffectHost().LockFrame(); }
  ~CEffectFrameLock() { EffectHost().UnlockFrame(); }
  CEffectFrameLock(const CEffectFrameLock&) = delete;
  CEffectFrameLock& operator=(const CEffectFrameLock&) = delete;
};
