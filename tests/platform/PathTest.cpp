/*
 * Checks how Windows-style paths, with backslashes and any letter case, are mapped to the names
 * that exist on the host. Most tests create files with known spellings in a temporary folder, then
 * look them up under other spellings. The rest check wildcard matching and name comparison
 * directly, without files. The current folder and the ANSI code page are settings outside the test
 * objects, so the tests that use them set them first.
 */
#include <gtest/gtest.h>

#include "platform/api/CodePage.h"
#include "platform/api/Path.h"
#include "support/TempFolder.h"

namespace {

// Keeps the order of the entries, so tests can check sorting as well as content.
std::vector<std::string> Names(const std::vector<FoundEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

}  // namespace

TEST(Path, ResolvesEveryComponentWithoutCaseAndKeepsTheRestAsGiven) {
  TempFolder dir;
  dir.Write("Data/SubDir/Title.PXD", "x");
  const std::string root = dir.SystemPath();
  EXPECT_EQ(ToHostPath(root + "DATA\\subdir\\TITLE.pxd"), dir.str() + "/Data/SubDir/Title.PXD");
  // A missing component ends the resolution; the rest is kept for creating.
  EXPECT_EQ(ToHostPath(root + "data\\NEW\\File.BIN"), dir.str() + "/Data/NEW/File.BIN");
  // The trailing separator survives the translation.
  EXPECT_EQ(ToHostPath(root + "data\\subdir\\"), dir.str() + "/Data/SubDir/");
}

TEST(Path, DotBackslashIsTheCurrentFolder) {
  TempFolder dir;
  dir.Write("Save/ZORBALUN.SAV", "x");
  // The relative paths below resolve against this folder, so it has to be set before the first
  // lookup.
  ASSERT_TRUE(SetCurrentDirectoryA(dir.str().c_str()));
  EXPECT_EQ(ToHostPath(".\\save\\zorbalun.sav"), "Save/ZORBALUN.SAV");
  EXPECT_EQ(ToHostPath(".\\"), "./");
  // Single dots disappear but ".." stays, and the name after it is still matched against the disk.
  EXPECT_EQ(ToHostPath(".\\.\\SAVE\\..\\save"), "Save/../Save");
  EXPECT_TRUE(PathIsFile(".\\SAVE\\ZorbaLun.sav"));
  EXPECT_TRUE(PathIsDirectory(".\\save\\"));
  EXPECT_FALSE(PathIsDirectory(".\\save\\zorbalun.sav"));
}

TEST(Path, AnExactSpellingWinsOverAFoldedOne) {
  TempFolder dir;
  dir.Write("a.txt", "1");
  // Needs a host file system that tells letter case apart; otherwise this would overwrite the
  // first file.
  dir.Write("A.txt", "2");
  EXPECT_EQ(ToHostPath(dir.SystemPath() + "A.txt"), dir.str() + "/A.txt");
  EXPECT_EQ(ToHostPath(dir.SystemPath() + "a.txt"), dir.str() + "/a.txt");
}

TEST(Path, SeesFilesCreatedRightAfterALookup) {
  TempFolder dir;
  dir.Write("one.bin", "1");
  // Looks into the folder before the file exists. Anything remembered from this lookup must not
  // hide the file written next.
  EXPECT_TRUE(FindMatchingEntries(dir.SystemPath() + "TWO.*").empty());
  dir.Write("Two.bin", "2");
  EXPECT_EQ(Names(FindMatchingEntries(dir.SystemPath() + "TWO.*")), std::vector<std::string>{"Two.bin"});
  EXPECT_EQ(ToHostPath(dir.SystemPath() + "TWO.BIN"), dir.str() + "/Two.bin");
}

TEST(Path, WildcardsFollowWindowsRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"TITLE.*", "title.pxd", true},  {"TITLE.*", "TITLE", true},     {"TITLE.*", "TITLE2.PXD", false},
      {"*.*", "NODOT", true},          {"*", "a.b", true},             {"T?TLE.PXD", "TITLE.PXD", true},
      {"T?TLE.PXD", "TTLE.PXD", false}, {"DATA", "data", true},        {"DATA", "DATA1", false},
      {"*.BMP", "shot.bmp", true},     {"*.BMP", "shot.bmpx", false},  {"A*B*C", "AxxBxxC", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST(Path, FindMatchingEntriesListsInFoldedOrderWithKinds) {
  TempFolder dir;
  dir.Write("b.txt", "12");
  dir.Write("A.txt", "1");
  dir.Write("_x.txt", "");
  dir.MakeFolder("C.txt");
  dir.Write("other.dat", "");
  // The folder C.txt is listed like the files, while other.dat does not fit the pattern.
  const auto found = FindMatchingEntries(dir.SystemPath() + "*.TXT");
  // '_' sorts before the letters once A-Z fold to a-z.
  ASSERT_EQ(Names(found), (std::vector<std::string>{"_x.txt", "A.txt", "b.txt", "C.txt"}));
  EXPECT_FALSE(found[1].isDirectory);
  EXPECT_EQ(found[2].size, 2u);
  EXPECT_TRUE(found[3].isDirectory);
  EXPECT_TRUE(FindMatchingEntries(dir.SystemPath() + "missing\\*.*").empty());
  // A path that ends in a separator has no pattern part, so nothing matches.
  EXPECT_TRUE(FindMatchingEntries(dir.SystemPath()).empty());
}

TEST(Path, CreateDirectoryReportsAnExistingFolder) {
  TempFolder dir;
  const std::string bmp = dir.SystemPath() + "BMP\\";
  EXPECT_TRUE(CreateDirectoryA(bmp.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(bmp.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // The parent folder "no" does not exist, and the call does not create it.
  EXPECT_FALSE(CreateDirectoryA((dir.SystemPath() + "no\\such\\").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Path, CompareNoCaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(CompareNoCase("Title.PXD", "TITLE.pxd"), 0);
  // '_' is 0x5F and 'a' is 0x61. Folding to upper case would reverse this order, since 'A' is
  // 0x41.
  EXPECT_LT(CompareNoCase("_", "a"), 0);
  EXPECT_LT(CompareNoCase("\xC4", "\xE4"), 0);  // bytes above 0x7F compare as they are
  // When one text is the start of the other, the shorter sorts first.
  EXPECT_LT(CompareNoCase("AB", "abc"), 0);
}

TEST(Path, NamesInTheAnsiCodePageFindTheirUtf8Spelling) {
  TempFolder dir;
  dir.Write("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.txt", "x");  // "データ.txt"
  SetAnsiCodePage(CP_JAPANESE);
  // The second bytes of these characters, 0x66, 0x5B and 0x5E, are also ASCII codes, so the name
  // must be decoded as pairs before it is compared. The extension still matches without case.
  EXPECT_TRUE(PathIsFile(dir.SystemPath() + "\x83\x66\x81\x5B\x83\x5E.TXT"));
  // Resets the setting so that later tests do not inherit the Japanese code page.
  SetAnsiCodePage(0);
}
