// Rule pictures of the rule transitions (8-bit bitmaps).
#include "FuzzTarget.h"
#include "graphics/effects/RuleImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CRuleImage::Read(FuzzBytes(data, size));
  return 0;
}
