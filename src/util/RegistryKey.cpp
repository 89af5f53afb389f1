/*
 * Writes values under a registry root, through a key held open between calls or one opened for a
 * single write.
 */
#include "util/RegistryKey.h"

LONG CRegistryKey::Open(const char* subKey, DWORD access) {
  // The new handle goes into a local first, so a failed open leaves the earlier key usable.
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(root, subKey, 0, access, &opened);
  if (result == ERROR_SUCCESS) {
    Close();
    key = opened;
    openAccess = access;
  }
  return result;
}

void CRegistryKey::Close() {
  if (key) RegCloseKey(key);
  key = nullptr;
  openAccess = 0;
}

LONG CRegistryKey::SetValue(const char* name, DWORD type, const BYTE* data, DWORD size) {
  if (!key) return ERROR_INVALID_HANDLE;
  return RegSetValueExA(key, name, 0, type, data, size);
}

LONG CRegistryKey::WriteValue(const char* subKey, const char* name, DWORD type, const BYTE* data, DWORD size) {
  // A key that is already open is written to as it stands, subKey unused, and stays open.
  const bool wasClosed = key == nullptr;
  if (wasClosed) {
    const LONG opened = OpenForWrite(subKey);
    if (opened != ERROR_SUCCESS) return opened;
  }
  const LONG result = SetValue(name, type, data, size);
  if (wasClosed) Close();
  return result;
}
