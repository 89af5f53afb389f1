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
    app.fullScreen = 1;
    app.displayBits = 0;
    EXPECT_EQ(app.CheckDisplay(), c.starts) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(app.fullScreen, c.fullScreen);
    EXPECT_EQ(app.displayBits, c.displayBits);
    EXPECT_EQ(platform_.MessageBoxes().Records().size(), c.starts ? 0u : 1u);
  }
  EXPECT_EQ(app.displayMode.dmPelsWidth, 800u);
  EXPECT_EQ(app.displayMode.dmBitsPerPel, 32u);
}

TEST_F(GameAppTest, ColourDepthBoxTextsAreExact) {
  struct Case {
    const char* language;
    UINT codePage;
    const char* text;
    const char* caption;
  } cases[] = {
      {"US", CP_WESTERN, "Unable to start the application due to lack of color.", "Warning"},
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
  EXPECT_FALSE(app.FindFullScreenMode(24));
  EXPECT_EQ(app.displayMode.dmPelsWidth, 800u);  // the last mode the enumeration gave
}

TEST_F(GameAppTest, ASecondInstanceRaisesTheFirstAndStops) {
  std::atomic<int> raises{0};
  SetRaiseRequestHandler([&] { ++raises; });
  CInstanceLock running;  // the copy already running
  ASSERT_EQ(running.Acquire("My Game"), CInstanceLock::Result::Acquired);
  CGameApp& app = MakeApp();
  EXPECT_TRUE(app.CheckSingleInstance("My Game", true));
  for (int i = 0; i < 200 && raises.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(raises.load(), 1);
  EXPECT_FALSE(g_instanceMutex.IsHeld());

  running.Release();
  EXPECT_FALSE(app.CheckSingleInstance("My Game", true));  // now this copy holds it
  EXPECT_TRUE(g_instanceMutex.IsHeld());
  SetRaiseRequestHandler(nullptr);
}

TEST_F(GameAppTest, RegistryValuesHaveTheirExactBytes) {
  WriteConfig("COMPANY=Maker\r\nKEY=Game\r\n");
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
  EXPECT_EQ(config_.Read("storylathe/SOFTWARE/Maker/Game/WndPos"),
            std::string("\x6E\x00\x00\x00\xFD\xFF\xFF\xFF", 8));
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
