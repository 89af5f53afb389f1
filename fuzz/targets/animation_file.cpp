// Animation files: the templates and the cel sheet after them.
#include "FuzzTarget.h"
#include "graphics/CelAnimation.h"
#include "graphics/ImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CelAnimation templates[CImageReader::kMaxKadTemplates];
  CImageReader reader;
  reader.LoadKadImage(FuzzBytes(data, size), templates, 3);
  return 0;
}
