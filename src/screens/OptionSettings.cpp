// The options screen's copy of the settings: read from the application's
// fields and the settings block at opening, committed on OK, put back on
// Cancel and before a return to the title.
#include <algorithm>

#include "data/AppSettings.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/WindowMessages.h"
#include "screens/OptionScreen.h"
#include "screens/ScreenHost.h"
#include "ui/panel/PanelHost.h"

namespace {

// The stored text speed runs against the slider: 128 minus one gives the other, so a stored 28 is
// shown as 100.
constexpr int kMaxTextSpeed = 128;
// Turns the stored byte into the slider value and back: byte 1 is slider 25, byte 26 is slider 0.
constexpr int kAutoBase = 26;
constexpr int kScriptOptionVariable = 21;
constexpr int kStoredVoiceSwitches = 3;
constexpr UINT kMessageSkipCommand = 32802;
constexpr UINT kSkipReadCommand = 32811;
constexpr BYTE kReadSkipBit = 0x02;

using Byte = CSystemSaveFile::SettingByte;

BYTE Setting(Byte which) { return g_systemSaveFile.GetSetting(which); }

// The file's auto-advance byte is 1 to 26 and its effect speed 0 to 100,
// whatever the file holds.
int StoredAutoByte() { return std::clamp<int>(Setting(CSystemSaveFile::autoAdvanceSpeed), 1, kAutoBase); }
int StoredEffectSpeed() { return std::clamp<int>(Setting(CSystemSaveFile::effectSpeed), 0, 100); }

CScriptState* Interpreter() { return PanelHost().GetInterpreter(); }

// With no interpreter nothing is set here; OnGameLoaded writes the variable again from the
// settings block.
void SetScriptOptionVariable(BYTE value) {
  if (CScriptState* interpreter = Interpreter()) interpreter->SetVariable(kScriptOptionVariable, value);
}

}  // namespace

// displayBits bit 0: an 800 x 600 mode exists; bit 1: the desktop is larger.
bool COptionScreen::CanSwitchDisplayMode() {
  if (!g_appSettings) return false;
  const BYTE bits = g_appSettings->displayBits;
  // When the desktop is not larger, a switch either way needs the 800 x 600 mode. When it is
  // larger, a window may always switch, but full screen may switch only if that mode exists: bits
  // of 2 give true in a window and false in full screen.
  if (!(bits & 2)) return (bits & 1) != 0;
  return !g_appSettings->fullScreen || (bits & 1) != 0;
}

void COptionScreen::ReadSettings(Settings& s) {
  // Starts from the defaults, so without application settings the display, text and sound fields
  // stay zero while the settings block is still read below.
  s = Settings{};
  if (const AppSettings* app = g_appSettings) {
    s.fullScreen = app->fullScreen ? 1 : 0;
    // The cap comes before the subtraction, so a stored 200 gives 0 and not a negative slider
    // value.
    s.messageSpeed = kMaxTextSpeed - std::min<int>(app->textSpeed, kMaxTextSpeed);
    // Any stored value other than 1 counts as muted, for music and voice as well.
    s.seMuted = app->seOn != 1;
    s.seVolume = app->seVolume;
    s.musicMuted = app->musicOn != 1;
    s.musicVolume = app->musicVolume;
    s.voiceMuted = app->voiceOn != 1;
    s.voiceVolume = app->voiceVolume;
  }
  // Any non-zero byte becomes 1, because MapItem and EndSkipOfKind compare the kind with exactly 0
  // and 1.
  s.skipKind = Setting(CSystemSaveFile::skipKind) != 0 ? 1 : 0;
  s.scriptOption = Setting(CSystemSaveFile::scriptOption) != 0;
  s.displayOnly = Setting(CSystemSaveFile::optionsScreenSwitch) != 0;
  s.quickKeysWithoutConfirm = Setting(CSystemSaveFile::quickKeys) != 0;
  s.autoSpeed = kAutoBase - StoredAutoByte();
  s.effectSpeed = StoredEffectSpeed();
  for (int i = 0; i < CSystemSaveFile::kVoiceSwitchCount; ++i) s.voiceSwitches[i] = g_systemSaveFile.GetVoiceSwitch(i);
}

bool COptionScreen::OnGameLoaded() {
  SetScriptOptionVariable(Setting(CSystemSaveFile::scriptOption) != 0 ? 1 : 0);
  return true;
}

