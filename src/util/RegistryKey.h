// A registry key opened for writing values (the registry is never read).
#pragma once

#include "platform/api/Registry.h"

class CRegistryKey {
 public:
  explicit CRegistryKey(HKEY root) : root(root) {}
  ~CRegistryKey() { Close(); }
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  // The system error code; 0 when the key is open.
  LONG Open(const char* subKey, DWORD access);
  LONG OpenForWrite(const char* subKey) { return Open(subKey, KEY_WRITE); }
  void Close();
  LONG SetValue(const char* name, DWORD type, const BYTE* data, DWORD size);
  // Opens subKey for the one value when the key is closed, and closes it again.
  LONG WriteValue(const char* subKey, const char* name, DWORD type, const BYTE* data, DWORD size);
  LONG WriteValueAt(const char* subKey, const char* name, const BYTE* data, DWORD size, DWORD type) {
    return WriteValue(subKey, name, type, data, size);
  }

  HKEY root;
  DWORD openAccess = 0;
  HKEY key = nullptr;
};
