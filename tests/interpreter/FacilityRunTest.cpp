// The system facilities in whole-program runs: the stopwatch on the headless
// clock and its pause while the window is in the background, the save-info
// text a save keeps after INFOTITLE and a message, the system screens the
// script opens, and archive sets replaced or missing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/DemoGame.h"
#include "lib/OggVorbisWriter.h"
#include "screens/ScreenPictures.h"
#include "support/ArchiveKindMessages.h"
#include "support/CapturedFrames.h"
#include "support/SavedGame.h"
#include "ui/message/MessageRig.h"

namespace {

// Variable i of the record of slot 0, the first and only record of the file.
LONG SavedVariable(const SavedGame& game, int i) {
  return ValueAt(game.SaveFile(), kFirstRecord + kRecordFlagsOffset + 256 + 4 * i);
}

std::string EventsFile(const SavedGame& game, const std::string& events) {
  game.folder.Write("events.txt", events);
  return " --events " + game.folder.str() + "/events.txt";
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

DWORD ColourAt(const Picture& p, int x, int y) {
  const std::uint8_t* px = p.Pixel(x, y);
  return (DWORD{px[2]} << 16) | (DWORD{px[1]} << 8) | px[0];
}

}  // namespace

// SWSTART runs on the pass at 20 ms, TIMER one pass later; the wait ends on
// the pass of its deadline, which SWREAD reads: 400 and the one pass between.
TEST(FacilityRun, TheStopwatchCountsTheTimerAndTheInstructionsAroundIt) {
  SavedGame game;
  const RunResult run = game.Run(
      "SWSTART v:0\nTIMER v:400\nWAITTIMER\nSWREAD w:0\nSWSTOP\nSWREAD w:1\nSAVELOAD b:1 v:0 v:-1\nEND\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(SavedVariable(game, 0), 401);
  EXPECT_EQ(SavedVariable(game, 1), 0);
}

// Away from 500 to 1500 ms. Coming back, the mixer lines settle for 20 ms
// before the stopwatch resumes, and that time is left out as well.
TEST(FacilityRun, ASecondInTheBackgroundIsLeftOut) {
  const std::string script =
      "SWSTART v:0\nTIMER v:2000\nWAITTIMER\nSWREAD w:0\nSAVELOAD b:1 v:0 v:-1\nEND\n";
  SavedGame plain;
  ASSERT_EQ(plain.Run(script).status, 0);
  SavedGame away;
  const RunResult run = away.Run(script, "END\n", "--until 5000" + EventsFile(away, "500 activate 0\n1500 activate 1\n"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(SavedVariable(plain, 0), 2001);
  EXPECT_EQ(SavedVariable(away, 0), 2001 - 1000 - 20);
}

namespace {

// The message window's pictures with the given others, in a game run in
// Japanese, as the message tests draw their text.
void WriteMessageGame(const SavedGame& game) {
  game.folder.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Test Game\r\nLANGUAGE=JP\r\n");
  game.SetImages({{"FRAME", tag_headed::EncodeFull(FilledPicture(600, 150, 0x203060))},
                  {"FRAMEMSK", ButtonMask()},
                  {"BUTTONS", PartsSheet(5, 500, 0, 0x808080)},
                  {"INDIC", PartsSheet(7, 500, 130, 0xC0C000)},
                  {"AUTO", PartsSheet(5, 400, 0, 0x00C000)},
                  {"SKIP", PartsSheet(5, 450, 0, 0xC00000)}});
}

std::string SavedInfoText(const SavedGame& game) {
  const std::vector<BYTE> disk = game.SaveFile();
  const auto at = disk.begin() + kFirstRecord + kRecordSaveInfoOffset;
  return std::string(at, at + kSaveInfoSize);
}

std::string Half(const std::string& text) {
  std::string half = text;
  half.resize(kSaveInfoHalf, '\0');
  return half;
}

}  // namespace

TEST(FacilityRun, ASaveKeepsTheTitleAndTheEndedMessage) {
  const std::string message =
      "WINIMAGES b:0 b:0 \"FRAME\" \"FRAMEMSK\" \"BUTTONS\" \"INDIC\" \"AUTO\" \"SKIP\"\n"
      "MOVEWIN b:0 v:100 v:420 v:0 v:0 b:0\nWINOPEN b:0\n"
      "INFOTITLE \"Chapter 1: the lamp\"\nMSG b:0 \"\\xFFHello\\0\"\nSAVELOAD b:1 v:0 v:-1\nEND\n";
  SavedGame titled;
  WriteMessageGame(titled);
  RunResult run = titled.Run(message);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(SavedInfoText(titled), Half("Chapter 1: the lamp") + Half(Glyphs("Hello")));

  // With the message as the title too, it replaces the title the script set.
  SavedGame messageTitle;
  WriteMessageGame(messageTitle);
  run = messageTitle.Run("SYSOPT v:22 v:1\n" + message);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(SavedInfoText(messageTitle), Half(Glyphs("Hello")) + Half(Glyphs("Hello")));
}

namespace {

std::vector<ArchiveItem> ScreenImages() {
  std::vector<ArchiveItem> images{{"BLANK", {0}}};
  for (const auto& [name, bytes] : SlotAndTitlePictures()) images.push_back({name, bytes});
  return images;
}

}  // namespace

// Each screen runs by itself over the frozen game view until the player
// leaves it; the script goes on after it: the trace shows each next step
// only once the screen has closed. The back button of the save and load
// screens lies at (700, 20), the title screen's start button at (100, 500).
TEST(FacilityRun, TheScriptOpensTheSaveLoadAndTitleScreens) {
  SavedGame game;
  game.SetImages(ScreenImages());
  // The screens' decide, cancel and focus sounds: a short silence.
  const std::vector<int16_t> silence(2205, 0);
  const std::vector<uint8_t> ogg = EncodeOggVorbis(silence, {});
  for (const char* sound : {"SE/TITLE01.OGG", "SE/TITLE02.OGG", "SE/TITLE03.OGG"})
    game.folder.Write(sound, std::string(ogg.begin(), ogg.end()));
  const std::string dir = game.folder.str();
  const std::string events =
      "1000 ldown 710 30\n1001 lup 710 30\n"
      "2000 ldown 710 30\n2001 lup 710 30\n"
      "5000 move 110 510\n5100 ldown 110 510\n5101 lup 110 510\n";
  const RunResult run =
      game.Run("LET w:5 v:9\nSAVELOADSCR b:0\nSAVELOADSCR b:3\nTITLESCR v:5\nSAVELOAD b:1 v:0 v:-1\nEND\n", "END\n",
               "--until 20000 --boxes ok" + EventsFile(game, events) + " --frame 10=" + dir + "/before.bmp --frame 1500=" + dir +
                   "/load.bmp --frame 4500=" + dir + "/title.bmp --trace " +
                   dir + "/trace.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << "no message box";
  EXPECT_EQ(SavedVariable(game, 5), 0) << "the title screen's start";
  const Picture before = ReadFrame(game.folder.path() / "before.bmp");
  const Picture load = ReadFrame(game.folder.path() / "load.bmp");
  const Picture title = ReadFrame(game.folder.path() / "title.bmp");
  const std::string trace = ReadTextFile(game.folder.path() / "trace.txt");
  for (const char* step : {"21 step START 8 SAVELOADSCR\n", "1000 step START 11 SAVELOADSCR\n",
                           "2000 step START 14 TITLESCR\n", "5100 step START 20 SAVELOAD\n"})
    EXPECT_NE(trace.find(step), std::string::npos) << step;
  // The game view was black; on the load screen the back button under the
  // cursor shows its hover look from the parts sheet, the title screen its picture.
  constexpr DWORD kBackHover = 0x9494C8;
  EXPECT_EQ(ColourAt(before, 710, 30), 0u);
  EXPECT_EQ(ColourAt(load, 710, 30), kBackHover);
  EXPECT_EQ(ColourAt(title, 400, 300), 0x0A141Eu);
}

// Every kind takes a new set of the base name; the scenario and picture sets
// are then read from: the next scenario comes from the new scenario set and
// the picture from the new image set.
TEST(FacilityRun, ArchiveReplacesTheSetOfEachKind) {
  SavedGame game;
  for (const char* base : {"SE2", "MIDI2", "VOICE2", "MUSIC2", "DATA2"})
    WriteArchive(game.folder.path() / base, archive_layout::kFolder, std::vector<ArchiveItem>{{"ITEM", {1, 2, 3}}});
  WriteArchive(game.folder.path() / "PXE", archive_layout::kFolder,
               std::vector<ArchiveItem>{{"RED", tag_headed::EncodeFull(FilledPicture(800, 600, 0xC00000))}});
  WriteArchive(game.folder.path() / "ISG", archive_layout::kSigned,
               std::vector<ArchiveItem>{{"NEXT", Assemble("LOADPIC v:0 \"RED\"\nSHOWLAYER v:0 v:0 v:0\n"
                                                          "TIMER v:300\nWAITTIMER\nEND\n")}});
  const std::string dir = game.folder.str();
  const RunResult run = game.Run(
      "ARCHIVE b:1 \"PXE\"\nARCHIVE b:2 \"SE2\"\nARCHIVE b:3 \"MIDI2\"\nARCHIVE b:4 \"VOICE2\"\n"
      "ARCHIVE b:5 \"MUSIC2\"\nARCHIVE b:6 \"DATA2\"\nARCHIVE b:0 \"ISG\"\nJUMPSCN \"NEXT\"\n",
      "END\n", "--until 5000 --frame 200=" + dir + "/red.bmp");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ColourAt(ReadFrame(game.folder.path() / "red.bmp"), 400, 300), 0xC00000u);
}

TEST(FacilityRun, ABaseNameWithNoArchiveShowsTheKindsMessageAndHalts) {

  for (const auto& c : kArchiveKindMessages) {
    SavedGame game;
    const RunResult run = game.Run("ARCHIVE b:" + std::to_string(c.kind) + " \"NONE\"\nEND\n");
    EXPECT_EQ(run.status, 1) << c.kind;
    EXPECT_EQ(run.output, std::string("msgbox Test Game | ") + c.text + " | 0\n");
  }
  // The test game has no music archive (its music would come from CD): kind 5 is accepted.
  SavedGame game;
  const RunResult run = game.Run("ARCHIVE b:5 \"NONE\"\nEND\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
}

// The options screen with the demo game's pictures and sounds: it holds the
// script from its opening until its OK button (608, 496) is clicked, and
// shows that button lit under the cursor meanwhile.
TEST(FacilityRun, TheScriptOpensTheOptionsScreen) {
  TempFolder work;
  const std::filesystem::path game = demo::CopyGame(work.path(), "options");
  const std::vector<BYTE> start = Assemble("OPTIONSSCR\nLET w:5 v:2\nEND\n");
  work.Write("game/ISF/START.ISF", std::string(start.begin(), start.end()));
  work.Write("events.txt", "1000 move 608 496\n1100 ldown 608 496\n1110 lup 608 496\n");
  const std::string dir = work.str();
  const std::string command = Command(work, game.string(),
                                      "--until 10000 --events " + dir + "/events.txt --trace " + dir +
                                          "/trace.txt --frame 10=" + dir + "/before.bmp --frame 1050=" + dir +
                                          "/options.bmp") +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string trace = ReadTextFile(work.path() / "trace.txt");
  const std::size_t opened = trace.find(" step START 0 OPTIONSSCR\n");
  const std::size_t after = trace.find(" step START 2 LET\n");
  ASSERT_NE(opened, std::string::npos) << trace.substr(0, 300);
  ASSERT_NE(after, std::string::npos) << trace.substr(0, 300);
  const std::size_t lineStart = trace.rfind('\n', after) + 1;
  EXPECT_GE(std::stoul(trace.substr(lineStart, after - lineStart)), 1100u) << "the script went on before OK";
  const Picture before = ReadFrame(work.path() / "before.bmp");
  const Picture options = ReadFrame(work.path() / "options.bmp");
  // Under the cursor the OK button shows its lit look.
  int changed = 0;
  for (int y = 480; y < 512; y += 2)
    for (int x = 560; x < 656; x += 2) changed += ColourAt(before, x, y) != ColourAt(options, x, y);
  EXPECT_GT(changed, 200) << "the OK button is drawn while the screen is open";
}
