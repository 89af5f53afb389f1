// Parsing of a whole WAVE file held in memory: the first "fmt ", "data" and
// "fact" chunks of its RIFF form.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/api/WaveFormat.h"

struct ParsedWave {
  // The format record: 16 bytes for PCM, 18 + cbSize otherwise (stored with
  // at least 18 bytes, so the record always reads as a WAVEFORMATEX).
  std::vector<BYTE> record;
  DWORD formatSize = 0;
  bool hasData = false;
  size_t dataOffset = 0;  // of the "data" chunk's body in the image
  DWORD dataSize = 0;
  DWORD sampleCount = 0;

  WAVEFORMATEX Format() const;
  WORD FormatTag() const { return Format().wFormatTag; }
  std::span<const BYTE> Data(std::span<const BYTE> image) const { return image.subspan(dataOffset, dataSize); }
};

// Fails when the image is no RIFF WAVE form, when a chunk runs past the end
// of the form or of the image, without "fmt ", for a format other than PCM
// without "fact", and when a format's cbSize claims more bytes than its
// chunk holds. A PCM file without "fact" counts dataSize / nBlockAlign
// samples (0 when nBlockAlign is 0).
std::optional<ParsedWave> ParseWave(std::span<const BYTE> image);
