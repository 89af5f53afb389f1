/*
 * Checks how the application object turns GAME.SUF, the system code page, the mixer, the MIDI
 * ports and files on disk into its settings. The usual test writes a configuration, builds a new
 * CGameApp with MakeApp and reads its public fields. MakeApp replaces the object held by the
 * fixture, so a reference from an earlier call is dead afterwards. Language and tables are checked
 * straight after construction, while music, volumes, paths and voice are checked after
 * ReadStartUpConfig.
 */
#include <cstring>

#include "app/GameAppFixture.h"
#include "data/ResourceIds.h"
#include "platform/api/MidiOutput.h"
#include "platform/api/Path.h"
#include "platform/api/SystemMixer.h"
#include "platform/headless/HeadlessMidi.h"

// Two separators in a row give a null token, as in KR;;JP, and so does a leading comma, but a
// trailing one adds nothing. Blanks around a separator merge with it, so "JP ,KR" is two tokens,
// not three. The count stops at maxCount: a,b,c with 2 yields a and b.
TEST(SplitList, TokensSeparatorsQuotesAndBrackets) {
  struct Case {
    const char* text;
    int maxCount;
    std::vector<const char*> tokens;  // null for an empty token
  } cases[] = {
      {"KR;;JP", 16, {"KR", nullptr, "JP"}},
      {"JP, KR", 16, {"JP", "KR"}},
      {"JP ,KR", 16, {"JP", "KR"}},
      {"  JP  KR  ", 16, {"JP", "KR"}},
      {"\"J P\",'x'", 16, {"J P", "x"}},
      {"(a,b) <c>/{d}[e]", 16, {"a,b", "c", "d", "e"}},
      {",JP,", 16, {nullptr, "JP"}},
      {"a,b,c", 2, {"a", "b"}},
      {"\"open", 16, {"open"}},
      {"[\x83\x5D]", 16, {"\x83\x5D"}},  // a trail byte is never a closing character
      {"", 16, {}},
  };
  SetMultibyteCodePage(CP_JAPANESE);
  for (const Case& c : cases) {
    // SplitList takes a writable buffer, so the literal is copied first.
    std::string text = c.text;
    char* tokens[16];
    const int count = SplitList(tokens, c.maxCount, text.data());
    ASSERT_EQ(count, static_cast<int>(c.tokens.size())) << c.text;
    for (int i = 0; i < count; ++i) {
      if (c.tokens[i]) EXPECT_STREQ(tokens[i], c.tokens[i]) << c.text << " #" << i;
      else EXPECT_EQ(tokens[i], nullptr) << c.text << " #" << i;
    }
    // tokens was not initialised, so these nulls must come from SplitList itself.
    for (int i = count; i < c.maxCount; ++i) EXPECT_EQ(tokens[i], nullptr);
  }
  // The code page setting outlives this test and would otherwise reach later ones.
  SetMultibyteCodePage(0);
}

// A known LANGUAGE wins, whatever its letter case: us gives 1 although SUPPORT names JP. Otherwise
// the SUPPORT entry that fits the system code page is taken, and without a fit the first one:
// US,TW gives 3 on Traditional Chinese but 1 on Korean. An empty list or no file gives 1.
TEST_F(GameAppTest, LanguageFromGameSufAndTheCodePage) {
  struct Case {
    const char* config;  // null: no GAME.SUF
    UINT codePage;
    int language;
  } cases[] = {
      {"LANGUAGE=us\r\nSUPPORT=JP\r\n", CP_JAPANESE, 1},
      {"LANGUAGE=XX\r\nSUPPORT=TW\r\n", CP_WESTERN, 3},
      {"SUPPORT=JP, KR\r\n", CP_WESTERN, 0},
      {"SUPPORT=\r\n", CP_WESTERN, 1},
      {"SUPPORT=KR;;JP\r\n", CP_JAPANESE, 0},
      {"SUPPORT=KR\r\n", CP_JAPANESE, 2},
      {"SUPPORT=JP/US\r\n", CP_WESTERN, 1},
      {"SUPPORT=US\r\n", CP_JAPANESE, 1},
      {"SUPPORT=JP,KR\r\n", CP_KOREAN, 2},
      {"SUPPORT=US,TW\r\n", CP_CHINESE_TRADITIONAL, 3},
      {"SUPPORT=US,TW\r\n", CP_KOREAN, 1},
      {"SUPPORT=[kr] (jp)\r\n", CP_JAPANESE, 0},
      {nullptr, CP_JAPANESE, 1},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so the file written by the case before must go for the no-file
    // case.
    if (c.config) WriteConfig(c.config);
    else std::filesystem::remove(program_.path() / "GAME.SUF");
    SetAnsiCodePage(c.codePage);
    MakeApp();
    EXPECT_EQ(g_language, c.language) << (c.config ? c.config : "no file") << " cp " << c.codePage;
    const UINT codePages[] = {932, 1252, 949, 950};
    EXPECT_EQ(g_languageTable.codePage, codePages[c.language]);
  }
}

