// Saving and loading from the script: the exact record a save leaves in the
// system save file, a load that restores flags and variables exactly and
// runs "LOAD", and the saves and loads that fail without changing anything.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "save/FlagTable.h"
#include "save/VariableTable.h"
#include "support/SaveFileFolder.h"
#include "support/ScenarioRig.h"

namespace {

// Every flag byte, then every variable, as a record stores them.
std::vector<BYTE> AllBytes(CScenarioInterpreter& in) {
  std::vector<BYTE> bytes;
  in.GetFlags()->WriteAll(bytes);
  in.GetVariables()->WriteAll(bytes);
  return bytes;
}

// The tables of a fresh interpreter with the given flags set and variables assigned.
std::vector<BYTE> TableBytes(std::initializer_list<DWORD> setFlags, std::initializer_list<std::pair<LONG, LONG>> values) {
  // Default-built tables have the size an interpreter starts with, so this result can be compared
  // with AllBytes byte for byte as long as the script resizes neither table.
  CFlagTable flags;
  CVariableTable variables;
  for (DWORD i : setFlags) flags.Apply(i, 1);
  for (const auto& [i, v] : values) variables.Set(i, v);
  std::vector<BYTE> bytes;
  flags.WriteAll(bytes);
  variables.WriteAll(bytes);
  return bytes;
}

}  // namespace

TEST(SaveLoadOpcode, ASaveLeavesExactlyTheComputedFlagsAndVariables) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START",
          "FLAGALLOC w:15\nVARALLOC w:7\n"
          "CALC w:0 b:0 v:2 b:0 v:3 b:2 v:4 b:5\n"
          "CALC w:1 b:0 v:-536870912 b:2 v:4 b:5\n"
          "CALC w:2 b:0 v:$1 b:3 v:-1 b:0 v:$0 b:4 v:0 b:5\n"
          "LET w:3 v:-1\nINC w:7\nFLAGOP w:0 b:1\nFLAGFILL w:9 w:11 b:1\nFLAGOP w:15 b:1\n"
          "SAVELOAD b:1 v:4 v:-1\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_TRUE(rig.host.boxes.empty()) << rig.LastBoxText();

  const std::vector<BYTE> disk = file.OnDisk();
  // The assertion stops the test here if the record is elsewhere, because the time below is read
  // from this offset.
  ASSERT_EQ(g_systemSaveFile.GetEntry(4), 7376u);
  savefile::Record record;
  // The time is the one field the test cannot predict, so it is copied from the file. The year
  // check keeps a zeroed time from passing unnoticed.
  record.time = SavedTimeAt(disk, 7376);
  EXPECT_GE(record.time.year, 2024);
  // Flag 0 is bit 0 of the first byte. Flags 9 to 11 and 15 are bits 1, 2, 3 and 7 of the second:
  // 0x02 + 0x04 + 0x08 + 0x80 = 0x8E.
  record.flagBytes = {0x01, 0x8E};
  // The product binds first, so 2 + 3 * 4 gives 14 and not 20. -536870912 * 4 is exactly INT_MIN,
  // and variable 2 must end there too although its expression also takes -1 and 0 as operands.
  // Variables 4 to 6 are not assigned and stay 0.
  record.variables = {14, INT_MIN, INT_MIN, -1, 0, 0, 0, 1};
  savefile::SaveFileImage expected;
  expected.SetAllOptionValues(0xFFFFFFFFu);
  expected.AppendRecord(4, record);
  EXPECT_EQ(disk, expected.Bytes());
  // Flags and variables at their offsets in the record.
  EXPECT_EQ(disk.at(7376 + 27276 + 1), 0x8E);
  EXPECT_EQ(disk.at(7376 + 27276 + 2 + 4 * 7), 1);
  // The 27324 fixed bytes are the 27276 before the flags plus 48 after the variables. The tables
  // add 2 flag bytes and 8 variables of 4 bytes.
  EXPECT_EQ(disk.size(), 7376u + 27324 + 2 + 32);
}

// Variable 4 and flag 6 are set only after the save, so they must be gone again: a load replaces
// the tables and does not merge into them. The missing "X" shows that control does not return to
// START.
TEST(SaveLoadOpcode, ALoadRestoresTheSavedTablesExactlyAndRunsLoad) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START",
          "LET w:3 v:33\nLET w:2047 v:-2\nFLAGOP w:5 b:1\nFLAGOP w:2047 b:1\n"
          "SAVELOAD b:1 v:7 v:0\n"
          "LET w:3 v:0\nLET w:4 v:44\nFLAGOP w:5 b:0\nFLAGOP w:6 b:1\n"
          "SAVELOAD b:2 v:7\n11 \"X\"\nEND\n");
  rig.Add("LOAD", "11 \"L\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "L");
  EXPECT_STREQ(rig.Interp().GetScenarioName(), "LOAD");
  EXPECT_EQ(AllBytes(rig.Interp()), TableBytes({5, 2047}, {{3, 33}, {2047, -2}}));
  EXPECT_TRUE(rig.host.boxes.empty()) << rig.LastBoxText();
}

