/*
 * Plays sounds from numbered slots through DirectSound, handing the music slot to a streamer. Init
 * comes first, since slot buffers are made from its device. CreateSlotFromPcm fills one buffer and
 * duplicates it, and Play rotates through the copies so a sound can overlap itself. Levels pass
 * through SetVolume, which applies category and mute; FadeTick has to be called repeatedly with
 * the timeGetTime clock to move fades along. Shutdown releases the buffers and the streamer before
 * the device.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstring>

#include "data/AppSettings.h"
#include "platform/api/AudioCompression.h"
#include "platform/api/Clock.h"
#include "sound/AttenuationTable.h"

namespace {

// Copies are software buffers with volume control (frequency and pan too)
// and the accurate play cursor; without sticky focus they fall silent while
// the window is inactive.
constexpr DWORD kCopyFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                             DSBCAPS_GETCURRENTPOSITION2;
// Bounds the busy wait in Play for a started copy to report that it is playing.
constexpr DWORD kPlayStartTimeoutMs = 1000;
constexpr DWORD kResumeWaitMs = 400;
constexpr DWORD kKeepAliveMs = 1000;

struct CodecSearch {
  bool found = false;
  HACMDRIVERID driver = nullptr;  // kept, as the search found it
};

// Stops at the first enabled codec driver of manufacturer 1, product 34: the
// IMA ADPCM codec.
BOOL FindImaAdpcmDriver(HACMDRIVERID driver, DWORD_PTR instance, DWORD support) {
  if (!(support & ACMDRIVERDETAILS_SUPPORTF_CODEC) || (support & ACMDRIVERDETAILS_SUPPORTF_DISABLED)) return TRUE;
  ACMDRIVERDETAILSA details;
  details.cbStruct = sizeof details;
  if (acmDriverDetailsA(driver, &details, 0) != MMSYSERR_NOERROR) return TRUE;
  if (details.wMid != 1 || details.wPid != 34) return TRUE;
  auto* search = reinterpret_cast<CodecSearch*>(instance);
  search->found = true;
  search->driver = driver;
  return FALSE;
}

// The application's category settings; without an application object the
// percentages count as 100 and the user levels as 0.
struct CategorySettings {
  BYTE percent = 100;
  BYTE userLevel = 0;
};

// Slots other than voice and music take the sound effect settings.
CategorySettings CategoryOf(int slot) {
  const AppSettings* app = g_appSettings;
  if (!app) return {};
  if (slot == CSoundManager::kVoiceSlot) return {app->voicePercent, app->voiceVolume};
  if (slot == CSoundManager::kMusicSlot) return {app->musicPercent, app->musicVolume};
  return {app->sePercent, app->seVolume};
}

}  // namespace

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() { Shutdown(); }

DWORD CSoundManager::OutputRate() const { return quality_ == 1 ? 44100 : 22050; }

// Returns 0 when all is ready, 1 without a device or codec, 2 without a cooperative level and 3
// without a primary or keep-alive buffer. A missing codec replaces an earlier 2 or 3 with 1. A
// second call keeps an existing device but checks the codec and restarts the streamer again.
BYTE CSoundManager::Init(HWND window, HRESULT* outHr, BYTE quality) {
  BYTE status = 0;
  HRESULT hr = DS_OK;
  if (!device_) {
    const DeviceStart start = StartDevice(window, quality, hr);
    // This exit comes before outHr is written and before a streamer is made.
    if (start == DeviceStart::kKeepAliveFailed) return 3;
    if (start == DeviceStart::kNoDevice) status = 1;
    if (start == DeviceStart::kNoCooperativeLevel) status = 2;
    if (start == DeviceStart::kNoPrimaryBuffer) status = 3;
  }
  if (!HasImaAdpcmCodec()) status = 1;
  if (outHr) *outHr = hr;
  StartStreamer();
  return status;
}

// Failures after the device was created go through Shutdown, which leaves device_ null, so a later
// Init starts afresh.
CSoundManager::DeviceStart CSoundManager::StartDevice(HWND window, BYTE quality, HRESULT& hr) {
  hr = DirectSoundCreate(nullptr, &device_, nullptr);
  if (FAILED(hr)) {
    device_ = nullptr;
    return DeviceStart::kNoDevice;
  }
  hr = device_->SetCooperativeLevel(window, DSSCL_PRIORITY);
  // DirectSound lets the primary format be set only from priority level up. At normal level the
  // SetFormat below is refused, which is tolerated.
  if (FAILED(hr)) hr = device_->SetCooperativeLevel(window, DSSCL_NORMAL);
  if (FAILED(hr)) {
    Shutdown();
    return DeviceStart::kNoCooperativeLevel;
  }
  DSBUFFERDESC desc;
  desc.dwSize = DSBUFFERDESC_SIZE_SHORT;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  hr = device_->CreateSoundBuffer(&desc, &primary_, nullptr);
  if (FAILED(hr)) {
    primary_ = nullptr;
    Shutdown();
    return DeviceStart::kNoPrimaryBuffer;
  }
  // Set before OutputRate is called, which derives the rate from it.
  quality_ = quality;
  const WAVEFORMATEX format = MakePcmFormat(OutputRate(), 2, 16);
  primary_->SetFormat(&format);  // a refused format still plays
  primary_->Play(0, 0, DSBPLAY_LOOPING);

  keepAlive_ = std::make_unique<CSilentBuffer>();
  if (!keepAlive_->Create(device_, OutputRate(), 2, 16, kKeepAliveMs)) {
    Shutdown();
    return DeviceStart::kKeepAliveFailed;
  }
  return DeviceStart::kReady;
}

bool CSoundManager::HasImaAdpcmCodec() const {
  CodecSearch search;
  const MMRESULT result =
      acmDriverEnum(&FindImaAdpcmDriver, reinterpret_cast<DWORD_PTR>(&search), ACM_DRIVERENUMF_NOLOCAL);
  // An enumeration that finds no match also succeeds, so the flag has to be tested too.
  return result == MMSYSERR_NOERROR && search.found;
}

// Made even without a device: its Start then fails and it stays inert.
void CSoundManager::StartStreamer() {
  // The old streamer is destroyed before its replacement is made, so the two do not overlap.
  streamer_.reset();
  streamer_ = CreateMusicStreamer();
  if (streamer_) streamer_->Start(device_, OutputRate(), 2, 16, true);
}

// Can be called repeatedly or after a partial start, as each step tests for null. The keep-alive
// buffer, the slot copies and the streamer all depend on the device, which therefore goes last.
void CSoundManager::Shutdown() {
  keepAlive_.reset();
  StopAll(1);
  if (primary_) {
    primary_->Stop();
    primary_->Release();
    primary_ = nullptr;
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    currentCopy_[slot] = 0;
    // StopAll has released slots through Stop, but Stop returns early for the music slot, so the
    // copies are swept once more here.
    ReleaseCopies(slot);
  }
  streamer_.reset();
  if (device_) {
    device_->Release();
    device_ = nullptr;
  }
}

void CSoundManager::ReleaseCopies(int slot) {
  for (auto& copies : buffers_) {
    if (!copies[slot]) continue;
    copies[slot]->Release();
    copies[slot] = nullptr;
  }
}

// Empties the slot first, whatever follows. Only the music slot opens by name; for others the
// result is false, and their PCM arrives through CreateSlotFromPcm.
bool CSoundManager::LoadSlot(CArchiveFile*, DWORD, int slot, const char* name) {
  if (!IsSlot(slot)) return false;
  Release(slot);
  return slot == kMusicSlot && streamer_ && streamer_->Open(name);
}

bool CSoundManager::CreateSlotFromPcm(int slot, const WAVEFORMATEX* format, const void* data, DWORD size) {
  if (!IsSlot(slot) || !device_ || !format) return false;
  if (buffers_[0][slot]) ReleaseCopies(slot);
  currentCopy_[slot] = 0;
  DSBUFFERDESC desc;
  desc.dwSize = DSBUFFERDESC_SIZE_SHORT;
  desc.dwFlags = kCopyFlags;
  desc.dwBufferBytes = size;
  desc.lpwfxFormat = format;
  IDirectSoundBuffer* first = nullptr;
  if (FAILED(device_->CreateSoundBuffer(&desc, &first, nullptr))) first = nullptr;
  buffers_[0][slot] = first;
  if (!first || FillBuffer(first, data, size) == 0) {
    ReleaseCopies(slot);
    return false;
  }
  for (int copy = 1; copy < kCopyCount; ++copy) {
    // Duplicates share the first buffer's sample memory, so only that one is filled. A failed
    // duplicate stays null and Play skips it.
    if (FAILED(device_->DuplicateSoundBuffer(first, &buffers_[copy][slot]))) buffers_[copy][slot] = nullptr;
  }
  return true;
}

// Returns the bytes copied, 0 on failure. Lock may split the range in two, in which case the
// second part continues the data where the first stopped.
DWORD CSoundManager::FillBuffer(IDirectSoundBuffer* buffer, const void* data, DWORD size) {
  if (!buffer || !data || size == 0) return 0;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0;
  DWORD bytes2 = 0;
  if (FAILED(buffer->Lock(0, size, &part1, &bytes1, &part2, &bytes2, 0))) return 0;
  std::memcpy(part1, data, bytes1);
  if (part2) std::memcpy(part2, static_cast<const BYTE*>(data) + bytes1, bytes2);
  buffer->Unlock(part1, bytes1, part2, bytes2);
  return bytes1 + (part2 ? bytes2 : 0);
}

void CSoundManager::Play(int slot, BYTE loop, BYTE wait) {
  if (!IsSlot(slot)) return;
  if (slot == kMusicSlot) {
    // A fade set by FadeIn serves one call: the next music Play or Stop takes it and clears it.
    if (streamer_) streamer_->Play(pendingMusicFadeMs_, loop);
    pendingMusicFadeMs_ = 0;
    return;
  }
  for (int attempt = 0; attempt < kCopyCount; ++attempt) {
    // Advances before use, so with three copies a fresh slot plays 1, 2, 0. Null copies are passed
    // over, but the first real one ends the search even if it fails to start.
    currentCopy_[slot] = (currentCopy_[slot] + 1) % kCopyCount;
    IDirectSoundBuffer* copy = buffers_[currentCopy_[slot]][slot];
    if (!copy) continue;
    loop_[slot] = loop;
    wait_[slot] = wait;
    // A looping start resumes where the copy stands.
    if (!loop) copy->SetCurrentPosition(0);
    if (FAILED(copy->Play(0, 0, loop ? DSBPLAY_LOOPING : 0))) {
      copy->Stop();
    } else {
      const DWORD start = timeGetTime();
      // IsPlaying asks the copy just chosen. The unsigned subtraction stays right when timeGetTime
      // wraps to zero.
      while (!IsPlaying(slot) && timeGetTime() - start < kPlayStartTimeoutMs) {
      }
    }
    break;
  }
  // A new play cancels a fade-out that would otherwise stop it. A fade-in is left running, because
  // FadeIn refuses a playing slot and so has to come before Play.
  fadingOut_[slot] = 0;
}

// Also forgets the loop, wait and level of the slot, so a caller that wants a level afterwards
// must set it again, as TickFadeOut does.
void CSoundManager::Stop(int slot, BYTE release) {
  if (!IsSlot(slot)) return;
  loop_[slot] = wait_[slot] = level_[slot] = 0;
  if (slot == kMusicSlot) {
    if (streamer_) streamer_->Stop(pendingMusicFadeMs_);
    pendingMusicFadeMs_ = 0;
    return;
  }
  for (auto& copies : buffers_) {
    if (copies[slot]) copies[slot]->Stop();
  }
  if (buffers_[0][slot] && release) Release(slot);
}

void CSoundManager::StopAll(BYTE release) {
  for (int slot = 0; slot < kSlotCount; ++slot) Stop(slot, release);
}

void CSoundManager::Release(int slot) {
  if (!IsSlot(slot)) return;
  loop_[slot] = wait_[slot] = level_[slot] = 0;
  if (slot == kMusicSlot) {
    if (streamer_) streamer_->Stop(0);
    return;
  }
  for (auto& copies : buffers_) {
    if (copies[slot]) copies[slot]->Stop();
  }
  ReleaseCopies(slot);
  currentCopy_[slot] = 0;
}

// Slots that match none of these tests have no mute.
bool CSoundManager::IsMuted(int slot) const {
  if (slot < kVoiceSlot) return seMute_;
  if (slot == kVoiceSlot) return voiceMute_;
  if (slot == kMusicSlot) return musicMute_;
  return false;
}

LONG CSoundManager::VolumeOfLevel(int slot, BYTE level) const {
  const AttenuationValues& table = AttenuationTable();
  // From the test slot up the level indexes the table directly. Below it the category scales it
  // first: level 200 at 50 percent uses entry 100.
  if (slot >= kTestSlot) return table[level];
  // A percentage above 100 would run off the table; it stops at full level.
  const int scaled = std::min(level * CategoryOf(slot).percent / 100, kAttenuationLevels - 1);
  return table[scaled];
}

void CSoundManager::SetVolume(int slot, BYTE level) {
  if (!IsSlot(slot)) return;
  LONG volume = VolumeOfLevel(slot, level);
  if (slot == kMusicSlot && streamer_) {
    // The streamer gets the volume before mute is applied, since SetMusicMute tells it about
    // muting separately. During a streamer fade only the master volume changes, leaving the
    // channel to the fade.
    streamer_->SetMasterVolume(volume);
    if (!streamer_->IsFading()) streamer_->SetChannelVolume(streamer_->CurrentChannel(), volume);
  }
  if (IsMuted(slot)) volume = AttenuationTable()[0];
  // Keeps the requested level even while muted, so that lifting the mute can apply it again.
  level_[slot] = level;
  if (slot == kVoiceSlot || slot == kMusicSlot) WaitAfterReactivation(false);
  for (auto& copies : buffers_) {
    if (copies[slot]) copies[slot]->SetVolume(volume);
  }
}

// After a reactivation the first voice or music level change waits once, so
// the device has come back before the sound resumes (unless the settings
// sheet is open); a fade-in waits whatever the slot.
void CSoundManager::WaitAfterReactivation(bool anySlot) {
  if (!host_ || !host_->IsVoiceResumeWaitSet()) return;
  if (!anySlot && host_->IsSettingsSheetOpen()) return;
  Sleep(kResumeWaitMs);
  // Clearing the wait on the host is what limits the delay to one call.
  host_->ClearVoiceResumeWait();
}

void CSoundManager::SetSlotState(int slot, BYTE state) {
  if (host_) host_->SetSoundSlotState(slot, state);
}

BYTE CSoundManager::RestoreLevel(int slot) const {
  if (slot >= kFirstPanelSlot) return 0;
  return CategoryOf(slot).userLevel;
}

// Returns true when a fade was started or passed to the streamer. A silent slot reports state 0 at
// once, just as a finished fade does.
bool CSoundManager::FadeOut(int slot, int ms) {
  if (!IsSlot(slot)) return false;
  if (slot == kMusicSlot) {
    if (streamer_) streamer_->Stop(ms);
    return true;
  }
  if (!IsPlaying(slot)) {
    SetSlotState(slot, 0);
    return false;
  }
  fadeLevel_[slot] = level_[slot];
  fadeMs_[slot] = ms;
  fadeStartMs_[slot] = timeGetTime();
  fadingOut_[slot] = 1;
  // FadeOut and FadeIn each clear the other's flag, so a slot fades in one direction at a time.
  fadingIn_[slot] = 0;
  return true;
}

bool CSoundManager::FadeIn(int slot, int ms) {
  if (!IsSlot(slot)) return false;
  if (slot == kMusicSlot) {
    // Only remembered here; the fade begins with the next music Play.
    pendingMusicFadeMs_ = ms;
    return true;
  }
  if (IsPlaying(slot)) return false;
  // Must be saved before SetVolume(slot, 0) below overwrites level_, as it is the target of the
  // fade.
  fadeLevel_[slot] = level_[slot];
  fadeMs_[slot] = ms;
  fadeStartMs_[slot] = timeGetTime();
  fadingOut_[slot] = 0;
  fadingIn_[slot] = 1;
  SetVolume(slot, 0);
  WaitAfterReactivation(true);
  return true;
}

namespace {

// fadeLevel x part / fadeMs in 64 bits (long fades would overflow 32),
// clamped to a level; 0 for a fade of no length.
BYTE FadeStepLevel(BYTE fadeLevel, int64_t part, int fadeMs) {
  if (fadeMs == 0) return 0;
  // A fade level of 200 with 750 of 1000 ms gives 150.
  return static_cast<BYTE>(std::clamp<int64_t>(fadeLevel * part / fadeMs, 0, 255));
}

int64_t ElapsedSince(DWORD startMs, DWORD nowMs) {
  // The unsigned difference survives a clock wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. Read as
  // signed, a tick stamped 10 ms before the fade began is -10 and counts as 0.
  return std::max<int64_t>(static_cast<int32_t>(nowMs - startMs), 0);
}

}  // namespace

void CSoundManager::TickFadeOut(int slot, DWORD nowMs) {
  const int64_t remaining = std::max<int64_t>(fadeMs_[slot] - ElapsedSince(fadeStartMs_[slot], nowMs), 0);
  // From level 200 over 1000 ms, 250 ms in gives 150. Integer division reaches 0 slightly early,
  // at 996 ms, where 200 x 4 / 1000 rounds down and the fade ends.
  const BYTE level = FadeStepLevel(fadeLevel_[slot], remaining, fadeMs_[slot]);
  SetVolume(slot, level);
  if (level != 0) return;
  fadingOut_[slot] = 0;
  Stop(slot, 0);
  // Has to follow Stop, which sets level_ to 0. The buffers were kept, so the slot is ready to
  // play again at the user level.
  SetVolume(slot, RestoreLevel(slot));
  SetSlotState(slot, 0);
}

void CSoundManager::TickFadeIn(int slot, DWORD nowMs) {
  const BYTE level = FadeStepLevel(fadeLevel_[slot], ElapsedSince(fadeStartMs_[slot], nowMs), fadeMs_[slot]);
  SetVolume(slot, level);
  // The fade is over once the step reaches the saved level; a saved level of 0 finishes on the
  // first tick.
  if (level < fadeLevel_[slot]) return;
  // A finished fade-in takes the category's user level, not its own target.
  fadingIn_[slot] = 0;
  SetVolume(slot, RestoreLevel(slot));
}

void CSoundManager::FadeTick(DWORD nowMs) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The music slot never sets these flags, as FadeOut and FadeIn pass its fades to the streamer.
    if (fadingOut_[slot]) TickFadeOut(slot, nowMs);
    if (fadingIn_[slot]) TickFadeIn(slot, nowMs);
  }
}

bool CSoundManager::IsPlaying(int slot) {
  if (!IsSlot(slot)) return false;
  if (slot == kMusicSlot) return streamer_ && streamer_->IsPlaying();
  // Only the copy started last is asked; an earlier copy still sounding does not count.
  IDirectSoundBuffer* copy = buffers_[currentCopy_[slot]][slot];
  DWORD status = 0;
  return copy && SUCCEEDED(copy->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CSoundManager::IsAnyPlaying() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (IsPlaying(slot)) return true;
  }
  return false;
}

bool CSoundManager::IsVoiceOrWaitedSoundPlaying() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slot == kMusicSlot || slot == kTestSlot) continue;
    // The voice counts whenever it plays, other slots only if their Play asked for the wait.
    if ((slot == kVoiceSlot || wait_[slot]) && IsPlaying(slot)) return true;
  }
  return false;
}

DWORD CSoundManager::GetPlayTimeMs(int slot) {
  if (!IsSlot(slot)) return 0;
  if (slot == kMusicSlot) return streamer_ ? streamer_->GetPlayTimeMs() : 0;
  IDirectSoundBuffer* copy = buffers_[currentCopy_[slot]][slot];
  if (!copy) return 0;
  WAVEFORMATEX format;
  DWORD play = 0;
  if (FAILED(copy->GetFormat(&format, sizeof format, nullptr)) || format.nAvgBytesPerSec == 0) return 0;
  if (FAILED(copy->GetCurrentPosition(&play, nullptr))) return 0;
  // A cursor at 88200 bytes in a format of 176400 bytes per second is 500 ms. It is a position in
  // the buffer, so a looping sound starts again from 0 on each pass.
  return static_cast<DWORD>(uint64_t{play} * 1000 / format.nAvgBytesPerSec);
}

bool CSoundManager::IsLooping(int slot) const { return IsSlot(slot) && loop_[slot]; }

void CSoundManager::SetLoop(int slot, BYTE flag) {
  // Changes only the flag that IsLooping, PauseLooping and ResumeLooping read; a buffer already
  // playing keeps its mode.
  if (IsSlot(slot)) loop_[slot] = flag;
}

// Unlike Stop this keeps loop_, which is how ResumeLooping knows the slot is to be started again.
void CSoundManager::PauseLooping(int slot) {
  if (!IsSlot(slot) || loop_[slot] != 1) return;
  for (auto& copies : buffers_) {
    if (copies[slot]) copies[slot]->Stop();
  }
}

void CSoundManager::ResumeLooping(int slot) {
  if (!IsSlot(slot) || loop_[slot] != 1) return;
  const bool anyCopy = std::any_of(std::begin(buffers_), std::end(buffers_),
                                   [slot](IDirectSoundBuffer* const(&copies)[kSlotCount]) { return copies[slot]; });
  // Passing 0 for wait means a resumed loop no longer counts as a waited sound.
  if (anyCopy) Play(slot, 1, 0);
}

bool CSoundManager::IsFadingOut(int slot) const { return IsSlot(slot) && fadingOut_[slot]; }

bool CSoundManager::IsFadingIn(int slot) const { return IsSlot(slot) && fadingIn_[slot]; }

void CSoundManager::SetSeMute(BYTE flag) {
  seMute_ = flag;
  // Setting the stored level again makes SetVolume apply the new mute state to the existing
  // copies.
  for (int slot = 0; slot < kVoiceSlot; ++slot) SetVolume(slot, level_[slot]);
}

void CSoundManager::SetMusicMute(BYTE flag) {
  if (streamer_) streamer_->SetMute(flag);
  // Must change before SetVolume, which reads it through IsMuted.
  musicMute_ = flag;
  SetVolume(kMusicSlot, level_[kMusicSlot]);
}

void CSoundManager::SetVoiceMute(BYTE flag) {
  voiceMute_ = flag;
  SetVolume(kVoiceSlot, level_[kVoiceSlot]);
}

BYTE CSoundManager::GetLevel(int slot) const { return IsSlot(slot) ? level_[slot] : 0; }
