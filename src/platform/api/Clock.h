// The millisecond clock and Sleep. Every time the system reads comes from
// here, so the headless backend can run it as a virtual clock that tests step
// exactly. Values are unsigned 32-bit milliseconds that wrap.
#pragma once

#include "platform/api/WinTypes.h"

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// A thread that works on the clock beside the main thread (the threaded
// screen fade): a clock that the program moves itself (the headless one)
// moves on only once every such thread has seen the time, so the thread
// keeps pace however busy the machine is. The real clock needs nothing.
// Begin on the thread that starts it, before it starts; the new thread
// attaches first thing; End when it is done (on any thread).
using ClockPacedThreadId = int;
ClockPacedThreadId BeginClockPacedThread();
void AttachClockPacedThread(ClockPacedThreadId id);
void EndClockPacedThread(ClockPacedThreadId id);

// What a backend supplies. Without one the host's monotonic clock is used.
class IClockBackend {
 public:
  virtual ~IClockBackend() = default;
  virtual DWORD Milliseconds() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
  virtual ClockPacedThreadId BeginPacedThread() { return 0; }
  virtual void AttachPacedThread(ClockPacedThreadId) {}
  virtual void EndPacedThread(ClockPacedThreadId) {}
};

// Installs the clock every later call reads; null restores the host clock.
void SetClockBackend(IClockBackend* backend);
