#include "platform/api/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <string_view>
#include <thread>

#include "platform/api/Path.h"

extern char** environ;

namespace {

IShellBackend* g_backend = nullptr;

// "scheme:..." with a scheme of two or more characters; "C:\..." is a drive, not a scheme.
bool IsAddress(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// An absolute path, so that no document can pass for an option of the opener.
std::string AbsoluteHostPath(const char* file) {
  std::string host = ToHostPath(file);
  if (host.empty() || host.front() != '/') host = GetCurrentDirectoryPath() + "/" + host;
  return host;
}

bool StartDesktopOpener(const std::string& target) {
  char opener[] = "xdg-open";
  std::string argument = target;
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may run as long as its program: it is reaped on a thread of its own.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

void SetShellBackend(IShellBackend* backend) { g_backend = backend; }

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char*, const char*, int) {
  if (!file || !*file || (operation && std::string_view(operation) != "open")) return Result(SE_ERR_NOASSOC);
  std::string target;
  if (IsAddress(file)) {
    target = file;
  } else {
    target = AbsoluteHostPath(file);
    if (!PathIsFile(file) && !PathIsDirectory(file)) return Result(SE_ERR_FILE_NOT_FOUND);
  }
  const bool opened = g_backend ? g_backend->OpenDocument(target) : StartDesktopOpener(target);
  return Result(opened ? 42 : SE_ERR_NOASSOC);
}
