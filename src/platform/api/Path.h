// Paths as the system writes them: Windows style, with ".\" prefixes and
// backslashes, naming game data whose case was mixed freely on Windows. The
// layer turns them into host paths and resolves each existing component
// without regard to case, so "DATA\Title.PXD" finds "data/TITLE.pxd".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/api/LastError.h"
#include "platform/api/WinTypes.h"

// Host path for a system path. Components that exist on disk take their
// on-disk spelling (an exact match wins over a case-folded one); the first
// component that does not exist and everything after it are kept as given,
// so the result also names files about to be created.
std::string ToHostPath(std::string_view systemPath);

// Byte comparison with A-Z folded to a-z and every other byte left alone,
// the ordering of the C runtime's case-insensitive compare.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

// Windows wildcard match of one name ('*' any run, '?' one character), without
// case; a name without '.' also matches as if it ended in one, so "NAME.*"
// finds "NAME".
bool MatchesWildcard(std::string_view pattern, std::string_view name);

struct FoundEntry {
  std::string name;  // on-disk spelling
  bool isDirectory = false;
  unsigned long long size = 0;
};

// The entries of the pattern's folder whose names match its last component,
// in case-folded name order (our fixed stand-in for the directory enumeration
// order). "." and ".." are never listed.
std::vector<FoundEntry> FindMatchingEntries(std::string_view systemPattern);

bool PathIsDirectory(std::string_view systemPath);
bool PathIsFile(std::string_view systemPath);

// The process's current folder: what ".\" and relative paths start from.
BOOL SetCurrentDirectoryA(const char* systemPath);
std::string GetCurrentDirectoryPath();

// Folder creation; false with the reason in the last error (ERROR_ALREADY_EXISTS
// when the folder is there already).
BOOL CreateDirectoryA(const char* systemPath, void* securityAttributes);
BOOL DeleteFileA(const char* systemPath);
