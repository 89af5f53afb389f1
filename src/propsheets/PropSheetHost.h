// What the property sheets and the screen save dialog ask of the game
// window: the subsystems it owns, the thumbnail refresh and its refresh
// notification. Without a host every answer is "absent".
#pragma once

#include <string>

class CArchiveSet;
class CAudioSystem;
class CCdAudioPlayer;
class CGraphicsArchiveSet;
class CLayerManager;
class CMixerVolume;
class CScenarioInterpreter;
class CSoundManager;

class CPropSheetHost {
 public:
  virtual ~CPropSheetHost() = default;
  virtual CScenarioInterpreter* Interpreter() { return nullptr; }
  virtual CAudioSystem* AudioSystem() { return nullptr; }
  virtual CSoundManager* SoundManager() { return nullptr; }
  virtual CMixerVolume* Mixer() { return nullptr; }
  virtual CCdAudioPlayer* CdPlayer() { return nullptr; }
  virtual CArchiveSet* SoundEffectSet() { return nullptr; }
  virtual CArchiveSet* VoiceSet() { return nullptr; }
  virtual CArchiveSet* MusicSet() { return nullptr; }
  virtual CLayerManager* Layers() { return nullptr; }
  // The name of the music the scenario last started, empty when unknown.
  virtual std::string CurrentMusicName() { return {}; }
  // The system screens' thumbnail strip takes the slot's saved thumbnail.
  virtual void RefreshThumbnail(int) {}
  // Message 0x411 to the main window.
  virtual void SendRefreshNotify() {}
};

// The installed host, or one that answers "absent".
CPropSheetHost& PropSheetHost();
// Null puts the absent host back.
void SetPropSheetHost(CPropSheetHost* host);
