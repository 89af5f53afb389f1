// The slot data sub-operations of SAVELOAD: stored flags and variables of a
// slot copied into the tables, whether slots hold records, the newest save,
// a slot's time and its save-info text drawn on a layer, and the slots that
// give nothing.
#include <gtest/gtest.h>

#include <string>

#include "save/FlagTable.h"
#include "save/VariableTable.h"
#include "support/LayerRig.h"
#include "support/SaveFileFolder.h"
#include "support/ScenarioRig.h"

namespace {

// Saves slot 0 with flags 9 clear and 10, 11 set in a table of 12 flags,
// and variables 2045..2047 at 45, 46, 47; then clears them all.
const char* kSavedSlot =
    "FLAGALLOC w:11\nFLAGOP w:10 b:1\nFLAGOP w:11 b:1\n"
    "LET w:2045 v:45\nLET w:2046 v:46\nLET w:2047 v:47\n"
    "SAVELOAD b:1 v:0 v:-1\n"
    "FLAGOP w:10 b:0\nFLAGOP w:11 b:0\nVARFILL w:0 w:2048 v:7\n";

LONG Var(ScenarioRig& rig, LONG i) { return rig.Interp().GetVariables()->Get(i); }

}  // namespace

TEST(SlotDataOpcode, StoredFlagsGoToVariablesOrFlagsUpToTheEndOfTheTable) {
  SaveFileFolder file;
  ScenarioRig rig;
  // Source 9, count 5 from a table of 12 flags: only 9, 10 and 11 are there.
  rig.Add("START", std::string(kSavedSlot) +
                       "SAVELOAD b:3 b:0 v:100 v:0 v:9 v:5 v:1\n"
                       "SAVELOAD b:3 b:0 v:1 v:0 v:10 v:2 v:0\n"
                       "SAVELOAD b:3 b:0 v:11 v:0 v:10 v:2 v:0\n"  // destination 12 is past the flags
                       "SAVELOAD b:3 b:0 v:200 v:0 v:10 v:2 v:2\n"  // no such target
                       "SAVELOAD b:3 b:0 v:300 v:3 v:10 v:2 v:1\n"  // slot 3 holds no record
                       "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(Var(rig, 100), 0);
  EXPECT_EQ(Var(rig, 101), 1);
  EXPECT_EQ(Var(rig, 102), 1);
  EXPECT_EQ(Var(rig, 103), 7);
  const CFlagTable& flags = *rig.Interp().GetFlags();
  EXPECT_TRUE(flags.Test(1));
  EXPECT_TRUE(flags.Test(2));
  EXPECT_TRUE(flags.Test(11));
  EXPECT_FALSE(flags.Test(10));
  EXPECT_EQ(Var(rig, 200), 7);
  EXPECT_EQ(Var(rig, 300), 7);
}

TEST(SlotDataOpcode, StoredVariablesAreCopiedWhileBothIndicesAreInTheTable) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START", std::string(kSavedSlot) +
                       "SAVELOAD b:3 b:1 v:10 v:0 v:2045 v:5\n"
                       "SAVELOAD b:3 b:1 v:2046 v:0 v:2045 v:5\n"
                       "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(Var(rig, 10), 45);
  EXPECT_EQ(Var(rig, 11), 46);
  EXPECT_EQ(Var(rig, 12), 47);
  EXPECT_EQ(Var(rig, 13), 7);
  EXPECT_EQ(Var(rig, 2046), 45);
  EXPECT_EQ(Var(rig, 2047), 46);
}

TEST(SlotDataOpcode, ARecordShorterThanTheGrownTablesCopiesNothing) {
  SaveFileFolder file;
  ScenarioRig rig;
  // Slot 0 is followed by slot 1's record, so the grown table would read into it.
  rig.Add("START", std::string(kSavedSlot) +
                       "SAVELOAD b:1 v:1 v:-1\nVARALLOC w:4095\n"
                       "SAVELOAD b:3 b:1 v:100 v:0 v:2045 v:1\n"
                       "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(Var(rig, 100), 7);
}

TEST(SlotDataOpcode, SlotUseAndTheNewestSave) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START",
          "SAVELOAD b:1 v:59 v:-1\nSAVELOAD b:1 v:4 v:-1\nVARFILL w:0 w:2048 v:7\n"
          "SAVELOAD b:3 b:2 v:10 v:58 v:5 v:1\n"   // slots 58 and 59, then the end of the slots
          "FLAGOP w:21 b:1\nSAVELOAD b:3 b:2 v:20 v:3 v:3 v:0\n"  // into flags 20 to 22
          "SAVELOAD b:3 b:2 v:2047 v:3 v:3 v:1\n"  // the variable table ends after one
          "SAVELOAD b:3 b:3 v:30\n"
          "SAVELOAD b:3 b:3 v:2048\n"  // beyond the table: nothing
          "SAVELOAD b:3 b:9 v:31\n"
          "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(Var(rig, 10), 0);
  EXPECT_EQ(Var(rig, 11), 1);
  EXPECT_EQ(Var(rig, 12), 7);
  const CFlagTable& flags = *rig.Interp().GetFlags();
  EXPECT_FALSE(flags.Test(20));
  EXPECT_TRUE(flags.Test(21));
  EXPECT_FALSE(flags.Test(22));
  EXPECT_EQ(Var(rig, 2047), 0);
  EXPECT_EQ(Var(rig, 30), 4);  // slot 59 is a quick save and never the newest
  EXPECT_EQ(Var(rig, 31), 7);
}

