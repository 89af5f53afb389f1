/*
 * Forwards each clock, sleep and thread-pacing call to the backend that g_clock points to at that
 * moment, at first the host clock.
 */
#include "platform/api/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class HostClock final : public IClockBackend {
 public:
  DWORD Milliseconds() override {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days; compare times by
    // unsigned subtraction.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(DWORD milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

HostClock g_hostClock;
std::atomic<IClockBackend*> g_clock{&g_hostClock};

}  // namespace

// Only the pointer is kept, so a backend must stay alive while it is installed.
void SetClockBackend(IClockBackend* backend) { g_clock.store(backend ? backend : &g_hostClock); }

DWORD timeGetTime() { return g_clock.load()->Milliseconds(); }
DWORD GetTickCount() { return g_clock.load()->Milliseconds(); }
void Sleep(DWORD milliseconds) { g_clock.load()->Sleep(milliseconds); }

ClockPacedThreadId BeginClockPacedThread() { return g_clock.load()->BeginPacedThread(); }
void AttachClockPacedThread(ClockPacedThreadId id) { g_clock.load()->AttachPacedThread(id); }
void EndClockPacedThread(ClockPacedThreadId id) { g_clock.load()->EndPacedThread(id); }
