/*
 * Checks a bounded array of LONG values through its whole life: single values, blocks, operand
 * decoding and storage as bytes. Each test builds its own tables, so no values carry over between
 * tests. Indexes outside the table read as 0 and ignore writes, and ranges are cut to what the
 * table and the byte area both hold. Storage tests compare raw bytes as well as values, which pins
 * the stored layout.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/api/Random.h"
#include "save/VariableTable.h"

namespace {

// Builds a count followed by the values, four bytes each with the low byte first, so value i
// starts at byte 4 + 4 * i.
std::vector<BYTE> Area(std::vector<LONG> values) {
  std::vector<BYTE> area;
  auto put = [&area](DWORD v) {
    for (int k = 0; k < 4; ++k) area.push_back(BYTE(v >> (8 * k)));
  };
  put(static_cast<DWORD>(values.size()));
  for (LONG v : values) put(static_cast<DWORD>(v));
  return area;
}

}  // namespace

TEST(VariableTable, BoundsWrapAndResize) {
  CVariableTable table;
  EXPECT_EQ(table.GetCount(), 2048);
  // Signed overflow is undefined in C++, so the step past INT_MAX has to wrap without plain signed
  // addition.
  table.Set(2047, INT_MAX);
  table.Increment(2047);
  EXPECT_EQ(table.Get(2047), INT_MIN);
  table.Decrement(2047);
  EXPECT_EQ(table.Get(2047), INT_MAX);
  table.Set(2048, 5);
  table.Set(-1, 5);
  table.Increment(2048);
  EXPECT_EQ(table.Get(2048), 0);
  EXPECT_EQ(table.Get(-1), 0);

  ASSERT_TRUE(table.Resize(4096));
  EXPECT_EQ(table.Get(2047), INT_MAX);
  EXPECT_EQ(table.Get(4095), 0);
  EXPECT_FALSE(table.Resize(0));
  EXPECT_FALSE(table.Resize(-3));
  EXPECT_FALSE(table.Resize(INT_MAX));
  EXPECT_EQ(table.GetCount(), 4096);
  ASSERT_TRUE(table.Resize(10));
  EXPECT_EQ(table.Get(2047), 0);
}

TEST(VariableTable, FillClampsToTheTable) {
  CVariableTable table;
  // Covers -5 to 4: the part below 0 still uses up the count, so five values are set, not ten.
  table.Fill(-5, 10, 7);
  for (LONG i = 0; i <= 4; ++i) EXPECT_EQ(table.Get(i), 7) << i;
  EXPECT_EQ(table.Get(5), 0);
  table.Fill(2040, INT_MAX, 1);  // no overflow of first + count
  EXPECT_EQ(table.Get(2047), 1);
  EXPECT_EQ(table.Get(2039), 0);
}

TEST(VariableTable, MoveBlockOverlapsBothWays) {
  CVariableTable table;
  for (LONG i = 0; i < 5; ++i) table.Set(i, i + 1);  // 1 2 3 4 5
  table.MoveBlock(0, 2, 3);                          // 1 2 1 2 3
  // A plain ascending copy would overwrite index 2 before reading it and leave 1 at index 4
  // instead of 3.
  EXPECT_EQ(table.Get(2), 1);
  EXPECT_EQ(table.Get(4), 3);
  table.MoveBlock(2, 0, 3);  // 1 2 3 2 3
  EXPECT_EQ(table.Get(0), 1);
  EXPECT_EQ(table.Get(2), 3);
  table.MoveBlock(2046, 0, 3);  // source runs past the end: nothing
  EXPECT_EQ(table.Get(0), 1);
}

TEST(VariableTable, EvaluateValueOperands) {
  CVariableTable table;
  table.Set(3, -40);
  table.Set(4, INT_MIN);
  EXPECT_EQ(table.Evaluate(123), 123);
  EXPECT_EQ(table.Evaluate(0x3FFFFFFFu), -1);   // sign from bit 29
  EXPECT_EQ(table.Evaluate(0x80000003u), -40);  // variable 3
  EXPECT_EQ(table.Evaluate(0xBFFFFFFFu), 0);    // variable -1
  EXPECT_EQ(table.Evaluate(0x80000000u | 2048), 0);
  EXPECT_EQ(table.Evaluate(0x40000000u), 0);  // random below 0 draws nothing

  SeedRandom(1);  // draws 41, 18467, ...
  EXPECT_EQ(table.Evaluate(0x40000000u | 10), 41 % 10);
  // The top two bits 11 take the bound from a variable. Variable 3 holds -40, so the draw is 18467
  // % 40 = 27 and the result is -27.
  EXPECT_EQ(table.Evaluate(0xC0000003u), -(18467 % 40));
  const LONG r = table.Evaluate(0xC0000004u);  // below INT_MIN: no overflow
  EXPECT_LE(r, 0);
}

TEST(VariableTable, PersistentRangesStayInsideTheArea) {
  CVariableTable table;
  for (LONG i = 0; i < 2048; ++i) table.Set(i, i * 10);
  std::vector<BYTE> area = Area({-1, -1, -1, -1});
  const ByteRange touched = table.WriteRange(area, 2046, 5000, 1);  // last clamps: two values
  // Value index 1 starts at byte 4 + 4 = 8, and two values take 8 bytes, which is the touched
  // range expected below.
  EXPECT_EQ(area, Area({-1, 20460, 20470, -1}));
  EXPECT_EQ(touched.offset, 8u);
  EXPECT_EQ(touched.length, 8u);
  EXPECT_EQ(table.WriteRange(area, 0, 10, 2).length, 8u);  // the area ends after two values
  EXPECT_TRUE(table.WriteRange(area, 0, 10, -1).empty());
  EXPECT_TRUE(table.WriteRange(area, 0, 10, 4).empty());

  CVariableTable reader;
  ASSERT_TRUE(reader.ReadRange(area, 2045, 9999, 1));  // reads at most to the last variable
  // The second write put variables 0 and 1 at value indexes 2 and 3, so reading from index 1 gives
  // 20460, 0, 10.
  EXPECT_EQ(reader.Get(2045), 20460);
  EXPECT_EQ(reader.Get(2046), 0);
  EXPECT_EQ(reader.Get(2047), 10);
  EXPECT_FALSE(reader.ReadRange(area, 0, 3, 4));

  std::vector<BYTE> lying = Area({1, 2});
  lying[0] = 100;  // count larger than the values present
  ASSERT_TRUE(reader.ReadRange(lying, 0, 99, 0));
  EXPECT_EQ(reader.Get(1), 2);
  EXPECT_EQ(reader.Get(2), 0);
}

TEST(VariableTable, WriteAllReadAllLittleEndian) {
  CVariableTable table;
  ASSERT_TRUE(table.Resize(2));
  table.Set(0, 0x01020304);
  table.Set(1, -2);
  std::vector<BYTE> bytes;
  table.WriteAll(bytes);
  // Unlike the persistent area there is no leading count: two values give exactly eight bytes.
  EXPECT_EQ(bytes, (std::vector<BYTE>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
  CVariableTable other;
  other.ReadAll(bytes);
  EXPECT_EQ(other.Get(0), 0x01020304);
  EXPECT_EQ(other.Get(1), -2);
}
