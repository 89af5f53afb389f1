// The property sheets' host the game runs with: the main window's
// subsystems as far as each exists.
#pragma once

#include "propsheets/PropSheetHost.h"

class CMainWindowPropSheetHost : public CPropSheetHost {
 public:
  CScenarioInterpreter* Interpreter() override;
  CAudioSystem* AudioSystem() override;
  CSoundManager* SoundManager() override;
  CMixerVolume* Mixer() override;
  CCdAudioPlayer* CdPlayer() override;
  CArchiveSet* SoundEffectSet() override;
  CArchiveSet* VoiceSet() override;
  CArchiveSet* MusicSet() override;
  CLayerManager* Layers() override;
  std::string CurrentMusicName() override;
  void RefreshThumbnail(int slot) override;
  void SendRefreshNotify() override;
};
