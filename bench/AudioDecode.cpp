// Decoding costs of the sound files: a compressed WAVE converted whole
// through the compression manager, an Ogg Vorbis file decoded whole into a
// slot's PCM, and the start of a streamed music track (opening it and
// filling half the ring, 4 s), which must not grow with the track's length.
// The counters give the time per second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "lib/AdpcmWaveWriter.h"
#include "lib/OggVorbisWriter.h"
#include "sound/AdpcmConversion.h"
#include "sound/MusicTrack.h"
#include "sound/OggMemoryDecoder.h"
#include "sound/WaveParser.h"

namespace {

constexpr DWORD kRate = 22050;

std::vector<int16_t> StereoMusic(DWORD seconds) {
  std::vector<int16_t> samples(size_t{kRate} * seconds * 2);
  for (size_t i = 0; i < samples.size() / 2; ++i) {
    const double t = static_cast<double>(i) / kRate;
    samples[2 * i] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 331 * t));
    samples[2 * i + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 277 * t));
  }
  return samples;
}

void ConvertImaAdpcm(benchmark::State& state) {
  constexpr DWORD kSeconds = 10;
  AdpcmWaveOptions options;
  options.channels = 2;
  options.blockAlign = 512;
  const std::vector<uint8_t> file = BuildImaAdpcmWaveFile(StereoMusic(kSeconds), options);
  const ParsedWave wave = *ParseWave(file);
  for (auto _ : state) benchmark::DoNotOptimize(ConvertWaveToPcm(wave, file));
  state.counters["per_second_of_audio"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ConvertImaAdpcm)->Unit(benchmark::kMillisecond);

void DecodeOggWhole(benchmark::State& state) {
  constexpr DWORD kSeconds = 10;
  const std::vector<uint8_t> ogg = EncodeOggVorbis(StereoMusic(kSeconds), {kRate, 2, 0.4f});
  std::vector<BYTE> pcm;
  for (auto _ : state) {
    COggMemoryDecoder decoder;
    decoder.Open(ogg.data(), ogg.size());
    pcm.resize(decoder.GetPcmSize());
    decoder.DecodeAll(pcm.data(), pcm.size());
    benchmark::DoNotOptimize(pcm.data());
  }
  state.counters["per_second_of_audio"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(DecodeOggWhole)->Unit(benchmark::kMillisecond);

void CloseFile(HANDLE handle) { CloseHandle(handle); }

// Opening a track and preparing the first half of its ring, for tracks of
// the given length in seconds.
void StartStreamedOgg(benchmark::State& state) {
  const auto seconds = static_cast<DWORD>(state.range(0));
  const std::vector<uint8_t> ogg = EncodeOggVorbis(StereoMusic(seconds), {kRate, 2, 0.4f});
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("sl-bench-music-" + std::to_string(seconds) + ".ogg");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), static_cast<long>(ogg.size()));
  std::vector<BYTE> half(size_t{kRate} * 4 * 4);
  for (auto _ : state) {
    MusicTrackRequest request;
    request.handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    request.end = ogg.size();
    CMusicTrack track;
    WAVEFORMATEX format;
    track.Open(request, &format);
    track.Rewind(true);
    track.Read(half.data(), static_cast<DWORD>(half.size()));
    track.Close(&CloseFile);
  }
  std::filesystem::remove(path);
}
BENCHMARK(StartStreamedOgg)->Arg(10)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