TEST(SlotDataOpcode, SlotTimeGivesTheStoredOrCurrentTimeAndNothingForAnEmptySlot) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START",
          "VARFILL w:0 w:100 v:-1\nSAVELOAD b:1 v:2 v:-1\n"
          "SAVELOAD b:4 v:2 v:0 v:1 v:2 v:3 v:4 v:5\n"
          "SAVELOAD b:4 v:-1 v:10 v:11 v:12 v:13 v:14 v:15\n"
          "SAVELOAD b:4 v:6 v:20 v:21 v:22 v:23 v:24 v:25\n"
          "END\n");
  EXPECT_FALSE(rig.Run());
  SYSTEMTIME stored;
  ASSERT_TRUE(g_systemSaveFile.ReadSlotTime(2, stored));
  const LONG fields[] = {stored.wYear, stored.wMonth, stored.wDay, stored.wHour, stored.wMinute, stored.wSecond};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Var(rig, i), fields[i]) << i;
  EXPECT_GE(Var(rig, 10), 2024);
  EXPECT_GE(Var(rig, 11), 1);
  for (int i = 20; i < 26; ++i) EXPECT_EQ(Var(rig, i), -1) << i;
}

TEST(SlotDataOpcode, SlotInfoIsDrawnInTheScriptsLayout) {
  SaveFileFolder file;
  ScenarioRig rig;
  LayerScene scene;
  rig.platform.MessageBoxes().SetOutput(nullptr);
  rig.host.layers = &scene.layers;
  rig.Add("START",
          "VRAM v:2 v:300 v:100\nVRAM v:3 v:300 v:100\nVRAM v:4 v:300 v:100\n"
          "INFOTITLE \"Chapter one: the lamp by the door\"\nSAVELOAD b:1 v:1 v:-1\nINFOTITLE \"Now\"\n"
          "SAVELOAD b:6 v:10 v:1 v:2 v:80 v:0\n"
          "SAVELOAD b:5 v:2 v:4 v:6 v:1\n"
          "SAVELOAD b:5 v:3 v:4 v:6 v:-1\n"
          "SAVELOAD b:5 v:4 v:4 v:6 v:9\n"  // an empty slot draws nothing
          "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_TRUE(rig.host.boxes.empty()) << rig.LastBoxText();
  EXPECT_EQ(scene.layers.lineLength, 10);
  EXPECT_EQ(scene.layers.indent, 2);

  // The same texts drawn by the layer manager itself on two more layers.
  ASSERT_TRUE(scene.layers.CreateLayer(5, 300, 100));
  ASSERT_TRUE(scene.layers.CreateLayer(6, 300, 100));
  scene.layers.DrawWrappedText(5, 4, 6, "Chapter one: the lamp by the door");
  scene.layers.DrawWrappedText(6, 4, 6, "Now");
  int storedDiffers = 0, currentDiffers = 0, emptyInk = 0, inked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      storedDiffers += PixelAt(*scene.layers.GetLayer(2), x, y) != PixelAt(*scene.layers.GetLayer(5), x, y);
      currentDiffers += PixelAt(*scene.layers.GetLayer(3), x, y) != PixelAt(*scene.layers.GetLayer(6), x, y);
      emptyInk += PixelAt(*scene.layers.GetLayer(4), x, y) != 0;
      inked += PixelAt(*scene.layers.GetLayer(2), x, y) != 0;
    }
  EXPECT_EQ(storedDiffers, 0);
  EXPECT_EQ(currentDiffers, 0);
  EXPECT_EQ(emptyInk, 0);
  EXPECT_GT(inked, 0);
}
