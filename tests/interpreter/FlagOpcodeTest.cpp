// The flag opcodes as assembled scenarios: single flags, ranges, moves, the
// condition patterns, read blocks and message flags.
#include <gtest/gtest.h>

#include <string>

#include "lib/savefile/SaveFileImage.h"
#include "save/SystemSaveFile.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"

namespace {

// One row of the table behind FlagOpcodeTest: script is assembled as START and run to its end, and
// path is compared with the probe letters in the order they ran. The name becomes part of the
// test's name, so it must be unique and made of letters, digits and underscores.
struct FlagCase {
  const char* name;
  std::string script;  // probes mark the path
  const char* path;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// a dump of the struct's bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class FlagOpcodeTest : public ::testing::TestWithParam<FlagCase> {};

// Flags 0 and 7 set, and a pattern {byte 0, one byte, mask 0x81} in slot 3.
constexpr const char* kPatternSetup = "FLAGOP w:0 b:1\nFLAGOP w:7 b:1\nPATTERN b:3 t\"\\x00\\x00\\x01\\x00\\x81\\xff\"\n";

// Takes a condition instruction without its target and appends the jump to y. A condition that
// holds gives "Y", one that fails falls through to "N"; the END after "N" keeps that path from
// running on into the label and printing both. The setup sets bits 0 and 7 of byte 0, 0x01 + 0x80
// = 0x81, so each bit under the mask is set.
std::string PatternCase(const char* test) {
  return std::string(kPatternSetup) + test + " @y\n11 \"N\"\nEND\ny: 11 \"Y\"\nEND\n";
}

}  // namespace

// Run gives false for a script that reached END and for one that halted alike, so the halt is
// checked separately.
TEST_P(FlagOpcodeTest, FollowsThePath) {
  const FlagCase& c = GetParam();
  ScenarioRig rig;
  rig.Add("START", c.script);
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, c.path);
  EXPECT_FALSE(rig.Interp().IsHalted());
}

// In most scripts "X" or "N" marks a branch that should not run. The overlapping move needs its
// check of flag 2: an upward copy made flag by flag in place would carry flag 0 into 1 and then on
// into 2. With both masked flags set, the pattern modes for all clear and one clear must fail,
// hence their "N".
INSTANTIATE_TEST_SUITE_P(
    Flags, FlagOpcodeTest,
    ::testing::Values(
        FlagCase{"set_and_test", "FLAGOP w:9 b:1\nIFFLAG w:9 @y\n11 \"N\"\ny: IFNFLAG w:9 @z\n11 \"S\"\nz: END\n", "S"},
        FlagCase{"toggle_twice_and_clear",
                 "FLAGOP w:2 b:2\nIFFLAG w:2 @a\n11 \"X\"\na: FLAGOP w:2 b:2\nIFNFLAG w:2 @b\n11 \"X\"\n"
                 "b: FLAGOP w:2 b:1\nFLAGOP w:2 b:0\nIFNFLAG w:2 @c\n11 \"X\"\nc: 11 \"K\"\nEND\n",
                 "K"},
        FlagCase{"unknown_operation_changes_nothing", "FLAGOP w:4 b:7\nIFFLAG w:4 @y\n11 \"N\"\ny: END\n", "N"},
        FlagCase{"fill_a_range",
                 "FLAGFILL w:3 w:5 b:1\nIFFLAG w:3 @a\n11 \"X\"\na: IFFLAG w:5 @b\n11 \"X\"\n"
                 "b: IFNFLAG w:6 @c\n11 \"X\"\nc: IFNFLAG w:2 @d\n11 \"X\"\nd: 11 \"K\"\nEND\n",
                 "K"},
        FlagCase{"index_beyond_the_table_is_ignored",
                 "FLAGALLOC w:15\nFLAGOP w:16 b:1\nIFFLAG w:16 @y\nFLAGOP w:15 b:1\nIFFLAG w:15 @y\n11 \"N\"\ny: 11 "
                 "\"Y\"\nEND\n",
                 "Y"},
        FlagCase{"move_a_block_up",
                 "FLAGOP w:0 b:1\nFLAGMOVE w:0 w:1 w:8\nIFFLAG w:1 @a\n11 \"X\"\na: IFFLAG w:0 @b\n11 \"X\"\n"
                 "b: IFNFLAG w:2 @c\n11 \"X\"\nc: 11 \"K\"\nEND\n",
                 "K"},
        FlagCase{"pattern_all_set", PatternCase("IFPAT b:3"), "Y"},
        FlagCase{"pattern_mode_1_all_clear", PatternCase("IFPAT2 b:3 b:1"), "N"},
        FlagCase{"pattern_mode_2_one_set", PatternCase("IFPAT2 b:3 b:2"), "Y"},
        FlagCase{"pattern_mode_3_one_clear", PatternCase("IFPAT2 b:3 b:3"), "N"},
        FlagCase{"empty_pattern_slot", PatternCase("IFPAT b:4"), "N"},
        FlagCase{"pattern_slot_out_of_range", PatternCase("IFPAT b:100"), "N"}),
    [](const auto& info) { return std::string(info.param.name); });

