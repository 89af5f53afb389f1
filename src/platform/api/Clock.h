// The millisecond clock and Sleep. Every time the system reads comes from
// here, so the headless backend can run it as a virtual clock that tests step
// exactly. Values are unsigned 32-bit milliseconds that wrap.
#pragma once

#include "platform/api/WinTypes.h"

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// What a backend supplies. Without one the host's monotonic clock is used.
class IClockBackend {
 public:
  virtual ~IClockBackend() = default;
  virtual DWORD Milliseconds() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
};

// Installs the clock every later call reads; null restores the host clock.
void SetClockBackend(IClockBackend* backend);
