// Cursor, icon and animated cursor files.
#include "FuzzTarget.h"
#include "platform/api/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadCursorFile(FuzzBytes(data, size));
  return 0;
}
