/*
 * Holds the chosen program folder in a global string guarded by a mutex; while it is empty, each
 * query falls back to the executable's folder.
 */
#include "platform/api/ProgramFolder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_programFolder;

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string GetExecutableFolder() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the path is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // For "/game" the slash is at 0, and cutting there would leave nothing.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void SetProgramFolder(const std::string& hostPath) {
  std::string folder;
  if (!hostPath.empty()) {
    char* resolved = ::realpath(hostPath.c_str(), nullptr);
    // A path that cannot be resolved is kept as given.
    folder = resolved ? resolved : hostPath;
    std::free(resolved);
  }
  std::lock_guard lock(g_mutex);
  g_programFolder = WithoutTrailingSlash(folder);
}

std::string GetProgramFolder() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_programFolder.empty()) return g_programFolder;
  }
  return GetExecutableFolder();
}
