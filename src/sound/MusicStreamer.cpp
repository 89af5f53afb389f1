#include "sound/MusicStreamer.h"

#include <algorithm>
#include <functional>

#include "platform/api/Clock.h"
#include "sound/FadeCurve.h"

namespace {

constexpr DWORD kChannelFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
constexpr DWORD kRingMs = 8000;
constexpr DWORD kFadeStepMs = 40;
// A bound only for a system that cannot start a thread in time; never reached.
constexpr DWORD kRefillThreadStartMs = 10000;
constexpr DWORD kPositionStepMs = 50;

bool SameLayout(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
  return a.nChannels == b.nChannels && a.wBitsPerSample == b.wBitsPerSample && a.nSamplesPerSec == b.nSamplesPerSec;
}

}  // namespace

CMusicStreamer::CMusicStreamer(MusicOpenCallback openCallback, MusicCloseCallback closeCallback)
    : openCallback_(openCallback), closeCallback_(closeCallback) {
  for (CEvent*& event : notifyEvents_) event = new CEvent(true, false);
}

CMusicStreamer::~CMusicStreamer() {
  Shutdown();
  for (CEvent* event : notifyEvents_) delete event;
}

bool CMusicStreamer::Start(IDirectSound* device, DWORD rate, WORD channels, WORD bits, bool sticky) {
  if (!device) return false;
  const WAVEFORMATEX format = MakePcmFormat(rate, channels, bits);
  device_ = device;
  sticky_ = sticky;
  quit_ = false;
  for (int channel = 0; channel < 2; ++channel) {
    if (!CreateChannelBuffer(format, channel)) {
      Shutdown();
      return false;
    }
  }
  refillThread_ = std::thread(&CMusicStreamer::RefillLoop, this);
  // Ready once the refill thread waits for the first quarter's end: a quarter
  // that ends before would go unrefilled.
  notifyEvents_[0]->WaitUntilWaitedOn(kRefillThreadStartMs);
  fadeThread_ = std::thread(&CMusicStreamer::RunSteps, this, std::ref(fadeEvent_), kFadeStepMs,
                            &CMusicStreamer::StepFade);
  positionThread_ = std::thread(&CMusicStreamer::RunSteps, this, std::ref(positionEvent_), kPositionStepMs,
                                &CMusicStreamer::SamplePosition);
  return true;
}

void CMusicStreamer::Shutdown() {
  Stop(0);
  quit_ = true;
  if (positionThread_.joinable()) {
    positionEvent_.Set();
    positionThread_.join();
  }
  if (fadeThread_.joinable()) {
    fadeEvent_.Set();
    fadeThread_.join();
  }
  if (refillThread_.joinable()) {
    for (CEvent* event : notifyEvents_) event->Set();
    refillThread_.join();
  }
  for (CEvent* event : notifyEvents_) event->Reset();
  for (Channel& channel : channels_) ReleaseChannelBuffer(channel);
  device_ = nullptr;
}

void CMusicStreamer::ReleaseChannelBuffer(Channel& channel) {
  std::lock_guard lock(lock_);
  if (channel.notify) channel.notify->Release();
  if (channel.buffer) channel.buffer->Release();
  channel.notify = nullptr;
  channel.buffer = nullptr;
}

// A buffer of the same channels, bits and rate stays; another is made for
// the format: 8 seconds, notifying the end of each quarter.
bool CMusicStreamer::CreateChannelBuffer(const WAVEFORMATEX& format, int index) {
  std::lock_guard lock(lock_);
  Channel& channel = channels_[index];
  if (channel.buffer && SameLayout(channel.format, format)) return true;
  ReleaseChannelBuffer(channel);
  if (!device_) return false;
  const uint64_t ring = uint64_t{format.nAvgBytesPerSec} * kRingMs / 1000;
  if (ring == 0 || ring > DSBSIZE_MAX || format.nBlockAlign == 0) return false;
  channel.ringBytes = static_cast<DWORD>(ring);
  channel.quarterBytes = static_cast<DWORD>(uint64_t{format.nAvgBytesPerSec} * kRingMs / 4000);
  channel.format = format;
  DSBUFFERDESC desc;
  desc.dwSize = DSBUFFERDESC_SIZE_FULL;
  desc.dwFlags = kChannelFlags | (sticky_ ? DSBCAPS_STICKYFOCUS : 0);
  desc.dwBufferBytes = channel.ringBytes;
  desc.lpwfxFormat = &format;
  if (FAILED(device_->CreateSoundBuffer(&desc, &channel.buffer, nullptr))) {
    channel.buffer = nullptr;
    return false;
  }
  void* notify = nullptr;
  if (FAILED(channel.buffer->QueryInterface(IID_IDirectSoundNotify, &notify))) {
    ReleaseChannelBuffer(channel);
    return false;
  }
  channel.notify = static_cast<IDirectSoundNotify*>(notify);
  DSBPOSITIONNOTIFY positions[kQuarters];
  for (int q = 0; q < kQuarters; ++q) {
    positions[q].dwOffset = (q + 1) * channel.quarterBytes - format.nBlockAlign;
    positions[q].hEventNotify = notifyEvents_[index * kQuarters + q];
  }
  if (FAILED(channel.notify->SetNotificationPositions(kQuarters, positions))) {
    ReleaseChannelBuffer(channel);
    return false;
  }
  channel.buffer->SetVolume(masterVolume_);
  return true;
}

