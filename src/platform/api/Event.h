// Events in the manner of the Win32 kernel events the sound code waits on:
// manual-reset or auto-reset, signalled from any thread, waited on one at a
// time or several at once. Sound buffers signal them when the mix passes a
// notification position.
#pragma once

#include <span>

#include "platform/api/WinTypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr int WAIT_TIMEOUT_INDEX = -1;

class CEvent {
 public:
  CEvent(bool manualReset, bool initiallySet);
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;

  // True when the event was set within the time; an auto-reset event is
  // cleared by the wait that takes it.
  bool Wait(DWORD timeoutMs);
  // The index of the first set event (taking it when auto-reset), or
  // WAIT_TIMEOUT_INDEX when none was set within the time.
  static int WaitAny(std::span<CEvent* const> events, DWORD timeoutMs);

  // Whether some thread has ever blocked waiting on this event (a wait with a
  // time-out of 0 only polls): a consumer is then expected to take it and clear it.
  bool HasBeenWaitedOn() const;
  // Waits until some thread blocks waiting on this event, up to the time: a
  // thread started to take it is then ready for it.
  bool WaitUntilWaitedOn(DWORD timeoutMs) const;
  // Waits until the event is clear again (a consumer took it), up to the time.
  bool WaitUntilClear(DWORD timeoutMs) const;

 private:
  const bool manualReset_;
  bool set_;
  bool waitedOn_ = false;
};
