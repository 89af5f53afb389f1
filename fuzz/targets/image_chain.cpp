// The whole image load chain on one archive item.
#include "FuzzTarget.h"
#include "graphics/ImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CImageReader reader;
  reader.LoadAnyImage(FuzzBytes(data, size));
  return 0;
}