bool CMusicStreamer::Open(const char* name) {
  if (!openCallback_) return false;
  const int other = otherChannel_;
  StopChannel(other);
  bool opened = false;
  {
    std::lock_guard lock(lock_);
    MusicTrackRequest request;
    request.name = name;
    if (openCallback_(request)) {
      WAVEFORMATEX format;
      // The track holds the handle from here, opened or not, until it is stopped.
      opened = channels_[other].track.Open(request, &format) && CreateChannelBuffer(format, other);
    }
  }
  if (!opened) StopChannel(other);
  return opened;
}

void CMusicStreamer::StopChannel(int index) {
  std::lock_guard lock(lock_);
  Channel& channel = channels_[index];
  if (!channel.track.IsOpen()) return;
  if (channel.buffer) channel.buffer->Stop();
  channel.track.Close(closeCallback_);
}

void CMusicStreamer::FillFromTrack(Channel& channel, DWORD offset, DWORD bytes) {
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0;
  DWORD bytes2 = 0;
  if (FAILED(channel.buffer->Lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0))) return;
  channel.track.Read(static_cast<BYTE*>(part1), bytes1);
  if (part2) channel.track.Read(static_cast<BYTE*>(part2), bytes2);
  channel.buffer->Unlock(part1, bytes1, part2, bytes2);
}

void CMusicStreamer::Play(int fadeMs, BYTE loop) {
  const int current = otherChannel_;
  otherChannel_ = currentChannel_.load();
  currentChannel_ = current;
  Channel& channel = channels_[current];
  {
    std::lock_guard lock(lock_);
    if (channel.buffer) channel.buffer->Stop();
    if (!channel.track.IsOpen() || !channel.buffer) return;
    channel.buffer->SetCurrentPosition(0);
    channel.track.Rewind(loop);
    channel.endQuarter = -1;
    FillFromTrack(channel, 0, 2 * channel.quarterBytes);
    cursor_ = 0;
    wraps_ = 0;
    if (fadeMs > 0) {
      fadeMs_ = static_cast<DWORD>(fadeMs);
      fadeElapsedMs_ = 0;
      fadeStartMs_ = timeGetTime();
      fadeMode_ = kFadeIn;
      SetChannelVolume(current, DSBVOLUME_MIN);
    } else {
      fadeMode_ = kNoFade;
      SetChannelVolume(current, masterVolume_);
    }
    channel.buffer->Play(0, 0, DSBPLAY_LOOPING);
  }
  positionEvent_.Set();
  if (fadeMs > 0) fadeEvent_.Set();
}

void CMusicStreamer::Stop(int fadeMs) {
  std::lock_guard lock(lock_);
  if (fadeMs > 0) {
    const int current = currentChannel_;
    if (!IsChannelPlaying(current)) return;
    fadeMs_ = static_cast<DWORD>(fadeMs);
    fadeElapsedMs_ = 0;
    fadeStartMs_ = timeGetTime();
    channels_[current].fadeBase = channels_[current].volume + 10000;
    fadeMode_ = kFadeOut;
    fadeEvent_.Set();
    return;
  }
  fadeMode_ = kNoFade;
  StopChannel(0);
  StopChannel(1);
}

