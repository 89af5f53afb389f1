/*
 * Checks the key-state map in two parts: its pressed and released bit tables on their own, and its
 * confirm test against scripted events. Each IsConfirmPressed call moves the headless clock on by
 * one millisecond, so a string of answers reads as a timeline with one digit per millisecond.
 */
#include "window/KeyStateMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/Clock.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "platform/headless/HeadlessPlatform.h"

TEST(KeyStateMap, KeysMapToTheirBitAndMoveBetweenTheTables) {
  struct Case {
    int vk;
    size_t word;
    DWORD bit;
  } cases[] = {
      {VK_LBUTTON, 0, 1u << 1},
      {VK_RBUTTON, 0, 1u << 2},
      {VK_RETURN, 0, 1u << 13},
      {'A', 2, 1u << 1},
      {0xFF, 7, 1u << 31},
      {256 + VK_RETURN, 0, 1u << 13},  // taken modulo 256
  };
  // The word is the key divided by 32 and the bit is the remainder: 'A' is 65, so word 2, bit 1.
  // 256 + 13 wraps to 13.
  for (const Case& c : cases) {
    // A new map for each case, so a whole word can be compared with the single bit.
    CKeyStateMap map;
    map.KeyDown(c.vk);
    EXPECT_EQ(map.pressed[c.word], c.bit) << c.vk;
    EXPECT_TRUE(map.IsPressed(c.vk));
    EXPECT_FALSE(map.IsReleased(c.vk));
    map.KeyUp(c.vk);
    EXPECT_EQ(map.pressed[c.word], 0u) << c.vk;
    EXPECT_EQ(map.released[c.word], c.bit) << c.vk;
    map.KeyDown(c.vk);
    EXPECT_EQ(map.released[c.word], 0u) << "a press clears the release " << c.vk;
  }
  CKeyStateMap map;
  map.KeyDown(VK_SHIFT);
  map.KeyUp(VK_ESCAPE);
  map.Clear();
  for (int w = 0; w < CKeyStateMap::kWordCount; ++w) {
    EXPECT_EQ(map.pressed[w], 0u);
    EXPECT_EQ(map.released[w], 0u);
  }
}

class ConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyStates(); }
  void TearDown() override { ResetKeyStates(); }

  // One call per millisecond from 1 on: the confirm test itself moves the clock.
  std::string Calls(const std::string& events, int count) {
    platform_.Windows().SetEvents(ParseEventScript(events).events);
    std::string answers;
    for (int i = 0; i < count; ++i) answers += map_.IsConfirmPressed() ? '1' : '0';
    return answers;
  }

  CHeadlessPlatform platform_;
  CKeyStateMap map_;
};

TEST_F(ConfirmTest, EachCallTakesInTheEventsOfOneMillisecond) {
  const DWORD start = timeGetTime();
  Calls("", 5);
  EXPECT_EQ(timeGetTime() - start, 5u);
}

TEST_F(ConfirmTest, TrueOncePerPressOfTheLeftButtonOrEnter) {
  // Pressed at 2, released at 6, pressed again at 10.
  EXPECT_EQ(Calls("2 ldown 10 10\n6 lup 10 10\n10 ldown 10 10\n", 12), "010000000100");
  EXPECT_FALSE(map_.IsPressed(VK_RETURN));
  // The left button is still held from the first script, so both the map and the platform's key
  // states must be cleared before Enter is tried.
  map_.Clear();
  ResetKeyStates();
  // The clock stands at 12, so the first digit is millisecond 13. The presses at 15 and 19 are the
  // third and seventh digits.
  EXPECT_EQ(Calls("15 keydown RETURN\n17 keyup RETURN\n19 keydown RETURN\n", 8), "00100010");
}

TEST_F(ConfirmTest, AlwaysTrueWhileCtrlOrShiftIsHeld) {
  // Ctrl is held from 2 to 4 and Shift from 7 on, and every call in those spans answers true,
  // unlike a click.
  EXPECT_EQ(Calls("2 keydown CONTROL\n5 keyup CONTROL\n7 keydown SHIFT\n", 9), "011100111");
}

TEST_F(ConfirmTest, APressSeenByTheMapWaitsForItsRelease) {
  // The window's handler recorded the press; the test only forgets it once the button is up.
  map_.KeyDown(VK_LBUTTON);
  // The four calls cover milliseconds 1 to 4. The button goes up at 3, which is when the map can
  // drop the press.
  EXPECT_EQ(Calls("0 ldown 5 5\n3 lup 5 5\n", 4), "0000");
  EXPECT_FALSE(map_.IsPressed(VK_LBUTTON));
}
