/*
 * Render sums the registered voices and streams into a stereo float buffer, scales and clips it to
 * 16 bits, then signals the events whose positions were passed. One mutex covers the lists, the
 * output and its format. Opening and closing the output happen outside it.
 */
#include "platform/api/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/api/SystemMixer.h"

CSoundMixer::~CSoundMixer() {
  if (output_) output_->Close();
}

bool CSoundMixer::Open(IAudioOutput* output) {
  AudioOutputSpec spec;
  if (!output || !output->Open(this, &spec) || spec.rate == 0) return false;
  std::lock_guard lock(mutex_);
  output_ = output;
  spec_ = spec;
  return true;
}

// Once detached, the output is no longer closed by the destructor; a different output is left
// alone.
void CSoundMixer::DetachOutput(IAudioOutput* output) {
  std::lock_guard lock(mutex_);
  if (output_ == output) output_ = nullptr;
}

bool CSoundMixer::SetOutputRate(DWORD rate) {
  IAudioOutput* output = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (rate == requestedRate_ || !output_) return output_ != nullptr;
    output = output_;
  }
  // Close returns once no Render runs; the lock is not held, since a render
  // in progress takes it.
  output->Close();
  AudioOutputSpec spec;
  spec.rate = rate;
  const bool opened = output->Open(this, &spec) && spec.rate != 0;
  std::lock_guard lock(mutex_);
  if (!opened) {
    output_ = nullptr;
    return false;
  }
  spec_ = spec;
  // The rate asked for is stored apart from the one the output chose, so repeating a request does
  // not reopen the output even if the two differ.
  requestedRate_ = rate;
  return true;
}

// Takes no lock itself; CSoundBuffer holds the mixer's lock around adding and removing.
void CSoundMixer::AddVoice(CSoundVoice* voice) { voices_.push_back(voice); }

void CSoundMixer::RemoveVoice(CSoundVoice* voice) { std::erase(voices_, voice); }

void CSoundMixer::AddStream(IMixerStream* stream) { streams_.push_back(stream); }

void CSoundMixer::RemoveStream(IMixerStream* stream) { std::erase(streams_, stream); }

void CSoundMixer::Render(int16_t* out, size_t frames, std::vector<CEvent*>* passed) {
  std::lock_guard lock(mutex_);
  accumulator_.assign(frames * 2, 0.0f);
  for (CSoundVoice* voice : voices_) {
    voice->Mix(accumulator_.data(), frames, spec_.rate, voice->IsAudible(), passed_);
  }
  for (IMixerStream* stream : streams_) stream->MixInto(accumulator_.data(), frames, spec_.rate);
  // The system mixer's wave output line scales the whole mix.
  const float waveLevel = MixerLineGain(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
  for (size_t i = 0; i < frames * 2; ++i) {
    // Sums may exceed 16 bits until here: 30000 plus 30000 at full level becomes 32767 instead of
    // wrapping round.
    const float sample = std::clamp(accumulator_[i] * waveLevel, -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(sample));
  }
  for (CEvent* event : passed_) event->Set();
  if (passed) passed->insert(passed->end(), passed_.begin(), passed_.end());
  passed_.clear();
}