void CMusicStreamer::SetChannelVolume(int index, LONG volume) {
  std::lock_guard lock(lock_);
  Channel& channel = channels_[index];
  channel.volume = volume;
  if (channel.buffer) channel.buffer->SetVolume(mute_ ? DSBVOLUME_MIN : std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

void CMusicStreamer::SetMute(BYTE flag) {
  std::lock_guard lock(lock_);
  mute_ = flag != 0;
  if (mute_) {
    for (Channel& channel : channels_) {
      if (channel.buffer) channel.buffer->SetVolume(DSBVOLUME_MIN);
    }
  } else if (fadeMode_ == kNoFade) {
    SetChannelVolume(currentChannel_, masterVolume_);
  }
}

bool CMusicStreamer::IsChannelPlaying(int index) const {
  IDirectSoundBuffer* buffer = channels_[index].buffer;
  DWORD status = 0;
  return buffer && SUCCEEDED(buffer->GetStatus(&status)) && status != 0;
}

bool CMusicStreamer::IsPlaying() {
  std::lock_guard lock(lock_);
  return IsChannelPlaying(0) || IsChannelPlaying(1);
}

// The current channel when it plays, else the other one when that plays, else -1.
int CMusicStreamer::PlayingChannel() const {
  const int current = currentChannel_;
  if (IsChannelPlaying(current)) return current;
  return IsChannelPlaying(1 - current) ? 1 - current : -1;
}

// Sampled when asked too, so the answer does not lag by up to a period of
// the position thread.
DWORD CMusicStreamer::GetPlayTimeMs() {
  std::lock_guard lock(lock_);
  SamplePosition();
  const int index = PlayingChannel();
  if (index < 0) return 0;
  const DWORD rate = channels_[index].format.nAvgBytesPerSec;
  if (rate == 0) return 0;
  const DWORD ms =
      static_cast<DWORD>((uint64_t{wraps_} * channels_[index].ringBytes + cursor_) * 1000 / rate);
  // A track that has just started has played, if only just.
  return ms == 0 && cursor_ == 0 && wraps_ == 0 ? 1 : ms;
}

void CMusicStreamer::RefillLoop() {
  while (true) {
    const int event = CEvent::WaitAny(notifyEvents_, INFINITE);
    if (quit_ || event < 0) return;
    RefillQuarter(event / kQuarters, (event % kQuarters + 2) % kQuarters);
    notifyEvents_[event]->Reset();
  }
}

// The quarter two ahead of the one just finished; once the track's end is in
// the ring the buffer plays on without looping, so that it stops at the
// ring's end after the end has played.
void CMusicStreamer::RefillQuarter(int index, int quarter) {
  std::lock_guard lock(lock_);
  Channel& channel = channels_[index];
  if (!channel.buffer) return;
  FillFromTrack(channel, quarter * channel.quarterBytes, channel.quarterBytes);
  if (channel.track.HasEnded() && channel.endQuarter < 0) channel.endQuarter = quarter;
  if (channel.endQuarter >= 0) StopAtTheEndOfTheTrack(channel);
}

// Dropping the loop while the play cursor is still behind the quarter of the
// end (it has yet to wrap into it) would stop the buffer before the end has
// played; that waits for a later notification.
void CMusicStreamer::StopAtTheEndOfTheTrack(Channel& channel) {
  DWORD status = 0;
  if (FAILED(channel.buffer->GetStatus(&status)) || !(status & DSBSTATUS_PLAYING) || !(status & DSBSTATUS_LOOPING)) {
    return;
  }
  DWORD play = 0;
  if (FAILED(channel.buffer->GetCurrentPosition(&play, nullptr))) return;
  if (static_cast<int>(play / channel.quarterBytes) > channel.endQuarter) return;
  channel.buffer->Play(0, 0, 0);
  positionEvent_.Set();
}

// Sleeps on the event until it is signalled, then steps every period (or
// sooner when signalled again) for as long as the step has more to do.
void CMusicStreamer::RunSteps(CEvent& event, DWORD periodMs, bool (CMusicStreamer::*step)()) {
  while (!quit_) {
    event.Wait(INFINITE);
    while (!quit_ && (this->*step)()) event.Wait(periodMs);
  }
}

// One step of the running fade; false when none runs any more.
bool CMusicStreamer::StepFade() {
  std::lock_guard lock(lock_);
  const DWORD now = timeGetTime();
  fadeElapsedMs_ += now - fadeStartMs_;
  fadeStartMs_ = now;
  const int mode = fadeMode_;
  const int current = currentChannel_;
  const int64_t elapsed = fadeElapsedMs_;
  const int64_t length = fadeMs_;
  const int64_t curveSteps = kFadeCurveSteps - 1;
  if (mode == kFadeIn) {
    if (elapsed >= length) {
      SetChannelVolume(current, masterVolume_);
      fadeMode_ = kNoFade;
    } else {
      const LONG curve = FadeCurve()[curveSteps * elapsed / length];
      SetChannelVolume(current, static_cast<LONG>(int64_t{curve + 10000} * (masterVolume_ + 10000) / 10000 - 10000));
    }
  } else if (mode == kFadeOut) {
    if (elapsed >= length) {
      StopChannel(current);
      fadeMode_ = kNoFade;
    } else {
      const LONG curve = FadeCurve()[curveSteps * (length - elapsed) / length];
      const LONG base = channels_[current].fadeBase;
      SetChannelVolume(current, static_cast<LONG>(int64_t{curve + 10000} * base / 10000 - 10000));
    }
  }
  return fadeMode_ != kNoFade;
}

// Follows the cursor of the playing buffer and counts its wraps; false, with
// both reset, when no channel plays.
bool CMusicStreamer::SamplePosition() {
  std::lock_guard lock(lock_);
  const int index = PlayingChannel();
  if (index < 0) {
    cursor_ = 0;
    wraps_ = 0;
    return false;
  }
  DWORD play = 0;
  if (FAILED(channels_[index].buffer->GetCurrentPosition(&play, nullptr))) return true;
  if (play + channels_[index].ringBytes / 2 <= cursor_) ++wraps_;
  cursor_ = play;
  return true;
}
