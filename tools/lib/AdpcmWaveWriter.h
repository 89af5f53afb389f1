// Compressed WAVE files: IMA ADPCM (format tag 17) and MS ADPCM (format tag
// 2) encoders of 16-bit PCM, and the files around their blocks ("fmt " with
// the codec's extra bytes, "fact" with the sample count, "data").
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/api/WaveFormat.h"

struct AdpcmWaveOptions {
  DWORD rate = 22050;
  WORD channels = 1;
  WORD blockAlign = 256;  // bytes of one block; both codecs' usual size for mono at 22 kHz
  bool withFact = true;
};

// Encodes interleaved samples into whole blocks (the last one padded with
// silence) and returns the "data" bytes; samplesPerBlock is written through
// when given.
std::vector<uint8_t> EncodeImaAdpcm(std::span<const int16_t> samples, const AdpcmWaveOptions& options,
                                    WORD* samplesPerBlock = nullptr);
std::vector<uint8_t> EncodeMsAdpcm(std::span<const int16_t> samples, const AdpcmWaveOptions& options,
                                   WORD* samplesPerBlock = nullptr);

// The format records (WAVEFORMATEX and its cbSize extra bytes) of both codecs.
std::vector<uint8_t> ImaAdpcmFormatRecord(const AdpcmWaveOptions& options);
std::vector<uint8_t> MsAdpcmFormatRecord(const AdpcmWaveOptions& options);

// Whole WAVE files of the encoded samples.
std::vector<uint8_t> BuildImaAdpcmWaveFile(std::span<const int16_t> samples, const AdpcmWaveOptions& options);
std::vector<uint8_t> BuildMsAdpcmWaveFile(std::span<const int16_t> samples, const AdpcmWaveOptions& options);
