// Every archive of one resource kind, in the order they override each other:
// the base name, its numbered variants (base1, base2, ... up to the first
// missing number) and then the same names with the language's suffix. A
// lookup asks them from the last to the first, so a higher number and a
// language suffix win. One item of a set is open at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveFile.h"

class CArchiveSet {
 public:
  CArchiveSet() = default;
  CArchiveSet(const CArchiveSet&) = delete;
  CArchiveSet& operator=(const CArchiveSet&) = delete;
  virtual ~CArchiveSet() { Clear(); }

  // Always true; count 0 means no archive of that base name was found.
  bool Build(const char* folder, const char* base);
  // The open file of the named item from the last archive that holds it, or
  // null (with a stop box unless quiet).
  CFile* Find(const char* name, bool quiet);
  void CloseItem();
  // The current item's; 0 or -1 when no item is current.
  UINT Read(void* buffer, UINT bytes);
  LONG GetLength();
  LONGLONG Seek(LONGLONG delta);
  // A handle from the last archive that holds the name (the caller closes
  // it), or INVALID_HANDLE_VALUE without a message.
  HANDLE OpenHandle(const char* name);
  // Size of the item of the last successful OpenHandle, 0 when none.
  DWORD GetHandleItemSize() const;
  void Clear();

  int count = 0;
  std::vector<std::unique_ptr<CArchiveFile>> archives;  // count slots, any may be null
  CArchiveFile* current = nullptr;
  CArchiveFile* handleArchive = nullptr;

 private:
  // Names of one group that exist in the folder: base, base1, ... + suffix.
  static int CountNames(const std::string& folder, const std::string& base, const char* suffix);
  void OpenNames(const std::string& folder, const std::string& base, const char* suffix, int first, int names);
};
