// The archives of the image kind joined with the image readers: every picture
// is loaded by name through here, and the readers are tried in their fixed
// order on the same item whatever its extension.
#pragma once

#include <memory>

#include "archive/ArchiveSet.h"
#include "graphics/ImageReader.h"

class CGraphicsArchiveSet : public CArchiveSet, public CImageReader {
 public:
  CGraphicsArchiveSet() = default;
  ~CGraphicsArchiveSet() override = default;

  // Tag-headed, raw record, then scrambled PNG; null when the name is
  // missing (a message unless quiet) or no reader accepts the item.
  std::unique_ptr<CSurface> LoadImageByName(const char* name, bool quiet);
  // Hit masks: only 256G images, returned as the 8-bit surface.
  std::unique_ptr<CSurface> Load8BitImageByName(const char* name);
  // The found item's bytes; the item is closed afterwards.
  bool ReadItem(const char* name, bool quiet, std::vector<BYTE>& bytes);
};
