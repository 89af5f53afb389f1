// The sound opcodes: music streamed from the music archives or taken from an
// audio CD, 32 sound-effect slots, the voice, category volumes and the output
// quality. The interpreter keeps the bookkeeping (music mode, slot states and
// names, the voice state); the sound objects of the main window do the work,
// and every call into them is made only when they exist.
#include <strings.h>

#include <algorithm>
#include <limits>
#include <cstring>

#include "archive/ArchiveSet.h"
#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "sound/AudioSystem.h"
#include "sound/CdAudioPlayer.h"
#include "sound/MixerVolume.h"
#include "sound/SoundManager.h"

namespace {

// Highest slot OpSePosition asks about. It lies above the effect slots, so that opcode is not
// limited to them.
constexpr int kLastSoundSlot = 40;
constexpr LONG kHighestPercent = 100;
constexpr DWORD kQualitySwitchPauseMs = 300;
// The cursor shown while a sound is waited for.
constexpr int kSoundWaitCursor = 1;

// Game data mixes the case of extensions, so they are compared without it.
bool HasFileExtension(const std::string& name, const char* extension) {
  // The length test comes first because the subtraction would otherwise point before the start of
  // a short name. For "theme.OGG" and ".ogg" the comparison starts at 9 - 4 = 5.
  const size_t length = std::strlen(extension);
  return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, extension) == 0;
}

// Decides between the streamer and kMusicMidi. PlayBgm overrides the answer with the CD when there
// is no music archive.
bool IsStreamedMusicName(const std::string& name) {
  return HasFileExtension(name, ".WAV") || HasFileExtension(name, ".ogg");
}

// Mode 0 loops, mode 1 only loads and mode 2 plays once. ReloadSounds later decides from this
// state whether the music is loaded again and started, so an unknown mode, marked free, is not
// brought back.
BYTE MusicSlotStateOfMode(BYTE mode) {
  switch (mode) {
    case 0: return CScenarioInterpreter::kSlotLooping;
    case 1: return CScenarioInterpreter::kSlotLoaded;
    case 2: return CScenarioInterpreter::kSlotOnce;
    default: return CScenarioInterpreter::kSlotFree;
  }
}

// The settings store "on" while the sound objects take "mute", so the value is inverted; any
// nonzero setting gives 0.
BYTE MuteFlag(DWORD on) { return on == 0 ? 1 : 0; }

}  // namespace

// The value of the first run of decimal digits, 0 without one; a run too
// long for a track number stops at the largest one.
LONG ParseTrackNumber(const char* name) {
  // For example "bgm05.ogg" gives 5, and digits after the first run are ignored, so "cd2_7" gives
  // 2.
  constexpr LONG kLargestTrack = std::numeric_limits<LONG>::max();
  if (!name) return 0;
  const char* digit = name;
  while (*digit && (*digit < '0' || *digit > '9')) ++digit;
  LONG value = 0;
  for (; *digit >= '0' && *digit <= '9'; ++digit) {
    // Tested before multiplying, so the signed value cannot overflow. The bound is (2147483647 -
    // 9) / 10 = 214748363; with that value even a following 9 gives 2147483639, which still fits.
    if (value > (kLargestTrack - 9) / 10) return kLargestTrack;
    value = value * 10 + (*digit - '0');
  }
  return value;
}

// ---- Music ----------------------------------------------------------------------

void CScenarioInterpreter::CloseMusicItem() {
  // The flag makes a second call harmless: only an item that LoadMusicItem left open is closed,
  // and only once.
  if (!musicItemOpen) return;
  if (CArchiveSet* set = host.GetMusicSet()) set->CloseItem();
  musicItemOpen = 0;
}

// Stops the track before closing the archive item it is streamed from, and releases the slot last.
// The item is closed even when there is no sound manager.
void CScenarioInterpreter::DropStreamedMusic() {
  CSoundManager* sound = host.GetSoundManager();
  if (sound) sound->Stop(kMusicSlot, 0);
  CloseMusicItem();
  if (sound) sound->Release(kMusicSlot);
}

void CScenarioInterpreter::ApplyMusicMutes() {
  const BYTE mute = MuteFlag(g_appSettings->musicOn);
  if (CSoundManager* sound = host.GetSoundManager()) sound->SetMusicMute(mute);
  if (CMixerVolume* mixer = host.GetMixer()) mixer->SetCdMute(mute);
}

