// Thread priorities on the scheduler's nice scale of the thread. Lowering a
// thread's priority always works; raising it above normal needs a privilege
// the game usually lacks, and the call then fails as on a refused request.
#pragma once

#include "platform/api/WinTypes.h"

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

// A pseudo handle naming the calling thread.
HANDLE GetCurrentThread();
// Only the calling thread's pseudo handle is accepted.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
