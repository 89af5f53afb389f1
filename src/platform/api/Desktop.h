// The desktop settings a game may ask for, kept in our own value store and
// never applied to the desktop: the "Windows folder" where a wallpaper file
// goes, the [Desktop] section of the user profile, and the wallpaper request.
#pragma once

#include <cstdint>
#include <string>

#include "platform/api/WinTypes.h"

constexpr UINT SPI_SETDESKWALLPAPER = 0x0014;
constexpr UINT SPIF_SENDWININICHANGE = 0x0002;

// The folder below the value store that stands for the Windows folder,
// made when it is missing; returns its length.
UINT GetWindowsDirectoryA(char* buffer, UINT size);
// Writes the key into the section of the user profile, the file win.ini of
// the value store; false when it cannot be written.
BOOL WriteProfileStringA(const char* section, const char* key, const char* value);
// The user profile's value, empty when absent.
std::string ReadUserProfileValue(const char* section, const char* key);
// SPI_SETDESKWALLPAPER remembers the path as the wallpaper asked for;
// other actions fail.
BOOL SystemParametersInfoA(UINT action, UINT param, void* value, UINT flags);
// The last wallpaper asked for, empty when none.
std::string RequestedWallpaper();
// The last-write time of a file (nanoseconds since the epoch); false when it does not exist.
bool GetFileLastWriteTime(const char* systemPath, std::uint64_t* time);