// Without a mixer the track still plays, only its level is not set. A fade-in of 0 or less starts
// at the full music volume.
void CScenarioInterpreter::StartCdTrack(LONG track, bool loop, LONG fadeInMs) {
  CCdAudioPlayer* cd = host.GetCdPlayer();
  CMixerVolume* mixer = host.GetMixer();
  if (!cd) return;
  if (mixer) mixer->SetLevel(CMixerVolume::kCdGroup, g_appSettings->musicVolume);
  cd->SetTrack(track, loop ? 1 : 0);
  if (fadeInMs > 0) {
    cd->FadeIn(static_cast<DWORD>(fadeInMs));
    // The level goes to 0 only after FadeIn has been called with the target volume set, so that
    // the track begins silent.
    if (mixer) mixer->SetLevel(CMixerVolume::kCdGroup, 0);
  }
  cd->PlayTrack();
}

// The open music item's track from its start: a playing one is stopped
// first (and with it both channels' tracks, so nothing is heard then).
void CScenarioInterpreter::StartStreamedMusic(bool loop, LONG fadeInMs) {
  // Does nothing unless LoadMusicItem has left an item open, so a failed load cannot start the
  // previous track again.
  CSoundManager* sound = host.GetSoundManager();
  if (!sound || !musicItemOpen) return;
  if (sound->IsPlaying(kMusicSlot)) sound->Stop(kMusicSlot, 0);
  if (CMixerVolume* mixer = host.GetMixer()) mixer->SetLevel(CMixerVolume::kSynthesizerLine, g_appSettings->musicVolume);
  sound->SetVolume(kMusicSlot, g_appSettings->musicVolume);
  if (fadeInMs > 0) sound->FadeIn(kMusicSlot, fadeInMs);
  sound->Play(kMusicSlot, loop ? 1 : 0, 0);
}

// Finds the music in its archive set and opens it in the streamer; the item
// stays open while the music is kept.
bool CScenarioInterpreter::LoadMusicItem(const char* name) {
  // Clears the flag without closing anything, so an earlier item must be closed before this call:
  // PlayBgm does it through DropStreamedMusic, OpSoundMode through CloseMusicItem.
  musicItemOpen = 0;
  CArchiveSet* set = host.GetMusicSet();
  if (!set || !set->Find(name, false)) {
    ShowScriptError(g_languageTable.musicFileNotLoaded, 0);
    return false;
  }
  CSoundManager* sound = host.GetSoundManager();
  // Without a sound manager this step is skipped and the load counts as successful, with the item
  // left open.
  if (sound && !sound->LoadSlot(set->current, static_cast<DWORD>(set->GetLength()), kMusicSlot, name)) {
    ShowScriptError(g_languageTable.musicFileNotLoaded, 0);
    set->CloseItem();
    return false;
  }
  musicItemOpen = 1;
  return true;
}

// Switches the music source and, for modes 0 and 2, starts playing. With mode 1 the music is only
// prepared, and StartLoadedBgm can start it later.
void CScenarioInterpreter::PlayBgm(const char* file, BYTE mode) {
  if (!g_appSettings) return;
  musicName = file ? file : "";
  SetSoundSlotState(kMusicSlot, MusicSlotStateOfMode(mode));
  // Has to happen while bgmMode still describes the old music; afterwards nothing would show that
  // a streamed item is open.
  if (bgmMode == kMusicStream) DropStreamedMusic();
  const BYTE oldMode = bgmMode;
  bgmMode = IsStreamedMusicName(musicName) ? kMusicStream : kMusicMidi;
  // Without a music archive every name stands for a CD track: "bgm05.ogg" then plays track 5
  // instead of being streamed.
  if (!g_appSettings->HasMusicArchive()) bgmMode = kMusicCd;
  CCdAudioPlayer* cd = host.GetCdPlayer();
  // A playing CD is stopped only when the new music comes from elsewhere.
  if (oldMode == kMusicCd && bgmMode != kMusicCd && cd && cd->IsPlaying()) cd->Stop();
  const bool plays = mode == 0 || mode == 2;
  if (bgmMode == kMusicStream) {
    if (!LoadMusicItem(musicName.c_str())) {
      // Marks the slot free again so that ReloadSounds does not try the missing music once more.
      // bgmPlaying is left as it was.
      SetSoundSlotState(kMusicSlot, kSlotFree);
      return;
    }
    if (plays) {
      bgmLoopMode = mode == 0 ? 1 : 0;
      // With music switched off the item stays loaded but is not started. The CD branch differs:
      // it starts the track and relies on the mute.
      if (g_appSettings->musicOn) StartStreamedMusic(mode == 0, 0);
    }
  } else if (bgmMode == kMusicCd && cd) {
    ApplyMusicMutes();
    if (plays) StartCdTrack(ParseTrackNumber(musicName.c_str()), mode == 0, 0);
  }
  // Records what the script asked for, not what is heard: it is also set when music is switched
  // off or the name is of the kMusicMidi kind, for which nothing is started here.
  if (plays) bgmPlaying = 1;
}

