// The music of sound slot 33, streamed: each track is read in place from its
// archive item into an 8-second ring buffer that a refill thread keeps two
// seconds ahead of the play cursor. Two channels alternate: a track opens in
// the idle one and starting it swaps them. A fade thread steps fades every
// 40 ms along the fade curve; a position thread follows the play cursor so
// the play time can be told.
//
// The window thread calls every public operation; the three threads share
// one lock with it around the tracks and buffers. Fade parameters, the fade
// mode, volumes, the cursor and its wraps are atomics.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/api/DirectSound.h"
#include "platform/api/Event.h"
#include "sound/IMusicStreamer.h"
#include "sound/MusicTrack.h"

class CMusicStreamer final : public IMusicStreamer {
 public:
  static constexpr int kQuarters = 4;

  CMusicStreamer(MusicOpenCallback openCallback, MusicCloseCallback closeCallback);
  ~CMusicStreamer() override;
  CMusicStreamer(const CMusicStreamer&) = delete;
  CMusicStreamer& operator=(const CMusicStreamer&) = delete;

  // Creates both channel buffers in the format and starts the threads; false without a device.
  bool Start(IDirectSound* device, DWORD rate, WORD channels, WORD bits, bool sticky) override;
  void Shutdown() override;
  // Opens the named track in the idle channel.
  bool Open(const char* name) override;
  // Swaps the channels and starts the opened track, fading in over fadeMs when given.
  void Play(int fadeMs, BYTE loop) override;
  // Fades the current channel out, or stops both channels at once when fadeMs is 0.
  void Stop(int fadeMs) override;
  void SetMute(BYTE flag) override;
  bool IsPlaying() override;
  DWORD GetPlayTimeMs() override;

  void SetMasterVolume(LONG volume) override { masterVolume_ = volume; }
  bool IsFading() override { return fadeMode_ != kNoFade; }
  int CurrentChannel() override { return currentChannel_; }
  void SetChannelVolume(int channel, LONG volume) override;
  void StopChannel(int channel);

 private:
  static constexpr int kNoFade = 0;
  static constexpr int kFadeIn = 1;
  static constexpr int kFadeOut = 2;

  struct Channel {
    IDirectSoundBuffer* buffer = nullptr;
    IDirectSoundNotify* notify = nullptr;
    CMusicTrack track;
    DWORD ringBytes = 0;
    DWORD quarterBytes = 0;
    WAVEFORMATEX format;
    std::atomic<LONG> volume{DSBVOLUME_MAX};
    std::atomic<LONG> fadeBase{0};
    int endQuarter = -1;  // the quarter the end of the track was written into
  };

  bool CreateChannelBuffer(const WAVEFORMATEX& format, int channel);
  void ReleaseChannelBuffer(Channel& channel);
  bool IsChannelPlaying(int channel) const;
  int PlayingChannel() const;
  void FillFromTrack(Channel& channel, DWORD offset, DWORD bytes);
  void StopAtTheEndOfTheTrack(Channel& channel);

  void RefillLoop();
  void RefillQuarter(int channel, int quarter);
  void RunSteps(CEvent& event, DWORD periodMs, bool (CMusicStreamer::*step)());
  bool StepFade();
  bool SamplePosition();

  IDirectSound* device_ = nullptr;
  Channel channels_[2];
  std::atomic<int> currentChannel_{0};
  std::atomic<int> otherChannel_{1};
  std::atomic<DWORD> cursor_{0};
  std::atomic<DWORD> wraps_{0};
  std::atomic<LONG> masterVolume_{DSBVOLUME_MAX};
  CEvent* notifyEvents_[2 * kQuarters] = {};
  CEvent fadeEvent_{false, false};
  CEvent positionEvent_{false, false};
  std::thread refillThread_;
  std::thread fadeThread_;
  std::thread positionThread_;
  std::atomic<DWORD> fadeStartMs_{0};
  std::atomic<DWORD> fadeMs_{0};
  std::atomic<DWORD> fadeElapsedMs_{0};
  std::recursive_mutex lock_;
  std::atomic<int> fadeMode_{kNoFade};
  bool sticky_ = false;
  std::atomic<bool> mute_{false};
  std::atomic<bool> quit_{false};
  MusicOpenCallback openCallback_;
  MusicCloseCallback closeCallback_;
};
