// The main window's sound objects: the CD player and the mixer levels, the
// audio front-end with its sound manager, the frame update's sound steps, and
// the calls of input, activation and the scenario that reach them.
#include <cstdio>
#include <string>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"
#include "sound/AudioSystem.h"
#include "sound/CdAudioPlayer.h"
#include "sound/MixerVolume.h"
#include "sound/MusicTrackSource.h"
#include "sound/SoundManager.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"

namespace {

// The option values the CD player is made with; nothing depends on them.
constexpr DWORD kCdOption1 = 2;
constexpr DWORD kCdOption2 = 17;
constexpr BYTE kSlotFree = 0;
constexpr BYTE kSlotLoaded = 1;
constexpr BYTE kSlotPlayingOnce = 4;
constexpr BYTE kVoiceWaited = 2;
constexpr int kMixerLines[] = {CMixerVolume::kWaveLine, CMixerVolume::kSynthesizerLine, CMixerVolume::kCdGroup};

// The music streamer opens its tracks in the music archive set the window
// holds at that moment.
CArchiveSet* CurrentMusicSet() { return g_gameWnd ? g_gameWnd->GetMusicSet() : nullptr; }

}  // namespace

void CGameWnd::CreateCdPlayerAndMixer() {
  cdPlayer = new CCdAudioPlayer(GetSafeHwnd(), g_appSettings->cdDrive, kCdOption1, kCdOption2);
  mixer = new CMixerVolume;
  cdPlayer->SetMixer(mixer);
}

bool CGameWnd::CreateAudio() {
  SetMusicArchiveSetSource(&CurrentMusicSet);
  audio = new CAudioSystem;
  HRESULT result = 0;
  const BYTE status = audio->Init(GetSafeHwnd(), &result);
  const BYTE managerStatus = status >> 4;
  switch (status & 0x0F) {
    case CAudioSystem::kNoDirectSound:
      g_appSettings->voiceOn = 0;
      g_appSettings->seOn = 0;
      g_appSettings->musicOn = 1;
      if (!AskToContinueWithoutSound(g_languageTable.noDirectSound, managerStatus, result)) return false;
      break;
    case CAudioSystem::kNoAdpcm:
      if (!AskToContinueWithoutSound(g_languageTable.noAdpcmCodec, managerStatus, result)) return false;
      break;
    default: break;
  }
  if (CSoundManager* sound = audio->GetManager()) {
    sound->SetHost(this);
    sound->SetSeMute(g_appSettings->seOn == 0 ? 1 : 0);
  }
  return true;
}

bool CGameWnd::AskToContinueWithoutSound(const char* text, BYTE managerStatus, HRESULT result) {
  const std::string question = std::string(text) + " ( CODE = %d:%x )";
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, question.c_str(), managerStatus, static_cast<unsigned>(result) & 0xFFFF);
  return ShowMessageBoxCaption(buffer, g_languageTable.warningCaption, MB_YESNO) != IDNO;
}

CSoundManager* CGameWnd::GetSoundManager() { return audio ? audio->GetManager() : nullptr; }

void CGameWnd::SetSoundSlotState(int slot, BYTE state) {
  if (interpreter) interpreter->SetSoundSlotState(slot, state);
}

void CGameWnd::UpdateSounds(DWORD now) {
  CSoundManager* sound = GetSoundManager();
  if (!sound || !interpreter) return;
  sound->FadeTick(now);
  if (!sound->IsPlaying(CSoundManager::kMusicSlot)) interpreter->SetSoundSlotState(CSoundManager::kMusicSlot, kSlotFree);
  bool released = false;
  for (int slot = 0; slot < CSoundManager::kEffectSlotCount; ++slot) {
    if (sound->IsPlaying(slot)) continue;
    if (interpreter->GetSoundSlotState(slot) == kSlotPlayingOnce) {
      interpreter->SetSoundSlotState(slot, kSlotFree);
      sound->Stop(slot, 0);
      released = true;
    }
    // A waited sound that never started (its load failed) ends the wait too.
    if (interpreter->GetWaitedSeSlot() == slot) {
      interpreter->SetWaitedSeSlot(-1);
      interpreter->CompleteInstruction();
    }
  }
  bool voiceEnded = false;
  if (interpreter->GetVoiceState() != 0 && !sound->IsPlaying(CSoundManager::kVoiceSlot)) {
    interpreter->SetSoundSlotState(CSoundManager::kVoiceSlot, kSlotLoaded);
    if (interpreter->GetVoiceState() == kVoiceWaited) interpreter->CompleteInstruction();
    interpreter->SetVoiceState(0);
    voiceEnded = true;
  }
  if (!(voiceEnded || released) || !cursors) return;
  if (IsMessageWindowWaitingForClick())
    cursors->SetOverride(0);
  else
    cursors->ClearOverride();
}

bool CGameWnd::IsCdPlaying() { return cdPlayer && cdPlayer->IsPlaying(); }

void CGameWnd::OnCdPlayEnded() {
  if (cdPlayer) cdPlayer->OnPlayEnded();
}

void CGameWnd::StopCd() {
  if (cdPlayer) cdPlayer->Stop();
}

void CGameWnd::PauseCd(bool pause) {
  if (cdPlayer) cdPlayer->Pause(pause ? 1 : 0);
}

// Back in the game: the player's levels of the synthesizer and CD lines are
// kept as the saved ones, and the lines take the music volume.
void CGameWnd::RaiseMusicMixerLines() {
  if (!mixer) return;
  for (int line : {CMixerVolume::kSynthesizerLine, CMixerVolume::kCdGroup}) {
    if (!mixer->HasLine(line)) continue;
    mixer->CaptureLevel(line);
    mixer->SetLevel(line, g_appSettings->musicVolume);
  }
}

void CGameWnd::RestoreSavedMixerLevels() {
  if (!mixer) return;
  mixer->RestoreSavedLevel(CMixerVolume::kWaveLine, false);
  for (int line : {CMixerVolume::kSynthesizerLine, CMixerVolume::kCdGroup})
    if (mixer->HasLine(line)) mixer->RestoreSavedLevel(line, true);
}

void CGameWnd::RememberMixerLevels() {
  for (int i = 0; i < 3; ++i) {
    const int line = kMixerLines[i];
    rememberedMixerLevels[i] = mixer && mixer->HasLine(line) ? mixer->GetSavedLevel(line) : -1;
  }
}

// After a program of the scenario: the levels the player had before it ran
// are the saved ones again, and the wave line is at full level.
void CGameWnd::RestoreMixerLevels() {
  for (int i = 0; i < 3; ++i) {
    if (rememberedMixerLevels[i] < 0) continue;
    const int line = kMixerLines[i];
    if (mixer) {
      mixer->SetSavedLevel(line, static_cast<BYTE>(rememberedMixerLevels[i]));
      mixer->RestoreSavedLevel(line, true);
      if (line == CMixerVolume::kWaveLine) mixer->SetLevel(line, 255);
    }
    rememberedMixerLevels[i] = -1;
  }
}
