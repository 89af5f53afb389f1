/*
 * Stands in for a sound device by pulling the mix from an attached mixer as the caller moves the
 * clock. Clock time is converted to frames, cut into chunks of about a millisecond and rendered
 * one by one, with a pause after each for consumers of the events it passed. The mutex guards the
 * mixer pointer and the capture, and is released between chunks.
 */
#include "platform/headless/HeadlessAudio.h"

#include <utility>

#include "platform/api/Event.h"
#include "platform/api/SoundMixer.h"

CHeadlessAudio::CHeadlessAudio(DWORD rate) : rate_(rate) {}

CHeadlessAudio::~CHeadlessAudio() {
  if (GetAudioOutput() == this) SetAudioOutput(nullptr);
  // A mixer that outlives this output must not call it any more.
  CSoundMixer* mixer = nullptr;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but detached after it is released, so a call back into this object
    // can still lock the mutex.
    mixer = std::exchange(mixer_, nullptr);
  }
  if (mixer) mixer->DetachOutput(this);
}

bool CHeadlessAudio::Open(CSoundMixer* mixer, AudioOutputSpec* spec) {
  std::lock_guard lock(mutex_);
  // One mixer at a time: a second Open fails until Close.
  if (!devicePresent_ || mixer_ || !mixer) return false;
  mixer_ = mixer;
  requestedRate_ = spec->rate;
  spec->rate = rate_;
  spec->blockFrames = rate_ / 1000;
  return true;
}

void CHeadlessAudio::Close() {
  std::lock_guard lock(mutex_);
  mixer_ = nullptr;
}

DWORD CHeadlessAudio::RequestedRate() const {
  std::lock_guard lock(mutex_);
  return requestedRate_;
}

void CHeadlessAudio::SetDevicePresent(bool present) {
  std::lock_guard lock(mutex_);
  devicePresent_ = present;
}

bool CHeadlessAudio::IsOpen() const {
  std::lock_guard lock(mutex_);
  return mixer_ != nullptr;
}

void CHeadlessAudio::AdvanceTo(DWORD nowMs) {
  // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  const DWORD elapsed = nowMs - lastClockMs_;
  lastClockMs_ = nowMs;
  const uint64_t before = clockMs_ * rate_ / 1000;
  clockMs_ += elapsed;
  // Taking the difference of two running totals keeps rounding from adding up. At 44100 Hz most 1
  // ms steps give 44 frames, but the step from 9 to 10 ms gives 441 - 396 = 45.
  Render(static_cast<size_t>(clockMs_ * rate_ / 1000 - before));
}

void CHeadlessAudio::RenderFrames(size_t frames) { Render(frames); }

void CHeadlessAudio::Render(size_t frames) {
  {
    std::lock_guard lock(mutex_);
    if (!mixer_ && !capturing_) return;  // nobody listens
  }
  // At least 1, or a rate below 1000 would make the loop endless.
  const size_t chunkFrames = rate_ >= 1000 ? rate_ / 1000 : 1;
  while (frames > 0) {
    const size_t n = frames < chunkFrames ? frames : chunkFrames;
    RenderChunk(n);
    frames -= n;
  }
}

void CHeadlessAudio::RenderChunk(size_t frames) {
  passed_.clear();
  {
    // Close waits for a render in progress; the handshake below runs
    // without the lock, so a consumer may use its buffers meanwhile.
    std::lock_guard lock(mutex_);
    // Two samples a frame, zeroed first, so that without a mixer the capture receives silence.
    chunk_.assign(frames * 2, 0);
    if (mixer_) mixer_->Render(chunk_.data(), frames, &passed_);
    if (capturing_) captured_.insert(captured_.end(), chunk_.begin(), chunk_.end());
  }
  for (CEvent* event : passed_) {
    // Events no thread has waited on are skipped, since nobody might clear them and each would
    // cost the full timeout.
    if (event->HasBeenWaitedOn()) event->WaitUntilClear(kHandshakeTimeoutMs);
  }
}

void CHeadlessAudio::SetCapturing(bool on) {
  std::lock_guard lock(mutex_);
  capturing_ = on;
}

std::vector<int16_t> CHeadlessAudio::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

std::vector<int16_t> CHeadlessAudio::TakeCaptured() {
  std::lock_guard lock(mutex_);
  return std::exchange(captured_, {});
}