// Starts the music an earlier PlayBgm prepared. It does not test musicOn but sets the mutes from
// it, and it takes the CD track from the remembered name again.
void CScenarioInterpreter::StartLoadedBgm(LONG durationMs, bool loop) {
  bgmLoopMode = loop ? 1 : 0;
  if (bgmMode == kMusicStream && host.GetSoundManager()) {
    ApplyMusicMutes();
    StartStreamedMusic(loop, durationMs);
  } else if (bgmMode == kMusicCd && host.GetCdPlayer()) {
    ApplyMusicMutes();
    StartCdTrack(ParseTrackNumber(musicName.c_str()), loop, durationMs);
  }
  bgmPlaying = 1;
}

// Differs from StartLoadedBgm in two ways: the CD track comes from the caller instead of
// musicName, and with music switched off nothing is started, though the loop mode and bgmPlaying
// are still recorded.
void CScenarioInterpreter::StartBgmForTransition(LONG durationMs, bool loop, LONG track) {
  bgmLoopMode = loop ? 1 : 0;
  if (g_appSettings && g_appSettings->musicOn) {
    if (bgmMode == kMusicCd) {
      StartCdTrack(track, loop, durationMs);
    } else if (bgmMode == kMusicStream) {
      StartStreamedMusic(loop, durationMs);
    }
  }
  bgmPlaying = 1;
}

// bgmPlaying is cleared as the fade begins, not when it ends; IsMusicFading tells whether the fade
// is still running.
void CScenarioInterpreter::FadeOutBgm(LONG durationMs) {
  bgmPlaying = 0;
  if (bgmMode == kMusicCd) {
    StopCdAudio(durationMs);
  } else if (bgmMode == kMusicStream) {
    if (CSoundManager* sound = host.GetSoundManager()) {
      if (durationMs <= 0)
        sound->Stop(kMusicSlot, 0);
      else
        sound->FadeOut(kMusicSlot, durationMs);
    }
  }
}

void CScenarioInterpreter::StopCdAudio(LONG durationMs) {
  if (CCdAudioPlayer* cd = host.GetCdPlayer()) {
    if (durationMs == 0)
      cd->Stop();
    else
      cd->FadeOut(static_cast<DWORD>(durationMs));
  }
  bgmPlaying = 0;
}

// The streamed item stays open and its slot is not released, so StartLoadedBgm can start the same
// music again. DropStreamedMusic is the one that gives both up.
void CScenarioInterpreter::StopBgm() {
  if (bgmMode == kMusicStream) {
    if (CSoundManager* sound = host.GetSoundManager()) sound->Stop(kMusicSlot, 0);
  } else if (bgmMode == kMusicCd) {
    StopCdAudio(0);
  }
  bgmPlaying = 0;
}

// The CD player is asked for one fading state only, so for CD music fadingIn makes no difference.
bool CScenarioInterpreter::IsMusicFading(bool fadingIn) {
  if (bgmMode == kMusicMidi || bgmMode == kMusicStream) {
    CSoundManager* sound = host.GetSoundManager();
    if (!sound) return false;
    return fadingIn ? sound->IsFadingIn(kMusicSlot) : sound->IsFadingOut(kMusicSlot);
  }
  if (bgmMode == kMusicCd) {
    CCdAudioPlayer* cd = host.GetCdPlayer();
    return cd && cd->IsFading();
  }
  return false;
}

int CScenarioInterpreter::OpBgm(DWORD) {
  char name[kNameOperandSize];
  ReadName(name);
  const BYTE mode = ReadByte();
  PlayBgm(name, mode);
  return Completed();
}

