/*
 * Turns Windows-style paths into host paths and builds the file calls on top of that. A path is
 * split into components, and each is matched against the disk, first exactly, then without case
 * through cached folder listings, then again as UTF-8 if it has high bytes. Wildcard searches take
 * their names from the same listings. The cache is shared by the whole process and guarded by its
 * own mutex.
 */
#include "platform/api/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <ctime>

#include "platform/api/CodePage.h"

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasHighBytes(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

struct SplitPath {
  bool absolute = false;
  bool trailingSlash = false;
  std::vector<std::string> components;
};

// Accepts both kinds of slash and drops empty components: "a\\b/" with a doubled backslash gives
// "a" and "b" with trailingSlash set.
SplitPath Split(std::string_view systemPath) {
  std::string text(systemPath);
  std::replace(text.begin(), text.end(), '\\', '/');
  SplitPath split;
  split.absolute = !text.empty() && text.front() == '/';
  split.trailingSlash = !text.empty() && text.back() == '/';
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) split.components.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return split;
}

// An empty dir yields the bare name, so relative paths do not turn into absolute ones.
std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Looks at the entry itself, so a symbolic link counts even when its target is gone.
bool Exists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// Directory listings, kept per absolute folder and re-read when the folder's
// modification time moves, so repeated lookups in a large data folder do not
// list it again each time. A listing read within a second of the folder's last
// change is not trusted: the file system's clock is coarse, and a second change
// in the same tick would keep the same time.
class ListingCache {
 public:
  // The on-disk name in dir that equals wanted without case, or empty.
  std::string FindNoCase(const std::string& dir, const std::string& wanted) {
    std::lock_guard lock(mutex_);
    const Listing* listing = Get(dir);
    if (!listing) return {};
    for (const std::string& name : listing->names)
      if (EqualNoCase(name, wanted)) return name;
    return {};
  }

  // Returns a copy, because the listing may be replaced as soon as the mutex is released.
  std::vector<std::string> Names(const std::string& dir) {
    std::lock_guard lock(mutex_);
    const Listing* listing = Get(dir);
    return listing ? listing->names : std::vector<std::string>();
  }

 private:
  struct Listing {
    struct timespec mtime {};
    bool settled = false;  // read at least a second after the folder last changed
    std::vector<std::string> names;  // case-folded order
  };

  // A relative folder names another place after the current directory changes, so the cache is
  // keyed by the absolute path.
  static std::string AbsoluteKey(const std::string& dir) {
    if (!dir.empty() && dir.front() == '/') return dir;
    return Join(GetCurrentDirectoryPath(), dir);
  }

  // Call with mutex_ held, and use the result only while it is: the pointer leads into cache_, and
  // a later Reload of the same folder replaces what it points to.
  const Listing* Get(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    const std::string key = AbsoluteKey(dir);
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.settled && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
      return &it->second;
    return Reload(key, dir, st.st_mtim);
  }

  // The modification time was taken before the folder is read, so a change during the reading
  // shows up as a newer time at the next lookup.
  const Listing* Reload(const std::string& key, const std::string& dir, const struct timespec& mtime) {
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) return nullptr;
    Listing listing;
    listing.mtime = mtime;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Compares whole seconds: for a folder changed in second 100, a listing read in second 101 is
    // used once and read again next time, while one read in second 102 is kept.
    listing.settled = now.tv_sec > mtime.tv_sec + 1;
    while (const dirent* entry = ::readdir(handle)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") listing.names.push_back(std::move(name));
    }
    ::closedir(handle);
    // Names that differ only in case are ordered by their bytes, so FindNoCase picks the same one
    // each time: "A.txt" before "a.txt".
    std::sort(listing.names.begin(), listing.names.end(), [](const std::string& a, const std::string& b) {
      int c = CompareNoCase(a, b);
      return c != 0 ? c < 0 : a < b;
    });
    Listing& slot = cache_[key];
    slot = std::move(listing);
    return &slot;
  }

  std::mutex mutex_;
  std::map<std::string, Listing> cache_;
};

ListingCache& Listings() {
  static ListingCache cache;
  return cache;
}

