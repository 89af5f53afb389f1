// The opcodes that reach the program's system facilities, against a fake main
// window: the screens they open, the archive sets they replace, the title of
// the save-info text, the stopwatch on the plain clock and the screen shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ArchiveKindMessages.h"
#include "support/ScenarioRig.h"

namespace {

// Turns each facility call into a line of text, so a test can compare names, operands and order in
// one vector. The fields archivesFound and musicArchive are set before the run to choose how
// archive lookups turn out.
class FacilityHost : public CFakeScenarioHost {
 public:
  bool OpenSave() override { return Record("save"); }
  bool OpenLoad() override { return Record("load"); }
  bool OpenOptions() override { return Record("options"); }
  bool OpenTitle(int variable) override { return Record("title " + std::to_string(variable)); }
  // Returns the number of archives found rather than Record's result, so a test can make the
  // lookup fail while the call is still logged.
  int ReplaceArchiveSet(BYTE kind, const char* base) override {
    Record("archive " + std::to_string(kind) + " " + base);
    return archivesFound;
  }
  bool UsesMusicArchive() override { return musicArchive; }
  // Scenario archives come through here and not through ReplaceArchiveSet. The same archivesFound
  // decides whether the new, empty source claims to have an archive.
  std::unique_ptr<CScenarioSource> BuildScenarioSource(const char* base) override {
    Record(std::string("scenarios ") + base);
    auto set = std::make_unique<CMemoryScenarioSource>();
    set->hasArchive = archivesFound > 0;
    return set;
  }
  void SetScreenMode(int slot, int mode) override {
    Record("mode " + std::to_string(slot) + " " + std::to_string(mode));
  }
  void SetScreenString(int slot, int stringSlot, const char* text) override {
    Record("string " + std::to_string(slot) + " " + std::to_string(stringSlot) + " " + text);
  }
  // Keeps the pointer and no copy, which lets a test check that the interpreter posts its own
  // record.
  void PostScreenShotRequest(const ScreenShotSettings* settings, LONG layer) override {
    shot = settings;
    Record("shot " + std::to_string(layer));
  }

  // The result is true for every call, so the screen openers can return it directly as success.
  bool Record(const std::string& call) {
    calls.push_back(call);
    return true;
  }

  std::vector<std::string> calls;
  int archivesFound = 1;
  bool musicArchive = true;
  const ScreenShotSettings* shot = nullptr;
};

using FacilityRig = BasicScenarioRig<FacilityHost>;

}  // namespace

