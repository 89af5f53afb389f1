// Mixing cost of the software sound mixer: 32 sound-effect slots playing at
// once (22050 Hz stereo, resampled to the 48 kHz output), mixed into 10 s of
// output. The counter gives the time it takes per second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/api/AudioOutput.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundManager.h"

namespace {

std::vector<BYTE> StereoTone(DWORD rate, DWORD frames, double hz) {
  std::vector<BYTE> bytes(frames * 4);
  for (DWORD i = 0; i < frames; ++i) {
    const auto left = static_cast<int16_t>(3000 * std::sin(2 * M_PI * hz * i / rate));
    const auto right = static_cast<int16_t>(-left);
    std::memcpy(&bytes[i * 4], &left, 2);
    std::memcpy(&bytes[i * 4 + 2], &right, 2);
  }
  return bytes;
}

void MixThirtyTwoSlots(benchmark::State& state) {
  constexpr int kSlots = 32;
  constexpr DWORD kSeconds = 10;
  CHeadlessAudio audio;
  SetAudioOutput(&audio);
  {
    CSoundManager manager;
    manager.Init(reinterpret_cast<HWND>(0x1000), nullptr, 0);
    const DWORD rate = 22050;
    const WAVEFORMATEX format = MakePcmFormat(rate, 2, 16);
    for (int slot = 0; slot < kSlots; ++slot) {
      const std::vector<BYTE> pcm = StereoTone(rate, rate * 2, 220.0 + 20 * slot);
      manager.CreateSlotFromPcm(slot, &format, pcm.data(), static_cast<DWORD>(pcm.size()));
      manager.SetVolume(slot, 200);
      manager.Play(slot, 1, 0);
    }
    for (auto _ : state) audio.RenderFrames(size_t{audio.Rate()} * kSeconds);
    // Wall-clock seconds per second of audio (printed with an SI prefix: 7m is 7 ms).
    state.counters["seconds_per_audio_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kSeconds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  SetAudioOutput(nullptr);
}
BENCHMARK(MixThirtyTwoSlots)->Unit(benchmark::kMillisecond);

}  // namespace
