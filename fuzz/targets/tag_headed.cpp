// Tag-headed 256G and FULL pictures, as pictures and as hit masks.
#include "FuzzTarget.h"
#include "graphics/ImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CImageReader reader;
  reader.LoadTagHeadedImage(FuzzBytes(data, size));
  reader.Load8BitImage(FuzzBytes(data, size));
  return 0;
}
