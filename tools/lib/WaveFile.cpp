#include "lib/WaveFile.h"

#include <fstream>

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void PutChunk(std::vector<uint8_t>& out, const std::string& id, std::span<const uint8_t> body) {
  out.insert(out.end(), id.begin(), id.begin() + 4);
  PutU32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
}

std::vector<uint8_t> FormatBody(const WAVEFORMATEX& format, std::span<const uint8_t> extra) {
  std::vector<uint8_t> body;
  PutU16(body, format.wFormatTag);
  PutU16(body, format.nChannels);
  PutU32(body, format.nSamplesPerSec);
  PutU32(body, format.nAvgBytesPerSec);
  PutU16(body, format.nBlockAlign);
  PutU16(body, format.wBitsPerSample);
  if (format.wFormatTag != WAVE_FORMAT_PCM) {
    PutU16(body, format.cbSize);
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
  const auto riffSize = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

bool WritePcm16WaveFile(const std::string& path, DWORD rate, WORD channels, std::span<const int16_t> samples) {
  const WAVEFORMATEX format = MakePcmFormat(rate, channels, 16);
  std::vector<uint8_t> data(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    data[2 * i] = static_cast<uint8_t>(samples[i]);
    data[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
  }
  const std::vector<uint8_t> file = BuildWaveFile(format, data);
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(stream.flush());
}
