// What the sound manager reads and changes outside itself, on the main
// window: the resume wait armed by a reactivation, whether the settings sheet
// is open, and the interpreter's state of a sound slot. The main window
// implements it; without a host there is no wait and no state to clear.
#pragma once

#include "platform/api/WinTypes.h"

class CSoundHost {
 public:
  virtual ~CSoundHost() = default;
  // The main window's voiceResumeWait byte.
  virtual bool IsVoiceResumeWaitSet() = 0;
  virtual void ClearVoiceResumeWait() = 0;
  // The main window's settingsSheetOpen byte.
  virtual bool IsSettingsSheetOpen() = 0;
  // CScenarioInterpreter::SetSoundSlotState, reached through the main window.
  virtual void SetSoundSlotState(int slot, BYTE state) = 0;
};
