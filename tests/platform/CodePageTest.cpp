/*
 * Checks character lengths and conversions for code pages 932, 949, 950 and 1252, and how a locale
 * name picks one. A lead byte without a fitting trail byte counts as one character of length 1.
 * What cannot be converted becomes a question mark and the rest of the text still goes through.
 */
#include <gtest/gtest.h>

#include "platform/api/CodePage.h"

TEST(CodePage, TwoByteCharactersFollowOurOwnTables) {
  struct Case {
    UINT codePage;
    const char* text;
    int length;
  } cases[] = {
      {932, "\x82\xA0", 2},  {932, "\x82", 1},     {932, "\x82\x7F", 1}, {932, "\xE0\x40", 2},
      {932, "\xA0\x40", 1},  {932, "\xFD\x40", 1}, {932, "A", 1},        {949, "\xB0\xA1", 2},
      {949, "\x81\x41", 2},  {949, "\x81\x5B", 1}, {950, "\xA4\x40", 2}, {950, "\xA4\x80", 1},
      {1252, "\x82\xA0", 1}, {1252, "\xE4", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CharLengthIn(c.codePage, c.text), c.length) << c.codePage << " " << c.text;
}

TEST(CodePage, ConvertsEachCodePageBothWays) {
  struct Case {
    UINT codePage;
    std::string native;
    std::string utf8;
  } cases[] = {
      {932, "\x83\x66\x81\x5B\x83\x5E", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"},  // データ
      {1252, "\x92", "\xE2\x80\x99"},                                              // ’
      {949, "\xC7\xD1", "\xED\x95\x9C"},                                           // 한
      {950, "\xA4\xA4", "\xE4\xB8\xAD"},                                           // 中
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertToUtf8(c.codePage, c.native), c.utf8) << c.codePage;
    EXPECT_EQ(ConvertFromUtf8(c.codePage, c.utf8), c.native) << c.codePage;
  }
}

TEST(CodePage, UndefinedBytesBecomeQuestionMarks) {
  // The length is explicit because the text contains a zero byte, and the literal is split so that
  // B is not read as another hex digit. Byte 0x82 cannot pair with zero, so it alone is replaced.
  EXPECT_EQ(ConvertToUtf8(932, std::string("A\x82\x00" "B", 4)), std::string("A?\x00" "B", 4));
  EXPECT_EQ(ConvertToUtf8(932, "A\x82"), "A?");
  EXPECT_EQ(ConvertFromUtf8(1252, "\xE4\xB8\xAD!"), "?!");
}

TEST(CodePage, AnsiCodePageComesFromTheLocale) {
  EXPECT_EQ(AnsiCodePageFromLocale("ja_JP.UTF-8"), 932u);
  EXPECT_EQ(AnsiCodePageFromLocale("ko_KR.UTF-8"), 949u);
  EXPECT_EQ(AnsiCodePageFromLocale("zh_TW.UTF-8"), 950u);
  EXPECT_EQ(AnsiCodePageFromLocale("zh_CN.UTF-8"), 1252u);
  EXPECT_EQ(AnsiCodePageFromLocale("C"), 1252u);
  SetAnsiCodePage(949);
  EXPECT_EQ(GetACP(), 949u);
  // The code page is set outside this test's own objects, so 949 must not stay behind for later
  // tests.
  SetAnsiCodePage(0);
}
