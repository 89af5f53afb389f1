/*
 * Checks that a string keeps its length, zero padding and terminator through assigning, appending
 * and slicing, and that null input leaves it as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/PlainString.h"

namespace {
// Reads one byte past the length, so the terminator is compared as well.
std::string Bytes(const CPlainString& s) { return s.text ? std::string(s.text, s.length + 1) : std::string(); }
}  // namespace

TEST(PlainString, AssignKeepsTheGivenLengthWithZerosAfterTheText) {
  CPlainString s;
  EXPECT_FALSE(s.Assign(nullptr));
  EXPECT_EQ(s.text, nullptr);
  // Five is longer than the text: two zeros pad it and the terminator makes six bytes.
  ASSERT_TRUE(s.Assign("abc", 5));
  EXPECT_EQ(s.length, 5u);
  EXPECT_EQ(Bytes(s), std::string("abc\0\0\0", 6));
  ASSERT_TRUE(s.Assign("abcdef", 2));
  EXPECT_EQ(Bytes(s), std::string("ab\0", 3));
  EXPECT_FALSE(s.Assign(nullptr));
  EXPECT_STREQ(s.c_str(), "ab");  // unchanged
  // The source lies in the buffer being replaced, so it has to be copied before that buffer goes.
  ASSERT_TRUE(s.Assign(s.text + 1));  // from its own buffer
  EXPECT_STREQ(s.c_str(), "b");
}

TEST(PlainString, AppendConcatFindAndRight) {
  CPlainString s;
  s.Append(nullptr);
  EXPECT_EQ(s.text, nullptr);
  s.Append("C:\\GAME");
  s.Append("\\");
  EXPECT_STREQ(s.c_str(), "C:\\GAME\\");
  EXPECT_EQ(s.length, 8u);
  const CPlainString joined = s.Concat("GAME.SUF");
  EXPECT_STREQ(joined.c_str(), "C:\\GAME\\GAME.SUF");
  EXPECT_STREQ(s.c_str(), "C:\\GAME\\");

  EXPECT_EQ(s.FindChar('\\', 0), 2);
  EXPECT_EQ(s.FindChar('\\', 3), 7);
  EXPECT_EQ(s.FindChar('\\', 8), -1);
  EXPECT_EQ(s.FindChar('x', 0), -1);

  EXPECT_STREQ(s.Right(5).c_str(), "GAME\\");
  EXPECT_TRUE(s.Right(0).empty());
  // Asking for the full length of 8 gives an empty string, not the whole text.
  EXPECT_TRUE(s.Right(8).empty());
  EXPECT_TRUE(CPlainString().Right(1).empty());
}
