/*
 * Checks that a bit array starts with 2048 clear bits, grows when a bit past its end is set, reads
 * as clear out there, and ignores indices too large to hold.
 */
#include <gtest/gtest.h>

#include "save/BitArray.h"

TEST(BitArray, SetBeyondTheEndGrowsByTheByteStep) {
  CBitArray marks;
  EXPECT_EQ(marks.GetBitCount(), 2048u);
  EXPECT_FALSE(marks.Get(3000));
  marks.Set(3000, true);
  // The index counts bits but growth counts bytes: 256 + 3008 = 3264.
  EXPECT_EQ(marks.GetByteCount(), 3264u);
  EXPECT_EQ(marks.GetBitCount(), 26112u);
  EXPECT_TRUE(marks.Get(3000));
  EXPECT_FALSE(marks.Get(2999));
  marks.Set(3000, false);
  EXPECT_FALSE(marks.Get(3000));
}

TEST(BitArray, AbsurdIndicesAreDropped) {
  CBitArray marks;
  marks.Set(0xFFFFFFFFu, true);
  marks.Set(0x80000000u, true);
  EXPECT_EQ(marks.GetByteCount(), 256u);
  EXPECT_FALSE(marks.Get(0xFFFFFFFFu));
  EXPECT_FALSE(marks.Grow(0xFFFFFFFFu));
  ASSERT_TRUE(marks.Grow(4));
  EXPECT_EQ(marks.GetBitCount(), 2080u);
}
