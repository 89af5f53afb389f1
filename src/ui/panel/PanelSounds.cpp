// Panel sounds on sound slots 35 to 40: the system sounds, the remembered
// names of the six panel slots, the category volumes and mutes, and the
// sound and voice tests of the options screen.
#include <cstring>
#include <string>

#include "archive/ArchiveSet.h"
#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "platform/api/Clock.h"
#include "platform/api/MessageBox.h"
#include "platform/api/WinApp.h"
#include "sound/SoundManager.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

namespace {

constexpr int kSystemSeSlot = 35;
constexpr int kSeTestSlot = 39;
constexpr int kVoiceTestSlot = 40;
constexpr int kLastSeSlot = 31;
constexpr int kMusicMixerLine = 2;

bool IsSeMuted() { return g_appSettings && g_appSettings->seOn == 0; }
bool IsVoiceMuted() { return g_appSettings && g_appSettings->voiceOn == 0; }
BYTE UserSeLevel() { return g_appSettings ? g_appSettings->seVolume : 0; }
BYTE UserVoiceLevel() { return g_appSettings ? g_appSettings->voiceVolume : 0; }

BYTE LevelOr(int level, BYTE userLevel) { return level == -1 ? userLevel : static_cast<BYTE>(level); }

void ShowFailure(const char* text) {
  if (text) AfxMessageBox(text, MB_OK);
}

// The set's found item goes into the slot and plays once at the level; the
// item is closed whatever happens.
bool LoadAndPlay(CArchiveSet& set, int slot, BYTE level, const char* failureText) {
  CPanelHost& host = PanelHost();
  CSoundManager* sounds = host.GetSoundManager();
  const bool loaded = sounds && host.LoadSoundToSlot(set.current, static_cast<DWORD>(set.GetLength()), slot);
  if (loaded) {
    sounds->SetVolume(slot, level);
    sounds->Play(slot, 0, 0);
  } else {
    ShowFailure(failureText);
  }
  set.CloseItem();
  return loaded;
}

// Finds the name in the sound-effect set (a missing one is reported by the
// set) and plays it on the slot.
bool PlaySeOnSlot(const char* name, bool respectMute, int level, int slot, const char* failureText) {
  CPanelHost& host = PanelHost();
  if (!host.GetSoundManager() || !name) return false;
  if (respectMute && IsSeMuted()) return true;
  CArchiveSet* set = host.GetSeArchives();
  if (!set || !set->Find(name, false)) return false;
  return LoadAndPlay(*set, slot, LevelOr(level, UserSeLevel()), failureText);
}

// One of the numbered samples "<base>1" to "<base>n", starting at a number
// picked from the clock, or else the base name itself.
bool FindVoiceSample(CArchiveSet& set, const char* baseName) {
  const DWORD count = g_appSettings ? g_appSettings->voiceTestCount : 0;
  if (count > 0) {
    const DWORD start = (timeGetTime() + 1) % count + 1;
    for (DWORD k = 0; k < count; ++k) {
      const std::string name = baseName + std::to_string((k + start) % count + 1);
      if (set.Find(name.c_str(), true)) return true;
    }
  }
  return set.Find(baseName, false) != nullptr;
}

}  // namespace

bool CUiPanel::PlaySystemSe(const char* name, bool respectMute, int level) {
  return PlaySeOnSlot(name, respectMute, level, kSystemSeSlot, g_languageTable.seFileNotLoaded);
}

// The name last loaded into a slot is only played again.
bool CUiPanel::PlayPanelSound(int index, const char* name, bool respectMute, int level) {
  if (index < 0 || index >= kPanelSoundCount) return false;
  CSoundManager* sounds = PanelHost().GetSoundManager();
  if (!sounds || !name) return false;
  if (respectMute && IsSeMuted()) return true;
  const int slot = kFirstPanelSoundSlot + index;
  const BYTE resolved = LevelOr(level, UserSeLevel());
  if (std::strcmp(soundNames[index], name) == 0) {
    sounds->SetVolume(slot, resolved);
    sounds->Play(slot, 0, 0);
    return false;
  }
  std::strncpy(soundNames[index], name, kSoundNameSize - 1);
  soundNames[index][kSoundNameSize - 1] = '\0';
  return PlaySeOnSlot(name, false, resolved, slot, g_languageTable.seFileNotLoaded);
}

bool CUiPanel::StopPanelSound(int index) {
  CSoundManager* sounds = PanelHost().GetSoundManager();
  if (!sounds || index < 0 || index >= kPanelSoundCount) return false;
  sounds->Release(kFirstPanelSoundSlot + index);
  return true;
}

bool CUiPanel::SetSeVolume(BYTE level) {
  if (CSoundManager* sounds = PanelHost().GetSoundManager()) {
    for (int slot = 0; slot <= kLastSeSlot; ++slot) sounds->SetVolume(slot, level);
    sounds->SetVolume(kSeTestSlot, level);
  }
  return true;
}

bool CUiPanel::SetMusicVolume(BYTE level) {
  PanelHost().SetMixerLevel(kMusicMixerLine, level);
  if (CSoundManager* sounds = PanelHost().GetSoundManager()) sounds->SetVolume(CSoundManager::kMusicSlot, level);
  return true;
}

bool CUiPanel::SetVoiceVolume(BYTE level) {
  if (CSoundManager* sounds = PanelHost().GetSoundManager()) {
    sounds->SetVolume(CSoundManager::kVoiceSlot, level);
    sounds->SetVolume(kVoiceTestSlot, level);
  }
  return true;
}

bool CUiPanel::SetSeMute(BYTE flag) {
  if (CSoundManager* sounds = PanelHost().GetSoundManager()) sounds->SetSeMute(flag);
  return true;
}

bool CUiPanel::SetMusicMute(BYTE flag) {
  if (CSoundManager* sounds = PanelHost().GetSoundManager()) sounds->SetMusicMute(flag);
  PanelHost().SetMixerCdMute(flag);
  return true;
}

bool CUiPanel::SetVoiceMute(BYTE flag) {
  if (CSoundManager* sounds = PanelHost().GetSoundManager()) sounds->SetVoiceMute(flag);
  return true;
}

bool CUiPanel::TestSe(const char* name, bool respectMute, int level) {
  return PlaySeOnSlot(name, respectMute, level, kSeTestSlot, g_languageTable.testSoundMissing);
}

bool CUiPanel::TestVoice(const char* baseName, bool respectMute, int level) {
  CPanelHost& host = PanelHost();
  if (!host.GetSoundManager() || !baseName) return false;
  if (respectMute && IsVoiceMuted()) return true;
  CArchiveSet* set = host.GetVoiceArchives();
  if (!set || !FindVoiceSample(*set, baseName)) return false;
  return LoadAndPlay(*set, kVoiceTestSlot, LevelOr(level, UserVoiceLevel()), g_languageTable.testSoundMissing);
}
