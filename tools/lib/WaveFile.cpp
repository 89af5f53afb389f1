/*
 * Assembles a RIFF WAVE file in memory, chunk by chunk, and fills in the outer size once the total
 * is known. The sample writer turns 16-bit samples into bytes, passes them through the same
 * assembly and stores the result on disk.
 */
#include "lib/WaveFile.h"

#include <fstream>

#include "lib/LittleEndian.h"

namespace {

// The size field leaves out the padding: a 3-byte body is written with size 3 and followed by one
// zero. The id must have at least four characters.
void PutChunk(std::vector<uint8_t>& out, const std::string& id, std::span<const uint8_t> body) {
  out.insert(out.end(), id.begin(), id.begin() + 4);
  little_endian::Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
}

// cbSize is written as given, so the caller must keep it equal to the length of `extra`.
std::vector<uint8_t> FormatBody(const WAVEFORMATEX& format, std::span<const uint8_t> extra) {
  std::vector<uint8_t> body;
  little_endian::Put16(body, format.wFormatTag);
  little_endian::Put16(body, format.nChannels);
  little_endian::Put32(body, format.nSamplesPerSec);
  little_endian::Put32(body, format.nAvgBytesPerSec);
  little_endian::Put16(body, format.nBlockAlign);
  little_endian::Put16(body, format.wBitsPerSample);
  if (format.wFormatTag != WAVE_FORMAT_PCM) {
    little_endian::Put16(body, format.cbSize);
    body.insert(body.end(), extra.begin(), extra.end());
  }
  return body;
}

}  // namespace

std::vector<uint8_t> BuildWaveFile(const WAVEFORMATEX& format, std::span<const uint8_t> data,
                                   const std::vector<WaveChunk>& chunksBeforeData,
                                   std::span<const uint8_t> formatExtra) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  PutChunk(out, "fmt ", FormatBody(format, formatExtra));
  for (const WaveChunk& chunk : chunksBeforeData) PutChunk(out, chunk.id, chunk.body);
  PutChunk(out, "data", data);
  // The RIFF size leaves out its own first 8 bytes. A PCM file with no samples is 44 bytes long
  // and stores 36.
  const auto riffSize = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

bool WritePcm16WaveFile(const std::string& path, DWORD rate, WORD channels, std::span<const int16_t> samples) {
  const WAVEFORMATEX format = MakePcmFormat(rate, channels, 16);
  std::vector<uint8_t> data(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    data[2 * i] = static_cast<uint8_t>(samples[i]);
    // Going through the unsigned type keeps the bit pattern: -2 is stored as FE FF on any host.
    data[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
  }
  const std::vector<uint8_t> file = BuildWaveFile(format, data);
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Flushing first brings out errors in writes that were still buffered. A failed open also ends
  // up as false here.
  return static_cast<bool>(stream.flush());
}
