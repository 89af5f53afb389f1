#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/ArchiveEntryTable.h"
#include "lib/ArchiveWriter.h"

namespace {

std::vector<ArchiveItem> NamedItems(const std::vector<std::string>& names) {
  std::vector<ArchiveItem> items;
  for (const std::string& name : names) items.push_back({name, std::vector<BYTE>(name.begin(), name.end())});
  return items;
}

std::string EntryName(const ArchiveEntry& entry) { return std::string(entry.name, strnlen(entry.name, 12)); }

void PutU32(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// The name stored at an index, for tests that work on raw tables.
std::string NameAt(const CArchiveEntryTable& table, LONG index) {
  const auto item = table.Item(index);
  return item ? EntryName(*item) : std::string("<none>");
}

}  // namespace

TEST(ArchiveEntryTable, DetectsTheSignedKindOnlyByItsFullSignature) {
  const std::string cases[] = {"SL2MPX10", "SL2MPX10rest", "SL2MPX1", "sl2mpx10", "", "\x10\x00"};
  const int kinds[] = {2, 2, 1, 1, 1, 1};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<BYTE> head(cases[i].begin(), cases[i].end());
    EXPECT_EQ(CArchiveEntryTable::DetectKind(head), kinds[i]) << i;
  }
}

TEST(ArchiveEntryTable, ComparesAsTheRuntimeStricmpWithinTwelveBytes) {
  struct Case {
    const char* searched;
    const char* entry;  // up to 12 bytes, copied into a zero-padded field
    bool wholeName;
    int sign;
  };
  const Case cases[] = {
      {"title.pxd", "TITLE.PXD", true, 0},
      {"TITLE", "TITLE.PXD", false, 0},       // a stem matches the name up to its '.'
      {"TITLE", "TITLE", false, 0},           // a name without '.' is its own stem
      {"TITLE.BMP", "TITLE.PXD", true, -1},   // the extension counts once the searched name has one
      {"TITLE", "TITLE.PXD", true, -1},
      {"A_", "AB", true, -1},                 // '_' sorts before the folded letters
      {"a_", "AB", true, -1},
      {"\x81" "A", "\x81" "a", true, 0},      // bytes from 0x80 are left alone, ASCII still folds
      {"\xE0", "\xC0", true, 1},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKL", true, 1},  // longer than the stored name
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL", true, 0},
      {"", "", true, 0},
  };
  for (const Case& c : cases) {
    BYTE field[16];
    std::memset(field, 0xEE, sizeof field);  // bytes past the name must not count
    std::memset(field, 0, 12);
    std::memcpy(field, c.entry, std::strlen(c.entry));
    const int result = CArchiveEntryTable::CompareKey(c.searched, field, c.wholeName);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.searched << " vs " << c.entry;
  }
}

// The halving search must reach every entry of a sorted table: all small sizes
// (where clamping at both ends matters) and sizes up to the largest it covers.
TEST(ArchiveEntryTable, SignedSearchFindsEveryEntryOfSortedTablesOfManySizes) {
  std::vector<LONG> sizes;
  for (LONG n = 1; n <= 300; ++n) sizes.push_back(n);
  for (LONG n : {511, 512, 513, 1000, 4095, 4096, 65535, 65537, 131072, 262141, 262142}) sizes.push_back(n);
  std::vector<std::string> names;
  for (LONG n : sizes) {
    names.clear();
    for (LONG i = 0; i < n; ++i) names.push_back("E" + std::to_string(1000000 + i) + ".D");
    const std::vector<BYTE> archive = WriteSignedArchive(NamedItems(names));
    CArchiveEntryTable table;
    ASSERT_TRUE(table.Load(archive));
    for (LONG i = 0; i < n; ++i) {
      ASSERT_EQ(table.Find(names[i].c_str()), i) << "table of " << n << ", entry " << i;
    }
    ASSERT_EQ(table.Find("E0.D"), -1);
    ASSERT_EQ(table.Find("Z.D"), -1);
  }
}

TEST(ArchiveEntryTable, SignedStemSearchFindsStemsTheSortedOrderHides) {
  // Sorted by whole name, "BG01-2.PXD" comes before "BG01.PXD" while the stem
  // "BG01" compares below "BG01-2": the halving search alone misses both stems.
  CArchiveEntryTable table;
  ASSERT_TRUE(table.Load(WriteSignedArchive(NamedItems({"BG00.PXD", "BG01-2.PXD", "BG01.PXD", "BG02.PXD", "BG03.PXD"}))));
  const std::pair<const char*, const char*> cases[] = {
      {"BG00", "BG00.PXD"}, {"BG01", "BG01.PXD"},   {"bg01", "BG01.PXD"},
      {"BG01-2", "BG01-2.PXD"}, {"BG03", "BG03.PXD"}, {"BG01.PXD", "BG01.PXD"},
  };
  for (const auto& [searched, found] : cases) EXPECT_EQ(NameAt(table, table.Find(searched)), found) << searched;
  EXPECT_EQ(table.Find("BG01.BMP"), -1);
  EXPECT_EQ(table.Find("BG0"), -1);
}

