// The save/load sheet in whole runs of headless-run: the save command opens
// it on the save pages, a save into slot 3 keeps the sheet's result, the load
// command opens it on the newest slot and a load ends it with code 10 and
// runs "LOAD" on the restored game; a record that cannot be read is refused
// and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

namespace {

// Variable 5 is 111 until 400 ms, then 222. "LOAD" ends the game (status 0)
// only when it finds 111 again, and halts on a missing scenario otherwise.
class SheetGame {
 public:
  SheetGame() {
    TestGame game;
    game.scenarios = false;
    game.WriteTo(folder);
    WriteArchive(folder.path() / "ISF", archive_layout::kSigned,
                 std::vector<ArchiveItem>{
                     {"START", AssembleScenarioBytes("LET w:5 v:111\nQUICKSW b:1\nTIMER v:400\nWAITTIMER\nLET w:5 v:222\n"
                                        "loop: GOTO @loop\n")},
                     {"LOAD", AssembleScenarioBytes("IF v:$5 b:0 v:111 b:0 @restored\nJUMPSCN \"NOTRESTORED\"\nrestored: END\n")}});
  }

  RunResult Run(const std::string& events, DWORD until = 3000) {
    folder.Write("events.txt", events);
    return RunHeadless(folder, "--until " + std::to_string(until) + " --events " + folder.str() + "/events.txt");
  }

  std::string SavePath() const { return folder.str() + "/ZORBALUN.SAV"; }

  TempFolder folder;
};

TEST(SaveLoadSheet, SavesToSlotThreeAndLoadsItBack) {
  SheetGame game;
  const RunResult run = game.Run(
      "100 command 32774\n"
      "150 dialog click 1013\n"
      "160 dialog ok\n"
      "600 command 32773\n"
      "650 dialog ok\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "dialog open Data\ndialog close Data 1\ndialog open Data\ndialog close Data 10\n");
}

TEST(SaveLoadSheet, ARecordCutShortIsRefusedAndTheGameGoesOn) {
  SheetGame game;
  ASSERT_EQ(game.Run("100 command 32774\n150 dialog click 1013\n160 dialog ok\n", 500).status, 2);
  // The record keeps its time and thumbnail but loses its flags and variables.
  const auto size = std::filesystem::file_size(game.SavePath());
  std::filesystem::resize_file(game.SavePath(), size - 100);
  const RunResult run = game.Run("100 command 32773\n150 dialog ok\n", 1000);
  EXPECT_EQ(run.status, 2);  // no "LOAD": the game runs on until the time is up
  EXPECT_EQ(run.output,
            "dialog open Data\nmsgbox Error | Loading saved data has failed. | 16\ndialog close Data 2\n");
}

TEST(SaveLoadSheet, WithoutQuickSaveTheSaveCommandOpensNothingAndAVerbIsAnError) {
  SheetGame game;
  // Before the scenario allows saving, the sheet would have no page.
  const RunResult run = game.Run("0 command 32774\n5 dialog ok\n", 1000);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output, "");
}

}  // namespace
