// One item of an archive in the signed form: name, file offset, size.
#pragma once

#include "archive/ArchiveLayout.h"
#include "platform/api/WinTypes.h"

struct ArchiveEntry {
  char name[archive_layout::kNameSize] = {};  // zero-padded, not necessarily terminated
  DWORD offset = 0;
  DWORD size = 0;
};
