// Whole games run by headless-run: scenarios written with the assembler run
// to their end, and malformed ones halt with their message box printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

namespace {
// A source that does not assemble fails the calling test with the assembler's error but does not
// stop it. The empty vector returned then goes on into the archive, so a later failure of the same
// test may only be a consequence of this one.
std::vector<BYTE> Assemble(const std::string& source, const ScenarioFileOptions& options = {}) {
  std::string error;
  auto file = AssembleScenario(source, options, error);
  EXPECT_TRUE(file) << error;
  return file ? *file : std::vector<BYTE>();
}

// A game whose scenario archive holds these files.
RunResult RunGame(const std::vector<ArchiveItem>& scenarios, const std::string& arguments = "") {
  // The folder has to outlive the run, so the game is written, started and finished inside this
  // function and only the result leaves it.
  TempFolder folder;
  TestGame game;
  game.scenarios = false;
  game.WriteTo(folder);
  // The archive goes in after WriteTo, holding the caller's files, so these are what START and
  // CALLSCN find.
  WriteArchive(folder.path() / "ISF", archive_layout::kSigned, scenarios);
  return RunHeadless(folder, arguments);
}

// The exact line expected for a message box: Box("Stack over flow.", 0) gives "msgbox Test Game |
// Stack over flow. | 0" and a newline. The comparisons are on the whole output, so an extra box
// would fail them too.
std::string Box(const std::string& text, int type) { return "msgbox Test Game | " + text + " | " + std::to_string(type) + "\n"; }

// Variable 0 is still 0, so ONGOSUB takes the first of its two labels, which returns at once, and
// the timer wait follows. Taking the second label would jump to a scenario that the archives of
// these tests do not hold.
const char* const kFlowGame =
    "  CALLSCN \"SUB\"\n"
    "  ONGOSUB v:$0 b:2 @first @second\n"
    "  TIMER v:300\n"
    "  WAITTIMER\n"
    "  END\n"
    "first: RETURN\n"
    "second: JUMPSCN \"NOWHERE\"\n";
}  // namespace

TEST(ScenarioRun, AssembledGameRunsToItsEnd) {
  const std::vector<ArchiveItem> scenarios = {{"START", Assemble(kFlowGame)},
                                              {"SUB", Assemble("GOSUB @s\nRETSCN\ns: RETURN\n")}};
  const RunResult run = RunGame(scenarios);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
}

TEST(ScenarioRun, TimerWaitHoldsTheGameOnTheVirtualClock) {
  const std::vector<ArchiveItem> scenarios = {{"START", Assemble("TIMER v:1000\nWAITTIMER\nEND\n")}};
  // The statuses tell the outcomes apart: 0 for a game that ended, 1 for one that halted and 2 for
  // one still running at the time limit. The wait of 1000 is bracketed by a limit of 900 before it
  // and one of 1500 after it.
  EXPECT_EQ(RunGame(scenarios, "--until 900").status, 2) << "still waiting when the time ran out";
  EXPECT_EQ(RunGame(scenarios, "--until 1500").status, 0);
}

TEST(ScenarioRun, EncipheredGameRuns) {
  // The two files are enciphered in different modes, and START calls SUB, so the mode has to be
  // taken from each file when it is loaded, not once for the archive.
  const std::vector<ArchiveItem> scenarios = {
      {"START", Assemble(kFlowGame, {kScenarioModeXor, 0x5A, true})},
      {"SUB", Assemble("GOSUB @s\nRETSCN\ns: RETURN\n", {kScenarioModeRotation, 0, true})}};
  EXPECT_EQ(RunGame(scenarios).status, 0);
}

TEST(ScenarioRun, MalformedGamesHaltWithTheirMessage) {
  std::vector<BYTE> codeStartPastTheEnd = Assemble("END\n");
  // Only the first byte of the assembled file is changed, which moves the code start to 64, beyond
  // the end of a file whose code is a lone END.
  codeStartPastTheEnd[0] = 0x40;
  struct Case {
    const char* what;
    std::vector<BYTE> start;
    std::string output;
  };
  // Files that cannot be executed give a box of type 16, errors of the running script one of type
  // 0. The runaway cases call themselves without ever returning, so only the limit of the stack
  // ends them. The second case runs a good instruction first, so its bad length is met in the
  // middle of the code.
  const Case cases[] = {
      {"zero length", Assemble(".bytes 200 0 0 0\n"), Box("Can not execute this scenario.", 16)},
      {"length past the code", Assemble("11 \"A\"\n.bytes 200 40 0\n"), Box("Can not execute this scenario.", 16)},
      {"code start past the end", codeStartPastTheEnd, Box("Can not execute this scenario.", 16)},
      {"debug build", Assemble("END\n", {kScenarioModeDebug, 0, false}),
       Box("Debug mode scenarios can't be executed.", 16)},
      {"runaway gosub", Assemble("g: GOSUB @g\n"), Box("Stack over flow.", 0)},
      {"runaway sub-scenario call", Assemble("CALLSCN \"START\"\n"), Box("Stack over flow.", 0)},
      {"return without gosub", Assemble("RETURN\n"), Box("No place to return for the sub routine.", 0)},
  };
  for (const Case& c : cases) {
    const RunResult run = RunGame({{"START", c.start}});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.output, c.output) << c.what;
  }
}
