/*
 * Checks how a set built from one base name is filled and searched. Build takes the plain name,
 * then numbered ones until a number is missing, then does the same with the language's suffix. A
 * lookup goes from the last slot back to the first, so later archives override earlier ones. The
 * set remembers the archive that answered: current for Find and the reads after it, handleArchive
 * for OpenHandle.
 */
#include "archive/ArchiveSet.h"

#include <gtest/gtest.h>

#include "archive/ArchiveTestSupport.h"
#include "lib/BinaryFile.h"

using namespace archive_layout;

namespace {

std::string FindAndRead(CArchiveSet& set, const char* name) {
  if (!set.Find(name, true)) return "<not found>";
  const LONG length = set.GetLength();
  // A length of -1 would become a huge size, so it is raised to 0.
  std::string data(static_cast<std::size_t>(std::max<LONG>(length, 0)), '\0');
  data.resize(set.Read(data.data(), static_cast<UINT>(data.size())));
  set.CloseItem();
  return data;
}

// Which slot holds which archive: its name, or "-" for an empty slot.
std::vector<std::string> SlotNames(const CArchiveSet& set) {
  std::vector<std::string> names;
  for (const auto& archive : set.archives) {
    if (!archive) {
      names.push_back("-");
      continue;
    }
    std::string path = archive->path;
    // A folder's path ends in a backslash, which would leave an empty last part.
    if (!path.empty() && path.back() == '\\') path.pop_back();
    names.push_back(path.substr(path.find_last_of("\\/") + 1));
  }
  return names;
}

}  // namespace

class ArchiveSetTest : public ArchiveTest {
 protected:
  void Build(CArchiveSet& set, const char* base) { set.Build(folder_.SystemPath().c_str(), base); }
};

TEST_F(ArchiveSetTest, NumberedAndSuffixedArchivesOverrideFromTheLastOpened) {
  Write("DATA", kFolder, Items("DATA", {"ALL.X", "LOW.X", "BASE.X"}));
  Write("data1", kUnsigned, Items("DATA1", {"ALL.X", "LOW.X"}));
  Write("DATA2", kSigned, Items("DATA2", {"ALL.X", "MID.X"}));
  Write("DATA4", kSigned, Items("DATA4", {"ALL.X", "FAR.X"}));  // DATA3 is missing
  Write("DATA.JP", kSigned, Items("DATA.JP", {"ALL.X"}));
  Write("DATA.US", kSigned, Items("DATA.US", {"ALL.X", "BASE.X"}));

  CArchiveSet set;
  ASSERT_TRUE(set.Build(folder_.SystemPath().c_str(), "DATA"));
  // The missing DATA3 ends the numbered scan, so DATA4 is not opened, which is why FAR.X is not
  // found below.
  EXPECT_EQ(set.count, 4);
  EXPECT_EQ(SlotNames(set), (std::vector<std::string>{"DATA", "DATA1", "DATA2", "DATA.JP"}));
  const std::pair<const char*, const char*> cases[] = {
      {"ALL.X", "DATA.JP:ALL.X"}, {"all", "DATA.JP:ALL.X"}, {"MID.X", "DATA2:MID.X"}, {"LOW", "DATA1:LOW.X"},
      {"BASE.X", "DATA:BASE.X"},  {"FAR.X", "<not found>"},
  };
  for (const auto& [name, data] : cases) EXPECT_EQ(FindAndRead(set, name), data) << name;

  UseLanguage(kLanguageEnglish);
  // Building again replaces the slots: DATA.US takes the place of DATA.JP, and BASE.X now comes
  // from it instead of the folder.
  set.Build(folder_.SystemPath().c_str(), "DATA");
  EXPECT_EQ(SlotNames(set), (std::vector<std::string>{"DATA", "DATA1", "DATA2", "DATA.US"}));
  EXPECT_EQ(FindAndRead(set, "BASE.X"), "DATA.US:BASE.X");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ArchiveSetTest, ADamagedArchiveEndsTheScanOfItsGroupOnly) {
  Write("SE", kSigned, Items("SE", {"A.X"}));
  WriteBinaryFile(folder_.path() / "SE1", {0x00, 0x00});  // empty table
  Write("SE2", kSigned, Items("SE2", {"A.X", "B.X"}));
  Write("SE.JP", kSigned, Items("SE.JP", {"C.X"}));
  Write("SE1.JP", kSigned, Items("SE1.JP", {"D.X"}));
  CArchiveSet set;
  Build(set, "SE");
  // The slots follow the files present, not the archives that open: SE1 is refused and SE2 is not
  // opened after it, yet both keep an empty slot. Code that walks the archives has to expect null.
  EXPECT_EQ(set.count, 5);
  EXPECT_EQ(SlotNames(set), (std::vector<std::string>{"SE", "-", "-", "SE.JP", "SE1.JP"}));
  EXPECT_EQ(FindAndRead(set, "A.X"), "SE:A.X");
  EXPECT_EQ(FindAndRead(set, "B.X"), "<not found>");
  EXPECT_EQ(FindAndRead(set, "D.X"), "SE1.JP:D.X");
}