int CScenarioInterpreter::OpBgmFadeIn(DWORD) {
  // Here 0 means loop, the opposite of the loop byte in OpCdPlay.
  const BYTE once = ReadByte();
  const LONG duration = ReadValue();
  StartLoadedBgm(duration, once == 0);
  return Completed();
}

int CScenarioInterpreter::OpBgmFade(DWORD) {
  FadeOutBgm(ReadValue());
  return Completed();
}

int CScenarioInterpreter::OpBgmStop(DWORD) {
  StopBgm();
  return Completed();
}

int CScenarioInterpreter::OpCdOptions(DWORD) {
  // Each operand is read in a statement of its own because C++ does not fix the order in which
  // call arguments are evaluated. They are read even without a CD player, since reading is what
  // moves pc past them.
  const LONG a = ReadValue();
  const LONG b = ReadValue();
  if (CCdAudioPlayer* cd = host.GetCdPlayer()) cd->SetOptions(static_cast<DWORD>(a), static_cast<DWORD>(b));
  return Completed();
}

int CScenarioInterpreter::OpCdPlay(DWORD) {
  const LONG track = ReadValue();
  const BYTE loop = ReadByte();
  const LONG fadeIn = ReadValue();
  // The streamed music goes before the mode changes: once bgmMode says CD, StopBgm and FadeOutBgm
  // no longer reach the music slot.
  if (bgmMode == kMusicStream && host.GetSoundManager()) DropStreamedMusic();
  bgmMode = kMusicCd;
  if (host.GetCdPlayer() && g_appSettings) {
    ApplyMusicMutes();
    StartCdTrack(track, loop != 0, fadeIn);
  }
  bgmPlaying = 1;
  return Completed();
}

int CScenarioInterpreter::OpCdStop(DWORD) {
  StopCdAudio(ReadValue());
  return Completed();
}

// Music that is not playing, or not of the CD or streamed kind, reports position 0.
int CScenarioInterpreter::OpBgmPosition(DWORD) {
  const BYTE toVariable = ReadByte();
  const WORD index = ReadWord();
  DWORD position = 0;
  CCdAudioPlayer* cd = host.GetCdPlayer();
  CSoundManager* sound = host.GetSoundManager();
  if (bgmMode == kMusicCd && cd && cd->IsPlaying()) {
    cd->GetPosition(0, &position, nullptr, nullptr, nullptr, nullptr);
  } else if (bgmMode == kMusicStream && sound && sound->IsPlaying(kMusicSlot)) {
    position = sound->GetPlayTimeMs(kMusicSlot);
  }
  StorePosition(toVariable, index, position);
  return Completed();
}

// A variable receives the milliseconds, a flag only whether they are nonzero: 1500 stores 1500 in
// a variable but 1 in a flag.
void CScenarioInterpreter::StorePosition(BYTE toVariable, WORD index, DWORD positionMs) {
  if (toVariable != 0) {
    SetVariable(index, static_cast<LONG>(positionMs));
  } else if (flags) {
    flags->Apply(index, positionMs != 0 ? 1 : 0);
  }
}

// ---- Sound effects --------------------------------------------------------------

int CScenarioInterpreter::ReadEffectSlot() {
  // The remainder wraps large numbers into the 32 slots, so 35 means slot 3. In C++ it keeps the
  // sign of the dividend: -5 gives -1, which callers treat as no slot, while -32 gives slot 0.
  const LONG slot = ReadValue() % kSoundEffectSlots;
  return slot < 0 ? -1 : static_cast<int>(slot);
}

// An effect is loaded completely, so its archive item is closed at once whether or not that
// worked, unlike the music item. A missing audio system counts as a failure and is reported like a
// missing file.
bool CScenarioInterpreter::LoadEffect(int slot, const char* name) {
  CArchiveSet* set = host.GetSeSet();
  CAudioSystem* audio = host.GetAudio();
  if (!set || !name || !name[0] || !set->Find(name, false)) {
    ShowScriptError(g_languageTable.seFileNotLoaded, 0);
    return false;
  }
  const bool loaded = audio && audio->LoadSoundToSlot(set->current, static_cast<DWORD>(set->GetLength()), slot) != 0;
  set->CloseItem();
  if (!loaded) ShowScriptError(g_languageTable.seFileNotLoaded, 0);
  return loaded;
}

