// Scrambled PNG containers and bare PNG bodies.
#include "FuzzTarget.h"
#include "graphics/ImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CImageReader reader;
  reader.LoadScrambledPng(FuzzBytes(data, size));
  CImageReader::DecodePng(FuzzBytes(data, size));
  return 0;
}
