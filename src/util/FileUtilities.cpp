/*
 * Counts the files matching a pattern, and creates a folder path from the outermost folder
 * inwards.
 */
#include "util/FileUtilities.h"

#include <cstring>
#include <string>

#include "platform/api/Path.h"

namespace {
constexpr size_t kPathBufferSize = 520;
}

int CountMatchingFiles(const char* pattern) {
  if (!pattern) return 0;
  int count = 0;
  for (const FoundEntry& entry : FindMatchingEntries(pattern))
    if (!entry.isDirectory) ++count;
  return count;
}

bool FileExists(const char* pattern) { return CountMatchingFiles(pattern) != 0; }

bool MakeDirectories(const char* path) {
  if (!path || std::strlen(path) >= kPathBufferSize) return false;
  std::string prefix;
  for (const char* p = path;; ++p) {
    if (*p == '\\' || *p == '\0') {
      // For "a\b" this makes "a", then "a\b"; a folder already there is no failure.
      if (!CreateDirectoryA(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
      // A trailing backslash also ends the walk.
      if (*p == '\0' || p[1] == '\0') return true;
    }
    prefix += *p;
  }
}
