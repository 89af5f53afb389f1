// INI files read as the Windows profile-string reader does: section and key
// names match without case, blanks around names and values are dropped, one
// pair of quotes around a value is removed, a missing key gives the default
// and an empty value gives an empty string. Values keep the file's bytes, in
// whatever code page it was written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/api/WinTypes.h"

// The value of key in section of the INI text, or nothing when absent. The
// first section of that name and the first such key in it count.
std::optional<std::string> FindProfileValue(std::string_view iniText, std::string_view section, std::string_view key);

// Copies the value (or the default, less its trailing blanks) into buffer, cut
// to size - 1 bytes, and returns the number of bytes copied. A missing or
// unreadable file gives the default.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName);
