// Raw image records with their pixel code and parts table.
#include "FuzzTarget.h"
#include "graphics/ImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CImageReader reader;
  reader.ReadRawImage(FuzzBytes(data, size));
  reader.LoadRawImage(FuzzBytes(data, size), true, 0);
  return 0;
}
