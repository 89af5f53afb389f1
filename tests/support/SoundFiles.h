// Sound files for the tests, made by the tools' own writers: tones as PCM
// WAVE of 8 or 16 bits, IMA and MS ADPCM WAVE and Ogg Vorbis; and the reading
// of a captured mix (headless-run's --audio file).
#pragma once

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "lib/AdpcmWaveWriter.h"
#include "lib/BinaryFile.h"
#include "lib/OggVorbisWriter.h"
#include "lib/WaveFile.h"

// Interleaved 16-bit samples of a sine tone, the same in every channel.
inline std::vector<int16_t> ToneSamples(DWORD rate, WORD channels, DWORD ms, double hz, double amplitude) {
  const size_t frames = size_t{rate} * ms / 1000;
  std::vector<int16_t> samples(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    const auto value = static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    for (WORD c = 0; c < channels; ++c) samples[i * channels + c] = value;
  }
  return samples;
}

// A PCM WAVE of the tone, 16 or 8 bits, with a "LIST" chunk before the data when asked.
inline std::vector<uint8_t> ToneWave(DWORD rate, WORD channels, WORD bits, DWORD ms, double amplitude,
                                     bool listChunk = false) {
  const std::vector<int16_t> samples = ToneSamples(rate, channels, ms, 440, amplitude);
  std::vector<uint8_t> data;
  for (int16_t s : samples) {
    if (bits == 8) {
      data.push_back(static_cast<uint8_t>((s >> 8) + 128));
    } else {
      data.push_back(static_cast<uint8_t>(s));
      data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
  }
  std::vector<WaveChunk> before;
  if (listChunk) before.push_back({"LIST", std::vector<uint8_t>{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0}});
  return BuildWaveFile(MakePcmFormat(rate, channels, bits), data, before);
}

inline std::vector<uint8_t> ToneImaAdpcm(DWORD rate, DWORD ms, double amplitude) {
  AdpcmWaveOptions options;
  options.rate = rate;
  return BuildImaAdpcmWaveFile(ToneSamples(rate, 1, ms, 440, amplitude), options);
}

inline std::vector<uint8_t> ToneMsAdpcm(DWORD rate, DWORD ms, double amplitude) {
  AdpcmWaveOptions options;
  options.rate = rate;
  return BuildMsAdpcmWaveFile(ToneSamples(rate, 1, ms, 440, amplitude), options);
}

inline std::vector<uint8_t> ToneOgg(DWORD rate, WORD channels, DWORD ms, double amplitude) {
  OggVorbisOptions options;
  options.rate = rate;
  options.channels = channels;
  return EncodeOggVorbis(ToneSamples(rate, channels, ms, 440, amplitude), options);
}

// The interleaved stereo samples and rate of a 16-bit PCM WAVE such as the
// --audio capture; empty when the file is not one.
struct CapturedMix {
  DWORD rate = 0;
  std::vector<int16_t> samples;

  size_t Frames() const { return samples.size() / 2; }
  size_t FrameAt(DWORD ms) const { return size_t{rate} * ms / 1000; }
};

inline CapturedMix ReadCapturedMix(const std::string& path) {
  CapturedMix mix;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadBinaryFile(path);
  } catch (const std::exception&) {
    return mix;
  }
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return mix;
  auto u32 = [&](size_t at) { return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24; };
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = u32(at + 4);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 16 <= bytes.size()) mix.rate = u32(at + 12);
    if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      mix.samples.resize(count);
      std::memcpy(mix.samples.data(), &bytes[at + 8], count * 2);
      break;
    }
    at += 8 + size + (size & 1);
  }
  return mix;
}
