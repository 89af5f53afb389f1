// The settings record: the configuration every subsystem reads (folders,
// archive base names, title, music type, volumes and switches, window
// position, display mode, font records, the clocks of game time). The
// application object owns it; the folders below the application reach it
// through g_appSettings, null while no application object exists.
#pragma once

#include <string>

#include "data/LanguageTable.h"
#include "platform/api/Display.h"
#include "platform/api/WinTypes.h"
#include "util/PlainString.h"

struct AppSettings {
  // Whether the voice or music archive set has a file in the data folder
  // (the music answer is looked up once).
  bool HasVoiceArchive() const;
  bool HasMusicArchive();

  CPlainString programDir;
  HICON icon = nullptr;
  std::string iconFile;  // "ICON" of GAME.SUF, for the window class's icon
  HINSTANCE instance = nullptr;
  CPlainString registryPath;
  BYTE hasMmx = 0;
  BYTE fullScreen = 0;
  int cdDrive = -1;
  BYTE voiceVolume = 0, musicVolume = 0, seVolume = 0;
  BYTE voicePercent = 0, musicPercent = 0, sePercent = 0;
  BYTE messageMode = 0;
  BYTE musicType = 0;  // 1 MIDI, 2 streamed music, 4 CD audio
  DWORD musicOn = 0, seOn = 0, voiceOn = 0;
  DWORD textRadioAllowed = 0, voiceRadioAllowed = 0, textVoiceRadioAllowed = 0, speedControlAllowed = 0,
        voiceTestAllowed = 0, seTestAllowed = 0, textOn = 0, voiceControlsAllowed = 0, seControlsAllowed = 0,
        musicControlsAllowed = 0, clickEndsSkip = 0;
  BYTE loadSaveByScript = 0;
  BYTE rightClickHides = 0;
  BYTE faceVariantB = 0;
  BYTE textSpeed = 0;
  std::string startScenario;
  std::string helpFile;
  std::string saveDir, dataDir, voiceDir;
  std::string scenarioBase, graphicsBase, midiBase, musicBase, seBase, voiceBase, dataBase;
  int windowX = 0, windowY = 0;
  DEVMODEA displayMode{};
  BYTE displayBits = 0;  // bit 0: an 800 x 600 mode at the desktop depth; bit 1: desktop above 800 x 600
  std::string title;
  std::string className;
  BYTE voiceAvailable = 0;
  BYTE messageToSaveTitle = 0;
  BYTE logEnabled = 0;
  DWORD tickBase = 0;
  DWORD inactiveTotal = 0;
  DWORD lastIdleTime = 0;
  FontRecord fontRecords[kLanguageCount]{};
  DWORD voiceTestCount = 0;
  DWORD musicArchiveKnown = 0, musicArchivePresent = 0;

 private:
  bool ArchiveExists(const std::string& base) const;
};

extern AppSettings* g_appSettings;

// The font record of the current language, null without settings.
const FontRecord* GetCurrentFontRecord();