TEST_F(GameAppTest, ConstructionSetsTablesAndDefaults) {
  WriteConfig("LANGUAGE=KR\r\n");
  CGameApp& app = MakeApp();
  EXPECT_EQ(g_gameApp, &app);
  EXPECT_EQ(std::string(app.programDir.c_str()).back(), '\\');
  char path[300];
  app.GetConfigPath(path, sizeof path);
  EXPECT_EQ(std::string(path), std::string(app.programDir.c_str()) + "GAME.SUF");
  // A size of 5 leaves room for 4 characters and the terminating zero.
  app.GetConfigPath(path, 5);
  EXPECT_EQ(std::strlen(path), 4u);
  EXPECT_EQ(g_languageTable.extraCharPixels, 1);
  ASSERT_NE(GetCurrentFontRecord(), nullptr);
  EXPECT_STREQ(GetCurrentFontRecord()->face, "GulimChe");
  EXPECT_STREQ(app.GetFontRecord(1)->face, "Times New Roman");
  EXPECT_EQ(app.GetFontRecord(4), nullptr);
  EXPECT_EQ(StringResourceId(0), 30080u);
  EXPECT_EQ(app.cdDrive, -1);
  EXPECT_EQ(app.fullScreen, 1);
  EXPECT_EQ(app.voicePercent, 100);
  EXPECT_EQ(app.musicType, 1);
  EXPECT_EQ(app.voiceTestCount, 7u);
}

// The expected type is the lowest of the bits 1, 2 and 4 set in the value, or 1 when none is: 6 is
// 4 + 2 and gives 2, 12 is 8 + 4 and gives 4, 8 alone gives 1.
TEST_F(GameAppTest, MusicTypeFromBgmType) {
  struct Case {
    const char* line;
    int musicType;
  } cases[] = {{"", 1},          {"BGMTYPE=0\r\n", 1}, {"BGMTYPE=1\r\n", 1}, {"BGMTYPE=2\r\n", 2},
               {"BGMTYPE=3\r\n", 1}, {"BGMTYPE=4\r\n", 4}, {"BGMTYPE=6\r\n", 2}, {"BGMTYPE=8\r\n", 1},
               {"BGMTYPE=\r\n", 1},  {"BGMTYPE= 12 \r\n", 4}};
  for (const Case& c : cases) {
    WriteConfig(c.line);
    CGameApp& app = MakeApp();
    app.ReadStartUpConfig();
    EXPECT_EQ(app.musicType, c.musicType) << c.line;
    // Without a MIDI device a MIDI game's music level is the mixer's saved wave level.
    EXPECT_EQ(app.musicVolume, c.musicType == 1 ? 255 : 128) << c.line;
    EXPECT_EQ(app.voiceVolume, 128);
    EXPECT_EQ(app.seVolume, 128);
  }
}

// The probe and the mixer decide a MIDI game's music level: the system's
// wave level when no MIDI device opens, the usual 128 when one does.
TEST_F(GameAppTest, AMidiGamesMusicLevelComesFromTheProbeAndTheWaveLine) {
  WriteConfig("BGMTYPE=1\r\n");
  CMixerDevice mixer({{MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 0, 65535, 20000}});
  SetMixerDevice(&mixer);
  CGameApp& app = MakeApp();
  app.ReadStartUpConfig();
  // 5100000 / 65535 cut down to a whole number is 77.
  EXPECT_EQ(app.musicVolume, 20000 * 255 / 65535);
  DWORD value = 0;
  mixer.GetValue(0, &value);
  EXPECT_EQ(value, 20000u);  // the short-lived mixer put its saved value back

  CHeadlessMidiPorts ports;
  SetMidiPorts(&ports);
  // One level step is 257 on the mixer, so 40 is written as 10280 and comes back as exactly 40.
  mixer.SetValue(0, 65535 / 255 * 40);
  CGameApp& withMidi = MakeApp();
  withMidi.ReadStartUpConfig();
  EXPECT_EQ(withMidi.musicVolume, 128);
  SetMidiPorts(nullptr);
  CGameApp& without = MakeApp();
  without.ReadStartUpConfig();
  EXPECT_EQ(without.musicVolume, 40);
  // mixer is local to this test, so the global device must stop pointing to it before the test
  // ends.
  SetMixerDevice(StandardMixerDevice());
}

