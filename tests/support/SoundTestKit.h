// Helpers of the sound tests: a headless audio output installed for the
// test's lifetime, PCM fixtures and level measurements of the captured mix.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/api/AudioOutput.h"
#include "platform/api/WaveFormat.h"
#include "platform/headless/HeadlessAudio.h"

// The window every test device cooperates with.
inline HWND TestWindow() { return reinterpret_cast<HWND>(0x1000); }

class HeadlessAudioScope {
 public:
  explicit HeadlessAudioScope(DWORD rate = CHeadlessAudio::kDefaultRate) : audio(rate) {
    SetAudioOutput(&audio);
    SetSoundFocusWindow(TestWindow());
    audio.SetCapturing(true);
  }
  ~HeadlessAudioScope() { SetAudioOutput(nullptr); }
  HeadlessAudioScope(const HeadlessAudioScope&) = delete;
  HeadlessAudioScope& operator=(const HeadlessAudioScope&) = delete;

  // Mixes the milliseconds and returns what they sounded like.
  std::vector<int16_t> Mix(DWORD ms) {
    audio.TakeCaptured();
    audio.RenderFrames(size_t{audio.Rate()} * ms / 1000);
    return audio.TakeCaptured();
  }

  CHeadlessAudio audio;
};

// 16-bit PCM of one value in every sample.
inline std::vector<BYTE> ConstantPcm16(size_t frames, WORD channels, int16_t value) {
  std::vector<BYTE> bytes(frames * channels * 2);
  for (size_t i = 0; i < frames * channels; ++i) std::memcpy(&bytes[i * 2], &value, 2);
  return bytes;
}

// 16-bit mono PCM of a sine wave.
inline std::vector<BYTE> SinePcm16(size_t frames, DWORD rate, double hz, double amplitude) {
  std::vector<BYTE> bytes(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const auto value = static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    std::memcpy(&bytes[i * 2], &value, 2);
  }
  return bytes;
}

// Root mean square of one channel of interleaved stereo frames.
inline double ChannelRms(const std::vector<int16_t>& stereo, int channel, size_t firstFrame = 0,
                         size_t frameCount = SIZE_MAX) {
  const size_t frames = stereo.size() / 2;
  const size_t end = frameCount == SIZE_MAX || firstFrame + frameCount > frames ? frames : firstFrame + frameCount;
  if (end <= firstFrame) return 0;
  double sum = 0;
  for (size_t i = firstFrame; i < end; ++i) {
    const double v = stereo[i * 2 + channel];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(end - firstFrame));
}

// The amplitude factor of a volume in hundredths of a decibel.
inline double GainOfHundredthsDb(long volume) { return volume <= -10000 ? 0.0 : std::pow(10.0, volume / 2000.0); }
