#include "platform/headless/VirtualClock.h"

#include <algorithm>
#include <chrono>

CVirtualClock::CVirtualClock() : mainThread_(std::this_thread::get_id()) {}

void CVirtualClock::Advance(DWORD milliseconds) {
  for (DWORD i = 0; i < milliseconds; ++i) {
    DWORD now = now_.load() + 1;
    {
      std::lock_guard<std::mutex> lock(mutex_);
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
  std::unique_lock<std::mutex> lock(mutex_);
  moved_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                  [&] { return now_.load() - start >= milliseconds; });
}