// Both parts must be present and non-empty, or the path is empty; a backslash ending COMPANY is
// not doubled.
TEST_F(GameAppTest, RegistryPathFromCompanyAndKey) {
  struct Case {
    const char* lines;
    const char* path;
  } cases[] = {
      {"COMPANY=Maker\r\nKEY=Game\r\n", "SOFTWARE\\Maker\\Game"},
      {"COMPANY=Maker\\\r\nKEY=Game\r\n", "SOFTWARE\\Maker\\Game"},
      {"COMPANY=Maker\r\nKEY=\r\n", ""},
      {"COMPANY=Maker\r\n", ""},
      {"KEY=Game\r\n", ""},
      {"COMPANY=\r\nKEY=Game\r\n", ""},
  };
  for (const Case& c : cases) {
    WriteConfig(c.lines);
    CGameApp& app = MakeApp();
    app.ReadStartUpConfig();
    EXPECT_STREQ(app.registryPath.c_str(), c.path) << c.lines;
  }
}

TEST_F(GameAppTest, StartUpValuesAndMissingOrEmptyKeys) {
  WriteConfig("TITLE=\r\nHELP=  HELP.HLP  \r\nICON=GAME.ICO\r\n");
  SetDesktop(1024, 768, 32);
  CGameApp& app = MakeApp();
  EXPECT_EQ(app.ReadStartUpConfig(), 1);
  EXPECT_EQ(app.title, "");  // empty, not the default
  EXPECT_EQ(app.helpFile, "HELP.HLP");
  EXPECT_EQ(app.iconFile, "GAME.ICO");
  EXPECT_EQ(app.windowX, 110);
  EXPECT_EQ(app.windowY, 74);
  EXPECT_EQ(app.fullScreen, 0);
  EXPECT_EQ(app.textSpeed, 3);
  EXPECT_EQ(app.saveDir, ".\\");
  EXPECT_EQ(app.graphicsBase, "PXD");
  EXPECT_EQ(app.startScenario, "START");
  EXPECT_EQ(app.clickEndsSkip, 1u);
  EXPECT_EQ(app.textOn, 1u);
  EXPECT_EQ(app.rightClickHides, 1);
  EXPECT_EQ(app.logEnabled, 1);

  std::filesystem::remove(program_.path() / "GAME.SUF");
  CGameApp& bare = MakeApp();
  bare.ReadStartUpConfig();
  EXPECT_EQ(bare.title, "NoTitle");
  EXPECT_EQ(bare.helpFile, "");
  EXPECT_EQ(bare.musicType, 1);
  EXPECT_TRUE(bare.registryPath.empty());
}

TEST_F(GameAppTest, VoiceIsOffWithoutAVoiceArchive) {
  struct Case {
    const char* language;
    const char* archive;  // null: none
    bool voice;
  } cases[] = {
      {"JP", nullptr, false},
      {"JP", "VOICE", true},
      {"JP", "voice1", false},  // only the base name and its suffixed form count
      {"JP", "VOICE.JP", true},
      {"US", "VOICE.JP", false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, or the archive of an earlier one would still be there.
    TempFolder program;
    SetProgramFolder(program.str());
    ASSERT_TRUE(SetCurrentDirectoryA(program.str().c_str()));
    program.Write("GAME.SUF", std::string("[StartUpInfo]\r\nLANGUAGE=") + c.language + "\r\n");
    if (c.archive) program.Write(c.archive, "x");
    CGameApp& app = MakeApp();
    app.ReadStartUpConfig();
    EXPECT_EQ(app.voiceOn, c.voice ? 1u : 0u) << c.language << " " << (c.archive ? c.archive : "none");
    EXPECT_EQ(app.voiceAvailable, c.voice ? 1 : 0);
    EXPECT_EQ(app.voiceDir, app.dataDir);
    // Leaves the folder before program is destroyed at the end of the pass.
    ASSERT_TRUE(SetCurrentDirectoryA("/"));
  }
}

TEST_F(GameAppTest, MusicArchiveIsLookedUpOnce) {
  ASSERT_TRUE(SetCurrentDirectoryA(program_.str().c_str()));
  CGameApp& app = MakeApp();
  app.ReadStartUpConfig();
  EXPECT_FALSE(app.HasMusicArchive());
  program_.MakeFolder("WMSC");
  EXPECT_FALSE(app.HasMusicArchive());  // the first answer is kept
  // A new object has no kept answer, so it sees the folder made above.
  CGameApp& fresh = MakeApp();
  fresh.ReadStartUpConfig();
  EXPECT_TRUE(fresh.HasMusicArchive());
}