int CScenarioInterpreter::OpSeLoad(DWORD) {
  char name[kNameOperandSize];
  ReadName(name);
  const int slot = ReadEffectSlot();
  if (slot < 0) return Completed();
  // Name and state are recorded before loading and kept if it fails or there is no sound manager,
  // so ReloadSounds can try the effect again.
  soundEffectNames[slot] = name;
  SetSoundSlotState(slot, kSlotLoaded);
  if (CSoundManager* sound = host.GetSoundManager()) {
    sound->Release(slot);
    LoadEffect(slot, name);
  }
  return Completed();
}

// The code packs slot and manner into one number: 0 to 31 play once and are waited for, 32 to 63
// play once without waiting, 64 to 95 loop without waiting. So 5, 37 and 69 all use slot 5.
int CScenarioInterpreter::OpSePlay(DWORD) {
  const LONG code = ReadValue();
  const LONG fadeIn = ReadValue();
  if (code < 0 || code > 95) return Completed();
  const int slot = static_cast<int>(code % kSoundEffectSlots);
  const bool wait = code < kSoundEffectSlots;
  const bool loop = code >= 64;
  // Recorded before the early returns, so a loop counts as looping even if no sound object exists
  // yet.
  SetSoundSlotState(slot, loop ? kSlotLooping : kSlotOnce);
  CSoundManager* sound = host.GetSoundManager();
  if (!sound || !g_appSettings) return Completed();
  sound->SetLoop(slot, loop ? 1 : 0);
  sound->SetSeMute(MuteFlag(g_appSettings->seOn));
  // Skipping leaves out the sounds the script would wait for.
  if ((IsSkipping(false) || IsReadSkipActive(false)) && wait) return Completed();
  sound->SetVolume(slot, g_appSettings->seVolume);
  if (fadeIn > 0) sound->FadeIn(slot, fadeIn);
  sound->Play(slot, loop ? 1 : 0, wait ? 1 : 0);
  waitedSeSlot = -1;
  if (!wait) return Completed();
  // The slot is at most 31 here and fits the narrow type; -1 stands for no effect being waited
  // for.
  waitedSeSlot = static_cast<signed char>(slot);
  host.SetCursorOverride(kSoundWaitCursor);
  return 1;  // the frame update completes it when the sound has ended
}

// The name stays in soundEffectNames; the free state alone keeps ReloadSounds from loading it
// again.
int CScenarioInterpreter::OpSeFree(DWORD) {
  const int slot = ReadEffectSlot();
  if (slot < 0) return Completed();
  if (CSoundManager* sound = host.GetSoundManager()) sound->Release(slot);
  SetSoundSlotState(slot, kSlotFree);
  return Completed();
}

int CScenarioInterpreter::OpSeFade(DWORD) {
  const int slot = ReadEffectSlot();
  // Read before the slot is tested, so that pc passes both operands even when the slot is refused.
  const LONG duration = ReadValue();
  CSoundManager* sound = host.GetSoundManager();
  if (slot < 0 || !sound) return Completed();
  if (duration < 1)
    sound->Stop(slot, 0);
  else
    sound->FadeOut(slot, duration);
  return Completed();
}

int CScenarioInterpreter::OpSePosition(DWORD) {
  // Not wrapped as in ReadEffectSlot: a slot outside 0 to 40 is not queried and position 0 is
  // stored.
  const LONG slot = ReadValue();
  const BYTE toVariable = ReadByte();
  const WORD index = ReadWord();
  DWORD position = 0;
  CSoundManager* sound = host.GetSoundManager();
  if (sound && slot >= 0 && slot <= kLastSoundSlot && sound->IsPlaying(static_cast<int>(slot)))
    position = sound->GetPlayTimeMs(static_cast<int>(slot));
  StorePosition(toVariable, index, position);
  return Completed();
}

// ---- Voice ----------------------------------------------------------------------

void CScenarioInterpreter::StopVoiceForNewOne() {
  if (voiceState == kVoiceIdle) return;
  if (CSoundManager* sound = host.GetSoundManager()) sound->Stop(kVoiceSlot, 0);
  voiceState = kVoiceIdle;
  SetSoundSlotState(kVoiceSlot, kSlotFree);
}

