/*
 * Steps one shared atomic seed through a linear formula, wrapping at 32 bits.
 */
#include "platform/api/Random.h"

#include <atomic>

namespace {
std::atomic<unsigned int> g_seed{1};
}

void SeedRandom(unsigned int seed) { g_seed.store(seed, std::memory_order_relaxed); }

int NextRandom() {
  unsigned int seed = g_seed.load(std::memory_order_relaxed) * 214013u + 2531011u;
  g_seed.store(seed, std::memory_order_relaxed);
  // Seed 1 steps to 2745024, whose bits 16 to 30 give 41.
  return static_cast<int>((seed >> 16) & 0x7FFF);
}
