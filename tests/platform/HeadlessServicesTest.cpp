/*
 * Checks the headless clock, message boxes and display through the same Win32-style functions that
 * ordinary code calls. Constructing a CHeadlessPlatform puts its services behind those functions,
 * and tests then drive or inspect them through the object. Its lifetime matters: the one test that
 * creates no platform expects MessageBoxA to fail.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/api/Clock.h"
#include "platform/api/CodePage.h"
#include "platform/api/Display.h"
#include "platform/api/MessageBox.h"
#include "platform/headless/HeadlessPlatform.h"

TEST(VirtualClock, StartsAtZeroAndMovesOnlyWhenDriven) {
  CHeadlessPlatform platform;
  EXPECT_EQ(timeGetTime(), 0u);
  // The second read shows that asking for the time does not advance it.
  EXPECT_EQ(timeGetTime(), 0u);
  // On the main thread Sleep moves the virtual clock itself. GetTickCount reads the same clock,
  // hence 100 + 5 = 105 below.
  Sleep(100);
  EXPECT_EQ(timeGetTime(), 100u);
  platform.Clock().Advance(5);
  EXPECT_EQ(GetTickCount(), 105u);
}

TEST(VirtualClock, ObserverSeesEveryMillisecond) {
  CHeadlessPlatform platform;
  std::vector<DWORD> seen;
  platform.Clock().SetObserver([&](DWORD now) { seen.push_back(now); });
  Sleep(3);
  // One sleep of 3 ms arrives as three single steps, not as one jump to 3.
  EXPECT_EQ(seen, (std::vector<DWORD>{1, 2, 3}));
}

TEST(VirtualClock, OtherThreadSleepsUntilTheMainThreadMovesTheClock) {
  CHeadlessPlatform platform;
  std::atomic<bool> woke{false};
  std::thread worker([&] {
    // Away from the main thread Sleep only waits, so this returns once the loop below has moved
    // the clock far enough.
    Sleep(50);
    woke = true;
  });
  // The worker's wait ends by the virtual clock long before its real-time limit
  // could matter; advancing in steps keeps the main thread the one that moves time.
  while (!woke) platform.Clock().Advance(1);
  worker.join();
  // Only a lower bound holds: the clock may have moved before the worker began to sleep, and it
  // keeps moving until woke is seen.
  EXPECT_GE(timeGetTime(), 50u);
}

TEST(HeadlessMessageBoxes, PolicyPressesItsButtonOrTheDefault) {
  struct Case {
    const char* policy;
    UINT type;
    int answer;
  };
  // A policy whose button the box lacks falls back to the default button. A yes/no box has no OK,
  // so "ok" answers Yes, or No when MB_DEFBUTTON2 makes the second button the default.
  const Case cases[] = {
      {"ok", MB_OK | MB_ICONSTOP, IDOK},       {"ok", MB_YESNO, IDYES},
      {"no", MB_YESNO, IDNO},                  {"no", MB_OK, IDOK},
      {"cancel", MB_YESNO, IDYES},             {"cancel", MB_OKCANCEL, IDCANCEL},
      {"yes", MB_YESNO | MB_DEFBUTTON2, IDYES}, {"ok", MB_YESNO | MB_DEFBUTTON2, IDNO},
  };
  CHeadlessPlatform platform;
  platform.MessageBoxes().SetOutput(nullptr);
  for (const Case& c : cases) {
    auto policy = CHeadlessMessageBoxes::ParsePolicy(c.policy);
    ASSERT_TRUE(policy);
    platform.MessageBoxes().SetPolicy(*policy);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << c.policy << " " << c.type;
  }
  EXPECT_FALSE(CHeadlessMessageBoxes::ParsePolicy("maybe"));
}

// Texts arrive as code-page bytes and are recorded and printed as UTF-8.
TEST(HeadlessMessageBoxes, RecordsAndPrintsEachBoxInUtf8) {
  CHeadlessPlatform platform;
  // The code page outlives this test's platform, so the old value is kept and put back after the
  // call.
  UINT previous = SetMultibyteCodePage(CP_WESTERN);
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  platform.MessageBoxes().SetOutput(out);
  // Byte 0x92 is the right single quotation mark in the Western code page, which is U+2019 in the
  // record.
  MessageBoxA(nullptr, "Can\x92t go on.", "TITLE", MB_OK | MB_ICONSTOP);
  SetMultibyteCodePage(previous);
  ASSERT_EQ(platform.MessageBoxes().Records().size(), 1u);
  const auto& record = platform.MessageBoxes().Records()[0];
  EXPECT_EQ(record.request.caption, "TITLE");
  EXPECT_EQ(record.request.text, "Can\u2019t go on.");
  EXPECT_EQ(record.answer, IDOK);
  std::rewind(out);
  char line[128] = {};
  ASSERT_TRUE(std::fgets(line, sizeof line, out));
  // The last field is the box type in decimal: MB_OK | MB_ICONSTOP is 0x10, or 16.
  EXPECT_STREQ(line, "msgbox TITLE | Can\u2019t go on. | 16\n");
  std::fclose(out);
}

TEST(MessageBox, WithoutBackendReportsFailure) {
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 0);
}

TEST(Display, OffersThe800x600ModeAtTheDesktopDepth) {
  CHeadlessPlatform platform;
  platform.Display().SetDesktop({1280, 1024, 32, 75});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  EXPECT_EQ(GetDesktopBitsPerPixel(), 32);

  DEVMODEA current{};
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
  EXPECT_EQ(current.dmPelsWidth, 1280u);
  EXPECT_EQ(current.dmDisplayFrequency, 75u);

  bool found = false;
  DEVMODEA mode{};
  // Indexes count up from 0 until the call returns false, which marks the end of the mode list.
  for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i)
    found |= mode.dmPelsWidth == 800 && mode.dmPelsHeight == 600 && mode.dmBitsPerPel == 32 &&
             mode.dmDisplayFrequency == 75;
  EXPECT_TRUE(found);

  EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(platform.Display().FullScreen());
  // A null mode goes back to the desktop settings and so ends full screen.
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_FALSE(platform.Display().FullScreen());
}
