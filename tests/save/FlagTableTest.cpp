/*
 * Exercises a table of packed flags, bit 0 of byte 0 first, that starts with 2048 flags. Flags are
 * changed singly, by range or by block move, and condition patterns stored in slots are evaluated
 * against them. Ranges also travel to and from byte areas that begin with a four-byte
 * little-endian flag count. Much of the checking is about edges: indices past the end, counts that
 * claim more than the bytes hold, and neighbouring bits that have to survive a write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "save/FlagTable.h"

namespace {

// Builds an area from its count and its packed bytes. The count is not checked against the bytes,
// so a test can claim more flags than it supplies.
std::vector<BYTE> Area(DWORD count, const std::vector<BYTE>& packed) {
  std::vector<BYTE> area(4 + packed.size());
  for (int k = 0; k < 4; ++k) area[k] = BYTE(count >> (8 * k));
  std::copy(packed.begin(), packed.end(), area.begin() + 4);
  return area;
}

}  // namespace

TEST(FlagTable, ResizeKeepsOldFlagsAndRefusesZeroAndAbsurdSizes) {
  CFlagTable table;
  EXPECT_EQ(table.GetFlagCount(), 2048u);
  EXPECT_EQ(table.GetByteCount(), 256u);
  table.Apply(2047, 1);
  table.Apply(3, 1);
  ASSERT_TRUE(table.Resize(4096));
  EXPECT_EQ(table.GetByteCount(), 512u);
  EXPECT_TRUE(table.Test(2047));
  EXPECT_TRUE(table.Test(3));
  EXPECT_FALSE(table.Test(4000));

  // A refused size leaves both the count and the flags as they were.
  EXPECT_FALSE(table.Resize(0));
  EXPECT_FALSE(table.Resize(0xFFFFFFFFu));
  EXPECT_EQ(table.GetFlagCount(), 4096u);
  EXPECT_TRUE(table.Test(2047));

  ASSERT_TRUE(table.Resize(1));
  EXPECT_EQ(table.GetByteCount(), 1u);
  // Flag 3 still falls within the one remaining byte, so the limit has to be the flag count, not
  // the byte count.
  EXPECT_FALSE(table.Test(3));  // beyond the one flag now
}

TEST(FlagTable, ApplyAndTestFollowTheBoundsRules) {
  CFlagTable table;
  EXPECT_TRUE(table.Apply(5, 1));
  EXPECT_TRUE(table.Apply(5, 7));  // unknown operation: true, nothing changes
  EXPECT_TRUE(table.Test(5));
  EXPECT_TRUE(table.Apply(5, 2));
  EXPECT_FALSE(table.Test(5));
  // The table holds flags 0 to 2047. An index outside it makes Apply return false and Test read as
  // clear.
  EXPECT_FALSE(table.Apply(2048, 1));
  EXPECT_FALSE(table.Test(2048));
  EXPECT_FALSE(table.Test(0xFFFFFFFFu));

  // A range whose first flag lies after its last is empty: it succeeds and changes nothing.
  EXPECT_TRUE(table.ApplyRange(10, 5, 1));
  for (DWORD i = 5; i <= 10; ++i) EXPECT_FALSE(table.Test(i));
  EXPECT_FALSE(table.ApplyRange(2040, 2050, 1));  // sets up to the end, then stops
  EXPECT_TRUE(table.Test(2047));
  // The last index is the largest DWORD, so the range has to stop at the table's end and not count
  // on until the index wraps.
  EXPECT_FALSE(table.ApplyRange(2047, 0xFFFFFFFFu, 0));
  EXPECT_FALSE(table.Test(2047));
}

TEST(FlagTable, MoveBlockHandlesOverlapAndRefusesBlocksOutside) {
  CFlagTable table;
  table.Apply(0, 1);
  table.Apply(7, 1);
  // Arguments are source, destination and count. Source 0..7 overlaps destination 1..8, so the
  // copy has to run from the top down; going upwards, flag 0 would spread through the whole block.
  table.MoveBlock(0, 1, 8);
  EXPECT_TRUE(table.Test(0));  // the source is copied, not cleared
  EXPECT_TRUE(table.Test(1));
  for (DWORD i = 2; i <= 7; ++i) EXPECT_FALSE(table.Test(i)) << i;
  EXPECT_TRUE(table.Test(8));

  table.MoveBlock(1, 0, 8);  // back down, forwards
  EXPECT_TRUE(table.Test(0));
  EXPECT_TRUE(table.Test(7));
  EXPECT_TRUE(table.Test(8));  // beyond the destination: left alone

  // Flags 2040 to 2048 would be needed, one more than exist. The source flags are clear, so flag 0
  // staying set shows that nothing was copied.
  table.MoveBlock(2040, 0, 9);  // source runs past the end
  EXPECT_TRUE(table.Test(0));
}

TEST(FlagTable, ConditionPatternModes) {
  CFlagTable table;
  table.Apply(0, 1);
  table.Apply(7, 1);
  // A group is a 16-bit byte offset, a 16-bit mask count, both low byte first, and then the masks;
  // 255 in place of a group ends the pattern. Mask 0x81 on byte 0 selects flags 0 and 7. Mode 0
  // asks whether all selected flags are set, 1 whether all are clear, 2 whether some flag is set
  // and 3 whether some flag is clear.
  const BYTE pattern[] = {0, 0, 1, 0, 0x81, 255};
  table.SetPattern(4, pattern, sizeof pattern);
  EXPECT_TRUE(table.EvaluatePattern(4, 0));
  EXPECT_FALSE(table.EvaluatePattern(4, 1));
  EXPECT_TRUE(table.EvaluatePattern(4, 2));
  EXPECT_FALSE(table.EvaluatePattern(4, 3));

  table.Apply(7, 0);  // one masked flag set, one clear
  EXPECT_FALSE(table.EvaluatePattern(4, 0));
  EXPECT_FALSE(table.EvaluatePattern(4, 1));
  EXPECT_TRUE(table.EvaluatePattern(4, 2));
  EXPECT_TRUE(table.EvaluatePattern(4, 3));
}

TEST(FlagTable, PatternEdgeCases) {
  CFlagTable table;
  table.Apply(8 * 3 + 1, 1);  // byte 3, bit 1
  // With no flags selected, both "all" modes hold and both "some" modes fail.
  const BYTE empty[] = {255};
  // The zero mask of the first group selects nothing, so the result rests on flag 25 alone.
  const BYTE twoGroups[] = {0, 0, 1, 0, 0x00, 3, 0, 1, 0, 0x02, 255};
  const BYTE noEndMarker[] = {3, 0, 1, 0, 0x02};
  const BYTE cutShort[] = {3, 0, 5, 0, 0x02};          // claims five masks, holds one
  // 0x2710 is 10000, far beyond the table's 256 bytes.
  const BYTE outsideTable[] = {0x10, 0x27, 1, 0, 0x01}; // byte 10000 reads as clear
  table.SetPattern(0, empty, sizeof empty);
  table.SetPattern(1, twoGroups, sizeof twoGroups);
  table.SetPattern(2, noEndMarker, sizeof noEndMarker);
  table.SetPattern(3, cutShort, sizeof cutShort);
  table.SetPattern(5, outsideTable, sizeof outsideTable);

  struct Case { int slot; bool mode0, mode1, mode2, mode3; };
  const Case cases[] = {
      {0, true, true, false, false},
      {1, true, false, true, false},
      {2, true, false, true, false},
      {3, true, false, true, false},
      {5, false, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.EvaluatePattern(c.slot, 0), c.mode0) << c.slot;
    EXPECT_EQ(table.EvaluatePattern(c.slot, 1), c.mode1) << c.slot;
    EXPECT_EQ(table.EvaluatePattern(c.slot, 2), c.mode2) << c.slot;
    EXPECT_EQ(table.EvaluatePattern(c.slot, 3), c.mode3) << c.slot;
  }
  // A slot without a pattern gives false even in mode 0, unlike a slot that holds an empty
  // pattern.
  EXPECT_FALSE(table.EvaluatePattern(6, 0));    // never set
  EXPECT_FALSE(table.EvaluatePattern(100, 0));  // no such slot
  table.SetPattern(100, empty, sizeof empty);   // ignored
  table.SetPattern(-1, empty, sizeof empty);
}

TEST(FlagTable, SaveRangeAndLoadRangeRoundTrip) {
  CFlagTable table;
  for (DWORD i : {10u, 12u, 19u}) table.Apply(i, 1);
  const std::vector<BYTE> block = table.SaveRange(10, 19);
  // Bits count from the start of the range: flags 10, 12 and 19 become bits 0, 2 and 9, which
  // gives the bytes 0x05 and 0x02 after the count of ten.
  EXPECT_EQ(block, (std::vector<BYTE>{10, 0, 0, 0, 0x05, 0x02}));

  CFlagTable other;
  other.ApplyRange(100, 115, 1);
  other.LoadRange(block, 100, 115);  // flags past the stored ten are cleared
  for (DWORD k = 0; k < 16; ++k) EXPECT_EQ(other.Test(100 + k), k == 0 || k == 2 || k == 9) << k;

  // A reversed range still yields a block: a zero count and no flag bytes.
  EXPECT_EQ(table.SaveRange(20, 10), (std::vector<BYTE>{0, 0, 0, 0}));
  EXPECT_EQ(table.SaveRange(5000, 6000).size(), 5u);  // both clamp to the last flag: one flag

  // A block whose count claims more bits than it holds reads what is there.
  const std::vector<BYTE> shortBlock = {40, 0, 0, 0, 0xFF};
  // Clearing the range first means that flag 207 can only have been set by the block's single
  // byte.
  other.ApplyRange(200, 239, 0);
  other.LoadRange(shortBlock, 200, 239);
  EXPECT_TRUE(other.Test(207));
  EXPECT_FALSE(other.Test(208));
}

TEST(FlagTable, WriteRangeKeepsNeighbouringBits) {
  CFlagTable table;
  table.Apply(1, 1);  // flags 0..3 = 0,1,0,0
  std::vector<BYTE> area = Area(32, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  // Flag k goes to stored bit k + 6. Flags 0 and 1 land in bits 6 and 7 and turn 0xFF into 0xBF;
  // flags 2 and 3 clear bits 8 and 9 and leave 0xFC.
  const ByteRange touched = table.WriteRange(area, 0, 3, 6);  // stored bits 6..9
  EXPECT_EQ(area, Area(32, {0x3F | 0x80, 0xFC, 0xFF, 0xFF, 0, 0, 0, 0}));
  // The offset is counted from the start of the area, so 4 is the first byte after the count.
  EXPECT_EQ(touched.offset, 4u);
  EXPECT_EQ(touched.length, 2u);

  CFlagTable reader;
  ASSERT_TRUE(reader.ReadRange(area, 50, 53, 6));
  EXPECT_FALSE(reader.Test(50));
  EXPECT_TRUE(reader.Test(51));
  EXPECT_FALSE(reader.Test(52));
  EXPECT_FALSE(reader.Test(53));
}

TEST(FlagTable, RangeWritesStayInsideTheArea) {
  CFlagTable table;
  table.ApplyRange(0, 63, 1);
  std::vector<BYTE> area = Area(12, {0, 0, 0xAA, 0xAA});
  const ByteRange touched = table.WriteRange(area, 0, 63, 8);  // only stored bits 8..11 exist
  EXPECT_EQ(area, Area(12, {0, 0x0F, 0xAA, 0xAA}));
  EXPECT_EQ(touched.length, 1u);
  // A negative start is refused, and so is a start at the count itself.
  EXPECT_TRUE(table.WriteRange(area, 0, 63, -8).empty());
  EXPECT_TRUE(table.WriteRange(area, 0, 63, 12).empty());
  std::vector<BYTE> claimsTooMuch = Area(1000, {0});  // count larger than the bytes present
  EXPECT_EQ(table.WriteRange(claimsTooMuch, 0, 63, 0).length, 1u);
  EXPECT_FALSE(table.ReadRange(area, 0, 3, 12));
  // Two bytes cannot even hold the count.
  std::vector<BYTE> tooShort = {1, 0};
  EXPECT_TRUE(table.WriteRange(tooShort, 0, 3, 0).empty());
}

TEST(FlagTable, WriteAllAndReadAll) {
  CFlagTable table;
  table.Apply(9, 1);
  std::vector<BYTE> bytes;
  // The whole table is written as bare bytes without a count, so flag 9 is bit 1 of byte 1.
  table.WriteAll(bytes);
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes[1], 0x02);

  CFlagTable other;
  other.Apply(2047, 1);
  other.ReadAll(std::span<const BYTE>(bytes).first(10));  // short input: the rest stays
  EXPECT_TRUE(other.Test(9));
  EXPECT_TRUE(other.Test(2047));
}