// The old voice is stopped, released and its name cleared before anything can fail, so voiceName
// is only ever that of a loaded voice. True does not prove a load: without an audio system, or
// with its status at 2, the method returns true with an empty name. Failures show no message here.
bool CScenarioInterpreter::LoadVoice(const char* file) {
  StopVoiceForNewOne();
  CSoundManager* sound = host.GetSoundManager();
  if (sound) sound->Release(kVoiceSlot);
  voiceName.clear();
  CAudioSystem* audio = host.GetAudio();
  if (!audio || audio->GetStatus() == 2) return true;
  if (!sound || !g_appSettings || g_appSettings->voiceAvailable != 1) return false;
  CArchiveSet* set = host.GetVoiceSet();
  if (!set || !file || !set->Find(file, false)) return false;
  const bool loaded = audio->LoadSoundToSlot(set->current, static_cast<DWORD>(set->GetLength()), kVoiceSlot) != 0;
  if (loaded) voiceName = file;
  set->CloseItem();
  return loaded;
}

// Returns true in every case, so callers have to look at voiceState. If the voice is switched off
// or the player is skipping, the state stays idle and nothing is waited for.
bool CScenarioInterpreter::PlayLoadedVoice(BYTE mode) {
  StopVoiceForNewOne();
  CSoundManager* sound = host.GetSoundManager();
  if (!sound || !g_appSettings || !g_appSettings->voiceOn || IsSkipping(false) || IsReadSkipActive(false)) return true;
  sound->SetVolume(kVoiceSlot, g_appSettings->voiceVolume);
  sound->Play(kVoiceSlot, 0, 0);
  host.SetCursorOverride(kSoundWaitCursor);
  // Mode 1 lets the script run on; any other mode makes OpVoicePlay wait.
  if (mode == 1) {
    voiceState = kVoicePlaying;
    SetSoundSlotState(kVoiceSlot, kSlotLooping);
  } else {
    voiceState = kVoiceWaited;
    SetSoundSlotState(kVoiceSlot, kSlotOnce);
  }
  return true;
}

// A fade leaves voiceState alone, so a voice that was waited for still is while it fades. Only the
// immediate stop sets it to idle here.
bool CScenarioInterpreter::StopVoice(LONG durationMs) {
  CSoundManager* sound = host.GetSoundManager();
  if (durationMs != 0) {
    if (sound) sound->FadeOut(kVoiceSlot, durationMs);
    return true;
  }
  if (sound) sound->Stop(kVoiceSlot, 1);
  voiceState = kVoiceIdle;
  return true;
}

// An empty name on either side counts as a match. Otherwise the names must agree exactly,
// including their case.
bool CScenarioInterpreter::IsSameVoice() const {
  return voiceName.empty() || keptVoiceName.empty() || voiceName == keptVoiceName;
}

int CScenarioInterpreter::OpVoicePlay(DWORD) {
  const BYTE mode = ReadByte();
  PlayLoadedVoice(mode);
  // The frame update (or a click) completes a voice that is waited for.
  if (voiceState == kVoiceWaited) return 1;
  return Completed();
}

int CScenarioInterpreter::OpVoice(DWORD) {
  char name[kNameOperandSize];
  ReadName(name);
  LoadVoice(name);
  return Completed();
}

int CScenarioInterpreter::OpVoiceFade(DWORD) {
  const LONG duration = ReadValue();
  // Negative durations become 0 and so stop the voice at once, since StopVoice would take any
  // nonzero value for a fade.
  StopVoice(duration > 0 ? duration : 0);
  return Completed();
}

// Turns a voice started with mode 1 into one that is waited for; without a voice the script goes
// straight on.
int CScenarioInterpreter::OpWaitVoice(DWORD) {
  if (voiceState == kVoiceIdle) return Completed();
  voiceState = kVoiceWaited;
  return 1;  // until the voice ends
}

int CScenarioInterpreter::OpVoicePosition(DWORD) {
  const BYTE toVariable = ReadByte();
  const WORD index = ReadWord();
  DWORD position = 0;
  CSoundManager* sound = host.GetSoundManager();
  // A playing voice reports at least 1, so that StorePosition sets a flag even in its first
  // millisecond.
  if (sound && sound->IsPlaying(kVoiceSlot)) position = std::max<DWORD>(sound->GetPlayTimeMs(kVoiceSlot), 1);
  StorePosition(toVariable, index, position);
  return Completed();
}

// Remembers the current voice for IsSameVoice; an empty name is kept too and then matches any
// voice.
int CScenarioInterpreter::OpKeepVoice(DWORD) {
  keptVoiceName = voiceName;
  return Completed();
}

