// The registry as this system uses it: write-only. Each value is one binary
// file under the user's configuration folder, at
// <config>/storylathe/<root>/<key path>/<value name>; a key exists when its
// folder exists. Keys are opened, never created here, so a game writes its
// values only where the player (or an installer) made the key's folder.
#pragma once

#include <string>

#include "platform/api/LastError.h"
#include "platform/api/WinTypes.h"

struct RegistryKeyRecord;
using HKEY = RegistryKeyRecord*;

extern const HKEY HKEY_CURRENT_USER;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_WRITE = 0x20006;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when the key's folder is missing, or
// ERROR_INVALID_PARAMETER for a name that could leave the store ("..").
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
// Writes the value's bytes as its whole file, replacing an older value.
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegCloseKey(HKEY key);

// The store's folder: $XDG_CONFIG_HOME/storylathe, else ~/.config/storylathe.
std::string RegistryStoreFolder();
// The host folder of a key below HKEY_CURRENT_USER, whether it exists or not
// (empty for a name the store refuses).
std::string RegistryKeyFolder(const std::string& subKey);
