/*
 * Reads the millisecond clock and does the deadline and wipe arithmetic; the waits are busy loops
 * that pump platform events between readings.
 */
#include "graphics/effects/EffectClock.h"

#include "platform/api/Clock.h"
#include "platform/api/MessageQueue.h"

namespace effect_clock {

DWORD Now() { return timeGetTime(); }

DWORD Deadline(DWORD t0, long long numerator, long long factor, long long divisor) {
  if (divisor == 0) return t0;
  // Numerator 1, factor 500 and divisor 3 give 166. A negative offset works too, as the unsigned
  // addition wraps to a time before t0.
  const auto offset = static_cast<LONG>(numerator * factor / divisor);
  return t0 + static_cast<DWORD>(offset);
}

DWORD Spin() {
  PumpPlatformEvents();
  return timeGetTime();
}

DWORD NextWipePosition(DWORD pos, DWORD length, DWORD t0, DWORD duration) {
  // Products in 64 bits, so a long wipe cannot overflow them.
  auto target = [&] { return static_cast<DWORD>(static_cast<unsigned long long>(Spin() - t0) * length / duration); };
  const DWORD next = pos + 8 < target() ? pos + 8 : target();
  return next < length ? next : length;
}

void WaitUntil(DWORD deadline) {
  while (timeGetTime() < deadline) PumpPlatformEvents();
}

}  // namespace effect_clock
