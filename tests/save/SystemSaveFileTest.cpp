/*
 * Checks the system save file against images of it built separately by the savefile library, and
 * against writers that fail or are killed. A table of entries in the leading blocks gives the
 * offset of each slot's record; records start at byte 7376. Game states are made from a seed or
 * version, saved, loaded into another state and compared whole. The file can be open in one object
 * at a time, so each test closes it, or lets its object go, before another object opens it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "graphics/LayerManager.h"
#include "lib/savefile/SaveFileImage.h"
#include "save/FlagTable.h"
#include "save/SaveRecord.h"
#include "save/SystemSaveFile.h"
#include "save/VariableTable.h"
#include "support/TempFolder.h"

namespace {

// 27276 fixed bytes, 256 of flags and 8192 of variables: 35724 bytes for tables of the starting
// size.
constexpr DWORD kRecord2048 = savefile::kRecordFixedSize + 256 + 4 * 2048;

SYSTEMTIME MakeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0) {
  SYSTEMTIME t;
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = ms;
  return t;
}

// The day of the week stands between month and day, the same order as in SYSTEMTIME.
savefile::Time ImageTime(const SYSTEMTIME& t) {
  return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// A game state that differs per seed: a few flags, a few variables, the info text.
struct GameState {
  CFlagTable flags;
  CVariableTable variables;
  SaveInfoText info{};

  // Seed 0 leaves the state blank. Other seeds mark places near both ends of the tables, so a
  // shifted or shortened record shows up: seed 3 sets flags 3 and 2044, variable 3 to 3007 and
  // variable 2047 to -3.
  explicit GameState(int seed = 0) {
    if (seed == 0) return;
    flags.Apply(seed, 1);
    flags.Apply(2047 - seed, 1);
    variables.Set(seed, seed * 1000 + 7);
    variables.Set(2047, -seed);
    info[0] = static_cast<BYTE>('A' + seed);
    info[80] = static_cast<BYTE>('a' + seed);
  }

  // Builds the record with the save code itself, using a thumbnail made without a picture.
  std::vector<BYTE> Record(const SYSTEMTIME& time) const {
    std::vector<BYTE> thumbnail;
    MakeThumbnailDib(thumbnail, -1, nullptr);
    return BuildSaveRecord(time, thumbnail, info, flags, variables);
  }

  // Describes the same state to the image library. Comparing its bytes with the file checks the
  // layout without relying on BuildSaveRecord. The title starts at byte 0 of the info text and the
  // second text at byte 80.
  savefile::Record ImageRecord(const SYSTEMTIME& time) const {
    savefile::Record r;
    r.time = ImageTime(time);
    r.title = reinterpret_cast<const char*>(info.data());
    r.text = reinterpret_cast<const char*>(info.data() + 80);
    std::vector<BYTE> bytes;
    flags.WriteAll(bytes);
    r.flagBytes = bytes;
    for (LONG i = 0; i < variables.GetCount(); ++i) r.variables.push_back(variables.Get(i));
    return r;
  }

  bool SameAs(const GameState& other) const {
    // Comparing sizes first keeps the loop over the flags inside both tables.
    if (info != other.info || flags.GetByteCount() != other.flags.GetByteCount()) return false;
    for (DWORD i = 0; i < flags.GetFlagCount(); ++i)
      if (flags.Test(i) != other.flags.Test(i)) return false;
    for (LONG i = 0; i < variables.GetCount(); ++i)
      if (variables.Get(i) != other.variables.Get(i)) return false;
    return true;
  }
};

// Kills a child process that a failed assertion would otherwise leave running.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard() {
    // The test for a positive pid matters: in a forked child the value is 0, and kill with 0 would
    // signal the whole process group.
    if (pid_ > 0 && kill(pid_, SIGKILL) == 0) waitpid(pid_, nullptr, 0);
  }
  // Call this once waitpid has collected the child. From then on the system may give the pid to
  // another process, which the destructor must not kill.
  void Release() { pid_ = -1; }

 private:
  pid_t pid_;
};

// Every variable, one flag and both texts carry the version, so a record
// that mixes two saves does not load as either.
GameState Versioned(int version) {
  GameState state;
  state.variables.Fill(0, state.variables.GetCount(), version);
  // The flag index wraps at the table size, so version 2050 sets flag 2.
  state.flags.Apply(static_cast<DWORD>(version) % state.flags.GetFlagCount(), 1);
  std::snprintf(reinterpret_cast<char*>(state.info.data()), 80, "save %d", version);
  std::snprintf(reinterpret_cast<char*>(state.info.data() + 80), 80, "text %d", version);
  return state;
}

// How many times the kill test kills its writer (SL_SAVE_KILLS, default 200).
int KillRounds() {
  const char* set = std::getenv("SL_SAVE_KILLS");
  // An unset variable, zero, a negative number or text that is not a number all give 200.
  return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 200;
}

// The expected record size comes from the tables of state, so they must have the right size before
// the call. If the read is refused, ApplySaveRecord is not reached and state stays as it was.
bool LoadInto(const CSystemSaveFile& file, int slot, GameState& state) {
  std::vector<BYTE> record;
  const std::size_t size = SaveRecordSize(state.flags.GetByteCount(), state.variables.GetCount());
  return file.ReadSaveRecord(slot, size, record) && ApplySaveRecord(record, state.info, state.flags, state.variables);
}

class SystemSaveFileTest : public ::testing::Test {
 protected:
  // SystemPath is the name handed to the code under test. HostPath names the same file for the
  // test's own reads and writes, which therefore do not pass through CSystemSaveFile.
  std::string SystemPath() const { return folder.SystemPath() + "zorbalun.sav"; }
  std::string HostPath() const { return folder.str() + "/zorbalun.sav"; }
  std::vector<BYTE> OnDisk() const { return savefile::ReadFileBytes(HostPath()); }

  TempFolder folder;
  const SYSTEMTIME noon = MakeTime(2024, 5, 17, 12, 0, 0);
};

}  // namespace

TEST_F(SystemSaveFileTest, NewFileHasTheDefaultBlocksAndUnsetOptionsAfterClose) {
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  savefile::SaveFileImage expected;
  // Open has already written the whole default file, before any setting is changed or the file is
  // closed.
  EXPECT_EQ(OnDisk(), expected.Bytes());
  EXPECT_EQ(file.GetOptionValue(0), CSystemSaveFile::kOptionUnset);
  EXPECT_EQ(file.GetSetting(CSystemSaveFile::autoAdvanceSpeed), 13);
  EXPECT_EQ(file.GetSetting(CSystemSaveFile::skipKind), 1);
  EXPECT_EQ(file.GetVoiceSwitch(254), 3);
  EXPECT_EQ(file.GetDataStart(), 7376u);

  file.Close();
  // Closing writes the blocks back, and the options that were never set go out as 0xFFFFFFFF.
  expected.SetAllOptionValues(0xFFFFFFFFu);
  EXPECT_EQ(OnDisk(), expected.Bytes());
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(SystemSaveFileTest, SecondOpenIsRefusedWhileTheFileIsHeld) {
  CSystemSaveFile first, second;
  ASSERT_TRUE(first.Open(SystemPath().c_str()));
  EXPECT_FALSE(second.Open(SystemPath().c_str()));
  first.Close();
  EXPECT_TRUE(second.Open(SystemPath().c_str()));
  // The first object is closed by now, so this refusal comes from the missing folder and not from
  // a file still held.
  EXPECT_FALSE(first.Open((folder.SystemPath() + "missing\\x.sav").c_str()));
}

TEST_F(SystemSaveFileTest, RecordsMatchTheLayoutAndRewriteInPlace) {
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  GameState three(3), five(5);
  ASSERT_TRUE(file.WriteSaveRecord(3, three.Record(noon)));
  EXPECT_EQ(file.GetEntry(3), 7376u);
  ASSERT_TRUE(file.WriteSaveRecord(5, five.Record(noon)));
  GameState threeAgain(4);
  // The new record is as long as the old one, so it replaces it in place and slot 3 keeps its
  // offset.
  ASSERT_TRUE(file.WriteSaveRecord(3, threeAgain.Record(noon)));
  EXPECT_EQ(file.GetEntry(3), 7376u);

  savefile::SaveFileImage expected;
  expected.SetAllOptionValues(0xFFFFFFFFu);  // the blocks were written since the file was made
  // Records lie in the order of their first save: slot 3 at 7376 and slot 5 behind it at 43100.
  expected.AppendRecord(3, threeAgain.ImageRecord(noon));
  expected.AppendRecord(5, five.ImageRecord(noon));
  EXPECT_EQ(OnDisk(), expected.Bytes());
  EXPECT_EQ(file.GetLength(), 7376u + 2 * kRecord2048);

  // The same object takes both loads, so the second must replace everything the first one left.
  GameState loaded;
  ASSERT_TRUE(LoadInto(file, 5, loaded));
  EXPECT_TRUE(loaded.SameAs(five));
  ASSERT_TRUE(LoadInto(file, 3, loaded));
  EXPECT_TRUE(loaded.SameAs(threeAgain));
}

TEST_F(SystemSaveFileTest, SlotQueriesAndPartOffsets) {
  savefile::SaveFileImage image;
  GameState state(1);
  savefile::Record record = state.ImageRecord(noon);
  // A different last byte shows that the thumbnail is read to its very end.
  record.pixels.assign(savefile::kThumbnailPixelsSize, 0x5A);
  record.pixels.back() = 0x77;
  image.AppendRecord(7, record);
  image.WriteTo(folder.str() + "/ZORBALUN.SAV");  // found whatever the case of its name
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));

  EXPECT_TRUE(file.SlotHasData(7));
  EXPECT_FALSE(file.SlotHasData(5));
  // Save slots run from 0 to 59; entries 60 to 62 belong to the flag area, the variable area and
  // the message flags.
  EXPECT_FALSE(file.SlotHasData(60));
  EXPECT_FALSE(file.SlotHasData(-1));
  // Offsets are absolute in the file: the thumbnail follows the 16 bytes of the time, the texts
  // start at 27116 and the flags at 27276. The last argument is the size of the flags in bytes and
  // moves only part 7, the variables behind them. Parts 5 and 8 give 0, as an empty slot does.
  const struct { int part; DWORD offset; } parts[] = {
      {1, 7376}, {2, 7376}, {3, 7376 + 27116}, {4, 7376 + 16}, {5, 0}, {6, 7376 + 27276}, {7, 7376 + 27276 + 256}, {8, 0}};
  for (const auto& p : parts) EXPECT_EQ(file.GetSlotPartOffset(7, p.part, 256), p.offset) << p.part;
  EXPECT_EQ(file.GetSlotPartOffset(5, 3, 256), 0u);

  SaveInfoText info{};
  EXPECT_TRUE(file.ReadSlotInfo(7, info));
  EXPECT_EQ(info, state.info);
  EXPECT_FALSE(file.ReadSlotInfo(5, info));
  std::vector<BYTE> pixels(kThumbnailPixelsSize);
  ASSERT_TRUE(file.ReadSlotThumbnail(7, std::span<BYTE, kThumbnailPixelsSize>(pixels)));
  EXPECT_EQ(pixels.front(), 0x5A);
  EXPECT_EQ(pixels.back(), 0x77);
  EXPECT_FALSE(file.ReadSlotThumbnail(5, std::span<BYTE, kThumbnailPixelsSize>(pixels)));
  SYSTEMTIME time;
  ASSERT_TRUE(file.ReadSlotTime(7, time));
  EXPECT_EQ(time.wYear, 2024);
  EXPECT_EQ(time.wHour, 12);
}

TEST_F(SystemSaveFileTest, NewestSaveLooksAtScreenSlotsOnly) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, SYSTEMTIME>> saves;
    int newest;
  };
  // Times are compared down to the second. In the tie, slot 4 has 900 milliseconds against 10 and
  // still loses to the lower slot 1. The slots from 50 up used here are passed over even when they
  // are years newer.
  const Case cases[] = {
      {"none", {}, -1},
      {"quick slots only", {{50, MakeTime(2030, 1, 1, 0, 0, 0)}, {59, MakeTime(2031, 1, 1, 0, 0, 0)}}, -1},
      {"later date wins", {{2, MakeTime(2024, 5, 18, 0, 0, 0)}, {9, MakeTime(2024, 5, 17, 23, 59, 59)}}, 2},
      {"later time of one day", {{2, MakeTime(2024, 5, 17, 9, 0, 0)}, {9, MakeTime(2024, 5, 17, 9, 0, 1)}}, 9},
      {"same second: lower slot", {{4, MakeTime(2024, 5, 17, 9, 0, 0, 900)}, {1, MakeTime(2024, 5, 17, 9, 0, 0, 10)}}, 1},
      {"quick slot newer", {{3, MakeTime(2020, 1, 1, 0, 0, 0)}, {55, MakeTime(2030, 1, 1, 0, 0, 0)}}, 3},
  };
  for (const Case& c : cases) {
    savefile::SaveFileImage image;
    // One blank state serves all the slots, because only the times matter.
    GameState state;
    for (const auto& [slot, time] : c.saves) image.AppendRecord(slot, state.ImageRecord(time));
    image.WriteTo(HostPath());
    CSystemSaveFile file;
    ASSERT_TRUE(file.Open(SystemPath().c_str()));
    EXPECT_EQ(file.FindNewestSave(), c.newest) << c.name;
  }
}

TEST_F(SystemSaveFileTest, GrownRecordMovesToTheEndAndLeavesItsNeighbourAlone) {
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  GameState three(3), four(4);
  ASSERT_TRUE(file.WriteSaveRecord(3, three.Record(noon)));
  ASSERT_TRUE(file.WriteSaveRecord(4, four.Record(noon)));
  const std::vector<BYTE> before = OnDisk();

  // 2048 more flags add 256 bytes to the record, which no longer fits in the gap before slot 4 at
  // 43100.
  ASSERT_TRUE(three.flags.Resize(4096));
  three.flags.Apply(4000, 1);
  ASSERT_TRUE(file.WriteSaveRecord(3, three.Record(noon)));
  const std::vector<BYTE> after = OnDisk();
  ASSERT_EQ(before.size(), 7376u + 2 * kRecord2048);
  ASSERT_GT(after.size(), before.size());
  // The grown record goes to the old end of the file: 7376 + 2 * 35724 = 78824.
  EXPECT_EQ(file.GetEntry(3), 7376u + 2 * kRecord2048);
  EXPECT_TRUE(std::equal(before.begin() + 7376, before.end(), after.begin() + 7376));  // old bytes untouched

  GameState loadedFour;
  ASSERT_TRUE(LoadInto(file, 4, loadedFour));
  EXPECT_TRUE(loadedFour.SameAs(four));
  GameState grown;
  // The target needs the larger table before the load, since LoadInto takes the record size from
  // it.
  ASSERT_TRUE(grown.flags.Resize(4096));
  ASSERT_TRUE(LoadInto(file, 3, grown));
  EXPECT_TRUE(grown.SameAs(three));
  // Slot 4's record is shorter than the grown tables need: refused, nothing read.
  GameState untouched(9);
  ASSERT_TRUE(untouched.flags.Resize(4096));
  // An identical second state is the yardstick for showing that the refused load changed nothing.
  GameState copy(9);
  ASSERT_TRUE(copy.flags.Resize(4096));
  EXPECT_FALSE(LoadInto(file, 4, untouched));
  EXPECT_TRUE(untouched.SameAs(copy));
}

TEST_F(SystemSaveFileTest, DamagedFilesLoadWhatIsValidAndStayIntact) {
  GameState good(1), other(2);
  // Builds a new image on each call, so damage done for one case does not reach the next.
  const auto goodImage = [&] {
    savefile::SaveFileImage image;
    image.AppendRecord(0, good.ImageRecord(noon));
    return image;
  };
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int damagedSlot;
  };
  std::vector<Case> cases;
  {
    savefile::SaveFileImage image = goodImage();
    image.AppendRecord(1, other.ImageRecord(noon));
    image.Bytes().resize(image.Bytes().size() - 100);  // last record cut short
    cases.push_back({"truncated record", image.Bytes(), 1});
  }
  {
    savefile::SaveFileImage image = goodImage();
    image.SetEntry(1, 900000);  // past the end
    cases.push_back({"entry past the end", image.Bytes(), 1});
  }
  {
    savefile::SaveFileImage image = goodImage();
    image.SetEntry(1, 100);  // inside the blocks
    cases.push_back({"entry inside the blocks", image.Bytes(), 1});
  }
  {
    savefile::SaveFileImage image = goodImage();
    // Slot 1 now points to 8376, in the middle of slot 0's record. Here the slot that must be
    // refused is 0, whose record is overlapped.
    image.SetEntry(1, image.Entry(0) + 1000);  // starts inside slot 0's record
    cases.push_back({"entry inside a record", image.Bytes(), 0});
  }
  for (const Case& c : cases) {
    {
      // The inner block closes the stream, so its bytes have reached the file before Open reads
      // it.
      std::ofstream(HostPath(), std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    CSystemSaveFile file;
    ASSERT_TRUE(file.Open(SystemPath().c_str())) << c.name;
    // Loading starts from a state that is not blank, so a partial load would show as a difference.
    GameState loaded(7), unchanged(7);
    EXPECT_FALSE(LoadInto(file, c.damagedSlot, loaded)) << c.name;
    EXPECT_TRUE(loaded.SameAs(unchanged)) << c.name;
    // Slot 0 holds the good record and must load in spite of the damage elsewhere, except where it
    // is the damaged slot itself.
    if (c.damagedSlot != 0) {
      ASSERT_TRUE(LoadInto(file, 0, loaded)) << c.name;
      EXPECT_TRUE(loaded.SameAs(good)) << c.name;
    }
    // Close comes before the comparison, so whatever it writes back is checked too: opening and
    // closing must not alter a damaged file.
    file.Close();
    EXPECT_EQ(OnDisk(), c.bytes) << c.name;
  }
}

TEST_F(SystemSaveFileTest, SavesIntoDamagedFilesNeverOverwriteOtherData) {
  GameState good(1), fresh(6);
  struct Case {
    const char* name;
    DWORD damagedEntry;  // slot 1's offset, relative to slot 0's record when not absolute
    bool saves;
  };
  // An entry inside the blocks or shared with slot 0 can be replaced by a new offset at the end.
  // An entry past the end makes the save fail.
  const Case cases[] = {
      {"entry inside the blocks", 100, true},
      {"shared offset", 7376, true},
      {"entry past the end", 900000, false},
  };
  for (const Case& c : cases) {
    savefile::SaveFileImage image;
    image.AppendRecord(0, good.ImageRecord(noon));
    image.SetEntry(1, c.damagedEntry);
    image.WriteTo(HostPath());
    const std::vector<BYTE> before = OnDisk();

    CSystemSaveFile file;
    ASSERT_TRUE(file.Open(SystemPath().c_str()));
    EXPECT_EQ(file.WriteSaveRecord(1, fresh.Record(noon)), c.saves) << c.name;
    const std::vector<BYTE> after = OnDisk();
    ASSERT_GE(after.size(), before.size());
    // Everything from 7376 to the old end must stay the same, whether the save succeeded or not.
    EXPECT_TRUE(std::equal(before.begin() + 7376, before.end(), after.begin() + 7376)) << c.name;
    // The blocks are compared up to byte 3344 only, because the entry that a successful save
    // changes lies between there and 7376.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 3344, after.begin())) << c.name;
    GameState loaded;
    ASSERT_TRUE(LoadInto(file, 0, loaded)) << c.name;
    EXPECT_TRUE(loaded.SameAs(good)) << c.name;
    if (c.saves) {
      // The new record starts where the file used to end, so it covers no earlier data.
      EXPECT_EQ(file.GetEntry(1), before.size()) << c.name;
      ASSERT_TRUE(LoadInto(file, 1, loaded)) << c.name;
      EXPECT_TRUE(loaded.SameAs(fresh)) << c.name;
    }
  }
}

TEST_F(SystemSaveFileTest, AppendingDropsEntriesThatPointPastTheEnd) {
  savefile::SaveFileImage image;
  image.SetEntry(8, savefile::kDataStart);          // left by a save that died before its record
  image.SetEntry(9, savefile::kDataStart + 5000);  // a truncated file
  image.WriteTo(HostPath());
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  GameState state(2);
  // The new record fills bytes 7376 to 43100. Entry 8 would then point at its start and entry 9,
  // at 12376, into its middle, so both must be cleared or they would seem to hold data.
  ASSERT_TRUE(file.WriteSaveRecord(2, state.Record(noon)));
  EXPECT_EQ(file.GetEntry(2), 7376u);
  EXPECT_EQ(file.GetEntry(8), 0u);
  EXPECT_EQ(file.GetEntry(9), 0u);
}

TEST_F(SystemSaveFileTest, ShortFileKeepsItsBytesAndGetsDefaultsForTheRest) {
  savefile::SaveFileImage full;
  full.SetByte(2889, 40);  // effect speed
  // The cut at 3000 keeps the effect speed at byte 2889 and loses the later settings, which must
  // come back as defaults.
  std::vector<BYTE> bytes(full.Bytes().begin(), full.Bytes().begin() + 3000);
  {
    std::ofstream(HostPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 3000);
  }
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  EXPECT_EQ(file.GetSetting(CSystemSaveFile::effectSpeed), 40);
  EXPECT_EQ(file.GetVoiceSwitch(100), 3);
  EXPECT_FALSE(file.SlotHasData(0));
  file.Close();
  const std::vector<BYTE> after = OnDisk();
  // Closing brings the short file up to the full length of the blocks.
  ASSERT_EQ(after.size(), 7376u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), after.begin()));
  // Byte 3088 lies beyond the 3000 that were kept, so its 3 is a default that was filled in.
  EXPECT_EQ(after[3088], 3);
}

TEST_F(SystemSaveFileTest, MessageFlagsKeepToTheirOwnRun) {
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  CFlagTable marks;
  marks.Apply(3, 1);
  marks.Apply(2047, 1);
  // The marks are 256 bare bytes without a count, so the next record will start at 7632.
  ASSERT_TRUE(file.WriteMessageFlags(marks));
  EXPECT_EQ(file.GetEntry(62), 7376u);
  GameState state(1);
  ASSERT_TRUE(file.WriteSaveRecord(0, state.Record(noon)));  // lies right behind the flags

  CFlagTable larger;
  // The larger table asks for 512 bytes where 256 were stored. The read has to stop at the next
  // record and leave the other flags clear.
  ASSERT_TRUE(larger.Resize(4096));
  file.ReadMessageFlags(larger);
  EXPECT_TRUE(larger.Test(3));
  EXPECT_TRUE(larger.Test(2047));
  EXPECT_FALSE(larger.Test(2048));  // the record's first bytes are not read as marks

  larger.Apply(4000, 1);
  ASSERT_TRUE(file.WriteMessageFlags(larger));  // does not fit before the record: moves
  // The larger run goes behind the record: 7376 + 256 + 35724 = 43356.
  EXPECT_EQ(file.GetEntry(62), 7376u + 256 + kRecord2048);
  GameState loaded;
  ASSERT_TRUE(LoadInto(file, 0, loaded));
  EXPECT_TRUE(loaded.SameAs(state));
  CFlagTable reread;
  ASSERT_TRUE(reread.Resize(4096));
  file.ReadMessageFlags(reread);
  EXPECT_TRUE(reread.Test(4000));
}

TEST_F(SystemSaveFileTest, AreaCountsComeFromTheHeadsOfTheAreas) {
  savefile::SaveFileImage image;
  const BYTE packed[] = {0xFF};
  // The area claims 300 flags but supplies one byte, so the 300 read back can only come from its
  // head.
  image.AppendFlagArea(300, packed);
  const std::int32_t values[] = {1, 2, 3};
  image.AppendVariableArea(values);
  image.WriteTo(HostPath());
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open(SystemPath().c_str()));
  EXPECT_EQ(file.ReadAreaCount(60), 300u);
  EXPECT_EQ(file.ReadAreaCount(61), 3u);
  // No message flags were written, and a missing area counts as 0.
  EXPECT_EQ(file.ReadAreaCount(62), 0u);
}

// A save that cannot be written in full (the file may not grow) reports the
// failure and takes the new record back, so the file is as it was.
TEST_F(SystemSaveFileTest, FailedAppendLeavesTheFileAsItWas) {
  {
    // The block ends before the fork, so the file is released and the child can open it.
    CSystemSaveFile file;
    ASSERT_TRUE(file.Open(SystemPath().c_str()));
    ASSERT_TRUE(file.WriteSaveRecord(0, GameState(1).Record(noon)));
  }
  const std::vector<BYTE> before = OnDisk();
  // The child does the failing save, because the file size limit applies to a whole process and
  // must not touch the test itself.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  ChildGuard guard(child);
  if (child == 0) {
    // Writing past the limit normally ends the process with SIGXFSZ. With the signal ignored the
    // write returns an error, which the save code can handle.
    signal(SIGXFSZ, SIG_IGN);
    CSystemSaveFile file;
    if (!file.Open(SystemPath().c_str())) _exit(2);
    // The record needs 35724 bytes and the limit leaves room for 1000, so the write can begin but
    // not finish.
    rlimit limit{before.size() + 1000, before.size() + 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = file.WriteSaveRecord(1, GameState(2).Record(noon));
    // The result travels in the exit status: 0 for a refused save with an empty entry, 1 for
    // anything else, 2 if the file did not open. _exit also skips the destructors, so the file
    // must already be restored when WriteSaveRecord returns.
    _exit(!saved && file.GetEntry(1) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  guard.Release();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(OnDisk(), before);
}

// A writer killed in the middle of saving leaves every slot it had finished loadable.
TEST_F(SystemSaveFileTest, WriterKilledMidSaveKeepsEarlierSlots) {
  // The rounds share one file. Slots 0 to 2 are saved in the first round only and have to survive
  // all the kills that follow.
  for (int round = 0; round < 4; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // If the test process dies, the system kills the child too, so its endless loop cannot
      // outlive the test.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(ready[0]);
      CSystemSaveFile file;
      if (!file.Open(SystemPath().c_str())) _exit(2);
      if (round == 0)
        for (int slot = 0; slot < 3; ++slot)
          if (!file.WriteSaveRecord(slot, GameState(slot + 1).Record(noon))) _exit(3);
      const char go = 1;
      // This byte tells the parent that the first three slots are finished. A kill before that
      // would prove nothing about them.
      if (write(ready[1], &go, 1) != 1) _exit(4);
      GameState busy(20);
      for (;;) {
        for (int slot = 3; slot < 60; ++slot) {
          // Each record differs from the one before it, so the writer keeps changing the file's
          // contents.
          busy.variables.Increment(5);
          file.WriteSaveRecord(slot, busy.Record(noon));
        }
      }
    }
    ChildGuard guard(child);
    // With the parent's copy of the write end closed, read returns 0 if the child exits early;
    // otherwise it would wait for ever.
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    // The kill comes 2, 9, 16 or 23 milliseconds after the signal, to catch the writer at
    // different points.
    usleep(2000 + 7000 * round);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.Release();
    // A child that stopped by itself with one of its exit codes fails here, so an early error does
    // not pass as a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    CSystemSaveFile file;
    ASSERT_TRUE(file.Open(SystemPath().c_str())) << round;
    for (int slot = 0; slot < 3; ++slot) {
      GameState loaded;
      ASSERT_TRUE(LoadInto(file, slot, loaded)) << round << " slot " << slot;
      EXPECT_TRUE(loaded.SameAs(GameState(slot + 1))) << round << " slot " << slot;
    }
    // The file takes new saves, and they too leave the finished slots alone.
    ASSERT_TRUE(file.WriteSaveRecord(59, GameState(9).Record(noon)));
    // Slot 1 is read again after the new save, to show that the save did not touch it.
    GameState loaded;
    ASSERT_TRUE(LoadInto(file, 1, loaded));
    EXPECT_TRUE(loaded.SameAs(GameState(2)));
  }
}

// A writer saving slot after slot is killed at random moments: every slot it
// had finished loads to exactly what it held, and the slot it was writing
// holds its old save or its new one, never a mixture.
TEST_F(SystemSaveFileTest, KilledWritersLeaveEverySlotOldOrNew) {
  constexpr int kSlots = 5;
  std::array<int, kSlots> held{};  // the version each slot holds; 0 for none
  // The fixed seed gives the same sequence of delays in every run, though the point each kill hits
  // still depends on timing.
  std::mt19937 random(20261219);
  // Versions keep rising across the rounds and version % 5 picks the slot, so a version tells
  // where it was saved and when.
  int next = 1;
  const int rounds = KillRounds();
  for (int round = 0; round < rounds; ++round) {
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(done[0]);
      CSystemSaveFile file;
      if (!file.Open(SystemPath().c_str())) _exit(2);
      for (int version = next;; ++version) {
        // The version is reported only after its save has returned. A kill between the two leaves
        // a complete save that the parent has not heard of.
        if (!file.WriteSaveRecord(version % kSlots, Versioned(version).Record(noon))) _exit(3);
        if (write(done[1], &version, sizeof version) != sizeof version) _exit(4);
      }
    }
    ChildGuard guard(child);
    // The parent's write end must be closed, or the read loop further down would not see the end
    // of the pipe once the child is dead.
    close(done[1]);
    usleep(static_cast<useconds_t>(random() % 25000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.Release();
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " status " << status;
    // If nothing was reported, the save in progress is the round's first version, next itself.
    int last = next - 1;
    // Reports stay in the pipe after the writer's death. The loop takes them in order and ends
    // when a whole version can no longer be read.
    for (int version = 0; read(done[0], &version, sizeof version) == sizeof version;) {
      held[version % kSlots] = version;
      last = version;
    }
    close(done[0]);
    // Versions are saved one after another, so at most the one after the last report was being
    // written. After reports 8, 9 and 10 it is version 11, in slot 1, which may hold 6 or 11.
    const int inFlight = last + 1;

    CSystemSaveFile file;
    ASSERT_TRUE(file.Open(SystemPath().c_str())) << "round " << round;
    for (int slot = 0; slot < kSlots; ++slot) {
      const bool writing = slot == inFlight % kSlots;
      GameState loaded;
      if (!LoadInto(file, slot, loaded)) {
        // A slot may fail to load only if no version is known to have been saved in it. Once it
        // has held one, even an interrupted save must leave something loadable.
        ASSERT_EQ(held[slot], 0) << "round " << round << " slot " << slot << " lost";
        continue;
      }
      // Variable 0 names the version found. The whole state is then compared with a freshly built
      // copy of that version, which exposes any mixture.
      const int found = loaded.variables.Get(0);
      ASSERT_TRUE(loaded.SameAs(Versioned(found))) << "round " << round << " slot " << slot << " mixed";
      ASSERT_TRUE(found == held[slot] || (writing && found == inFlight))
          << "round " << round << " slot " << slot << " holds " << found << ", not " << held[slot];
      // If the unreported save did arrive, it is what the next round has to find here.
      held[slot] = found;
    }
    // The interrupted version's number is skipped, so no two saves share a version and an old
    // record cannot pass for a new one.
    next = inFlight + 1;
  }
}
