/*
 * Exercises the application's start-up in pieces, then as a whole. The first tests call one step
 * at a time on an app from the fixture: the display check, the mode lookup, the single-instance
 * check and the writing of settings. The last two drive InitInstance with ExitInstance, or
 * RunWinApp, with recording hooks installed for the window work. The instance mutex and the hooks
 * outlive one app, so those two tests put empty hooks back when they finish.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "app/GameAppFixture.h"
#include "platform/api/MessageBox.h"

TEST_F(GameAppTest, DisplayCheckOutcomes) {
  struct Case {
    int width, height, bits;
    bool starts;
    BYTE fullScreen;
    BYTE displayBits;
  } cases[] = {
      {1024, 768, 8, false, 1, 0},  // too few colours: the box, and no start
      {800, 600, 32, true, 1, 1},   // exactly 800 x 600: full screen
      {1024, 768, 16, true, 0, 3},  // larger: windowed
      {1024, 600, 32, true, 1, 1},  // larger one way only: full screen
  };
  CGameApp& app = MakeApp();
  for (const Case& c : cases) {
    platform_.MessageBoxes().ClearRecords();
    SetDesktop(c.width, c.height, c.bits);
    // One app serves all cases, so both fields get known values before each check. The 8-bit case
    // expects the same 1 and 0 back: a refused desktop leaves them as they were. Where the check
    // passes, 32 bits gives displayBits 1 and 16 bits gives 3.
    app.fullScreen = 1;
    app.displayBits = 0;
    EXPECT_EQ(app.CheckDisplay(), c.starts) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(app.fullScreen, c.fullScreen);
    EXPECT_EQ(app.displayBits, c.displayBits);
    EXPECT_EQ(platform_.MessageBoxes().Records().size(), c.starts ? 0u : 1u);
  }
  // The last desktop was 1024 wide, yet displayMode holds 800: it describes the mode picked for
  // full screen, not the desktop.
  EXPECT_EQ(app.displayMode.dmPelsWidth, 800u);
  EXPECT_EQ(app.displayMode.dmBitsPerPel, 32u);
}

const char kJapaneseColourText[] =
    "\u73FE\u5728\u306E\u74B0\u5883\u3067\u306F\u8272\u6570\u304C\u5C11\u306A\u3044\u305F\u3081\u3001"
    "\u30A2\u30D7\u30EA\u30B1\u30FC\u30B7\u30E7\u30F3\u3092\u5B9F\u884C\u3067\u304D\u307E\u305B\u3093\u3002\n"
    "\u30CF\u30A4\u30AB\u30E9\u30FC\u4EE5\u4E0A\u306E\u30E2\u30FC\u30C9\u3067\u5B9F\u884C\u3057\u3066"
    "\u4E0B\u3055\u3044\u3002";

TEST_F(GameAppTest, ColourDepthBoxTextsAreExact) {
  struct Case {
    const char* language;
    UINT codePage;
    const char* text;
    const char* caption;
  } cases[] = {
      {"US", CP_WESTERN, "Unable to start the application due to lack of color.", "Warning"},
      {"JP", CP_JAPANESE, kJapaneseColourText, "\u8B66\u544A"},
      // A Japanese game on a desktop of another locale still shows its own texts.
      {"JP", CP_WESTERN, kJapaneseColourText, "\u8B66\u544A"},
  };
  SetDesktop(640, 480, 8);
  for (const Case& c : cases) {
    WriteConfig(std::string("LANGUAGE=") + c.language + "\r\n");
    SetAnsiCodePage(c.codePage);
    CGameApp& app = MakeApp();
    platform_.MessageBoxes().ClearRecords();
    EXPECT_FALSE(app.CheckDisplay());
    ASSERT_EQ(platform_.MessageBoxes().Records().size(), 1u);
    const MessageBoxRequest& box = platform_.MessageBoxes().Records()[0].request;
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.type, MB_ICONWARNING);
  }
}

TEST_F(GameAppTest, FullScreenModeLookupKeepsTheLastModeWhenNoneFits) {
  SetDesktop(1024, 768, 32);
  CGameApp& app = MakeApp();
  EXPECT_TRUE(app.FindFullScreenMode(32));
  EXPECT_EQ(app.displayMode.dmPelsHeight, 600u);
  // displayMode holds a plausible mode even when the lookup fails, so a caller has to go by the
  // return value.
  EXPECT_FALSE(app.FindFullScreenMode(24));
  EXPECT_EQ(app.displayMode.dmPelsWidth, 800u);  // the last mode the enumeration gave
}

TEST_F(GameAppTest, ASecondInstanceRaisesTheFirstAndStops) {
  std::atomic<int> raises{0};
  SetRaiseRequestHandler([&] { ++raises; });
  CInstanceLock running;  // the copy already running
  ASSERT_EQ(running.Acquire("My Game"), CInstanceLock::Result::Acquired);
  CGameApp& app = MakeApp();
  // True means another copy holds the name and this one must stop; false, after the release below,
  // means this copy has taken it.
  EXPECT_TRUE(app.CheckSingleInstance("My Game", true));
  // The request may arrive on another thread after the check has returned, hence the atomic
  // counter and this wait of at most 200 times 5 ms, about one second.
  for (int i = 0; i < 200 && raises.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(raises.load(), 1);
  EXPECT_FALSE(g_instanceMutex.IsHeld());

  running.Release();
  EXPECT_FALSE(app.CheckSingleInstance("My Game", true));  // now this copy holds it
  EXPECT_TRUE(g_instanceMutex.IsHeld());
  // The handler refers to the local counter, so it has to be gone before this function returns.
  SetRaiseRequestHandler(nullptr);
}

TEST_F(GameAppTest, RegistryValuesHaveTheirExactBytes) {
  WriteConfig("COMPANY=Maker\r\nKEY=Game\r\n");
  // WriteUserSettings does not create this folder; without it nothing would be stored.
  config_.MakeFolder("storylathe/SOFTWARE/Maker/Game");
  CGameApp& app = MakeApp();
  app.ReadStartUpConfig();
  app.windowX = 110;
  app.windowY = -3;
  app.fullScreen = 1;
  app.voiceOn = 0;
  app.seOn = 1;
  app.musicOn = 0x101;  // only the low byte is stored
  app.voiceVolume = 200;
  app.seVolume = 7;
  app.musicVolume = 255;
  app.textSpeed = 3;
  app.textOn = 1;
  app.WriteUserSettings();
  // Two 32-bit values, low byte first: 110 is 6E 00 00 00, and -3 is FD FF FF FF in two's
  // complement. The explicit length keeps the zero bytes, which would otherwise end the string.
  EXPECT_EQ(config_.Read("storylathe/SOFTWARE/Maker/Game/WndPos"),
            std::string("\x6E\x00\x00\x00\xFD\xFF\xFF\xFF", 8));
  // One byte a setting: the volumes 200, 7 and 255 appear as C8 07 FF, and musicOn 0x101 is cut to
  // 01.
  EXPECT_EQ(config_.Read("storylathe/SOFTWARE/Maker/Game/UserSetup"),
            std::string("\x01\x00\x00\x01\x01\xC8\x07\xFF\x03\x01", 10));
}

TEST_F(GameAppTest, NothingIsWrittenWithoutAKey) {
  WriteConfig("COMPANY=Maker\r\nKEY=\r\n");
  config_.MakeFolder("storylathe/SOFTWARE/Maker");
  CGameApp& app = MakeApp();
  app.ReadStartUpConfig();
  app.WriteUserSettings();
  EXPECT_TRUE(std::filesystem::is_empty(config_.path() / "storylathe/SOFTWARE/Maker"));

  WriteConfig("COMPANY=Maker\r\nKEY=Game\r\n");  // the key's folder does not exist
  CGameApp& other = MakeApp();
  other.ReadStartUpConfig();
  other.WriteUserSettings();
  EXPECT_TRUE(std::filesystem::is_empty(config_.path() / "storylathe/SOFTWARE/Maker"));
}

namespace {

struct HookLog {
  int creates = 0;
  int windowDeletes = 0;
  int keyMapDeletes = 0;
  // Starts as true so that the order check fails if the hook is not called.
  bool mutexHeldAtKeyMapDelete = true;
  BOOL createResult = TRUE;
};
HookLog g_hooks;

void InstallRecordingHooks(BOOL createResult) {
  g_hooks = HookLog{};
  g_hooks.createResult = createResult;
  MainWindowHooks hooks;
  hooks.create = [](CGameApp&) -> BOOL {
    ++g_hooks.creates;
    return g_hooks.createResult;
  };
  hooks.deleteMainWindow = [](CGameApp&) { ++g_hooks.windowDeletes; };
  hooks.deleteKeyStateMap = [](CGameApp&) {
    ++g_hooks.keyMapDeletes;
    // The order has to be sampled here: once ExitInstance has returned, nothing tells which of the
    // two went first.
    g_hooks.mutexHeldAtKeyMapDelete = g_instanceMutex.IsHeld();
  };
  SetMainWindowHooks(hooks);
}

}  // namespace

TEST_F(GameAppTest, StartUpRunsItsChecksThenMakesTheWindow) {
  WriteConfig("TITLE=Demo\r\n");
  InstallRecordingHooks(TRUE);
  CGameApp& app = MakeApp();
  EXPECT_TRUE(app.InitInstance());
  EXPECT_EQ(g_hooks.creates, 1);
  EXPECT_EQ(std::filesystem::current_path(), program_.path());
  EXPECT_EQ(app.className, "StoryLathe:Demo");
  WNDCLASSA windowClass;
  // Window class names compare without case, so the lower-case spelling finds the class registered
  // as StoryLathe:Demo.
  ASSERT_TRUE(GetClassInfoA(app.instance, "storylathe:demo", &windowClass));
  EXPECT_EQ(windowClass.style, CS_BYTEALIGNWINDOW);
  EXPECT_STREQ(app.GetAppName(), "Demo");
  EXPECT_TRUE(g_instanceMutex.IsHeld());

  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(g_hooks.windowDeletes, 1);
  EXPECT_EQ(g_hooks.keyMapDeletes, 1);
  EXPECT_FALSE(g_hooks.mutexHeldAtKeyMapDelete);  // the mutex is closed before the key map goes
  SetMainWindowHooks({});
}

TEST_F(GameAppTest, FailedStartsEndBeforeTheWindowAndStillWriteTheRegistry) {
  struct Case {
    const char* what;
    int bits;
    bool otherCopy;
    BOOL createResult;
    int creates;
    size_t boxes;
  } cases[] = {
      {"too few colours", 8, false, TRUE, 0, 1},
      {"second copy", 32, true, TRUE, 0, 0},
      {"window creation fails", 32, false, FALSE, 1, 0},
  };
  for (const Case& c : cases) {
    WriteConfig("TITLE=Demo\r\nCOMPANY=Maker\r\nKEY=Game\r\n");
    config_.MakeFolder("storylathe/SOFTWARE/Maker/Game");
    // Removed so that the 10 bytes read below must come from this run.
    std::filesystem::remove(config_.path() / "storylathe/SOFTWARE/Maker/Game/UserSetup");
    SetDesktop(1024, 768, c.bits);
    platform_.MessageBoxes().ClearRecords();
    InstallRecordingHooks(c.createResult);
    CInstanceLock other;
    if (c.otherCopy) {
      // The name has to equal the TITLE in the config, since that is what the app locks.
      ASSERT_EQ(other.Acquire("Demo"), CInstanceLock::Result::Acquired);
    }
    CGameApp& app = MakeApp();
    const AppRunResult result = RunWinApp(app);
    EXPECT_FALSE(result.started) << c.what;
    EXPECT_EQ(g_hooks.creates, c.creates) << c.what;
    EXPECT_EQ(platform_.MessageBoxes().Records().size(), c.boxes) << c.what;
    EXPECT_EQ(config_.Read("storylathe/SOFTWARE/Maker/Game/UserSetup").size(), 10u) << c.what;
    // In the last case the instance check had already passed, so the mutex was taken and the
    // failed start had to give it up.
    EXPECT_FALSE(g_instanceMutex.IsHeld()) << c.what;
  }
  SetMainWindowHooks({});
}
