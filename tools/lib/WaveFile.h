// RIFF WAVE files: the one writer of sound files for the tools, the tests and
// the demo. A file is the "fmt " chunk, any further chunks in order, then the
// "data" chunk; every chunk body is padded to an even length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/api/WaveFormat.h"

struct WaveChunk {
  std::string id;  // four characters
  std::vector<uint8_t> body;
};

// The format is written as 16 bytes for PCM and as 18 + cbSize bytes (the
// extra bytes taken from formatExtra) otherwise.
std::vector<uint8_t> BuildWaveFile(const WAVEFORMATEX& format, std::span<const uint8_t> data,
                                   const std::vector<WaveChunk>& chunksBeforeData = {},
                                   std::span<const uint8_t> formatExtra = {});

// Writes interleaved 16-bit samples as a PCM WAVE file; false when the file
// cannot be written.
bool WritePcm16WaveFile(const std::string& path, DWORD rate, WORD channels, std::span<const int16_t> samples);
