// Click waits, region selections and a started program in whole runs of the
// program on the headless backend: the scripted input goes through the game
// window's own input handling, and the trace tells when the script ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

namespace {

struct InputRunCase {
  const char* name;
  const char* start;
  const char* events;
  long endsAt;  // the time of the END step; -1: the time runs out first
};
void PrintTo(const InputRunCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kClickWait = "TIMER v:20\nWAITTIMER\nWAITCLICK b:1 v:0\nEND\n";
// Region 3 by variable 60; the script ends only when region 3 was chosen.
constexpr const char* kClickOnlyWait = "TIMER v:20\nWAITTIMER\nWAITCLICK b:0 v:0\nEND\n";
constexpr const char* kLongFade = "TIMER v:20\nWAITTIMER\nFADE v:5000 v:-1 b:0 b:0 b:0\nEND\n";
constexpr const char* kRegionChoice =
    "LET w:60 v:1\nREGION b:3 v:100 v:100 v:200 v:200 b:1 w:60 b:255 b:255 b:255\n"
    "WAITREGION w:10 w:11 b:4 b:2\nONGOTO v:$10 b:4 @wait @wait @wait @end\nwait: GOTO @wait\nend: END\n";

// The time of the step that ran END, or -1.
long EndStepTime(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > 4 && line.compare(line.size() - 4, 4, " END") == 0 && line.find(" step ") != std::string::npos)
      return std::stol(line);
  }
  return -1;
}

class InputRunTest : public ::testing::TestWithParam<InputRunCase> {};

TEST_P(InputRunTest, EndsWhenTheInputEndsTheWait) {
  const InputRunCase& c = GetParam();
  TempFolder folder;
  TestGame game;
  game.startSource = c.start;
  game.WriteTo(folder);
  folder.Write("events.txt", c.events);
  RunResult run = RunHeadless(folder, "--until 1000 --events " + folder.str() + "/events.txt --trace " +
                                          folder.str() + "/trace.txt");
  std::ifstream in(folder.path() / "trace.txt");
  std::stringstream trace;
  trace << in.rdbuf();
  EXPECT_EQ(run.status, c.endsAt < 0 ? 2 : 0) << run.output;
  EXPECT_EQ(EndStepTime(trace.str()), c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, InputRunTest,
    ::testing::Values(
        InputRunCase{"left_release", kClickWait, "5 ldown 400 300\n40 lup 400 300\n60 ldown 400 300\n70 lup 400 300\n",
                     70},
        InputRunCase{"enter_release", kClickWait, "50 keydown RETURN\n60 keyup RETURN\n", 60},
        InputRunCase{"enter_pressed_with_alt", kClickWait,
                     "50 keydown RETURN\n50 keydown ALT\n55 keyup ALT\n60 keyup RETURN\n", -1},
        // The release completes the selection; ONGOTO runs on that pass, END on the next.
        InputRunCase{"region_chosen", kRegionChoice, "50 move 150 150\n60 ldown 150 150\n70 lup 150 150\n", 71},
        InputRunCase{"release_outside_the_region", kRegionChoice, "60 ldown 500 500\n70 lup 500 500\n", -1},
        // Taps: the press and the release at the same millisecond, as a
        // touchpad's tap brings them; the press is seen by one pass, the
        // release by the next.
        InputRunCase{"tap_ends_a_click_wait", kClickWait, "50 ldown 400 300\n50 lup 400 300\n", 50},
        InputRunCase{"enter_tap_ends_a_click_wait", kClickWait, "50 keydown RETURN\n50 keyup RETURN\n", 50},
        InputRunCase{"tap_ends_a_click_only_wait", kClickOnlyWait, "50 ldown 400 300\n50 lup 400 300\n", 50},
        InputRunCase{"tap_chooses_a_region", kRegionChoice, "50 move 150 150\n60 ldown 150 150\n60 lup 150 150\n", 61},
        InputRunCase{"tap_ends_a_fade", kLongFade, "100 ldown 400 300\n100 lup 400 300\n", 100},
        InputRunCase{"enter_tap_ends_a_fade", kLongFade, "100 keydown RETURN\n100 keyup RETURN\n", 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The program is told the game's settings and the window comes back after it.
TEST(InputRun, StartsAProgramOfTheProgramFolderAndWaitsForIt) {
  TempFolder folder;
  TestGame game;
  game.startSource = "RUNEXE \"SETUP\"\nEND\n";
  game.WriteTo(folder);
  const std::filesystem::path script = folder.Write(
      "Setup.exe", "#!/bin/sh\nsleep 0.1\nprintf '%s|' \"$@\" > '" + folder.str() + "/args.txt'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  RunResult run = RunHeadless(folder, "--until 1000");
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(folder.path() / "args.txt");
  std::string arguments((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(arguments.rfind("/PARA|", 0), 0u) << arguments;
  EXPECT_NE(arguments.find("|0x00000000|"), std::string::npos) << "no desktop window in a headless run";
}

}  // namespace
