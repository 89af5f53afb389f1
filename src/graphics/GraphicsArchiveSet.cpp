#include "graphics/GraphicsArchiveSet.h"

#include <vector>

bool CGraphicsArchiveSet::ReadItem(const char* name, bool quiet, std::vector<BYTE>& bytes) {
  if (Find(name, quiet) == nullptr) return false;
  // The whole item is read once and every reader works on the same bytes,
  // which stands for seeking back to the item's start between readers.
  const LONG length = GetLength();
  bool ok = length >= 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(length));
    ok = length == 0 || Read(bytes.data(), static_cast<UINT>(length)) == static_cast<UINT>(length);
  }
  CloseItem();
  return ok;
}

std::unique_ptr<CSurface> CGraphicsArchiveSet::LoadImageByName(const char* name, bool quiet) {
  std::vector<BYTE> bytes;
  if (!ReadItem(name, quiet, bytes)) return nullptr;
  return LoadAnyImage(bytes);
}

std::unique_ptr<CSurface> CGraphicsArchiveSet::Load8BitImageByName(const char* name) {
  std::vector<BYTE> bytes;
  if (!ReadItem(name, false, bytes)) return nullptr;
  return Load8BitImage(bytes);
}
