// The program's one random generator: the classic 15-bit linear congruential
// generator, so shuffles, dissolves and random operands behave as the game's
// data expects.
#pragma once

constexpr int RAND_MAX_15 = 0x7FFF;

// rand and srand under names of our own, so the C library's are never used by accident.
void SeedRandom(unsigned int seed);
int NextRandom();  // 0 .. 0x7FFF
