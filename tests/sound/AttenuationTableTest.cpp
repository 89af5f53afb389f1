/*
 * Checks the table that turns levels 0 to 255 into DirectSound volumes, in hundredths of a
 * decibel, against known rows and for a strict rise, then checks that CVolumeTable gives the same
 * values.
 */
#include <gtest/gtest.h>

#include "sound/AttenuationTable.h"
#include "sound/VolumeTable.h"

namespace {

struct Row {
  int level;
  LONG volume;
};

// The rows the table is known by, its two irregular entries among them.
constexpr Row kKnownRows[] = {
    {0, -10000}, {1, -7000}, {2, -6500}, {3, -6000}, {4, -5750}, {7, -5000},  {8, -4875},   {15, -4000},
    {16, -3938}, {63, -2000}, {123, -1063}, {127, -1000}, {128, -992}, {130, -977}, {146, -852}, {147, -843},
    {148, -836}, {217, -297}, {218, -290},  {219, -281},  {254, -8},   {255, 0},
};

TEST(AttenuationTable, HoldsTheKnownValues) {
  const AttenuationValues& table = AttenuationTable();
  for (const Row& row : kKnownRows) EXPECT_EQ(table[row.level], row.volume) << "level " << row.level;
}

TEST(AttenuationTable, RisesWithTheLevelToFullVolume) {
  const AttenuationValues& table = AttenuationTable();
  // Strictly less, so two neighbouring levels with equal volume fail too.
  for (int level = 1; level < kAttenuationLevels; ++level) {
    EXPECT_LT(table[level - 1], table[level]) << "level " << level;
  }
}

TEST(VolumeTable, IsTheSameTableIndexedByTheLowByte) {
  const CVolumeTable volumes;
  for (int level = 0; level < kAttenuationLevels; ++level) EXPECT_EQ(volumes.Lookup(level), AttenuationTable()[level]);
  // 256 + 147 keeps 147 in its low byte, and -1 keeps 255, which is full volume.
  EXPECT_EQ(volumes.Lookup(256 + 147), -843);
  EXPECT_EQ(volumes.Lookup(-1), 0);
}

}  // namespace