// Operands 0 and 2 open the save screen, 1 and 3 the load screen, and 4 opens nothing yet lets the
// scenario go on. TITLESCR gets 17 because v:$3 reads the variable that LET filled.
TEST(FacilityOpcode, ScreenOpcodesOpenTheirScreensAndComplete) {
  FacilityRig rig;
  rig.Add("START",
          "LET w:3 v:17\nSAVELOADSCR b:0\nSAVELOADSCR b:1\nSAVELOADSCR b:2\nSAVELOADSCR b:3\nSAVELOADSCR b:4\n"
          "OPTIONSSCR\nTITLESCR v:$3\n11 \"after\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"save", "load", "save", "load", "options", "title 17"}));
  EXPECT_EQ(rig.probes, "after");
}

// Kind 0 is the scenario set and is logged as "scenarios"; the running scenario still reaches END
// after its source has been replaced by an empty one.
TEST(FacilityOpcode, ArchiveReplacesTheSetOfItsKind) {
  FacilityRig rig;
  rig.Add("START", "ARCHIVE b:2 \"SE2\"\nARCHIVE b:200 \"DATA2\"\nARCHIVE b:0 \"ISF2\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"archive 2 SE2", "archive 200 DATA2", "scenarios ISF2"}));
  EXPECT_FALSE(rig.Interp().IsHalted());
  EXPECT_TRUE(rig.host.boxes.empty()) << rig.LastBoxText();
}

TEST(FacilityOpcode, ABaseNameThatFindsNothingShowsTheKindsMessageAndHalts) {

  // Each kind needs a fresh rig, because the failed lookup halts the interpreter and the box count
  // must start from zero.
  for (const auto& c : kArchiveKindMessages) {
    FacilityRig rig;
    rig.host.archivesFound = 0;
    rig.Add("START", "ARCHIVE b:" + std::to_string(c.kind) + " \"NONE\"\n11 \"not reached\"\nEND\n");
    EXPECT_FALSE(rig.Run());
    EXPECT_TRUE(rig.Interp().IsHalted()) << c.kind;
    EXPECT_EQ(rig.probes, "") << c.kind;
    ASSERT_EQ(rig.host.boxes.size(), 1u) << c.kind;
    EXPECT_EQ(rig.host.boxes[0].text, c.text);
    EXPECT_EQ(rig.host.boxes[0].type, 0u);
  }
}

// With the music archive not in use, the failed lookup for kind 5 neither shows a box nor halts,
// so the probe after it runs.
TEST(FacilityOpcode, AMissingMusicArchiveIsAcceptedWhenTheGamePlaysFromCd) {
  FacilityRig rig;
  rig.host.archivesFound = 0;
  rig.host.musicArchive = false;
  rig.Add("START", "ARCHIVE b:5 \"NONE\"\n11 \"on\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "on");
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(FacilityOpcode, InfoTitleSetsTheFirstHalfOfTheSaveInfoText) {
  FacilityRig rig;
  const std::string longTitle(100, 't');
  rig.Add("START", "INFOTITLE \"Chapter 1\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  BYTE info[kSaveInfoSize];
  rig.Interp().GetSaveInfo(info);
  EXPECT_STREQ(reinterpret_cast<const char*>(info), "Chapter 1");
  // A second rig takes a title that is too long: 79 of the 100 characters remain, and the first
  // byte of the second half stays 0, so the title does not spill into it.
  FacilityRig cut;
  cut.Add("START", "INFOTITLE \"" + longTitle + "\"\nEND\n");
  EXPECT_FALSE(cut.Run());
  cut.Interp().GetSaveInfo(info);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(info)), longTitle.substr(0, 79));
  EXPECT_EQ(info[kSaveInfoHalf], 0);
}

// The rig's passes advance the clock by 1 ms each, one instruction per pass.
TEST(FacilityOpcode, TheStopwatchCountsPlainClockTimeWhileItRuns) {
  FacilityRig rig;
  rig.Add("START",
          "SWREAD w:0\nSWSTART v:1000\nTIMER v:50\nWAITTIMER\nSWREAD w:1\n"
          "SWSTOP\nSWREAD w:2\nSWSTART v:5\nSWREAD w:3\nSWSTART v:0\nEND\n");
  // Traced on the clock: the start falls at 1 ms, TIMER at 2 sets a deadline of 52, and the read
  // at 52 gives 1000 + 51 = 1051.
  EXPECT_FALSE(rig.Run());
  CVariableTable& v = *rig.Interp().GetVariables();
  EXPECT_EQ(v.Get(0), 0);
  EXPECT_EQ(v.Get(1), 1000 + 1 + 50);  // TIMER a pass after the start; the read on the pass of its deadline
  EXPECT_EQ(v.Get(2), 0);
  EXPECT_EQ(v.Get(3), 5 + 1);  // started again with the new value
}

// Pausing freezes the reading and resuming continues from it: 1000 ms pass unseen, then 7 ms
// count. Repeating either call must change nothing, or the paused time would be taken off twice.
TEST(FacilityOpcode, PausedTimeDoesNotCount) {
  FacilityRig rig;
  rig.Add("START", "SWSTART v:0\nloop: GOTO @loop\n");
  rig.Run(10);  // started on the first pass, then 9 passes
  CScenarioInterpreter& in = rig.Interp();
  in.PauseStopwatch(true);
  // Taken from the stopwatch itself, so the checks below depend only on differences and not on how
  // many passes ran.
  const DWORD atPause = in.ReadStopwatch();
  rig.platform.Clock().Advance(1000);
  EXPECT_EQ(in.ReadStopwatch(), atPause);
  in.PauseStopwatch(true);  // already paused: nothing
  in.PauseStopwatch(false);
  rig.platform.Clock().Advance(7);
  EXPECT_EQ(in.ReadStopwatch(), atPause + 7);
  in.PauseStopwatch(false);  // running: nothing
  EXPECT_EQ(in.ReadStopwatch(), atPause + 7);
  in.StopStopwatch();
  in.PauseStopwatch(true);  // stopped: nothing, and the reading is 0
  EXPECT_EQ(in.ReadStopwatch(), 0u);
}

// The posted pointer must be the interpreter's own settings record, already filled from the
// operands. The operand 7 is stored in hexDigits as 1, so it acts as a flag, and the empty last
// name stays an empty string.
TEST(FacilityOpcode, ShotSetFillsTheRecordAndPostsItWithTheLayer) {
  FacilityRig rig;
  rig.Add("START", "SHOTSET v:130 \"SHOT\" b:3 b:7 \"MARK\" \"\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"shot 130"}));
  const ScreenShotSettings& shot = rig.Interp().GetScreenShotSettings();
  EXPECT_EQ(rig.host.shot, &shot);
  EXPECT_EQ(shot.layer, 130);
  EXPECT_STREQ(shot.prefix, "SHOT");
  EXPECT_EQ(shot.digits, 3u);
  EXPECT_EQ(shot.hexDigits, 1);
  EXPECT_STREQ(shot.markName, "MARK");
  EXPECT_STREQ(shot.maskName, "");
}

// Modes count screens from 1 and modes from -5; strings go to the screen as numbered.
TEST(FacilityOpcode, SaveLoadGivesTheScreensModesAndStrings) {
  // Operand 7 shifts both numbers: screen 1 with mode 0 arrives as slot 0 and mode 5, screen 7
  // with mode -5 as slot 6 and mode 0. Operand 8 keeps slot 4 and numbers its three strings from
  // 0, passing the empty one on as well. Operands 0 and 9 reach the host with nothing.
  FacilityRig rig;
  rig.Add("START",
          "SAVELOAD b:7 v:1 v:0\nSAVELOAD b:7 v:7 v:-5\n"
          "SAVELOAD b:8 v:4 w:3 \"menu.px3\" \"\" \"menu_s.PXD\"\n11 \"after\"\n"
          "SAVELOAD b:0\nSAVELOAD b:9 v:1\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"mode 0 5", "mode 6 0", "string 4 0 menu.px3", "string 4 1 ",
                                                      "string 4 2 menu_s.PXD"}));
  EXPECT_EQ(rig.probes, "after");
}
