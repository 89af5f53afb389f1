// WAVE files: the chunks, then PCM, IMA ADPCM and MS ADPCM decoding to PCM.
#include "FuzzTarget.h"
#include "sound/AdpcmConversion.h"
#include "sound/WaveParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto wave = ParseWave(FuzzBytes(data, size));
  if (wave && wave->hasData) ConvertWaveToPcm(*wave, FuzzBytes(data, size));
  return 0;
}
