// Mixing cost of the software sound mixer: 32 sound-effect slots playing at
// once (22050 Hz stereo, resampled to the 48 kHz output), mixed into 10 s of
// output, alone and with streamed Ogg Vorbis music in slot 33 (decoded by the
// streamer's refill thread as the mix passes its notifications). The counter
// gives the time it takes per second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <filesystem>
#include <fstream>

#include "archive/ArchiveSet.h"
#include "lib/OggVorbisWriter.h"
#include "platform/api/AudioOutput.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/MusicTrackSource.h"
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

CArchiveSet* g_benchMusic = nullptr;
CArchiveSet* BenchMusicSet() { return g_benchMusic; }

// A folder archive of 20 s of stereo music at 22050 Hz.
std::filesystem::path WriteMusicFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sl-bench-music";
  std::filesystem::create_directories(folder / "WMSC");
  const DWORD rate = 22050;
  std::vector<int16_t> samples(size_t{rate} * 20 * 2);
  for (size_t i = 0; i < samples.size() / 2; ++i) {
    samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(4000 * std::sin(2 * M_PI * 330.0 * i / rate));
  }
  OggVorbisOptions options;
  options.rate = rate;
  options.channels = 2;
  const std::vector<uint8_t> ogg = EncodeOggVorbis(samples, options);
  std::ofstream(folder / "WMSC" / "SONG.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
  return folder;
}

void MixSlots(benchmark::State& state, bool withMusic) {
  constexpr int kSlots = 32;
  constexpr DWORD kSeconds = 10;
  CHeadlessAudio audio;
  SetAudioOutput(&audio);
  CArchiveSet music;
  if (withMusic) {
    music.Build((WriteMusicFolder().string() + "/").c_str(), "WMSC");
    g_benchMusic = &music;
    SetMusicArchiveSetSource(&BenchMusicSet);
    SetMusicStreamerFactory(&CreateArchiveMusicStreamer);
  }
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
    if (withMusic) {
      manager.LoadSlot(nullptr, 0, CSoundManager::kMusicSlot, "SONG.ogg");
      manager.SetVolume(CSoundManager::kMusicSlot, 200);
      manager.Play(CSoundManager::kMusicSlot, 1, 0);
      if (!manager.IsPlaying(CSoundManager::kMusicSlot)) state.SkipWithError("the music does not play");
    }
    for (auto _ : state) audio.RenderFrames(size_t{audio.Rate()} * kSeconds);
    // Wall-clock seconds per second of audio (printed with an SI prefix: 7m is 7 ms).
    state.counters["seconds_per_audio_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kSeconds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  SetMusicArchiveSetSource(nullptr);
  g_benchMusic = nullptr;
  SetAudioOutput(nullptr);
}

void MixThirtyTwoSlots(benchmark::State& state) { MixSlots(state, false); }
BENCHMARK(MixThirtyTwoSlots)->Unit(benchmark::kMillisecond);

void MixThirtyTwoSlotsAndStreamedMusic(benchmark::State& state) { MixSlots(state, true); }
BENCHMARK(MixThirtyTwoSlotsAndStreamedMusic)->Unit(benchmark::kMillisecond);

}  // namespace
