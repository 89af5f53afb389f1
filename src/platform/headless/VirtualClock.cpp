#include "platform/headless/VirtualClock.h"

#include <algorithm>
#include <chrono>

namespace {
// The paced thread this thread is, or 0.
thread_local ClockPacedThreadId t_pacedId = 0;
}  // namespace

CVirtualClock::CVirtualClock() : mainThread_(std::this_thread::get_id()) {}

DWORD CVirtualClock::Milliseconds() {
  const DWORD now = now_.load();
  if (t_pacedId != 0) MarkSeen(now);
  return now;
}

void CVirtualClock::MarkSeen(DWORD until) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = pacedSeen_.find(t_pacedId);
    if (found == pacedSeen_.end()) return;
    if (static_cast<LONG>(until - found->second) > 0) found->second = until;
  }
  moved_.notify_all();
}

ClockPacedThreadId CVirtualClock::BeginPacedThread() {
  std::lock_guard<std::mutex> lock(mutex_);
  const ClockPacedThreadId id = nextPacedId_++;
  // Not started yet: it has seen nothing, so the clock waits for its start.
  pacedSeen_[id] = now_.load() - 1;
  return id;
}

void CVirtualClock::AttachPacedThread(ClockPacedThreadId id) {
  t_pacedId = id;
  MarkSeen(now_.load());
}

void CVirtualClock::EndPacedThread(ClockPacedThreadId id) {
  if (t_pacedId == id) t_pacedId = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pacedSeen_.erase(id);
  }
  moved_.notify_all();
}

void CVirtualClock::WaitForPacedThreads(std::unique_lock<std::mutex>& lock) {
  const DWORD now = now_.load();
  auto allSeen = [&] {
    for (const auto& [id, seen] : pacedSeen_) {
      if (static_cast<LONG>(now - seen) > 0) return false;
    }
    return true;
  };
  if (moved_.wait_for(lock, std::chrono::milliseconds(kPacedThreadPatienceMs), allSeen)) return;
  std::erase_if(pacedSeen_, [&](const auto& entry) { return static_cast<LONG>(now - entry.second) > 0; });
}

void CVirtualClock::Advance(DWORD milliseconds) {
  for (DWORD i = 0; i < milliseconds; ++i) {
    DWORD now = now_.load() + 1;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!pacedSeen_.empty()) WaitForPacedThreads(lock);
      now_.store(now);
    }
    moved_.notify_all();
    // An observer that itself sleeps or pumps must not recurse into itself.
    if (observer_ && !inObserver_) {
      inObserver_ = true;
      observer_(now);
      inObserver_ = false;
    }
  }
}

void CVirtualClock::Sleep(DWORD milliseconds) {
  if (OnMainThread()) {
    Advance(milliseconds);
    // A thread the main thread sleeps to wait for (the music transitions'
    // worker, the threaded fade) gets a slice of real time too, or the
    // virtual clock would run far ahead of it.
    const DWORD realMicroseconds = std::min<DWORD>(milliseconds, 500) * kRealMicrosecondsPerSleptMs;
    std::this_thread::sleep_for(std::chrono::microseconds(realMicroseconds));
    return;
  }
  DWORD start = now_.load();
  // Asleep, a paced thread has nothing to see before it wakes.
  if (t_pacedId != 0 && milliseconds > 0) MarkSeen(start + milliseconds - 1);
  std::unique_lock<std::mutex> lock(mutex_);
  moved_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                  [&] { return now_.load() - start >= milliseconds; });
}
