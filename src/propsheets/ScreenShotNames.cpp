/*
 * Builds numbered capture names and picks the one to write next. ChooseShotName tries
 * FindUnusedShotName first and turns to FindOldestShotName only when that finds nothing. Both walk
 * the numbers from 0 to GetMaxShotNumber and let BuildScreenShotName form and check each name, so
 * settings it rejects yield no name at all.
 */
#include "propsheets/ScreenShotNames.h"

#include <cstdio>
#include <cstring>

#include "platform/api/Desktop.h"
#include "util/FileUtilities.h"

namespace {

constexpr std::size_t kPathSize = 260;

// A prefix with a separator, a drive colon or a wildcard would name another
// folder or make the existence test match other files.
bool IsSafePrefix(const char* prefix) { return std::strpbrk(prefix, "\\/:*?") == nullptr; }

}  // namespace

long long GetMaxShotNumber(DWORD digits, bool hex) {
  if (digits < 1) return 0;
  const long long base = hex ? 16 : 10;
  long long max = 1;
  // Nine decimal digits give 999999999; ten, or eight hexadecimal ones, give -1. Leaving at the
  // first excess also keeps max from overflowing.
  for (DWORD i = 0; i < digits; ++i) {
    max *= base;
    if (max - 1 > 0x7FFFFFFFLL) return -1;
  }
  return max - 1;
}

std::optional<std::string> BuildScreenShotName(const std::string& folder, const ScreenShotSettings& settings, long long k) {
  const long long max = GetMaxShotNumber(settings.digits, settings.hexDigits != 0);
  // One byte more than the setting, so a prefix that fills its field still ends in a zero.
  char prefix[sizeof settings.prefix + 1] = {};
  std::memcpy(prefix, settings.prefix, sizeof settings.prefix);
  if (max < 0 || !IsSafePrefix(prefix)) return std::nullopt;
  char format[32];
  // Three decimal digits make the format "%s%s%03d.bmp". Folder and prefix are joined as they
  // stand, so the folder must bring its own trailing separator.
  std::snprintf(format, sizeof format, "%%s%%s%%0%u%c.bmp", static_cast<unsigned>(settings.digits),
                settings.hexDigits ? 'x' : 'd');
  char name[kPathSize];
  const int length = std::snprintf(name, sizeof name, format, folder.c_str(), prefix, static_cast<int>(k % (max + 1)));
  if (length < 0 || static_cast<std::size_t>(length) + 1 > sizeof name) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> FindUnusedShotName(const std::string& folder, const ScreenShotSettings& settings) {
  const long long max = GetMaxShotNumber(settings.digits, settings.hexDigits != 0);
  for (long long k = 0; k <= max; ++k) {
    auto name = BuildScreenShotName(folder, settings, k);
    // The number has a fixed width, so a name that fails for one k fails for the others too.
    if (!name) return std::nullopt;
    if (!FileExists(name->c_str())) return name;
  }
  return std::nullopt;
}

std::optional<std::string> FindOldestShotName(const std::string& folder, const ScreenShotSettings& settings) {
  const long long max = GetMaxShotNumber(settings.digits, settings.hexDigits != 0);
  std::optional<std::string> oldest;
  std::uint64_t oldestTime = 0;
  for (long long k = 0; k <= max; ++k) {
    auto name = BuildScreenShotName(folder, settings, k);
    std::uint64_t time = 0;
    if (!name || !GetFileLastWriteTime(name->c_str(), &time)) continue;
    // The strict comparison keeps the lowest number when two files have the same time.
    if (!oldest || time < oldestTime) {
      oldest = name;
      oldestTime = time;
    }
  }
  return oldest;
}

std::optional<std::string> ChooseShotName(const std::string& folder, const ScreenShotSettings& settings) {
  if (auto unused = FindUnusedShotName(folder, settings)) return unused;
  return FindOldestShotName(folder, settings);
}
