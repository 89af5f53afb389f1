// The PCM format an open Vorbis stream decodes to: 16-bit samples of its
// channels and rate; nothing for a stream that reports no sensible ones.
#pragma once

#include <vorbis/vorbisfile.h>

#include <optional>

#include "platform/api/WaveFormat.h"

inline std::optional<WAVEFORMATEX> PcmFormatOfVorbis(OggVorbis_File* stream) {
  const vorbis_info* info = ov_info(stream, -1);
  if (!info || info->channels <= 0 || info->channels > 0xFFFF || info->rate <= 0) return std::nullopt;
  return MakePcmFormat(static_cast<DWORD>(info->rate), static_cast<WORD>(info->channels), 16);
}
