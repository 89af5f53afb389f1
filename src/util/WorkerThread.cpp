/*
 * Runs one routine on a std::thread and learns of its end through a flag shared with that thread.
 */
#include "util/WorkerThread.h"

#include <system_error>

namespace {
std::atomic<DWORD> g_nextThreadId{1};
}

CWorkerThread::~CWorkerThread() { Close(); }

bool CWorkerThread::Start(Routine routine, void* context) {
  Close();
  // Owned by both sides, since a detached thread may still set the flag after this object is gone.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  try {
    thread_ = std::thread([routine, context, finished] {
      routine(context);
      finished->store(true);
    });
  } catch (const std::system_error&) {
    return false;
  }
  finished_ = std::move(finished);
  threadId = g_nextThreadId.fetch_add(1);
  running = 1;
  return true;
}

bool CWorkerThread::IsFinished() {
  if (!thread_.joinable() || running != 1 || finished_->load()) {
    running = 0;
    return true;
  }
  return false;
}

void CWorkerThread::Close() {
  if (!thread_.joinable()) return;
  // Joining only after the flag is set keeps Close from waiting for a running routine.
  if (finished_->load()) thread_.join();
  else thread_.detach();
  finished_.reset();
}
