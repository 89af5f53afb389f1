// The interpreter's save and load through the system save file: round trips,
// the boxes of failed saves and loads, and that a failed load leaves the game
// as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/savefile/SaveFileImage.h"
#include "save/SystemSaveFile.h"
#include "support/SaveFileFolder.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"

namespace {

// The save file is a process-wide object, so each test opens it in its own folder and closes it
// again. TearDown runs before the members are destroyed, so the file is closed before its folder
// goes away.
class SaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenSaveFile(); }
  void TearDown() override { g_systemSaveFile.Close(); }

  // No file has been written when SetUp calls this, so opening must also succeed in a folder
  // without one. A failure there skips the test body.
  void OpenSaveFile() { ASSERT_TRUE(g_systemSaveFile.Open((folder.SystemPath() + "ZORBALUN.SAV").c_str())); }
  void ReplaceFile(const savefile::SaveFileImage& image) {
    // The open file is closed before its bytes are replaced, and opening it again makes the global
    // object work from the new contents.
    g_systemSaveFile.Close();
    image.WriteTo(folder.str() + "/ZORBALUN.SAV");
    OpenSaveFile();
  }
  std::vector<BYTE> OnDisk() const { return savefile::ReadFileBytes(folder.str() + "/ZORBALUN.SAV"); }

  ScenarioRig& Rig() {
    // The rig is built on first use, so a test can replace or close the save file before the
    // interpreter exists.
    if (!rig) {
      rig = std::make_unique<ScenarioRig>();
      // START stops at a long timer, which gives the refresh test a wait to complete. LOAD must
      // exist because a successful load runs it.
      rig->Add("START", "TIMER v:100000\nWAITTIMER\nEND\n");
      rig->Add("LOAD", "END\n");
    }
    return *rig;
  }

  // One seed marks every part of the state: seed 11 sets flag 11, stores 33 in variable 11 and
  // names the texts "title 11" and "text 11". The tables are cleared first so that no earlier seed
  // remains. The seed must lie in 0 to 2047, and 0 would store a value that looks like a cleared
  // variable.
  void SetState(LONG seed) {
    CScenarioInterpreter& in = Rig().Interp();
    in.GetFlags()->ApplyRange(0, 2047, 0);
    in.GetFlags()->Apply(static_cast<DWORD>(seed), 1);
    in.GetVariables()->Fill(0, 2048, 0);
    in.GetVariables()->Set(seed, seed * 3);
    in.SetSaveInfoTitle(("title " + std::to_string(seed)).c_str());
    in.SetSaveInfoText(("text " + std::to_string(seed)).c_str());
  }

  // Checks only what the seed marked. A test that needs the previous marks to be gone has to check
  // them itself.
  void ExpectState(LONG seed) {
    CScenarioInterpreter& in = Rig().Interp();
    EXPECT_TRUE(in.GetFlags()->Test(static_cast<DWORD>(seed)));
    EXPECT_EQ(in.GetVariables()->Get(seed), seed * 3);
    // The save info is two halves of 80 bytes, the title at 0 and the text at 80, each ending in a
    // NUL.
    BYTE info[160];
    in.GetSaveInfo(info);
    EXPECT_STREQ(reinterpret_cast<const char*>(info), ("title " + std::to_string(seed)).c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(info + 80), ("text " + std::to_string(seed)).c_str());
  }

  TempFolder folder;
  std::unique_ptr<ScenarioRig> rig;
};

}  // namespace