// A long pattern takes the two-byte length: the pattern is everything behind
// the slot byte, up to its last mask, however the length is written.
TEST(FlagOpcodes, LongPatternEndsWithItsInstruction) {
  // Forty groups that pass whatever the flags hold stand before the one that decides. A pattern
  // cut short would lose that last group and pass with flag 0 clear as well. The whole is 41
  // groups of 5 bytes, 205 bytes, with no closing 0xff as in the short pattern.
  std::string groups;
  for (int k = 0; k < 40; ++k) groups += "\\x10\\x00\\x01\\x00\\x00";  // byte 16, mask 0: always passes
  groups += "\\x00\\x00\\x01\\x00\\x01";                                // flag 0 must be set
  for (const char* flag0 : {"FLAGOP w:0 b:0", "FLAGOP w:0 b:1"}) {
    ScenarioRig rig;
    rig.Add("START", std::string(flag0) + "\nPATTERN b:0 t\"" + groups + "\"\nIFPAT b:0 @y\n11 \"N\"\nEND\ny: 11 \"Y\"\nEND\n");
    EXPECT_FALSE(rig.Run());
    // Character 13 of the instruction is the digit behind "b:", the value given to flag 0, so the
    // expected letter follows from the script itself.
    EXPECT_EQ(rig.probes, flag0[13] == '1' ? "Y" : "N") << flag0;
  }
}

// A failed check adds an "X", so the exact match with "K" covers the whole script. Beginning block
// 2 while block 1 is open changes nothing: the one READEND marks block 1, and afterwards 2 still
// counts as unread while 1 shows bit 1. The last READEND has no open block and must pass without
// stopping the script.
TEST(ReadBlocks, MarkWhatWasReadAndKeepTheFirstOpenBlock) {
  ScenarioRig rig;
  rig.Add("START",
          "READBEGIN d:5\nIFSYS b:14 b:0 @a\n11 \"X\"\na: READEND\n"
          "SYSOPT v:8 v:2\n"                                // skip mode on
          "READBEGIN d:5\nIFSYS b:14 b:2 @b\n11 \"X\"\n"  // read before: bit 1 set
          "b: IFSYS b:8 b:1 @c\n11 \"X\"\n"                 // and skip mode off
          "c: READEND\n"
          "READBEGIN d:1\nREADBEGIN d:2\nREADEND\n"
          "READBEGIN d:2\nIFSYS b:14 b:0 @d\n11 \"X\"\nd: READEND\n"
          "READBEGIN d:1\nIFSYS b:14 b:2 @e\n11 \"X\"\ne: READEND\n"
          "READEND\n11 \"K\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "K");
}

class MessageFlagTest : public ::testing::Test {
 protected:
  // Flags are packed eight to a byte, lowest bit first: 0x20 is bit 5 of byte 0, flag 5, and 0x01
  // in byte 1 is flag 8 + 0. The file has to be complete before the global system save opens it.
  void SetUp() override {
    savefile::SaveFileImage image;
    const BYTE marks[] = {0x20, 0x01};  // message flags 5 and 8
    image.AppendMessageFlags(marks);
    image.WriteTo(folder.str() + "/ZORBALUN.SAV");
    ASSERT_TRUE(g_systemSaveFile.Open((folder.SystemPath() + "ZORBALUN.SAV").c_str()));
  }
  // The system save is global and outlives the test, so it is closed here, while the folder member
  // still exists.
  void TearDown() override { g_systemSaveFile.Close(); }

  TempFolder folder;
};

// The operand of MSGFLAGS is the highest flag number, so 15 gives 16 flags. The query puts the
// stored mark in bit 0 of the read state and keeps bit 1: flag 8 gives 2 + 1 = 3, and flag 6 then
// clears bit 0 again, leaving 2.
TEST_F(MessageFlagTest, EnableLoadsTheStoredFlagsAndReadsThemIntoTheReadState) {
  ScenarioRig rig;
  rig.Add("START",
          "MSGFLAGS d:15\n"
          "GETMSGFLAG w:0 v:5\nGETMSGFLAG w:1 v:6\n"
          "SYSOPT v:14 v:2\nGETMSGFLAG w:2 v:8\nGETMSGFLAG w:3 v:6\nEND\n");
  EXPECT_FALSE(rig.Run());
  CScenarioInterpreter& in = rig.Interp();
  EXPECT_TRUE(in.AreMessageFlagsEnabled());
  EXPECT_EQ(in.GetMessageFlags()->GetFlagCount(), 16u);
  EXPECT_EQ(in.GetVariables()->Get(0), 1);
  EXPECT_EQ(in.GetVariables()->Get(1), 0);
  EXPECT_EQ(in.GetVariables()->Get(2), 3) << "read-skip on keeps bit 1";
  EXPECT_EQ(in.GetVariables()->Get(3), 2);
  EXPECT_EQ(in.GetReadState(), 2);
  EXPECT_TRUE(rig.host.boxes.empty());
}

// The halt has to come at the instruction itself: the probe behind it stays silent, and the
// message flags are left disabled.
TEST_F(MessageFlagTest, ATableThatCannotBeMadeHalts) {
  ScenarioRig rig;
  rig.Add("START", "MSGFLAGS d:0xFFFFFFFF\n11 \"X\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_TRUE(rig.Interp().IsHalted());
  EXPECT_EQ(rig.probes, "");
  EXPECT_EQ(rig.LastBoxText(), "Holding message flag has failed.");
  EXPECT_FALSE(rig.Interp().AreMessageFlagsEnabled());
}
