// The sound manager: the game's sound device and its 41 sound slots. Each
// slot holds one decoded sound as up to four buffers (copy 0 and three
// duplicates sharing its data) so that a sound can overlap itself. Levels
// are bytes 0 to 255, stored unscaled and given to the buffers through the
// category percentage and the attenuation table; three category mutes;
// single-slot fades driven by the game loop. Slot 33 is the music streamer's.
//
//   slots 0-31 sound effects (sePercent, seMute), 32 voice (voicePercent,
//   voiceMute), 33 music (musicPercent, musicMute), 34 the settings page's
//   test sound and 35-40 panel sounds (raw levels, no mute).
//
// Everything runs on the main window's thread.
#pragma once

#include <memory>

#include "platform/api/DirectSound.h"
#include "sound/IMusicStreamer.h"
#include "sound/SilentBuffer.h"
#include "sound/SoundHost.h"

class CArchiveFile;

class CSoundManager {
 public:
  static constexpr int kSlotCount = 41;
  static constexpr int kCopyCount = 4;
  static constexpr int kEffectSlotCount = 32;  // slots 0 to 31 hold sound effects
  static constexpr int kVoiceSlot = 32;
  static constexpr int kMusicSlot = 33;
  static constexpr int kTestSlot = 34;
  static constexpr int kFirstPanelSlot = 35;

  CSoundManager();
  virtual ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // 0 on success; 1 no device or no IMA ADPCM codec, 2 cooperative level
  // refused, 3 primary or keep-alive buffer not created. Quality 1 gives
  // 44100 Hz output, any other value 22050 Hz.
  BYTE Init(HWND window, HRESULT* outHr, BYTE quality);
  // Releases everything; levels, mutes and the quality stay.
  void Shutdown();

  // Stops the music and opens the named track in the streamer (slot 33; the
  // stream and size are not used).
  bool LoadSlot(CArchiveFile* stream, DWORD size, int slot, const char* name);
  // Copies the PCM bytes into the slot's copy 0 and makes the duplicates.
  bool CreateSlotFromPcm(int slot, const WAVEFORMATEX* format, const void* data, DWORD size);

  void Play(int slot, BYTE loop, BYTE wait);
  void Stop(int slot, BYTE release);
  void StopAll(BYTE release);
  void Release(int slot);
  void SetVolume(int slot, BYTE level);
  bool FadeOut(int slot, int ms);
  bool FadeIn(int slot, int ms);
  // Advances every fade to the caller's clock (the game loop's frame time).
  void FadeTick(DWORD nowMs);

  bool IsPlaying(int slot);
  bool IsAnyPlaying();
  bool IsVoiceOrWaitedSoundPlaying();
  DWORD GetPlayTimeMs(int slot);
  bool IsLooping(int slot) const;
  void SetLoop(int slot, BYTE flag);
  void PauseLooping(int slot);
  void ResumeLooping(int slot);
  bool IsFadingOut(int slot) const;
  bool IsFadingIn(int slot) const;
  void SetSeMute(BYTE flag);
  void SetMusicMute(BYTE flag);
  void SetVoiceMute(BYTE flag);

  // The main window, once it exists.
  void SetHost(CSoundHost* host) { host_ = host; }
  // The last level set on a slot (unscaled); 0 outside the slots.
  BYTE GetLevel(int slot) const;
  BYTE GetQuality() const { return quality_; }
  bool HasDevice() const { return device_ != nullptr; }
  IMusicStreamer* GetStreamer() const { return streamer_.get(); }

 private:
  enum class DeviceStart { kReady, kNoDevice, kNoCooperativeLevel, kNoPrimaryBuffer, kKeepAliveFailed };

  static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
  DWORD OutputRate() const;
  DeviceStart StartDevice(HWND window, BYTE quality, HRESULT& hr);
  bool HasImaAdpcmCodec() const;
  void StartStreamer();
  void ReleaseCopies(int slot);
  static DWORD FillBuffer(IDirectSoundBuffer* buffer, const void* data, DWORD size);
  // The category's scaled level and mute, and the level a fade leaves behind.
  LONG VolumeOfLevel(int slot, BYTE level) const;
  bool IsMuted(int slot) const;
  BYTE RestoreLevel(int slot) const;
  void WaitAfterReactivation(bool anySlot);
  void SetSlotState(int slot, BYTE state);
  void TickFadeOut(int slot, DWORD nowMs);
  void TickFadeIn(int slot, DWORD nowMs);

  IDirectSound* device_ = nullptr;
  IDirectSoundBuffer* primary_ = nullptr;
  BYTE loop_[kSlotCount] = {};
  BYTE wait_[kSlotCount] = {};
  BYTE level_[kSlotCount] = {};
  BYTE fadeLevel_[kSlotCount] = {};
  int currentCopy_[kSlotCount] = {};
  IDirectSoundBuffer* buffers_[kCopyCount][kSlotCount] = {};
  DWORD fadeStartMs_[kSlotCount] = {};
  int fadeMs_[kSlotCount] = {};
  BYTE fadingOut_[kSlotCount] = {};
  BYTE fadingIn_[kSlotCount] = {};
  BYTE quality_ = 0;
  BYTE seMute_ = 0;
  BYTE musicMute_ = 0;
  BYTE voiceMute_ = 0;
  std::unique_ptr<IMusicStreamer> streamer_;
  int pendingMusicFadeMs_ = 0;
  std::unique_ptr<CSilentBuffer> keepAlive_;
  CSoundHost* host_ = nullptr;
};
