// Archive tables of the unsigned and signed kinds, and lookups in them.
#include <algorithm>

#include "FuzzTarget.h"
#include "archive/ArchiveEntryTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CArchiveEntryTable table;
  if (!table.Load(FuzzBytes(data, size))) return 0;
  for (const char* name : {"START", "BG01.PXD", "BG01", "A", "ZZZZZZZZZZZZ", ""}) table.Find(name);
  const LONG items = std::min<LONG>(table.ItemCount(), 1 << 16);
  for (LONG i = -1; i <= items; ++i) table.Item(i);
  return 0;
}
