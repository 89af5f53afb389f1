/*
 * Maps five priority steps onto nice values of the calling thread, five nice units apart and with
 * the sign reversed, so the highest step, 2, becomes nice -10.
 */
#include "platform/api/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/api/LastError.h"

namespace {

constexpr int kNiceStep = 5;
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

id_t ThreadId() { return static_cast<id_t>(::gettid()); }

}  // namespace

HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (thread != kCurrentThread || priority < THREAD_PRIORITY_LOWEST || priority > THREAD_PRIORITY_HIGHEST) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (::setpriority(PRIO_PROCESS, ThreadId(), -priority * kNiceStep) != 0) {
    SetLastError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (thread != kCurrentThread) return THREAD_PRIORITY_NORMAL;
  // A nice value of -1 is a valid result of getpriority, so only errno, cleared beforehand, can
  // tell it from a failure.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, ThreadId());
  if (errno != 0) return THREAD_PRIORITY_NORMAL;
  return -nice / kNiceStep;
}
