// The numbered names of screen captures: the prefix, the number in a fixed
// number of decimal or lower-case hexadecimal digits, ".bmp". A folder gets
// its first unused name, or when every number is taken the oldest file's.
#pragma once

#include <optional>
#include <string>

#include "interpreter/ScreenShotSettings.h"
#include "platform/api/WinTypes.h"

// 16^digits - 1 or 10^digits - 1; 0 below one digit; -1 when the largest
// number would not fit a signed 32-bit value.
long long GetMaxShotNumber(DWORD digits, bool hex);
// The name of number k (taken modulo max + 1); none when it would not fit 260
// bytes or the prefix could leave the folder or match other files.
std::optional<std::string> BuildScreenShotName(const std::string& folder, const ScreenShotSettings& settings, long long k);
std::optional<std::string> FindUnusedShotName(const std::string& folder, const ScreenShotSettings& settings);
std::optional<std::string> FindOldestShotName(const std::string& folder, const ScreenShotSettings& settings);
std::optional<std::string> ChooseShotName(const std::string& folder, const ScreenShotSettings& settings);