// ---- Volumes and quality --------------------------------------------------------

int CScenarioInterpreter::OpVolume(DWORD) {
  const BYTE category = ReadByte();
  // Clamped before the cast to BYTE: 300 becomes 100, where the cast alone would leave 300 - 256 =
  // 44.
  const auto percent = static_cast<BYTE>(std::clamp<LONG>(ReadValue(), 0, kHighestPercent));
  if (!g_appSettings) return Completed();
  CSoundManager* sound = host.GetSoundManager();
  CMixerVolume* mixer = host.GetMixer();
  switch (category) {
    case 0:
      g_appSettings->voicePercent = percent;
      if (sound) sound->SetVolume(kVoiceSlot, g_appSettings->voiceVolume);
      break;
    case 1:
      g_appSettings->musicPercent = percent;
      // The percentage is stored for any music source, but only the level of the source in use is
      // changed now. The others take the music volume when they are started.
      if (bgmMode == kMusicStream) {
        if (mixer) mixer->SetLevel(CMixerVolume::kSynthesizerLine, g_appSettings->musicVolume);
        if (sound) sound->SetVolume(kMusicSlot, g_appSettings->musicVolume);
      } else if (bgmMode == kMusicCd && mixer) {
        mixer->SetLevel(CMixerVolume::kCdGroup, g_appSettings->musicVolume);
      }
      break;
    case 2:
      g_appSettings->sePercent = percent;
      if (sound)
        for (int slot = 0; slot < kSoundEffectSlots; ++slot) sound->SetVolume(slot, g_appSettings->seVolume);
      break;
    default: break;
  }
  return Completed();
}

int CScenarioInterpreter::OpSoundMode(DWORD) {
  const LONG quality = ReadValue();
  CSoundManager* sound = host.GetSoundManager();
  // Asking for the quality already in use does nothing, so running sounds are not interrupted. A
  // real switch blocks the calling thread for at least 600 ms in its two pauses.
  if ((quality == 0 || quality == 1) && sound && sound->GetQuality() != quality) {
    Sleep(kQualitySwitchPauseMs);
    sound->Shutdown();
    Sleep(kQualitySwitchPauseMs);
    // The streamer that held the music is gone; its item is of no use any more.
    CloseMusicItem();
    sound->Init(host.GetMainWindowHandle(), nullptr, static_cast<BYTE>(quality));
    // Has to follow Init, because the effects and the music are loaded into the restarted sound
    // manager.
    ReloadSounds();
  }
  return Completed();
}

// Rebuilds the sounds from the interpreter's own bookkeeping. Loaded effects are only loaded
// again, looping ones are also restarted, and an effect that was playing once is loaded but not
// repeated.
void CScenarioInterpreter::ReloadSounds() {
  CSoundManager* sound = host.GetSoundManager();
  if (sound && g_appSettings) {
    for (int slot = 0; slot < kSoundEffectSlots; ++slot) {
      // A slot the script played without loading it has nothing to reload.
      if (soundSlotStates[slot] == kSlotFree || soundEffectNames[slot].empty()) continue;
      sound->Release(slot);
      // One effect that cannot be loaded does not keep the remaining slots from being tried.
      if (!LoadEffect(slot, soundEffectNames[slot].c_str())) {
        CompleteInstruction();
        continue;
      }
      if (soundSlotStates[slot] == kSlotLooping) {
        sound->SetVolume(slot, g_appSettings->seVolume);
        sound->Play(slot, 1, 0);
      }
    }
  }
  const BYTE musicState = soundSlotStates[kMusicSlot];
  if (musicState != kSlotFree && g_appSettings) {
    // Streamed ".WAV" music comes back as ".ogg" music does.
    bgmMode = IsStreamedMusicName(musicName) ? kMusicStream : kMusicMidi;
    // Unlike a one-time effect, music that was to play once is started again, from its beginning
    // and without a fade.
    const bool plays = musicState == kSlotLooping || musicState == kSlotOnce;
    if (bgmMode == kMusicStream && sound) {
      if (!LoadMusicItem(musicName.c_str())) {
        CompleteInstruction();
        return;
      }
      if (plays && g_appSettings->musicOn) StartStreamedMusic(musicState == kSlotLooping, 0);
    }
    if (plays) bgmPlaying = 1;
  }
  CompleteInstruction();
}