// The record is saved with 2048 flags in 256 bytes. FLAGALLOC w:4095 raises the need to 512 bytes,
// so the record can no longer fill the tables.
TEST(SaveLoadOpcode, ARecordTooShortForTheTablesLoadsNothing) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START",
          "LET w:0 v:1\nSAVELOAD b:1 v:0 v:0\n"
          "FLAGALLOC w:4095\nLET w:0 v:2\nSAVELOAD b:2 v:0\n11 \"A\"\nEND\n");
  rig.Add("LOAD", "11 \"L\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "A");
  // The value 2 was assigned after the save. A 1 here would mean that part of the record had been
  // restored before the failure.
  EXPECT_EQ(rig.Interp().GetVariables()->Get(0), 2);
  ASSERT_EQ(rig.host.boxes.size(), 1u);
  EXPECT_EQ(rig.host.boxes[0].text, "Loading saved data has failed.");
  EXPECT_EQ(rig.host.boxes[0].type, MB_ICONSTOP);
}

namespace {

struct NoChangeCase {
  const char* name;
  // Edits the image that becomes the save file before the script runs.
  std::function<void(savefile::SaveFileImage&)> build;
  // Placed between a LET that sets variable 0 to 7 and the "A" probe, so the script must carry on
  // after the failed operation.
  const char* script;
  const char* box;  // "" for none; boxes carry the stop icon
};

// GoogleTest finds this by overload lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const NoChangeCase& c, std::ostream* os) { *os << c.name; }

class SaveLoadNoChangeTest : public ::testing::TestWithParam<NoChangeCase> {};

}  // namespace

TEST_P(SaveLoadNoChangeTest, LeavesFileAndGameAsTheyWere) {
  const NoChangeCase& c = GetParam();
  SaveFileFolder file;
  const std::vector<BYTE> before = file.Replace(c.build);
  ScenarioRig rig;
  rig.Add("START", std::string("LET w:0 v:7\n") + c.script + "\n11 \"A\"\nEND\n");
  rig.Add("LOAD", "11 \"L\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "A");
  EXPECT_EQ(rig.Interp().GetVariables()->Get(0), 7);
  EXPECT_EQ(file.OnDisk(), before);
  // An empty string, not a null pointer, means that no box is expected, so the first character
  // decides.
  if (*c.box) {
    ASSERT_EQ(rig.host.boxes.size(), 1u);
    EXPECT_EQ(rig.host.boxes[0].text, c.box);
    EXPECT_EQ(rig.host.boxes[0].type, MB_ICONSTOP);
  } else {
    EXPECT_TRUE(rig.host.boxes.empty()) << rig.LastBoxText();
  }
}

// Slots run from 0 to 59, so 60 and -1 are the nearest values outside. A save outside them is
// silent, while a load outside them shows the same box as an empty slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLoadNoChangeTest,
    ::testing::Values(
        NoChangeCase{"save_outside_the_slots", [](savefile::SaveFileImage&) {},
                     "SAVELOAD b:1 v:60 v:0\nSAVELOAD b:1 v:-1 v:0", ""},
        NoChangeCase{"save_at_an_offset_beyond_the_end", [](savefile::SaveFileImage& image) { image.SetEntry(5, 900000); },
                     "SAVELOAD b:1 v:5 v:0", "Saving has failed."},
        NoChangeCase{"load_of_an_empty_slot", [](savefile::SaveFileImage&) {}, "SAVELOAD b:2 v:3", "No saved data"},
        NoChangeCase{"load_outside_the_slots", [](savefile::SaveFileImage&) {}, "SAVELOAD b:2 v:60", "No saved data"},
        NoChangeCase{"load_of_a_record_cut_short",
                     [](savefile::SaveFileImage& image) {
                       image.AppendRecord(2, savefile::Record{});
                       // The slot's entry still points at the record after the cut. The load
                       // therefore gets past the empty-slot check and fails while reading, which
                       // is why its box differs.
                       image.Bytes().resize(image.Bytes().size() - 100);
                     },
                     "SAVELOAD b:2 v:2", "Loading saved data has failed."},
        NoChangeCase{"other_sub_operations", [](savefile::SaveFileImage&) {}, "SAVELOAD b:0\nSAVELOAD b:9 v:1\nSAVELOAD b:255",
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });
