// One extra thread of the game: start it, ask whether it has finished, let go
// of it.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "platform/api/WinTypes.h"

class CWorkerThread {
 public:
  using Routine = DWORD (*)(void* context);

  CWorkerThread() = default;
  ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // Lets go of a thread from an earlier run, then runs routine(context) on a
  // new thread; false when none could be made.
  bool Start(Routine routine, void* context);
  // True (and running cleared) when no thread was started or it has returned.
  bool IsFinished();
  // Lets go of the thread; one still running goes on by itself.
  void Close();

  DWORD running = 0;
  DWORD threadId = 0;

 private:
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> finished_;
};
