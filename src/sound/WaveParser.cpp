/*
 * Walks the chunks of a RIFF WAVE image in memory and gathers the format record, the place of the
 * sample data and the sample count. ParseWave goes from header to header and gives the first
 * format and fact bodies to ReadFormat and ReadFact. Of the data it keeps only offset and size, so
 * the image must stay available for ParsedWave::Data. Checks that need several chunks come after
 * the walk, because the chunks may stand in any order.
 */
#include "sound/WaveParser.h"

#include <algorithm>
#include <cstring>

#include "sound/RiffChunks.h"

namespace {

constexpr size_t kPcmRecordSize = 16;
constexpr size_t kFullRecordSize = sizeof(WAVEFORMATEX);

// The "fmt " body in a block of max(size, 18) bytes, zeros after the body.
std::optional<ParsedWave> ReadFormat(std::span<const BYTE> body) {
  ParsedWave wave;
  // The zeros make a 16-byte body readable as a whole WAVEFORMATEX with cbSize 0.
  wave.record.assign(std::max(body.size(), kFullRecordSize), 0);
  std::copy(body.begin(), body.end(), wave.record.begin());
  const WAVEFORMATEX format = wave.Format();
  if (format.wFormatTag == WAVE_FORMAT_PCM) {
    wave.formatSize = kPcmRecordSize;
    wave.record.resize(kFullRecordSize);
    wave.record[kPcmRecordSize] = wave.record[kPcmRecordSize + 1] = 0;  // PCM has no cbSize
    return wave;
  }
  // The record is copied out as 18 + cbSize bytes; they must lie in the block.
  if (kFullRecordSize + format.cbSize > wave.record.size()) return std::nullopt;
  // Bytes beyond the claimed extension are cut: a 24-byte body with cbSize 2 leaves a record of
  // 20.
  wave.formatSize = static_cast<DWORD>(kFullRecordSize + format.cbSize);
  wave.record.resize(wave.formatSize);
  return wave;
}

DWORD ReadFact(std::span<const BYTE> body) {
  BYTE count[4] = {};
  // A body under 4 bytes leaves the high bytes of the count zero.
  std::copy_n(body.begin(), std::min<size_t>(body.size(), 4), count);
  return ReadRiff32(count, 0);
}

}  // namespace

WAVEFORMATEX ParsedWave::Format() const {
  WAVEFORMATEX format;
  if (record.size() >= sizeof format) std::memcpy(&format, record.data(), sizeof format);
  return format;
}

std::optional<ParsedWave> ParseWave(std::span<const BYTE> image) {
  const std::optional<size_t> formEnd = RiffWaveFormEnd(image);
  if (!formEnd) return std::nullopt;
  std::optional<ParsedWave> wave;
  bool hasData = false;
  bool hasFact = false;
  size_t dataOffset = 0;
  DWORD dataSize = 0;
  DWORD sampleCount = 0;
  for (size_t offset = kRiffFormHeaderBytes; offset + kRiffChunkHeaderBytes <= *formEnd;) {
    const std::optional<RiffChunkHeader> chunk = ReadRiffChunkHeader(image, offset);
    if (!chunk) break;  // the image ends before the form says
    const size_t bodyEnd = chunk->bodyOffset + chunk->size;
    // Tested before subspan, which does no bounds check of its own.
    if (bodyEnd > *formEnd || bodyEnd > image.size()) return std::nullopt;
    const std::span<const BYTE> body = image.subspan(chunk->bodyOffset, chunk->size);
    if (chunk->Is("fmt ") && !wave) {
      wave = ReadFormat(body);
      if (!wave) return std::nullopt;
    } else if (chunk->Is("data") && !hasData) {
      hasData = true;
      dataOffset = chunk->bodyOffset;
      dataSize = chunk->size;
    } else if (chunk->Is("fact") && !hasFact) {
      hasFact = true;
      sampleCount = ReadFact(body);
    }
    offset = chunk->NextOffset();
  }
  if (!wave) return std::nullopt;
  const WAVEFORMATEX format = wave->Format();
  if (!hasFact) {
    if (format.wFormatTag != WAVE_FORMAT_PCM) return std::nullopt;
    // Rounds down to whole blocks: 1002 bytes with nBlockAlign 4 count as 250 samples.
    sampleCount = format.nBlockAlign ? dataSize / format.nBlockAlign : 0;
  }
  wave->hasData = hasData;
  wave->dataOffset = dataOffset;
  wave->dataSize = dataSize;
  wave->sampleCount = sampleCount;
  return wave;
}