TEST_F(ArchiveSetTest, AnEmptySetFindsNothingAndSaysSoOnce) {
  Write("VOICE", kSigned, Items("VOICE", {"A.X"}));
  Write("VOICE1", kUnsigned, Items("VOICE1", {"B.X"}));
  CArchiveSet empty;
  Build(empty, "MIDI");
  EXPECT_EQ(empty.count, 0);
  EXPECT_TRUE(empty.archives.empty());
  EXPECT_EQ(empty.Find("A.X", false), nullptr);
  // With no current archive the null buffer is not touched.
  EXPECT_EQ(empty.Read(nullptr, 1), 0u);
  EXPECT_EQ(empty.GetLength(), -1);
  EXPECT_EQ(empty.Seek(0), -1);

  CArchiveSet set;
  Build(set, "VOICE");
  EXPECT_EQ(set.Find("C.X", true), nullptr);
  EXPECT_EQ(set.Find("C.X", false), nullptr);
  ASSERT_EQ(Boxes().size(), 2u);  // one per set lookup, none from the archives asked
  EXPECT_EQ(Boxes()[0].request.text, "Fail to open A.X");
  EXPECT_EQ(Boxes()[1].request.text, "Fail to open C.X");
  EXPECT_EQ(Boxes()[1].request.type, MB_ICONSTOP);
  EXPECT_EQ(set.current, nullptr);
}

TEST_F(ArchiveSetTest, OpenHandleTakesTheLastArchiveAndKeepsItsItemSize) {
  Write("WMSC", kFolder, Items("WMSC", {"BGM01.OGG", "BGM02.OGG"}));
  Write("WMSC1", kSigned, Items("WMSC1", {"BGM02.OGG"}));
  CArchiveSet set;
  Build(set, "WMSC");
  EXPECT_EQ(set.GetHandleItemSize(), 0u);
  HANDLE handle = set.OpenHandle("BGM02");
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // The stem BGM02 is in both archives; the later one wins, and its data, WMSC1:BGM02.OGG, has 15
  // bytes.
  EXPECT_EQ(set.handleArchive, set.archives[1].get());
  EXPECT_EQ(set.GetHandleItemSize(), 15u);
  CloseHandle(handle);
  handle = set.OpenHandle("BGM01.OGG");
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(set.handleArchive, set.archives[0].get());
  EXPECT_EQ(set.GetHandleItemSize(), 14u);
  CloseHandle(handle);
  EXPECT_EQ(set.OpenHandle("BGM03"), INVALID_HANDLE_VALUE);
  // The miss resets the size, so the 14 of BGM01.OGG does not linger.
  EXPECT_EQ(set.GetHandleItemSize(), 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ArchiveSetTest, ClearDropsEveryArchive) {
  Write("DATA", kSigned, Items("DATA", {"A.X"}));
  CArchiveSet set;
  Build(set, "DATA");
  // Makes an archive current first, to show that Clear also drops this reference to an archive it
  // removes.
  ASSERT_TRUE(set.Find("A.X", true));
  set.Clear();
  EXPECT_EQ(set.count, 0);
  EXPECT_TRUE(set.archives.empty());
  EXPECT_EQ(set.current, nullptr);
  EXPECT_EQ(set.GetLength(), -1);
}