TEST(ArchiveEntryTable, UnsignedSearchTakesTheFirstEqualEntryAndNeverTheEndEntry) {
  // Hand-made table: two entries named ITEM.A, then an end entry that carries a name.
  std::vector<BYTE> archive(2 + 3 * 16 + 6, 0);
  archive[0] = 3 * 16;
  const char* names[] = {"ITEM.A", "item.a", "END"};
  const DWORD offsets[] = {50, 53, 56};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(&archive[2 + 16 * i], names[i], std::strlen(names[i]));
    PutU32(archive, 2 + 16 * i + 12, offsets[i]);
  }
  CArchiveEntryTable table;
  ASSERT_TRUE(table.Load(archive));
  EXPECT_EQ(table.ItemCount(), 2);
  EXPECT_EQ(table.Find("Item.A"), 0);
  EXPECT_EQ(table.Find("ITEM"), 0);
  EXPECT_EQ(table.Find("END"), -1);
  ASSERT_TRUE(table.Item(1));
  EXPECT_EQ(table.Item(1)->offset, 53u);
  EXPECT_EQ(table.Item(1)->size, 3u);
  EXPECT_FALSE(table.Item(2));
}

TEST(ArchiveEntryTable, RefusesHeadersWhoseTablesCannotBeThere) {
  const std::vector<BYTE> good = WriteSignedArchive(NamedItems({"A.X", "B.X"}));
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases = {
      {"empty file", {}},
      {"one byte", {0x10}},
      {"unsigned table size 0", {0x00, 0x00, 1, 2, 3}},
      {"unsigned table smaller than one entry", {0x0F, 0x00, 1, 2, 3}},
      {"unsigned table past the end", std::vector<BYTE>(2 + 31, 0)},
      {"signed header cut short", std::vector<BYTE>(good.begin(), good.begin() + 20)},
      {"signed table cut short", std::vector<BYTE>(good.begin(), good.begin() + 32 + 39)},
  };
  cases[4].bytes[0] = 32;
  for (DWORD count : {0u, 3u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x0CCCCCCDu}) {
    std::vector<BYTE> bytes = good;
    PutU32(bytes, 8, count);
    cases.push_back({"signed count", bytes});
  }
  for (const Case& c : cases) {
    CArchiveEntryTable table;
    EXPECT_FALSE(table.Load(c.bytes)) << c.what;
    EXPECT_EQ(table.EntryCount(), -1) << c.what;
    EXPECT_EQ(table.Find("A.X"), -1) << c.what;
  }
}

TEST(ArchiveEntryTable, NeverHandsOutAnItemWhoseDataLeavesTheFile) {
  const std::vector<BYTE> signedGood = WriteSignedArchive(NamedItems({"A.X", "B.X"}));
  const std::vector<BYTE> unsignedGood = WriteUnsignedArchive(NamedItems({"A.X", "B.X"}));
  const std::size_t signedB = 32 + 20, unsignedB = 2 + 16;
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    std::size_t field;
    DWORD value;
  };
  const Case cases[] = {
      {"signed offset past the end", signedGood, signedB + 12, static_cast<DWORD>(signedGood.size())},
      {"signed size past the end", signedGood, signedB + 16, 4},
      {"signed size above 2 GiB", signedGood, signedB + 16, 0x80000000u},
      {"signed offset wrapping", signedGood, signedB + 12, 0xFFFFFFFFu},
      {"unsigned end before the offset", unsignedGood, unsignedB + 16 + 12, 52},
      {"unsigned end past the file", unsignedGood, unsignedB + 16 + 12, static_cast<DWORD>(unsignedGood.size() + 1)},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = c.bytes;
    PutU32(bytes, c.field, c.value);
    CArchiveEntryTable table;
    ASSERT_TRUE(table.Load(bytes)) << c.what;
    EXPECT_EQ(table.Find("B.X"), -1) << c.what;
    EXPECT_FALSE(table.Item(1)) << c.what;
    EXPECT_EQ(table.Find("A.X"), 0) << c.what;  // the sound entry stays readable
  }
}
