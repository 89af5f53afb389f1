// The play state of one secondary sound buffer and its share of the mix:
// position, looping, volume and notification positions over PCM data that
// duplicates of the buffer share. Every call is made with the mixer's lock
// held.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/api/DirectSound.h"

class CSoundVoice {
 public:
  using SharedData = std::shared_ptr<std::vector<BYTE>>;

  // focusWindow points at the cooperative window of the buffer's device.
  CSoundVoice(SharedData data, const WAVEFORMATEX& format, DWORD flags, const HWND* focusWindow);

  const SharedData& Data() const { return data_; }
  DWORD Size() const { return static_cast<DWORD>(data_->size()); }
  const WAVEFORMATEX& Format() const { return format_; }
  DWORD Flags() const { return flags_; }
  // Buffers with sticky or global focus go on sounding while the window is inactive.
  bool IsAudible() const;

  void Play(bool looping);
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  bool IsLooping() const { return looping_; }

  DWORD PlayCursor() const { return frame_ * format_.nBlockAlign; }
  // Where writing is safe: one output block ahead of the play cursor while
  // playing, the play cursor while stopped.
  DWORD WriteCursor(DWORD outputRate, DWORD outputBlockFrames) const;
  void SetPosition(DWORD byteOffset);

  void SetVolume(LONG volume);
  LONG Volume() const { return volume_; }

  void SetNotifications(std::vector<DSBPOSITIONNOTIFY> positions) { notifications_ = std::move(positions); }

  // Adds the next output frames of this buffer, resampled to the output rate
  // and scaled by its volume (silence when not audible), into the stereo
  // accumulator, advances the position, stops a buffer that is not looping at
  // its end, and collects the events of the positions passed.
  void Mix(float* accumulator, size_t frames, DWORD outputRate, bool audible, std::vector<CEvent*>& passed);

 private:
  // Source frames per output frame as whole frames and a remainder in
  // 1/outputRate frames: exact for every pair of rates.
  struct Step {
    DWORD whole;
    DWORD remainder;
    DWORD outputRate;
  };

  // How many output frames can be mixed before the interpolation reaches
  // the buffer's last frame.
  size_t FramesBeforeLastFrame(const Step& step) const;
  template <int Channels, int Bits>
  void MixAudible(float* out, size_t frames, const Step& step, float gain, uint64_t& framesPassed);
  DWORD NextFrameIndex(DWORD index) const;
  // Moving on by output frames; false when a buffer that does not loop has
  // reached its end (it then stops).
  bool AdvanceOneFrame(const Step& step, uint64_t& framesPassed);
  void AdvanceFrames(const Step& step, size_t frames, uint64_t& framesPassed);
  bool MoveTo(uint64_t next, uint64_t& framesPassed);
  void CollectPassedNotifications(DWORD startFrame, uint64_t framesPassed, std::vector<CEvent*>& passed) const;

  SharedData data_;
  WAVEFORMATEX format_;
  DWORD flags_;
  const HWND* focusWindow_;
  DWORD frameCount_;

  bool playing_ = false;
  bool looping_ = false;
  DWORD frame_ = 0;
  DWORD remainder_ = 0;  // position between frame_ and the next frame, in 1/outputRate
  LONG volume_ = DSBVOLUME_MAX;
  float gain_ = 1.0f;
  std::vector<DSBPOSITIONNOTIFY> notifications_;
};