// The on-disk spelling of one component of dir, or empty when there is none.
std::string ResolveComponent(const std::string& dir, const std::string& component) {
  // An empty dir stands for the current folder, which must be named "." to be listed.
  const std::string listingDir = dir.empty() ? "." : dir;
  // An exact name is settled by one file system call, without listing the folder.
  if (Exists(Join(dir, component))) return component;
  std::string found = Listings().FindNoCase(listingDir, component);
  if (found.empty() && HasHighBytes(component)) {
    // Names typed on Windows arrive in the ANSI code page; the disk holds UTF-8.
    std::string utf8 = ConvertToUtf8(GetACP(), component);
    if (Exists(Join(dir, utf8))) return utf8;
    found = Listings().FindNoCase(listingDir, utf8);
  }
  return found;
}

bool StatPath(std::string_view systemPath, struct stat& st) {
  return ::stat(ToHostPath(systemPath).c_str(), &st) == 0;
}

// Matches from left to right and remembers only the latest '*'. On a mismatch that star swallows
// one more character and matching resumes behind it. With "*ab" and "aab", the first try fails at
// the second 'a'; the star then takes the first 'a' and "ab" fits the rest.
bool MatchFrom(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// Bytes are compared unsigned, so those from 0x80 up sort after ASCII. Folding to lower case puts
// '_' before the letters. If one string begins the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
    const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (MatchFrom(pattern, name)) return true;
  if (name.find('.') != std::string_view::npos) return false;
  return MatchFrom(pattern, std::string(name) + ".");
}

std::string ToHostPath(std::string_view systemPath) {
  const SplitPath split = Split(systemPath);
  std::string result = split.absolute ? "/" : "";
  // Once a component is missing nothing below it can exist, so the rest is copied without lookups.
  // If only "data" is there, ".\DATA\New\x.sav" becomes "data/New/x.sav".
  bool resolving = true;
  for (const std::string& component : split.components) {
    if (component == ".") continue;
    std::string name = component;
    // ".." is passed on for the host to follow, and lookups continue in the folder it leads to.
    if (component != ".." && resolving) {
      std::string found = ResolveComponent(result, component);
      if (found.empty()) resolving = false;
      else name = std::move(found);
    }
    result = Join(result, name);
  }
  // Reached when nothing but "." components were given, or nothing at all: ".\" becomes "./".
  if (result.empty()) return std::string(split.trailingSlash ? "./" : ".");
  if (split.trailingSlash && result.back() != '/') result.push_back('/');
  return result;
}

std::vector<FoundEntry> FindMatchingEntries(std::string_view systemPattern) {
  std::string text(systemPattern);
  std::replace(text.begin(), text.end(), '\\', '/');
  const size_t slash = text.rfind('/');
  // The slash stays with the folder, so a pattern directly under the root searches "/" and not the
  // current folder.
  const std::string folderPart = slash == std::string::npos ? std::string(".") : text.substr(0, slash + 1);
  const std::string namePattern = slash == std::string::npos ? text : text.substr(slash + 1);
  std::vector<FoundEntry> found;
  // A pattern that ends in a slash names no entries, so nothing is found.
  if (namePattern.empty()) return found;
  const std::string folder = ToHostPath(folderPart);
  for (const std::string& name : Listings().Names(folder)) {
    if (!MatchesWildcard(namePattern, name)) continue;
    struct stat st;
    // An entry that has vanished since the listing was read, or a link without a target, is left
    // out.
    if (::stat(Join(folder, name).c_str(), &st) != 0) continue;
    found.push_back({name, S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size)});
  }
  return found;
}

bool PathIsDirectory(std::string_view systemPath) {
  struct stat st;
  return StatPath(systemPath, st) && S_ISDIR(st.st_mode);
}

bool PathIsFile(std::string_view systemPath) {
  struct stat st;
  return StatPath(systemPath, st) && S_ISREG(st.st_mode);
}

BOOL SetCurrentDirectoryA(const char* systemPath) {
  if (!systemPath || ::chdir(ToHostPath(systemPath).c_str()) != 0) {
    // errno describes a failure only if the system call ran, so a null path gets a code of its
    // own.
    SetLastError(systemPath ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

std::string GetCurrentDirectoryPath() {
  std::string buffer(256, '\0');
  // Doubles the buffer until the path fits; any other failure falls back to ".".
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

BOOL CreateDirectoryA(const char* systemPath, void* /*securityAttributes*/) {
  // The process's umask narrows these permissions.
  if (!systemPath || ::mkdir(ToHostPath(systemPath).c_str(), 0777) != 0) {
    SetLastError(systemPath ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileA(const char* systemPath) {
  if (!systemPath || ::unlink(ToHostPath(systemPath).c_str()) != 0) {
    SetLastError(systemPath ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
