// Ogg Vorbis sounds decoded from memory, at most a few seconds of them.
#include <algorithm>
#include <vector>

#include "FuzzTarget.h"
#include "sound/OggMemoryDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  COggMemoryDecoder decoder;
  if (!decoder.Open(data, size)) return 0;
  const size_t bytes = static_cast<size_t>(std::min<uint64_t>(decoder.GetPcmSize(), 1u << 20));
  std::vector<BYTE> pcm(bytes);
  decoder.DecodeAll(pcm.data(), pcm.size());
  return 0;
}
