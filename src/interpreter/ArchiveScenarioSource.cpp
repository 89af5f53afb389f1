#include "interpreter/ArchiveScenarioSource.h"

bool CArchiveScenarioSource::ReadScenario(const char* name, std::vector<BYTE>& bytes) {
  // A missing name gets the set's own "Fail to open" box.
  if (!set.Find(name, false)) return false;
  const LONG length = set.GetLength();
  bool complete = false;
  if (length >= 0) {
    bytes.assign(static_cast<std::size_t>(length), 0);
    complete = set.Read(bytes.data(), static_cast<UINT>(length)) == static_cast<UINT>(length);
  }
  set.CloseItem();
  return complete;
}
