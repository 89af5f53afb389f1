/*
 * Turns a buffer's PCM frames into floats at the output rate and adds them to the mix. Mix splits
 * the rate ratio into a Step, then runs MixAudible, or AdvanceFrames alone when the gain is zero;
 * both move frame_ and remainder_ and count the source frames passed. That count, with the frame
 * the block began on, decides which notification events are handed back.
 */
#include "platform/api/SoundVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/api/AudioOutput.h"

namespace {

// Volume in hundredths of a decibel to a linear gain; the minimum is silence.
float GainOfVolume(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  // Dividing by 2000 gives the power of ten for an amplitude: -2000 becomes 0.1 and -600 about
  // 0.5.
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

template <int Bits>
float ReadSample(const BYTE* p) {
  if constexpr (Bits == 8) {
    // 8-bit samples are unsigned around 128; this brings them into the 16-bit range, so 0 becomes
    // -32768 and 255 becomes 32512.
    return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
  } else {
    int16_t value;
    std::memcpy(&value, p, sizeof value);
    return static_cast<float>(value);
  }
}

}  // namespace

// The frame count is taken from data_ because the parameter has been moved from by then. It is
// fixed here, so the shared data must not shrink later; a trailing partial frame is not counted.
CSoundVoice::CSoundVoice(SharedData data, const WAVEFORMATEX& format, DWORD flags, const HWND* focusWindow)
    : data_(std::move(data)),
      format_(format),
      flags_(flags),
      focusWindow_(focusWindow),
      frameCount_(static_cast<DWORD>(data_->size() / format.nBlockAlign)) {}

bool CSoundVoice::IsAudible() const {
  if (flags_ & (DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS)) return true;
  return WindowHasSoundFocus(*focusWindow_);
}

void CSoundVoice::Play(bool looping) {
  // An empty buffer never starts. The position is kept, so playing after Stop resumes where it
  // left off.
  playing_ = frameCount_ > 0;
  looping_ = looping;
}

DWORD CSoundVoice::WriteCursor(DWORD outputRate, DWORD outputBlockFrames) const {
  if (!playing_ || frameCount_ == 0 || outputRate == 0) return PlayCursor();
  // Rounded up to whole source frames: 441 output frames at 44100 Hz from a 22050 Hz buffer are
  // 220.5, giving 221.
  const uint64_t ahead = (uint64_t{outputBlockFrames} * format_.nSamplesPerSec + outputRate - 1) / outputRate;
  return static_cast<DWORD>((frame_ + ahead) % frameCount_) * format_.nBlockAlign;
}

void CSoundVoice::SetPosition(DWORD byteOffset) {
  frame_ = frameCount_ ? (byteOffset / format_.nBlockAlign) % frameCount_ : 0;
  remainder_ = 0;
}

void CSoundVoice::SetVolume(LONG volume) {
  volume_ = volume;
  gain_ = GainOfVolume(volume);
}

DWORD CSoundVoice::NextFrameIndex(DWORD index) const {
  if (index + 1 < frameCount_) return index + 1;
  // At the end of a buffer that does not loop, the last frame is its own neighbour, so
  // interpolation holds its value.
  return looping_ ? 0 : index;
}

// At the end of a buffer that does not loop, framesPassed is cut back to the frames that exist:
// moving from 98 to 103 of 100 counts 2, not 5.
bool CSoundVoice::MoveTo(uint64_t next, uint64_t& framesPassed) {
  framesPassed += next - frame_;
  if (next < frameCount_) {
    frame_ = static_cast<DWORD>(next);
    return true;
  }
  if (looping_) {
    frame_ = static_cast<DWORD>(next % frameCount_);
    return true;
  }
  // The end of a buffer that does not loop: it stops, back at its start.
  framesPassed -= next - frameCount_;
  playing_ = false;
  frame_ = 0;
  remainder_ = 0;
  return false;
}

bool CSoundVoice::AdvanceOneFrame(const Step& step, uint64_t& framesPassed) {
  uint64_t next = uint64_t{frame_} + step.whole;
  remainder_ += step.remainder;
  if (remainder_ >= step.outputRate) {
    remainder_ -= step.outputRate;
    ++next;
  }
  return MoveTo(next, framesPassed);
}

void CSoundVoice::AdvanceFrames(const Step& step, size_t frames, uint64_t& framesPassed) {
  // The whole block moves in one calculation: 441 output frames with a remainder step of 22050 at
  // 44100 Hz give 220 source frames and a remainder of 22050. The remainder is stored before
  // MoveTo, which clears it if the buffer ends.
  const uint64_t units = uint64_t{remainder_} + uint64_t{step.remainder} * frames;
  remainder_ = static_cast<DWORD>(units % step.outputRate);
  MoveTo(uint64_t{frame_} + uint64_t{step.whole} * frames + units / step.outputRate, framesPassed);
}

void CSoundVoice::CollectPassedNotifications(DWORD startFrame, uint64_t framesPassed,
                                             std::vector<CEvent*>& passed) const {
  if (framesPassed == 0) return;
  for (const DSBPOSITIONNOTIFY& n : notifications_) {
    const DWORD frame = n.dwOffset / format_.nBlockAlign;
    // Distance is measured forward from the block's first frame, across the loop point. With 100
    // frames, a start at 90 and 20 passed, a position at frame 5 is 15 away and fires; one at
    // frame 10 is 20 away and waits for the next block.
    const uint64_t distance = (uint64_t{frame} + frameCount_ - startFrame) % frameCount_;
    if (distance < framesPassed && n.hEventNotify) passed.push_back(n.hEventNotify);
  }
}

template <int Channels, int Bits>
static void MixFrameOf(const BYTE* data, DWORD frame, DWORD next, float fraction, float gain, float* out) {
  constexpr size_t kBytes = Bits / 8;
  const BYTE* a = data + size_t{frame} * Channels * kBytes;
  const BYTE* b = data + size_t{next} * Channels * kBytes;
  const float left0 = ReadSample<Bits>(a);
  const float left = left0 + (ReadSample<Bits>(b) - left0) * fraction;
  float right = left;
  if constexpr (Channels == 2) {
    const float right0 = ReadSample<Bits>(a + kBytes);
    right = right0 + (ReadSample<Bits>(b + kBytes) - right0) * fraction;
  }
  out[0] += left * gain;
  out[1] += right * gain;
}

size_t CSoundVoice::FramesBeforeLastFrame(const Step& step) const {
  // Output frames whose two source frames both lie before the buffer's last
  // frame: frame_ + (remainder_ + k x rate) / outputRate + 1 < frameCount_.
  if (uint64_t{frame_} + 2 > frameCount_) return 0;
  // Rounding up counts the output frames that start before the last source frame: 4 source frames
  // from position 0, played at half the output rate, give 6, at 0, 0.5, 1, 1.5, 2 and 2.5.
  const uint64_t room = uint64_t{frameCount_ - 1 - frame_} * step.outputRate - remainder_;
  const uint64_t rate = uint64_t{step.whole} * step.outputRate + step.remainder;
  return static_cast<size_t>((room + rate - 1) / rate);
}

template <int Channels, int Bits>
void CSoundVoice::MixAudible(float* out, size_t frames, const Step& step, float gain, uint64_t& framesPassed) {
  const BYTE* data = data_->data();
  const float toFraction = 1.0f / static_cast<float>(step.outputRate);
  size_t i = 0;
  while (i < frames) {
    // The run that needs no wrap or end test, then one frame that does.
    const size_t run = std::min(FramesBeforeLastFrame(step), frames - i);
    DWORD frame = frame_;
    DWORD remainder = remainder_;
    for (size_t n = 0; n < run; ++n, out += 2) {
      MixFrameOf<Channels, Bits>(data, frame, frame + 1, static_cast<float>(remainder) * toFraction, gain, out);
      frame += step.whole;
      remainder += step.remainder;
      if (remainder >= step.outputRate) {
        remainder -= step.outputRate;
        ++frame;
      }
    }
    framesPassed += frame - frame_;
    frame_ = frame;
    remainder_ = remainder;
    i += run;
    if (i == frames) return;
    MixFrameOf<Channels, Bits>(data, frame_, NextFrameIndex(frame_), static_cast<float>(remainder_) * toFraction, gain,
                               out);
    ++i;
    out += 2;
    if (!AdvanceOneFrame(step, framesPassed)) return;
  }
}

void CSoundVoice::Mix(float* accumulator, size_t frames, DWORD outputRate, bool audible,
                      std::vector<CEvent*>& passed) {
  if (!playing_ || outputRate == 0 || frames == 0) return;
  // Kept before mixing moves frame_, since the notification distances are measured from here.
  const DWORD startFrame = frame_;
  const Step step{format_.nSamplesPerSec / outputRate, format_.nSamplesPerSec % outputRate, outputRate};
  const float gain = audible ? gain_ : 0.0f;
  uint64_t framesPassed = 0;
  const bool stereo = format_.nChannels == 2;
  if (gain == 0.0f) {
    // Silent buffers still move on, and still pass their positions.
    AdvanceFrames(step, frames, framesPassed);
  } else if (format_.wBitsPerSample == 8) {
    stereo ? MixAudible<2, 8>(accumulator, frames, step, gain, framesPassed)
           : MixAudible<1, 8>(accumulator, frames, step, gain, framesPassed);
  } else {
    stereo ? MixAudible<2, 16>(accumulator, frames, step, gain, framesPassed)
           : MixAudible<1, 16>(accumulator, frames, step, gain, framesPassed);
  }
  CollectPassedNotifications(startFrame, framesPassed, passed);
}
