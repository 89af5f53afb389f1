/*
 * Looks up keys in INI text, first in memory through FindProfileValue and then from a file through
 * GetPrivateProfileStringA. Both tests read the same kIni text, so the parsing rules are settled
 * by the first test and the second adds defaults, lengths and cutting to the buffer.
 */
#include <gtest/gtest.h>

#include "platform/api/Profile.h"
#include "support/TempFolder.h"

namespace {

// Line ends are mixed: CR LF, LF alone and, after SINGLE, CR alone. Each must end its line, or
// HALF would become part of SINGLE's value. The section StartUpInfo appears twice and TITLE twice
// within its first block, which shows which one wins.
const char kIni[] =
    "; comment line\r\n"
    "[Other]\r\n"
    "TITLE=Wrong\r\n"
    "[ startupinfo ]\r\n"
    "  title  =  My Game  \r\n"
    "EMPTY=\r\n"
    "QUOTED=\"  spaced  \"\n"
    "SINGLE='x'\r"
    "HALF=\"open\n"
    "JP=\x83\x66\x81\x5B\x83\x5E\r\n"
    "TITLE=Second\r\n"
    "[StartUpInfo]\r\n"
    "LATE=never\r\n";

}  // namespace

TEST(Profile, ValuesFollowTheProfileReaderRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // null: absent
  } cases[] = {
      {"StartUpInfo", "TITLE", "My Game"},   // names without case, blanks trimmed, first key wins
      {"STARTUPINFO", "empty", ""},           // an empty value is empty, not absent
      {"StartUpInfo", "QUOTED", "  spaced  "},  // one pair of quotes removed
      {"StartUpInfo", "SINGLE", "x"},
      {"StartUpInfo", "HALF", "\"open"},
      {"StartUpInfo", "JP", "\x83\x66\x81\x5B\x83\x5E"},  // bytes kept
      {"StartUpInfo", "LATE", nullptr},       // only the first section of a name counts
      {"StartUpInfo", "MISSING", nullptr},
      {"Nowhere", "TITLE", nullptr},
      {"Other", "title", "Wrong"},
  };
  for (const Case& c : cases) {
    auto value = FindProfileValue(kIni, c.section, c.key);
    if (c.expected) {
      // The assertion must stop the test here, since the next line dereferences the value.
      ASSERT_TRUE(value.has_value()) << c.key;
      EXPECT_EQ(*value, c.expected) << c.key;
    } else {
      EXPECT_FALSE(value.has_value()) << c.key;
    }
  }
}

TEST(Profile, ReadsFromAFileWithDefaultsAndCutsToTheBuffer) {
  TempFolder dir;
  dir.Write("GAME.SUF", kIni);
  // The file was written as GAME.SUF and is found under another case.
  const std::string path = dir.SystemPath() + "game.suf";
  char buffer[8];
  // The count leaves out the terminator: 7 characters and the null fill all 8 bytes.
  EXPECT_EQ(GetPrivateProfileStringA("StartUpInfo", "TITLE", "NoTitle", buffer, 8, path.c_str()), 7u);
  EXPECT_STREQ(buffer, "My Game");
  // With size 4, three characters fit before the null.
  EXPECT_EQ(GetPrivateProfileStringA("StartUpInfo", "TITLE", "NoTitle", buffer, 4, path.c_str()), 3u);
  EXPECT_STREQ(buffer, "My ");
  EXPECT_EQ(GetPrivateProfileStringA("StartUpInfo", "EMPTY", "NoTitle", buffer, 8, path.c_str()), 0u);
  EXPECT_STREQ(buffer, "");
  // The key is absent, so the default is used, with its trailing blanks removed.
  EXPECT_EQ(GetPrivateProfileStringA("StartUpInfo", "BGMTYPE", "0  ", buffer, 8, path.c_str()), 1u);
  EXPECT_STREQ(buffer, "0");
  const std::string missing = dir.SystemPath() + "none.suf";
  // A null default counts as an empty string.
  EXPECT_EQ(GetPrivateProfileStringA("StartUpInfo", "TITLE", nullptr, buffer, 8, missing.c_str()), 0u);
  EXPECT_STREQ(buffer, "");
}
