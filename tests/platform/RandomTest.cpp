#include <gtest/gtest.h>

#include "platform/api/Random.h"

// The first values of the 15-bit generator for seed 1 are the well-known
// sequence 41, 18467, 6334, 26500, 19169.
TEST(Random, FollowsThe15BitGeneratorFromItsSeed) {
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(NextRandom(), value);
}

TEST(Random, SameSeedRepeatsAndStaysIn15Bits) {
  SeedRandom(12345);
  int first[64];
  for (int& v : first) {
    v = NextRandom();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, RAND_MAX_15);
  }
  SeedRandom(12345);
  for (int v : first) EXPECT_EQ(NextRandom(), v);
}
