// Whole games run by headless-run that keep their state in the system save
// file: a script that computes and saves, persistent variables over several
// runs of the same game folder, and a load in a later run.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/savefile/SaveFileImage.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/HeadlessRunner.h"
#include "support/SavedGame.h"
#include "support/SaveFileFolder.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

TEST(SaveRun, AScriptThatComputesAndSavesLeavesExactlyThoseFlagsAndVariables) {
  SavedGame game;
  const RunResult run = game.Run(
      "FLAGALLOC w:15\nVARALLOC w:7\n"
      "CALC w:0 b:0 v:2 b:0 v:3 b:2 v:4 b:5\n"
      "CALC w:1 b:0 v:-536870912 b:2 v:4 b:3 v:-1 b:5\n"
      "LET w:2 v:-1\nINC w:7\nFLAGOP w:0 b:1\nFLAGFILL w:9 w:11 b:1\n"
      "IF v:$0 b:0 v:14 b:1 w:3 v:99\n"
      "SAVELOAD b:1 v:4 v:-1\nEND\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "") << "no message box";

  const std::vector<BYTE> disk = game.SaveFile();
  ASSERT_EQ(disk.size(), kFirstRecord + 27324 + 2 + 4 * 8);
  savefile::Record record;
  record.time = SavedTimeAt(disk, kFirstRecord);
  // The thumbnail is whatever the screen showed; everything else is exact.
  record.pixels.assign(disk.begin() + kFirstRecord + kPixelsInRecord,
                       disk.begin() + kFirstRecord + kPixelsInRecord + savefile::kThumbnailPixelsSize);
  record.flagBytes = {0x01, 0x0E};
  record.variables = {14, INT_MIN, -1, 99, 0, 0, 0, 1};
  savefile::SaveFileImage expected;
  expected.SetAllOptionValues(0xFFFFFFFFu);
  expected.AppendRecord(4, record);
  EXPECT_EQ(disk, expected.Bytes());
}

TEST(SaveRun, PersistentVariablesCountTheRunsAndALaterRunLoadsTheSave) {
  SavedGame game;
  const std::string countRuns =
      "PERSAREA w:8 w:4\nPERSLOAD v:0 v:0 v:1 b:1\nINC w:0\nPERSSAVE v:0 v:0 v:1 b:1\n"
      "SAVELOAD b:1 v:0 v:-1\nEND\n";
  ASSERT_EQ(game.Run(countRuns).status, 0);
  ASSERT_EQ(game.Run(countRuns).status, 0);
  const std::vector<BYTE> disk = game.SaveFile();
  // The areas come first (flag area of 4 + 8 bytes, variable area of 4 + 16), then the record.
  EXPECT_EQ(ValueAt(disk, kFirstRecord + 12 + 4), 2) << "the persistent variable";
  const DWORD record = kFirstRecord + 12 + 20;
  EXPECT_EQ(ValueAt(disk, record + 27276 + 256), 2) << "variable 0 in the save of the second run";

  const RunResult load = game.Run("LET w:0 v:0\nSAVELOAD b:2 v:0\nEND\n",
                                  "IF v:$0 b:0 v:2 b:0 @loaded\nJUMPSCN \"NOTLOADED\"\nloaded: END\n");
  EXPECT_EQ(load.status, 0) << load.output;
  EXPECT_EQ(load.output, "");
}
