// The whole program on the headless backend, run as its own process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(HeadlessRun, ExitStatusTellsHowTheRunEnded) {
  struct Case {
    const char* name;
    std::string start;
    bool images;
    std::string arguments;
    int status;
    std::string output;
  } cases[] = {
      {"script end", "END\n", true, "", 0, ""},
      {"halt", "JUMPSCN \"NOWHERE\"\n", true, "", 1, "msgbox Test Game | Fail to open NOWHERE | 16\n"},
      {"time out", "loop: GOTO @loop\n", true, "--until 200 --step 3", 2, ""},
      {"no images", "END\n", false, "", 3, "msgbox Test Game | Can\u2019t use the connected file PXD. | 16\n"},
      {"bad option", "END\n", true, "--step 0", 3, ""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    TestGame game;
    game.startSource = c.start;
    game.images = c.images;
    game.WriteTo(folder);
    RunResult run = RunHeadless(folder, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.output, c.output) << c.name;
  }
}

TEST(HeadlessRun, MissingGameFolderFailsToStart) {
  TempFolder folder;
  RunResult run = RunHeadless(folder, "");
  EXPECT_EQ(run.status, 3);
  std::string command = Command(folder, folder.str() + "/absent", "") + " 2>/dev/null";
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

// Events reach the window at their time: the close at 40 ends a game that
// would otherwise run until the time ran out, and the trace shows each step.
TEST(HeadlessRun, ScriptedEventsDriveTheWindow) {
  TempFolder folder;
  TestGame().WriteTo(folder);
  folder.Write("events.txt", "# a look around, then the close box\n10 move 400 300\n20 ldown 400 300\n21 lup 400 300\n40 close\n");
  std::string arguments = "--until 5000 --events " + folder.str() + "/events.txt --trace " + folder.str() +
                          "/trace.txt --frame 30=" + folder.str() + "/mid.bmp";
  RunResult run = RunHeadless(folder, arguments);
  EXPECT_EQ(run.status, 0);
  std::string trace = ReadText(folder.path() / "trace.txt");
  EXPECT_NE(trace.find("10 event 10 move 400 300\n"), std::string::npos) << trace.substr(0, 400);
  EXPECT_NE(trace.find("30 frame "), std::string::npos);
  EXPECT_NE(trace.find("40 event 40 close\n"), std::string::npos);
  // The close was taken at once: the run ended in the same millisecond's pass.
  size_t exit = trace.rfind(" exit 0\n");
  ASSERT_NE(exit, std::string::npos);
  size_t lineStart = trace.rfind('\n', exit) + 1;
  EXPECT_LT(std::stoul(trace.substr(lineStart, exit - lineStart)), 200u);
  std::string bmp = ReadText(folder.path() / "mid.bmp");
  ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
}

// "command ID" posts the command to the main window at its time: the exit
// command asks and ends the game on yes, the properties command opens the
// settings sheet; an id nobody handles does nothing.
TEST(HeadlessRun, CommandEventsReachTheMainWindow) {
  struct Case {
    const char* events;
    const char* boxes;
    int status;
    std::string output;
  } cases[] = {
      {"50 command 32801\n", "yes", 0, "msgbox Test Game | Do you want to quit? | 36\n"},
      {"50 command 32801\n", "no", 2, "msgbox Test Game | Do you want to quit? | 36\n"},
      {"50 command 40000\n", "yes", 2, ""},
      // The settings sheet stays open until the time runs out.
      {"50 command 32775\n", "yes", 2, "dialog open Properties\ndialog close Properties -1\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    TestGame().WriteTo(folder);
    folder.Write("events.txt", c.events);
    RunResult run = RunHeadless(folder, std::string("--until 3000 --boxes ") + c.boxes + " --events " + folder.str() + "/events.txt");
    EXPECT_EQ(run.status, c.status) << c.events << c.boxes;
    EXPECT_EQ(run.output, c.output) << c.events << c.boxes;
  }
}

TEST(HeadlessRun, BadEventsFileNamesItsLine) {
  TempFolder folder;
  TestGame().WriteTo(folder);
  folder.Write("events.txt", "10 move 1 2\n20 fly 3\n");
  std::string command = Command(folder, folder.str(), "--events " + folder.str() + "/events.txt") + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(output.find("line 2: unknown event \"fly\""), std::string::npos) << output;
}
