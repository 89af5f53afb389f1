// The headless audio output: the mix is rendered when the virtual clock moves
// (AdvanceTo) or on request, and can be captured as interleaved stereo 16-bit
// frames for tests and for headless-run's --audio file.
//
// Notifications: after each millisecond of mix, a passed event that some
// thread blocks on is given time to be taken and cleared before the mix goes
// on, so a streaming thread refills its buffer at the same point of the mix
// on every run.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/api/AudioOutput.h"
#include "platform/api/Event.h"

class CHeadlessAudio final : public IAudioOutput {
 public:
  static constexpr DWORD kDefaultRate = 48000;
  // How long the mix waits for a consumer to take a passed event.
  static constexpr DWORD kHandshakeTimeoutMs = 10000;

  explicit CHeadlessAudio(DWORD rate = kDefaultRate);
  ~CHeadlessAudio() override;

  bool Open(CSoundMixer* mixer, AudioOutputSpec* spec) override;
  void Close() override;

  // false makes Open fail, as on a machine without an audio device.
  void SetDevicePresent(bool present);
  bool IsOpen() const;
  DWORD Rate() const { return rate_; }
  // The rate the device was last opened for (0: no rate asked for); the
  // capture keeps its own rate, to which the mix is resampled.
  DWORD RequestedRate() const;

  // The clock reached nowMs (milliseconds since it started at 0, wrapping as
  // a u32): mixes the frames of the time since the last call. Time that
  // passes while no device is open is captured as silence.
  void AdvanceTo(DWORD nowMs);
  // Mixes frames right away, outside the clock's account.
  void RenderFrames(size_t frames);

  // Capturing keeps every rendered frame from now on (off at first).
  void SetCapturing(bool on);
  std::vector<int16_t> Captured() const;
  std::vector<int16_t> TakeCaptured();

 private:
  void Render(size_t frames);
  void RenderChunk(size_t frames);

  const DWORD rate_;
  mutable std::mutex mutex_;
  CSoundMixer* mixer_ = nullptr;
  bool devicePresent_ = true;
  DWORD requestedRate_ = 0;
  bool capturing_ = false;
  std::vector<int16_t> captured_;
  std::vector<int16_t> chunk_;
  std::vector<CEvent*> passed_;
  uint64_t clockMs_ = 0;  // the clock's time, unwrapped
  DWORD lastClockMs_ = 0;
};
