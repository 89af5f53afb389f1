// The chunks of a RIFF WAVE image: the 12-byte form header ("RIFF", size,
// "WAVE") and subchunks of an id, a 32-bit size and a body padded to an even
// length. Readers of WAVE files walk them here over plain bytes.
#pragma once

#include <cstring>
#include <optional>
#include <span>

#include "platform/api/WinTypes.h"

struct RiffChunkHeader {
  char id[4] = {};
  DWORD size = 0;
  size_t bodyOffset = 0;  // where the body starts in the image

  bool Is(const char* fourCc) const { return std::memcmp(id, fourCc, 4) == 0; }
  // Where the next chunk's header starts.
  size_t NextOffset() const { return bodyOffset + size + (size & 1); }
};

constexpr size_t kRiffFormHeaderBytes = 12;
constexpr size_t kRiffChunkHeaderBytes = 8;

inline DWORD ReadRiff32(std::span<const BYTE> bytes, size_t at) {
  return DWORD{bytes[at]} | DWORD{bytes[at + 1]} << 8 | DWORD{bytes[at + 2]} << 16 | DWORD{bytes[at + 3]} << 24;
}

// The end of the RIFF form (8 + its size) when the image starts with a
// "RIFF" form of kind "WAVE".
inline std::optional<size_t> RiffWaveFormEnd(std::span<const BYTE> image) {
  if (image.size() < kRiffFormHeaderBytes) return std::nullopt;
  if (std::memcmp(image.data(), "RIFF", 4) != 0 || std::memcmp(image.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  return size_t{8} + ReadRiff32(image, 4);
}

// The chunk header at offset, when all of its 8 bytes lie in the image.
inline std::optional<RiffChunkHeader> ReadRiffChunkHeader(std::span<const BYTE> image, size_t offset) {
  if (offset > image.size() || image.size() - offset < kRiffChunkHeaderBytes) return std::nullopt;
  RiffChunkHeader header;
  std::memcpy(header.id, image.data() + offset, 4);
  header.size = ReadRiff32(image, offset + 4);
  header.bodyOffset = offset + kRiffChunkHeaderBytes;
  return header;
}
