// Ogg Vorbis files encoded with libvorbisenc from 16-bit PCM, for the tests
// and the demo. The stream serial number is fixed, so the same samples give
// the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/api/WinTypes.h"

struct OggVorbisOptions {
  DWORD rate = 22050;
  WORD channels = 1;
  float quality = 0.4f;  // libvorbisenc's VBR quality, -0.1 to 1
};

// Empty when the encoder refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(std::span<const int16_t> interleaved, const OggVorbisOptions& options);
