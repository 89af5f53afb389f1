/*
 * Runs each timer event on a thread of its own that polls the clock and calls back when the delay
 * has passed. A table guarded by one mutex maps ids to live events, and whoever removes an event
 * from it, the finishing thread or timeKillEvent, also settles what becomes of the thread.
 */
#include "platform/api/MultimediaTimers.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/api/Clock.h"

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
// How often a waiting event looks at the clock and at its end.
constexpr DWORD kPollMs = 1;

struct TimerEvent {
  UINT id = 0;
  UINT delayMs = 0;
  bool periodic = false;
  LPTIMECALLBACK callback = nullptr;
  DWORD_PTR user = 0;
  std::atomic<bool> killed{false};
  std::thread thread;
};

std::mutex& EventsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<UINT, std::shared_ptr<TimerEvent>>& Events() {
  static std::map<UINT, std::shared_ptr<TimerEvent>> events;
  return events;
}

UINT NextId() {
  static std::atomic<UINT> next{1};
  UINT id = next++;
  // Zero is the failure result of timeSetEvent, so it is skipped when the counter wraps.
  if (id == 0) id = next++;
  return id;
}

// Waits until the clock has moved delayMs past start; false once killed.
bool WaitUntilDue(const TimerEvent& event, DWORD start) {
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  while (timeGetTime() - start < event.delayMs) {
    if (event.killed) return false;
    Sleep(kPollMs);
  }
  return !event.killed;
}

// Counts from the time the event was set, whenever its thread gets going.
void RunEvent(std::shared_ptr<TimerEvent> event, DWORD start) {
  do {
    if (!WaitUntilDue(*event, start)) return;
    // Advances from the due time, not from now, so slow callbacks cause no drift: set at 1000 with
    // a delay of 20, calls fall due at 1020, 1040 and 1060.
    start += event->delayMs;
    event->callback(event->id, 0, event->user, 0, 0);
  } while (event->periodic && !event->killed);
  // A one-shot event that has run is gone, as if it had been killed.
  std::lock_guard lock(EventsMutex());
  auto found = Events().find(event->id);
  // If timeKillEvent took the event out first, the thread is its to join or detach.
  if (found != Events().end() && found->second == event) {
    Events().erase(found);
    event->thread.detach();
  }
}

}  // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT capsSize) {
  if (!caps || capsSize < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period) {
  return period >= kPeriodMin && period <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

UINT timeSetEvent(UINT delayMs, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (!callback || (flags & ~TIME_PERIODIC) || delayMs < kPeriodMin || delayMs > kPeriodMax) return 0;
  auto event = std::make_shared<TimerEvent>();
  event->id = NextId();
  event->delayMs = delayMs;
  event->periodic = flags & TIME_PERIODIC;
  event->callback = callback;
  event->user = user;
  // Held until the thread handle is stored, so neither a quick callback killing its own event nor
  // the cleanup in RunEvent can reach the handle too early.
  std::lock_guard lock(EventsMutex());
  Events()[event->id] = event;
  event->thread = std::thread(RunEvent, event, timeGetTime());
  return event->id;
}

MMRESULT timeKillEvent(UINT timerId) {
  std::shared_ptr<TimerEvent> event;
  {
    std::lock_guard lock(EventsMutex());
    auto found = Events().find(timerId);
    if (found == Events().end()) return MMSYSERR_INVALPARAM;
    event = found->second;
    Events().erase(found);
  }
  // Done after the lock is released: a one-shot thread that is just ending needs the mutex, and
  // joining it while holding that would deadlock.
  event->killed = true;
  // A callback killing its own event cannot join the thread it runs on.
  if (event->thread.get_id() == std::this_thread::get_id()) {
    event->thread.detach();
  } else {
    event->thread.join();
  }
  return TIMERR_NOERROR;
}