TEST_F(SaveLoadTest, SaveThenLoadRestoresTheGameAndRunsLoad) {
  SetState(11);
  CScenarioInterpreter& in = Rig().Interp();
  ASSERT_TRUE(in.SaveGame(2));
  EXPECT_EQ(g_systemSaveFile.GetEntry(2), 7376u);

  // The file as the layout gives it, built independently; the time is the save's own.
  const std::vector<BYTE> disk = OnDisk();
  // The time takes the first 16 bytes of the record, so they must be there before it is read.
  ASSERT_GE(disk.size(), 7376u + 16);
  savefile::Record record;
  record.time = SavedTimeAt(disk, 7376);
  EXPECT_GE(record.time.year, 2024);
  record.title = "title 11";
  record.text = "text 11";
  record.flagBytes.assign(256, 0);
  // Flag 11 is bit 3 of byte 1, since 11 = 8 + 3.
  record.flagBytes[1] = 0x08;
  record.variables.assign(2048, 0);
  record.variables[11] = 33;
  savefile::SaveFileImage expected;
  // The options of a file that was never configured are all ones. The expected image needs them
  // too, or the comparison of the whole file fails.
  expected.SetAllOptionValues(0xFFFFFFFFu);
  expected.AppendRecord(2, record);
  EXPECT_EQ(disk, expected.Bytes());

  SetState(5);
  ASSERT_TRUE(in.LoadGame(2));
  ExpectState(11);
  // ExpectState would not notice a flag left over from seed 5.
  EXPECT_FALSE(in.GetFlags()->Test(5));
  EXPECT_STREQ(in.GetScenarioName(), "LOAD");
  EXPECT_TRUE(Rig().host.boxes.empty());
}

TEST_F(SaveLoadTest, FailedLoadsShowTheirBoxAndLeaveTheGameAsItWas) {
  CScenarioInterpreter& in = Rig().Interp();
  SetState(3);
  ASSERT_TRUE(in.SaveGame(0));
  // The tables now need 512 flag bytes where slot 0 holds 256.
  ASSERT_TRUE(in.GetFlags()->Resize(4096));  // the record is now too short for the tables
  SetState(7);
  struct Case {
    int slot;
    const char* box;
  };
  const Case cases[] = {{4, "No saved data"}, {75, "No saved data"}, {0, "Loading saved data has failed."}};
  for (const Case& c : cases) {
    Rig().host.boxes.clear();
    // LoadGame returns true even when nothing is loaded, so only the box and the unchanged state
    // tell a failure.
    EXPECT_TRUE(in.LoadGame(c.slot));
    ASSERT_EQ(Rig().host.boxes.size(), 1u) << c.slot;
    EXPECT_EQ(Rig().host.boxes[0].text, c.box);
    EXPECT_EQ(Rig().host.boxes[0].type, MB_ICONSTOP);
    ExpectState(7);
    EXPECT_STRNE(in.GetScenarioName(), "LOAD");
  }
}

TEST_F(SaveLoadTest, FailedSaves) {
  savefile::SaveFileImage image;
  image.SetEntry(5, 900000);  // past the end of the file
  ReplaceFile(image);
  CScenarioInterpreter& in = Rig().Interp();
  EXPECT_FALSE(in.SaveGame(60));
  EXPECT_FALSE(in.SaveGame(-1));
  EXPECT_TRUE(Rig().host.boxes.empty()) << "slots outside 0..59 are refused without a box";

  // The box counts below add up over the test, so the silent refusals have to come first.
  const std::vector<BYTE> before = OnDisk();
  EXPECT_FALSE(in.SaveGame(5));
  ASSERT_EQ(Rig().host.boxes.size(), 1u);
  EXPECT_EQ(Rig().host.boxes[0].text, "Saving has failed.");
  EXPECT_EQ(Rig().host.boxes[0].type, MB_ICONSTOP);
  EXPECT_EQ(OnDisk(), before);

  g_systemSaveFile.Close();  // no save file this run
  EXPECT_FALSE(in.SaveGame(1));
  EXPECT_EQ(Rig().host.boxes.size(), 2u);
}

TEST_F(SaveLoadTest, LoadAndRefreshCompletesOnlyAfterAFullRecord) {
  CScenarioInterpreter& in = Rig().Interp();
  SetState(9);
  ASSERT_TRUE(in.SaveGame(50));
  ASSERT_TRUE(in.PollWait(0));
  ASSERT_TRUE(in.Step());
  ASSERT_TRUE(in.Step());
  // The two steps take START through TIMER and WAITTIMER, which leaves opcode 242 pending.
  ASSERT_EQ(in.GetPendingOpcode(), 242);  // waiting on the timer

  in.LoadGameAndRefresh(51);
  EXPECT_EQ(in.GetPendingOpcode(), 242) << "an empty slot completes nothing";
  // Changing the state first makes the final check prove that the record was restored and not
  // merely left in place.
  SetState(1);
  in.LoadGameAndRefresh(50);
  EXPECT_EQ(in.GetPendingOpcode(), CScenarioInterpreter::kPendingNone);
  ExpectState(9);
}

