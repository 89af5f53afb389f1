// Conversion of a compressed WAVE file (IMA ADPCM and the like) to PCM
// through the audio compression manager, about one second of input at a
// time, then the short tail.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/api/WaveFormat.h"
#include "sound/WaveParser.h"

struct PcmSound {
  WAVEFORMATEX format;  // the converter's PCM format
  std::vector<BYTE> data;
};

// The whole "data" chunk of the parsed image as PCM, or nothing when the
// compression manager cannot convert the format or a conversion call fails.
std::optional<PcmSound> ConvertWaveToPcm(const ParsedWave& wave, std::span<const BYTE> image);
