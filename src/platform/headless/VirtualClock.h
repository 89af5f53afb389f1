// The headless clock: starts at 0 and moves only when the run moves it (an
// idle step, an event pump, a Sleep on the main thread), so every run with the
// same input sees the same times.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/api/Clock.h"

class CVirtualClock final : public IClockBackend {
 public:
  CVirtualClock();

  DWORD Milliseconds() override;
  // On the main thread Sleep moves the clock and then pauses for a fiftieth
  // of the time in real time (for other threads to keep pace); another
  // thread waits until the main thread has moved it that far (or as long in
  // real time, so a thread being joined by the main thread cannot hold it up
  // for ever).
  void Sleep(DWORD milliseconds) override;

  // Paced threads: each step of the clock waits until every paced thread has
  // read the time it stands at (or sleeps past it). A thread that does not
  // look for a long while in real time (blocked on something the main
  // thread holds) is let go, so a mistake costs speed, never a hang.
  ClockPacedThreadId BeginPacedThread() override;
  void AttachPacedThread(ClockPacedThreadId id) override;
  void EndPacedThread(ClockPacedThreadId id) override;

  // Moves the clock forward millisecond by millisecond, calling the observer at
  // each new value, so scripted events and frame captures fall at their exact time.
  void Advance(DWORD milliseconds);
  void SetObserver(std::function<void(DWORD now)> observer) { observer_ = std::move(observer); }
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  static constexpr DWORD kRealMicrosecondsPerSleptMs = 20;
  static constexpr DWORD kPacedThreadPatienceMs = 5000;
  void WaitForPacedThreads(std::unique_lock<std::mutex>& lock);
  void MarkSeen(DWORD until);
  std::atomic<DWORD> now_{0};
  std::thread::id mainThread_;
  std::function<void(DWORD)> observer_;
  std::mutex mutex_;
  std::condition_variable moved_;
  bool inObserver_ = false;
  // The time each paced thread has seen, by id.
  std::map<ClockPacedThreadId, DWORD> pacedSeen_;
  ClockPacedThreadId nextPacedId_ = 1;
};
