/*
 * Keeps events as plain flags behind one process-wide mutex and wakes waiters through one shared
 * condition, after which each waiter tests its own predicate again. Wait is the one-element case
 * of WaitAny, which marks its events as waited on and clears an auto-reset event it takes.
 * WaitUntilWaitedOn and WaitUntilClear watch for exactly those two changes, so they are broadcast
 * just as Set is.
 */
#include "platform/api/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// One lock and one condition for every event: a wait on several events then
// needs no lock ordering, and the few events of the program make the shared
// wake-ups cheap.
std::mutex& EventMutex() {
  static std::mutex mutex;
  return mutex;
}

std::condition_variable& EventCondition() {
  static std::condition_variable condition;
  return condition;
}

// Waits on the shared condition until ready() holds; INFINITE waits forever.
template <typename Ready>
bool WaitFor(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, Ready ready) {
  if (timeoutMs == INFINITE) {
    EventCondition().wait(lock, ready);
    return true;
  }
  return EventCondition().wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

CEvent::CEvent(bool manualReset, bool initiallySet) : manualReset_(manualReset), set_(initiallySet) {}

void CEvent::Set() {
  {
    std::lock_guard lock(EventMutex());
    set_ = true;
  }
  EventCondition().notify_all();
}

void CEvent::Reset() {
  {
    std::lock_guard lock(EventMutex());
    set_ = false;
  }
  EventCondition().notify_all();
}

bool CEvent::IsSet() const {
  std::lock_guard lock(EventMutex());
  return set_;
}

bool CEvent::Wait(DWORD timeoutMs) {
  CEvent* self = this;
  return WaitAny(std::span<CEvent* const>(&self, 1), timeoutMs) == 0;
}

int CEvent::WaitAny(std::span<CEvent* const> events, DWORD timeoutMs) {
  std::unique_lock lock(EventMutex());
  if (timeoutMs != 0) {
    // The broadcast wakes WaitUntilWaitedOn, but the mutex stays held until the wait below gives
    // it up, so that thread goes on only once this one is blocked or finished.
    bool first = false;
    for (CEvent* event : events) {
      first = first || !event->waitedOn_;
      event->waitedOn_ = true;
    }
    if (first) EventCondition().notify_all();
  }
  int found = WAIT_TIMEOUT_INDEX;
  auto anySet = [&] {
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i]->set_) {
        found = static_cast<int>(i);
        return true;
      }
    }
    return false;
  };
  if (!WaitFor(lock, timeoutMs, anySet)) return WAIT_TIMEOUT_INDEX;
  // The flag is cleared under the lock that found it set, so one Set releases one waiter of an
  // auto-reset event; the others wake, see it clear and wait on.
  if (!events[found]->manualReset_) {
    events[found]->set_ = false;
    lock.unlock();
    EventCondition().notify_all();
  }
  return found;
}

bool CEvent::HasBeenWaitedOn() const {
  std::lock_guard lock(EventMutex());
  return waitedOn_;
}

bool CEvent::WaitUntilClear(DWORD timeoutMs) const {
  std::unique_lock lock(EventMutex());
  return WaitFor(lock, timeoutMs, [this] { return !set_; });
}

bool CEvent::WaitUntilWaitedOn(DWORD timeoutMs) const {
  std::unique_lock lock(EventMutex());
  return WaitFor(lock, timeoutMs, [this] { return waitedOn_; });
}
