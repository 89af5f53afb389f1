/*
 * Runs other programs as child processes behind Win32-style handles. CreateProcessA spawns the
 * child and wraps its pid in a kernel object; the wait and exit-code calls find that object again
 * through its handle and poll it with Reap. Reap is the one place that collects the child and
 * records its exit code.
 */
#include "platform/api/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/Path.h"

extern char** environ;

namespace {

struct StartedProcess final : KernelObject {
  explicit StartedProcess(pid_t started) : pid(started) {}
  // A program still running when its handle goes is left to run; one that
  // has ended is reaped.
  ~StartedProcess() override {
    if (!ended) Reap(WNOHANG);
  }
  // True once the process has ended (its exit code is then known).
  bool Reap(int options) {
    // A child can be collected only once, and the system may reuse its pid afterwards, so a
    // recorded end must never lead to another waitpid.
    if (ended) return true;
    int status = 0;
    pid_t result;
    do {
      result = ::waitpid(pid, &status, options);
    } while (result < 0 && errno == EINTR);
    // With WNOHANG a result of 0 means the child is still running; only its own pid means it was
    // collected.
    if (result != pid) return false;
    ended = true;
    // A program returning 3 gives 3; one killed by signal 9 gives 128 + 9 = 137.
    exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                 : 128u + static_cast<DWORD>(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return true;
  }

  pid_t pid;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
};

StartedProcess* ProcessOf(HANDLE handle) { return dynamic_cast<StartedProcess*>(KernelObjectOf(handle)); }

std::vector<std::string> SplitAtBlanks(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == ' ' || *p == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is emptied before the next word. Runs
      // of blanks add no empty words.
      word.clear();
    } else {
      word.push_back(*p);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

BOOL CreateProcessA(const char* applicationName, char* commandLine, void*, void*, BOOL, DWORD, void*, const char*,
                    STARTUPINFOA*, PROCESS_INFORMATION* processInformation) {
  if (!applicationName || !*applicationName || !processInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string program = ToHostPath(applicationName);
  std::vector<std::string> words = SplitAtBlanks(commandLine);
  std::vector<char*> argv;
  // argv holds bare pointers into program and words; neither may change or go away before the
  // spawn call returns.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno, so that result is what gets
  // translated.
  const int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    SetLastError(ErrorFromErrno(error));
    return FALSE;
  }
  *processInformation = {};
  processInformation->hProcess = ToHandle(new StartedProcess(pid));
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  StartedProcess* process = ProcessOf(handle);
  if (!process) return WAIT_FAILED;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!process->Reap(WNOHANG)) {
    // The process is checked before the clock, so a time of 0 still makes one check and returns
    // without sleeping.
    if (Clock::now() >= until) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WAIT_OBJECT_0;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
  StartedProcess* process = ProcessOf(handle);
  if (!process || !exitCode) return FALSE;
  // Polls first, so a caller that never waits still sees the program end.
  process->Reap(WNOHANG);
  *exitCode = process->exitCode;
  return TRUE;
}
