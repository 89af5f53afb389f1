// Flags and variables kept in the system save file: the persistent areas
// across two runs of the same game folder, the shared flag block, and the
// writes that would land outside their own area.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/SaveFileFolder.h"
#include "support/ScenarioRig.h"

namespace {

// All bits set marks an entry that no item has stored to; 0 is an ordinary value.
constexpr DWORD kOptionUnset = 0xFFFFFFFFu;

// A file as the program leaves it once a block write has put the option
// table's unset entries on disk.
savefile::SaveFileImage WrittenImage() {
  savefile::SaveFileImage image;
  image.SetAllOptionValues(kOptionUnset);
  return image;
}

// Adds the END itself, so a body comes without one. If the script halts, the failure shows the
// text of the last message box.
void RunScript(ScenarioRig& rig, const std::string& body) {
  rig.Add("START", body + "\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_FALSE(rig.Interp().IsHalted()) << rig.LastBoxText();
}

}  // namespace

TEST(PersistentAreas, AreMadeAtTheEndOfTheFileOnce) {
  SaveFileFolder file;
  ScenarioRig rig;
  RunScript(rig, "PERSAREA w:10 w:3\nPERSAREA w:20 w:20");
  // The whole file is compared, so the order counts: the flag area comes first, then the variable
  // area, both zeroed. The second PERSAREA with its larger counts must leave no byte behind.
  savefile::SaveFileImage expected = WrittenImage();
  expected.AppendFlagArea(10, {});
  const std::int32_t zeros[3] = {};
  expected.AppendVariableArea(zeros);
  EXPECT_EQ(file.OnDisk(), expected.Bytes());
  EXPECT_EQ(rig.Interp().GetPersistentFlagCount(), 10u);
  EXPECT_EQ(rig.Interp().GetPersistentVariableCount(), 3u);
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(PersistentAreas, KeepFlagsAndVariablesAcrossTwoRuns) {
  SaveFileFolder file;
  {
    ScenarioRig first;
    // PERSSAVE takes the position in the area, the first flag or variable, the count and the kind,
    // 0 for flags and 1 for variables. The last one puts variables 2 and 3 at positions 1 and 2.
    RunScript(first,
              "PERSAREA w:16 w:4\nFLAGOP w:3 b:1\nFLAGOP w:12 b:1\nLET w:2 v:1234\nLET w:3 v:-5\n"
              "PERSSAVE v:0 v:0 v:16 b:0\nPERSSAVE v:1 v:2 v:2 b:1");
  }
  file.Reopen();
  savefile::SaveFileImage expected = WrittenImage();
  // Flags are packed from the lowest bit up: flag 3 is 0x08 in the first byte, flag 12 is bit 4 of
  // the second, 0x10.
  const BYTE packed[] = {0x08, 0x10};
  expected.AppendFlagArea(16, packed);
  const std::int32_t values[] = {0, 1234, -5, 0};
  expected.AppendVariableArea(values);
  ASSERT_EQ(file.OnDisk(), expected.Bytes());

  ScenarioRig second;
  // No script has run yet, so this count comes from the file.
  EXPECT_EQ(second.Interp().GetPersistentFlagCount(), 16u);
  RunScript(second, "PERSAREA w:99 w:99\nPERSLOAD v:0 v:0 v:16 b:0\nPERSLOAD v:1 v:7 v:2 b:1\nPERSLOAD v:2 v:20 v:9 b:0");
  const CScenarioInterpreter& in = second.Interp();
  EXPECT_TRUE(in.TestFlag(3));
  EXPECT_TRUE(in.TestFlag(12));
  EXPECT_FALSE(in.TestFlag(4));
  EXPECT_EQ(second.Interp().GetVariables()->Get(7), 1234);
  EXPECT_EQ(second.Interp().GetVariables()->Get(8), -5);
  // The load puts position 2 into flag 20, so position 3 falls on flag 21.
  EXPECT_TRUE(in.TestFlag(21)) << "stored bit 3 into flag 21";
  EXPECT_EQ(file.OnDisk(), expected.Bytes()) << "a second PERSAREA changes nothing";
}

TEST(PersistentAreas, ARangeWriteKeepsTheNeighbouringBits) {
  SaveFileFolder file;
  ScenarioRig rig;
  RunScript(rig,
            "PERSAREA w:16 w:1\nFLAGFILL w:0 w:15 b:1\nPERSSAVE v:0 v:0 v:16 b:0\n"
            "FLAGFILL w:0 w:15 b:0\nFLAGOP w:1 b:1\nPERSSAVE v:5 v:0 v:3 b:0");
  const std::vector<BYTE> disk = file.OnDisk();
  // Entry 60 holds the offset of the flag area, which starts where the empty file ended. Its first
  // 4 bytes are the count, so the flags begin at area + 4.
  const DWORD area = g_systemSaveFile.GetEntry(60);
  ASSERT_EQ(area, 7376u);
  // The first save sets both bytes to 0xFF. The second writes flags 0, 1 and 2, which are 0, 1 and
  // 0, to bits 5 to 7: 0xFF - 0x20 - 0x80 = 0x5F.
  EXPECT_EQ(disk[area + 4], 0x5F) << "bits 5 to 7 from flags 0 to 2";
  EXPECT_EQ(disk[area + 5], 0xFF);
}

namespace {

struct RefusalCase {
  const char* name;
  std::function<void(savefile::SaveFileImage&)> build;
  const char* script;
  const char* box;  // "" for none
};

// GoogleTest finds this function by the type's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Both areas: 16 flags and 4 variables, with a record right behind them.
void AreasBeforeARecord(savefile::SaveFileImage& image) {
  image.AppendFlagArea(16, {});
  const std::int32_t values[4] = {};
  image.AppendVariableArea(values);
  // A write that ran past the variables would land in this record and show up in the comparison.
  image.AppendRecord(0, savefile::Record{});
}

class PersistentRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

}  // namespace

TEST_P(PersistentRefusalTest, LeavesTheFileAsItWas) {
  const RefusalCase& c = GetParam();
  SaveFileFolder file;
  // The file is replaced before the rig is made, so the interpreter starts from the prepared
  // areas.
  const std::vector<BYTE> before = file.Replace(c.build);
  ScenarioRig rig;
  // Variable 0 and flag 0 get values other than zero, because storing zeros into the zeroed areas
  // would change nothing and go unnoticed.
  RunScript(rig, std::string("LET w:0 v:7\nFLAGOP w:0 b:1\n") + c.script);
  EXPECT_EQ(file.OnDisk(), before);
  EXPECT_EQ(rig.LastBoxText(), c.box);
}

// A range that is only partly outside is refused as a whole: position -8 with 9 flags would still
// reach position 0. Ranges outside the area and empty ones are passed over without a message,
// while an unknown kind shows one.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PersistentRefusalTest,
    ::testing::Values(
        RefusalCase{"negative_position", AreasBeforeARecord, "PERSSAVE v:-1 v:0 v:4 b:1\nPERSSAVE v:-8 v:0 v:9 b:0", ""},
        RefusalCase{"position_at_the_count", AreasBeforeARecord, "PERSSAVE v:4 v:0 v:1 b:1\nPERSSAVE v:16 v:0 v:1 b:0",
                    ""},
        RefusalCase{"nothing_to_store", AreasBeforeARecord, "PERSSAVE v:0 v:0 v:0 b:1\nPERSSAVE v:0 v:0 v:-3 b:0", ""},
        RefusalCase{"no_area", [](savefile::SaveFileImage&) {}, "PERSSAVE v:0 v:0 v:4 b:1", ""},
        RefusalCase{"unknown_kind_to_save", AreasBeforeARecord, "PERSSAVE v:0 v:0 v:4 b:2",
                    "Saving flags/variables has failed."},
        RefusalCase{"unknown_kind_to_load", AreasBeforeARecord, "PERSLOAD v:0 v:0 v:4 b:2",
                    "Loading of flags/variables has failed."},
        RefusalCase{"areas_beyond_the_end",
                    [](savefile::SaveFileImage& image) {
                      // Both offsets lie far past the end of this file, so the areas are named but
                      // have no bytes behind them.
                      image.SetEntry(60, 900000);
                      image.SetEntry(61, 900004);
                    },
                    "PERSAREA w:8 w:8\nPERSSAVE v:0 v:0 v:4 b:1", "Holding of save area has failed."},
        RefusalCase{"shared_block_where_the_persistent_area_is", AreasBeforeARecord, "SAVEGFLAGS w:0 w:7",
                    "Saving flag has failed."},
        RefusalCase{"shared_block_beyond_the_end", [](savefile::SaveFileImage&) {}, "SAVEGFLAGS w:0 w:7",
                    "Saving flag has failed."}),
    [](const auto& info) { return std::string(info.param.name); });

// The count at the head of an area names more values than lie before the
// next record: only the values that fit are written.
TEST(PersistentAreas, AnAreaCountBeyondItsRoomStopsAtTheNextRecord) {
  SaveFileFolder file;
  savefile::SaveFileImage image;
  const std::int32_t values[2] = {};
  const DWORD area = image.AppendVariableArea(values);
  // The count becomes 100 while only two values have room, since the flag area follows directly.
  image.Overwrite(area, std::vector<BYTE>{100, 0, 0, 0});
  image.AppendFlagArea(8, {});
  savefile::Record record;
  record.title = "kept";
  image.AppendRecord(0, record);
  file.Replace(image);
  const std::vector<BYTE> before = file.OnDisk();

  ScenarioRig rig;
  // The count is reported just as the file gives it; the limit is applied when values are written.
  EXPECT_EQ(rig.Interp().GetPersistentVariableCount(), 100u);
  RunScript(rig, "VARFILL w:0 w:99 v:9\nPERSSAVE v:0 v:0 v:100 b:1");
  std::vector<BYTE> expected = before;
  // Each value takes 4 bytes with the lowest first, so storing 9 over zeros changes one byte per
  // value.
  for (int k = 0; k < 2; ++k) expected[area + 4 + 4 * k] = 9;
  EXPECT_EQ(file.OnDisk(), expected);
}

TEST(SharedFlagBlock, GoesBehindTheRoomOfSixtyRecords) {
  // With 8 flags and 1 variable a record takes 27329 bytes.
  constexpr DWORD kBlockOffset = 7376 + 60 * 27329;
  SaveFileFolder file;
  savefile::SaveFileImage image;
  // The file has to end exactly at the block's offset, 7376 + 1639740 = 1647116, so that the block
  // is appended there.
  image.Bytes().resize(kBlockOffset, 0);
  file.Replace(image);

  ScenarioRig rig;
  // The two allocations come first because the block's offset depends on the record size, and that
  // on the number of flags and variables.
  RunScript(rig,
            "FLAGALLOC w:7\nVARALLOC w:0\nFLAGOP w:1 b:1\nFLAGOP w:6 b:1\nSAVEGFLAGS w:1 w:6\n"
            "FLAGFILL w:0 w:7 b:1\nLOADGFLAGS w:0 w:7");
  EXPECT_TRUE(rig.host.boxes.empty()) << rig.LastBoxText();
  savefile::SaveFileImage expected = image;  // its option entries stay 0 on disk
  // The shared block uses the same entry 60 as the persistent flag area, so one file can hold only
  // one of them there.
  expected.SetEntry(60, kBlockOffset);
  // The count 6 is followed by flags 1 to 6 packed from bit 0: flags 1 and 6 become bits 0 and 5,
  // 0x21.
  expected.Append(std::vector<BYTE>{6, 0, 0, 0, 0x21});
  EXPECT_EQ(file.OnDisk(), expected.Bytes());
  const std::string loaded = [&] {
    std::string bits;
    for (DWORD i = 0; i < 8; ++i) bits += rig.Interp().TestFlag(i) ? '1' : '0';
    return bits;
  }();
  // Loading counts from its own first flag and not from where the flags were saved, so stored bits
  // 0 and 5 land in flags 0 and 5. Flags 6 and 7 have no stored bit and lose their 1.
  EXPECT_EQ(loaded, "10000100") << "six stored flags from flag 0 on, the rest cleared";
}

TEST(SharedFlagBlock, IsRefusedWhereItWouldReachTheNextRecord) {
  constexpr DWORD kBlockOffset = 7376 + 60 * 27329;
  SaveFileFolder file;
  savefile::SaveFileImage image;
  image.Bytes().resize(kBlockOffset + 10, 0);
  // Entry 0 places a record 2 bytes behind the block's start, but 8 flags need 4 bytes for the
  // count and 1 for the bits.
  image.SetEntry(0, kBlockOffset + 2);
  file.Replace(image);
  const std::vector<BYTE> before = file.OnDisk();
  ScenarioRig rig;
  RunScript(rig, "FLAGALLOC w:7\nVARALLOC w:0\nSAVEGFLAGS w:0 w:7");
  EXPECT_EQ(rig.LastBoxText(), "Saving flag has failed.");
  EXPECT_EQ(file.OnDisk(), before);
  // The entry must stay 0, or a later load would take the record's bytes for a block.
  EXPECT_EQ(g_systemSaveFile.GetEntry(60), 0u);
}

TEST(SharedFlagBlock, LoadWithoutABlockClearsTheRange) {
  SaveFileFolder file;
  ScenarioRig rig;
  RunScript(rig, "FLAGFILL w:0 w:20 b:1\nLOADGFLAGS w:5 w:9");
  // Only flags 5 to 9 are cleared; those on both sides keep their 1.
  for (DWORD i = 0; i <= 20; ++i) EXPECT_EQ(rig.Interp().TestFlag(i), i < 5 || i > 9) << i;
}