namespace {

// The inverse of the conversion in ReadSettings. The value is stored in every case but handed to
// the host only while the typing delay is on: slider 100 stores 28 and passes 28 / 4 = 7.
void ApplyTextSpeed(int messageSpeed) {
  if (!g_appSettings) return;
  g_appSettings->textSpeed = static_cast<BYTE>(kMaxTextSpeed - messageSpeed);
  const CScriptState* interpreter = Interpreter();
  if (interpreter && interpreter->IsTypingDelayOn()) ScreenHost().SetTextSpeed(0, g_appSettings->textSpeed / 4);
}

// Uses g_appSettings unchecked, as do the music and voice versions: CommitSettings and
// RestoreSettings return early when it is null. The mute is touched only on a change, the volume
// every time.
void ApplySe(BYTE muted, int volume, bool muteChanged) {
  if (muteChanged) {
    CUiPanel::SetSeMute(muted);
    g_appSettings->seOn = muted ? 0 : 1;
  }
  CUiPanel::SetSeVolume(static_cast<BYTE>(volume));
  g_appSettings->seVolume = static_cast<BYTE>(volume);
}

void ApplyMusic(BYTE muted, int volume) {
  CUiPanel::SetMusicMute(muted);
  g_appSettings->musicOn = muted ? 0 : 1;
  CUiPanel::SetMusicVolume(static_cast<BYTE>(volume));
  g_appSettings->musicVolume = static_cast<BYTE>(volume);
}

void ApplyVoice(BYTE muted, int volume, bool muteChanged) {
  if (muteChanged) {
    CUiPanel::SetVoiceMute(muted);
    g_appSettings->voiceOn = muted ? 0 : 1;
  }
  CUiPanel::SetVoiceVolume(static_cast<BYTE>(volume));
  g_appSettings->voiceVolume = static_cast<BYTE>(volume);
}

// A skip of the old kind that runs is ended by the command that toggles it.
void EndSkipOfKind(int oldKind) {
  const CScriptState* interpreter = Interpreter();
  if (!interpreter) return;
  // The posted command is a toggle, so it goes out only while that skip runs; otherwise it would
  // start one.
  if (oldKind == 0 && interpreter->IsSkipping(true))
    ScreenHost().PostToMainWindow(WM_COMMAND, kMessageSkipCommand, 0);
  if (oldKind == 1 && (interpreter->GetReadState() & kReadSkipBit))
    ScreenHost().PostToMainWindow(WM_COMMAND, kSkipReadCommand, 0);
}

}  // namespace

// Only what changed is stored, and the auto-advance and effect bytes also
// when the file held them out of range, so they are never written back so.
void COptionScreen::CommitSettings() {
  if (!g_appSettings) return;
  if (working.fullScreen != g_appSettings->fullScreen) ScreenHost().SwitchWindowMode(working.fullScreen, 0);
  if (working.messageSpeed != saved.messageSpeed) ApplyTextSpeed(working.messageSpeed);
  ApplySe(working.seMuted, working.seVolume, working.seMuted != saved.seMuted);
  ApplyMusic(working.musicMuted, working.musicVolume);
  ApplyVoice(working.voiceMuted, working.voiceVolume, working.voiceMuted != saved.voiceMuted);
  if (working.scriptOption != saved.scriptOption) {
    g_systemSaveFile.SetSetting(CSystemSaveFile::scriptOption, working.scriptOption ? 1 : 0);
    SetScriptOptionVariable(working.scriptOption ? 1 : 0);
  }
  if (working.quickKeysWithoutConfirm != saved.quickKeysWithoutConfirm)
    g_systemSaveFile.SetSetting(CSystemSaveFile::quickKeys, working.quickKeysWithoutConfirm);
  if (working.skipKind != saved.skipKind) {
    g_systemSaveFile.SetSetting(CSystemSaveFile::skipKind, static_cast<BYTE>(working.skipKind));
    // Takes the kind in force before the edit: going from 0 to 1 ends a running skip of kind 0.
    EndSkipOfKind(saved.skipKind);
  }
  // The second test compares the raw byte with its clamped value. A stored 0 reads as 1, slider
  // 25, so even an untouched slider writes back 26 - 25 = 1.
  if (working.autoSpeed != saved.autoSpeed || Setting(CSystemSaveFile::autoAdvanceSpeed) != StoredAutoByte())
    g_systemSaveFile.SetSetting(CSystemSaveFile::autoAdvanceSpeed, static_cast<BYTE>(kAutoBase - working.autoSpeed));
  if (working.effectSpeed != saved.effectSpeed || Setting(CSystemSaveFile::effectSpeed) != StoredEffectSpeed())
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, static_cast<BYTE>(working.effectSpeed));
  for (int i = 0; i < kStoredVoiceSwitches; ++i) g_systemSaveFile.SetVoiceSwitch(i, working.voiceSwitches[i]);
}

// The display mode goes back only when the one in force differs: the
// working choice was never applied.
void COptionScreen::RestoreSettings() {
  if (!g_appSettings) return;
  if (saved.fullScreen != g_appSettings->fullScreen) ScreenHost().SwitchWindowMode(saved.fullScreen, 0);
  working.fullScreen = saved.fullScreen;
  // This test and the mute tests below compare working with saved, so they must run before working
  // is overwritten.
  if (working.messageSpeed != saved.messageSpeed) ApplyTextSpeed(saved.messageSpeed);
  working.messageSpeed = saved.messageSpeed;
  // Volumes are set back without a test, since dragging a slider has already changed them in the
  // sound system.
  ApplySe(saved.seMuted, saved.seVolume, working.seMuted != saved.seMuted);
  ApplyMusic(saved.musicMuted, saved.musicVolume);
  ApplyVoice(saved.voiceMuted, saved.voiceVolume, working.voiceMuted != saved.voiceMuted);
  // From here both copies agree on sound, so a second restore leaves the effect and voice mutes
  // alone. Skip kind, auto speed and the other choices are not copied back: they reach the
  // settings block only through CommitSettings.
  working.seMuted = saved.seMuted;
  working.seVolume = saved.seVolume;
  working.musicMuted = saved.musicMuted;
  working.musicVolume = saved.musicVolume;
  working.voiceMuted = saved.voiceMuted;
  working.voiceVolume = saved.voiceVolume;
}
