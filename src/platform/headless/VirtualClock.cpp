#include "platform/headless/VirtualClock.h"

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
    return;
  }
  DWORD start = now_.load();
  std::unique_lock<std::mutex> lock(mutex_);
  moved_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                  [&] { return now_.load() - start >= milliseconds; });
}
