// The effects' timing: deadlines on the millisecond clock, reached by
// spinning on it. No message is handled while an effect waits; the spin takes
// in the platform's pending events, so input still reaches the key table.
#pragma once

#include "platform/api/WinTypes.h"

namespace effect_clock {

DWORD Now();
// t0 + numerator * factor / divisor, the offset in signed 32 bits truncated
// toward zero (the product in 64 bits, so long durations cannot overflow it);
// a divisor of 0 gives t0.
DWORD Deadline(DWORD t0, long long numerator, long long factor, long long divisor);
// Spins until the clock, compared unsigned, is at or past the deadline.
void WaitUntil(DWORD deadline);
// One spin of a wait: the pending events, then the clock.
DWORD Spin();
// Where a wipe of `length` over `duration` ms started at t0 goes next from
// pos: 8 further while the clock is ahead by more, else where a fresh clock
// reading puts it (which may be no further); never beyond length.
DWORD NextWipePosition(DWORD pos, DWORD length, DWORD t0, DWORD duration);

}  // namespace effect_clock