TEST_F(SaveLoadTest, SlotQueriesAndTheSaveInfoHalves) {
  CScenarioInterpreter& in = Rig().Interp();
  const std::string longText(100, 'x');
  in.SetSaveInfoTitle(longText.c_str());
  in.SetSaveInfoText("opening");
  BYTE info[160];
  // Slot -1 stands for the running game, so this needs no saved record. The title of 100
  // characters is cut to 79 to leave room for the NUL in its half.
  ASSERT_TRUE(in.GetSlotInfo(-1, info));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(info)), std::string(79, 'x'));
  EXPECT_STREQ(reinterpret_cast<const char*>(info + 80), "opening");
  // A null text empties its own half and leaves the title alone.
  in.SetSaveInfoText(nullptr);
  in.GetSaveInfo(info);
  EXPECT_EQ(info[80], 0);
  EXPECT_EQ(info[0], 'x');

  EXPECT_FALSE(in.GetSlotInfo(5, info));
  EXPECT_FALSE(in.GetSlotInfo(-1, nullptr));
  ASSERT_TRUE(in.SaveGame(5));
  in.SetSaveInfoTitle("changed");
  ASSERT_TRUE(in.GetSlotInfo(5, info));
  // The record keeps the title it was saved with; the current one would begin with 'c'.
  EXPECT_EQ(info[0], 'x');

  SYSTEMTIME stored, now;
  EXPECT_FALSE(in.GetSlotTime(6, &stored));
  EXPECT_FALSE(in.GetSlotTime(5, nullptr));
  ASSERT_TRUE(in.GetSlotTime(5, &stored));
  ASSERT_TRUE(in.GetSlotTime(-1, &now));
  // A difference of one year is allowed in case the year changes between the save and the query.
  EXPECT_LE(now.wYear - stored.wYear, 1);
  EXPECT_GE(stored.wYear, 2024);
}

TEST_F(SaveLoadTest, PersistentCountsAndMessageFlagsComeFromTheFile) {
  savefile::SaveFileImage image;
  const BYTE packed[] = {0};
  // The count comes from the stored number and not from the length of the data: 0x12345 is reduced
  // to 0x2345 although a single byte follows.
  image.AppendFlagArea(0x12345, packed);  // only the low 16 bits count
  const std::int32_t values[] = {4, 5, 6, 7};
  image.AppendVariableArea(values);
  // Bits count from the lowest: 0x81 marks messages 0 and 7, and 0x04 in the third byte marks 16 +
  // 2 = 18.
  const BYTE marks[] = {0x81, 0x00, 0x04};
  image.AppendMessageFlags(marks);
  ReplaceFile(image);

  CScenarioInterpreter& in = Rig().Interp();
  EXPECT_EQ(in.GetPersistentFlagCount(), 0x2345u);
  EXPECT_EQ(in.GetPersistentVariableCount(), 4u);
  EXPECT_TRUE(in.LoadMessageFlags());
  EXPECT_TRUE(in.GetMessageFlags()->Test(0));
  EXPECT_TRUE(in.GetMessageFlags()->Test(7));
  EXPECT_TRUE(in.GetMessageFlags()->Test(18));
  EXPECT_FALSE(in.GetMessageFlags()->Test(19));

  const std::vector<BYTE> before = OnDisk();
  EXPECT_FALSE(in.SaveMessageFlags()) << "not enabled by the scenario";
  EXPECT_EQ(OnDisk(), before);
}

TEST_F(SaveLoadTest, WithoutASaveFileTheCountsAreZero) {
  // The file is closed before the first call of Rig(), so the interpreter never sees an open one.
  // Loading then behaves as for an empty slot, and loading message flags still reports success.
  g_systemSaveFile.Close();
  CScenarioInterpreter& in = Rig().Interp();
  EXPECT_EQ(in.GetPersistentFlagCount(), 0u);
  EXPECT_TRUE(in.LoadMessageFlags());
  EXPECT_TRUE(in.LoadGame(0));
  EXPECT_EQ(Rig().LastBoxText(), "No saved data");
}
