// The start-up configuration's profile text.
#include <string_view>

#include "FuzzTarget.h"
#include "platform/api/Profile.h"

// Treats the raw input as profile text, bounded by its length alone, and looks up named keys, an
// empty key and an empty section.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"TITLE", "LANGUAGE", "COMPANY", "KEY", "BGMTYPE", "ICON", "HELP", ""})
    FindProfileValue(text, "StartUpInfo", key);
  FindProfileValue(text, "", "TITLE");
  return 0;
}
