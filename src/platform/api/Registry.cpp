/*
 * Maps registry calls onto folders and files. RegOpenKeyExA turns a key path into a host folder,
 * checks that it exists and returns a heap record holding it; RegSetValueExA writes one file in
 * that folder, and RegCloseKey frees the record. HKEY_CURRENT_USER is a static record recognised
 * by its address, and its folder is worked out from the environment at each use.
 */
#include "platform/api/Registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/api/Path.h"

struct RegistryKeyRecord {
  std::string folder;  // host folder; empty for a root
};

namespace {

RegistryKeyRecord g_currentUser;

// A key or value name may not step out of its folder.
bool IsSafeName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::string RootFolder(HKEY root) {
  if (root == HKEY_CURRENT_USER) return RegistryStoreFolder();
  return root ? root->folder : std::string();
}

// root folder + the key's components, or empty when a component is refused.
std::string KeyFolderBelow(const std::string& rootFolder, std::string_view subKey) {
  std::string path = rootFolder;
  size_t start = 0;
  while (start <= subKey.size()) {
    size_t end = subKey.find('\\', start);
    if (end == std::string_view::npos) end = subKey.size();
    const std::string_view component = subKey.substr(start, end - start);
    if (!component.empty()) {
      // One refused component rejects the whole key. Empty ones are skipped, so doubled or
      // trailing backslashes do no harm.
      if (!IsSafeName(component)) return {};
      path += '/';
      path += component;
    }
    start = end + 1;
  }
  return ToHostPath(path);
}

bool WriteAll(int fd, const BYTE* data, DWORD size) {
  DWORD done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    // A signal may interrupt the call before anything is written; it is simply repeated. A short
    // write continues from done.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<DWORD>(n);
  }
  return true;
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

std::string RegistryStoreFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
  if (config && *config == '/') return std::string(config) + "/storylathe";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/storylathe";
}

std::string RegistryKeyFolder(const std::string& subKey) { return KeyFolderBelow(RegistryStoreFolder(), subKey); }

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD /*options*/, DWORD /*access*/, HKEY* result) {
  if (!result || !root) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const std::string folder = KeyFolderBelow(RootFolder(root), subKey ? subKey : "");
  if (folder.empty()) return ERROR_INVALID_PARAMETER;
  if (!PathIsDirectory(folder)) return ERROR_FILE_NOT_FOUND;
  *result = new RegistryKeyRecord{folder};
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD /*reserved*/, DWORD /*type*/, const BYTE* data,
                    DWORD size) {
  // Values need an opened key, not the root itself. Null data is accepted with size 0 and gives an
  // empty file.
  if (!key || key == HKEY_CURRENT_USER || !valueName || !IsSafeName(valueName) || (!data && size))
    return ERROR_INVALID_PARAMETER;
  const std::string target = ToHostPath(key->folder + "/" + valueName);
  // Kept in the same folder, because rename cannot cross file systems.
  const std::string temporary = key->folder + "/." + valueName + ".new";
  // A new file renamed over the old one: a reader never sees half a value.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return static_cast<LONG>(ErrorFromErrno(errno));
  const bool written = WriteAll(fd, data, size);
  const int writeErrno = errno;
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    // close may change errno, so a failed write reports the value saved before it.
    const int err = written ? errno : writeErrno;
    ::unlink(temporary.c_str());
    return static_cast<LONG>(ErrorFromErrno(err ? err : EIO));
  }
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // The root is a static record and must not be deleted.
  if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_PARAMETER;
  delete key;
  return ERROR_SUCCESS;
}
