// The sound opcodes in the whole game window on the headless platform: the
// slots they choose, what they wait for, their bookkeeping of slot states and
// of the voice, the music modes, volumes and the quality switch, and what a
// missing or damaged file leaves behind.
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "interpreter/ScenarioInterpreter.h"
#include "sound/MusicStreamer.h"
#include "sound/SoundManager.h"
#include "support/SoundFiles.h"
#include "window/GameWndFixture.h"

namespace {

// Runs short scenario scripts in a real game window against generated sound files and checks what
// the sound opcodes did. OpenGame builds the archives and the window, Run then steps the game loop
// along the test clock, and the small accessors read the result. LET lines in the scripts are
// progress marks: a variable still 0 means the script is held at an earlier opcode. Results are
// read from two sides, the interpreter's slot states and the sound manager's real playback,
// because either could be right while the other is wrong. The accessors go through g_gameWnd, so a
// window must be open before they are used.
class SoundOpcodesTest : public GameWndTest {
 protected:
  // A game whose START is the source, with sound effects of 100 ms, a voice
  // of 300 ms and music of 2 s (Ogg) and 1.5 s (WAVE).
  CGameWnd& OpenGame(const std::string& start) {
    TestGame game;
    game.startSource = start;
    game.archives = {
        {"SE", archive_layout::kFolder,
         {{"BEEP.WAV", ToneWave(22050, 1, 16, 100, 8000)},
          {"BAD.WAV", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}}}},
        {"VOICE", archive_layout::kFolder, {{"HELLO.OGG", ToneOgg(22050, 1, 300, 8000)}}},
        {"WMSC", archive_layout::kSigned,
         {{"SONG.ogg", ToneOgg(22050, 2, 2000, 6000)}, {"TUNE.WAV", ToneWave(22050, 2, 16, 1500, 6000)}}},
    };
    CGameWnd& wnd = OpenWindow(game);
    // Handles what opening the window left queued. The tests that set skip mode or turn the voice
    // off do so after this returns, so they rely on the script not having reached its play opcode
    // yet.
    Drain();
    return wnd;
  }

  // Passes of the game loop, one a millisecond.
  void Run(DWORD ms) {
    // The clock moves after the pass, so Run(3) makes passes at 0, 1 and 2 ms and leaves the clock
    // at 3. Draining inside the loop handles messages at the time of the pass that caused them.
    for (DWORD i = 0; i < ms; ++i) {
      app_->OnIdle(0);
      Drain();
      platform_.Clock().Advance(1);
    }
  }

  CScenarioInterpreter& Interp() { return *g_gameWnd->GetInterpreter(); }
  CSoundManager& Sound() { return *g_gameWnd->GetSoundManager(); }
  LONG Var(int index) { return Interp().GetVariables()->Get(index); }
  // Slots 0 to 31 hold effects, 32 the voice and 33 the music.
  BYTE State(int slot) { return Interp().GetSoundSlotState(slot); }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    // Keeps the recorded order, since tests compare the whole list, order included.
    for (const auto& record : platform_.MessageBoxes().Records()) texts.push_back(record.request.text);
    return texts;
  }
};

TEST_F(SoundOpcodesTest, EffectCodesChooseTheSlotTheWaitAndTheLoop) {
  OpenGame(
      "SELOAD \"BEEP.WAV\" v:8\nSELOAD \"BEEP.WAV\" v:6\nSELOAD \"BEEP.WAV\" v:5\n"
      "SEPLAY v:40 v:0\nLET w:1 v:1\n"   // slot 8 once, no wait
      "SEPLAY v:70 v:0\nLET w:2 v:1\n"   // slot 6 looping
      "SEPLAY v:5 v:0\nLET w:3 v:1\n"    // slot 5, waited for
      "loop: GOTO @loop\n");
  // 20 ms is well inside the 100 ms effect, so the script must still be held at the third SEPLAY.
  // The play codes carry the slot in their remainder by 32: 40 is 32 + 8 and 70 is 64 + 6, while
  // plain 5 is the form that waits.
  Run(20);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(Var(2), 1);
  EXPECT_EQ(Var(3), 0);
  EXPECT_EQ(Interp().GetPendingOpcode(), 117);
  EXPECT_EQ(Interp().GetWaitedSeSlot(), 5);
  EXPECT_EQ(State(8), CScenarioInterpreter::kSlotOnce);
  EXPECT_EQ(State(6), CScenarioInterpreter::kSlotLooping);
  EXPECT_EQ(State(5), CScenarioInterpreter::kSlotOnce);
  EXPECT_TRUE(Sound().IsLooping(6));
  // Now 140 ms in, past the end of the effect: both single plays have given up their slots and the
  // wait is over, while the looping slot 6 goes on.
  Run(120);
  EXPECT_EQ(Var(3), 1);
  EXPECT_EQ(Interp().GetWaitedSeSlot(), -1);
  EXPECT_EQ(State(8), CScenarioInterpreter::kSlotFree);
  EXPECT_EQ(State(5), CScenarioInterpreter::kSlotFree);
  EXPECT_EQ(State(6), CScenarioInterpreter::kSlotLooping);
  EXPECT_TRUE(Sound().IsPlaying(6));
  EXPECT_FALSE(Sound().IsPlaying(8));
}

TEST_F(SoundOpcodesTest, SkippingLeavesOutOnlyTheEffectsTheScriptWouldWaitFor) {
  OpenGame("SELOAD \"BEEP.WAV\" v:5\nSELOAD \"BEEP.WAV\" v:8\nSEPLAY v:5 v:0\nLET w:1 v:1\n"
           "SEPLAY v:40 v:0\nLET w:2 v:1\nloop: GOTO @loop\n");
  // Must come before the first Run, or slot 5 would already be playing.
  Interp().SetSkipMode(1);
  // 10 ms is too short for a 100 ms effect to end, so reaching the first mark proves there was no
  // wait.
  Run(10);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(Var(2), 1);
  EXPECT_FALSE(Sound().IsPlaying(5));
  EXPECT_TRUE(Sound().IsPlaying(8));
}

TEST_F(SoundOpcodesTest, EffectSlotsAreTheRemainderBy32) {
  OpenGame("SELOAD \"BEEP.WAV\" v:33\nSELOAD \"BEEP.WAV\" v:-1\nSEFREE v:-3\nLET w:1 v:1\nloop: GOTO @loop\n");
  Run(10);
  ASSERT_EQ(Var(1), 1);
  EXPECT_EQ(State(1), CScenarioInterpreter::kSlotLoaded);
  // 33 gives slot 1, but -1 does not wrap round to slot 31, which has to stay empty here along
  // with the others.
  for (int slot = 2; slot < 32; ++slot) EXPECT_EQ(State(slot), 0) << slot;
  // Played directly through the sound manager, to show that slot 1 really holds the sound and is
  // not merely marked as loaded.
  Sound().Play(1, 0, 0);
  EXPECT_TRUE(Sound().IsPlaying(1));
}

TEST_F(SoundOpcodesTest, TheVoicePlaysWithAndWithoutAWait) {
  OpenGame("VOICE \"HELLO.OGG\"\nVOICEPLAY b:0\nLET w:1 v:1\n"
           "VOICE \"HELLO.OGG\"\nVOICEPLAY b:1\nLET w:2 v:1\nVOICEPOS b:1 w:5\n"
           "WAITVOICE\nLET w:3 v:1\nWAITVOICE\nLET w:4 v:1\nloop: GOTO @loop\n");
  // A third of the way through the 300 ms voice, with b:0 holding the script.
  Run(100);
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(Interp().GetPendingOpcode(), 119);
  EXPECT_EQ(Interp().GetVoiceState(), CScenarioInterpreter::kVoiceWaited);
  EXPECT_EQ(State(32), CScenarioInterpreter::kSlotOnce);
  EXPECT_EQ(Interp().GetVoiceName(), "HELLO.OGG");
  // At 350 ms the first voice has ended and the second, started with b:1, is under way. The script
  // ran on through VOICEPOS and is held at the first WAITVOICE.
  Run(250);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(Var(2), 1);
  EXPECT_GE(Var(5), 1);
  EXPECT_EQ(Interp().GetPendingOpcode(), 122);
  // At 700 ms the second voice is over too. The second WAITVOICE finds nothing playing and lets
  // the script pass.
  Run(350);
  EXPECT_EQ(Var(3), 1);
  EXPECT_EQ(Var(4), 1);
  EXPECT_EQ(Interp().GetVoiceState(), CScenarioInterpreter::kVoiceIdle);
  // Unlike an effect slot, which becomes free after a single play, the voice slot stays loaded.
  EXPECT_EQ(State(32), CScenarioInterpreter::kSlotLoaded);
}

TEST_F(SoundOpcodesTest, WithTheVoiceOffOrSkippedTheVoiceIsNotWaitedFor) {
  for (const bool skipping : {false, true}) {
    OpenGame("VOICE \"HELLO.OGG\"\nVOICEPLAY b:0\nLET w:1 v:1\nloop: GOTO @loop\n");
    if (skipping)
      Interp().SetSkipMode(1);
    else
      app_->voiceOn = 0;
    Run(10);
    EXPECT_EQ(Var(1), 1) << skipping;
    EXPECT_FALSE(Sound().IsPlaying(32)) << skipping;
    EXPECT_EQ(Interp().GetVoiceState(), CScenarioInterpreter::kVoiceIdle);
    // Each round opens its own window, so the old one is deleted and the global pointer cleared
    // before the next.
    delete g_gameWnd;
    g_gameWnd = nullptr;
  }
}

TEST_F(SoundOpcodesTest, MusicIsStreamedByItsExtensionAndStops) {
  OpenGame("BGM \"THEME\" b:0\nLET w:1 v:1\nBGM \"SONG.ogg\" b:0\nLET w:2 v:1\n"
           "TIMER v:500\nWAITTIMER\nBGMPOS b:1 w:5\nBGMPOS b:0 w:7\nBGMSTOP\nLET w:3 v:1\nloop: GOTO @loop\n");
  Run(3);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(Interp().GetBgmMode(), CScenarioInterpreter::kMusicStream);
  EXPECT_EQ(State(33), CScenarioInterpreter::kSlotLooping);
  EXPECT_TRUE(Sound().IsPlaying(33));
  EXPECT_TRUE(Interp().IsBgmPlaying());
  // Long enough for the 500 ms timer to run out and the script to read the position and then stop
  // the music.
  Run(600);
  EXPECT_EQ(Var(3), 1);
  // BGMPOS with b:1 stores the position in milliseconds, about 500 after the timer; the margin
  // allows for a few passes between the opcodes. With b:0 it sets flag 7 because the music was
  // still playing.
  EXPECT_GE(Var(5), 495);
  EXPECT_LE(Var(5), 510);
  EXPECT_TRUE(Interp().TestFlag(7));
  EXPECT_FALSE(Sound().IsPlaying(33));
  EXPECT_EQ(State(33), 0);
  EXPECT_FALSE(Interp().IsBgmPlaying());
}

TEST_F(SoundOpcodesTest, AMusicNameWithoutExtensionIsMidiAndPlaysNothing) {
  OpenGame("BGM \"THEME\" b:0\nLET w:1 v:1\nloop: GOTO @loop\n");
  Run(5);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(Interp().GetBgmMode(), CScenarioInterpreter::kMusicMidi);
  EXPECT_FALSE(Sound().IsPlaying(33));
  // No archive holds THEME, yet no failure box appears, unlike a missing streamed file.
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SoundOpcodesTest, VolumesAreClampedToAHundredPercent) {
  OpenGame("VOLUME b:1 v:150\nVOLUME b:0 v:-5\nVOLUME b:2 v:50\nVOLUME b:7 v:10\nLET w:1 v:1\nloop: GOTO @loop\n");
  Run(5);
  ASSERT_EQ(Var(1), 1);
  EXPECT_EQ(app_->musicPercent, 100);
  EXPECT_EQ(app_->voicePercent, 0);
  // The last VOLUME, with b:7, matches none of the three volumes; had it reached one, that value
  // would be 10.
  EXPECT_EQ(app_->sePercent, 50);
}

TEST_F(SoundOpcodesTest, AMissingOrDamagedEffectLeavesItsSlotEmptyAndTheGameGoesOn) {
  OpenGame("SELOAD \"NOPE.WAV\" v:2\nSELOAD \"BAD.WAV\" v:3\nSEPLAY v:2 v:0\nSEPLAY v:3 v:0\nLET w:1 v:1\n"
           "loop: GOTO @loop\n");
  Run(10);
  EXPECT_EQ(Var(1), 1);
  // The absent file gives two boxes, one for the open and one for the load. BAD.WAV opens but has
  // no chunks after its header, so it adds only the load failure.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Fail to open NOPE.WAV", "Loading sound effects files has failed.",
                                                  "Loading sound effects files has failed."}));
  EXPECT_FALSE(Sound().IsPlaying(2));
  EXPECT_FALSE(Sound().IsPlaying(3));
  EXPECT_EQ(State(2), 0);
  EXPECT_EQ(State(3), 0);
}

TEST_F(SoundOpcodesTest, MissingMusicLeavesTheMusicSlotFree) {
  OpenGame("BGM \"GONE.ogg\" b:0\nLET w:1 v:1\nloop: GOTO @loop\n");
  Run(5);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Fail to open GONE.ogg", "Loading music files has failed."}));
  EXPECT_EQ(State(33), 0);
  EXPECT_FALSE(Interp().IsBgmPlaying());
}

TEST_F(SoundOpcodesTest, TheQualityInUseChangesNothing) {
  OpenGame("BGM \"SONG.ogg\" b:0\nSNDMODE v:0\nSNDMODE v:7\nLET w:1 v:1\nloop: GOTO @loop\n");
  // Taken before the script runs, so that the later comparison shows the streamer was not
  // replaced.
  IMusicStreamer* streamer = Sound().GetStreamer();
  Run(10);
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(Sound().GetStreamer(), streamer);
  EXPECT_EQ(Sound().GetQuality(), 0);
  EXPECT_TRUE(Sound().IsPlaying(33));
}

}  // namespace

namespace {

TEST_F(SoundOpcodesTest, TheQualitySwitchReopensTheDeviceAndReloadsTheSounds) {
  OpenGame("SELOAD \"BEEP.WAV\" v:6\nSEPLAY v:70 v:0\nBGM \"TUNE.WAV\" b:0\nSNDMODE v:1\nLET w:1 v:1\n"
           "TIMER v:100\nWAITTIMER\nSNDMODE v:0\nLET w:2 v:1\nloop: GOTO @loop\n");
  // Stops inside the 100 ms timer, between the two switches, to look at the higher quality alone.
  Run(50);
  ASSERT_EQ(Var(1), 1);
  EXPECT_EQ(Sound().GetQuality(), 1);
  EXPECT_EQ(platform_.Audio().RequestedRate(), 44100u);
  // Both sounds were started before SNDMODE, so they must have been reloaded and started again by
  // the switch.
  EXPECT_TRUE(Sound().IsPlaying(6));
  EXPECT_TRUE(Sound().IsPlaying(33));
  EXPECT_TRUE(Interp().IsMusicItemOpen());
  EXPECT_EQ(Interp().GetBgmMode(), CScenarioInterpreter::kMusicStream);
  EXPECT_TRUE(BoxTexts().empty());
  Run(1000);
  ASSERT_EQ(Var(2), 1);
  EXPECT_EQ(Sound().GetQuality(), 0);
  EXPECT_EQ(platform_.Audio().RequestedRate(), 22050u);
  EXPECT_TRUE(Sound().IsPlaying(33));
}

TEST_F(SoundOpcodesTest, LoadedMusicStartsWithItsFadeInAndFadesOut) {
  OpenGame("BGM \"SONG.ogg\" b:1\nLET w:1 v:1\nBGMFADEIN b:0 v:300\nLET w:2 v:1\n"
           "TIMER v:500\nWAITTIMER\nBGMFADE v:200\nLET w:3 v:1\nloop: GOTO @loop\n");
  // Two passes are few enough to catch the script between loading and the fade-in: with b:1 the
  // music is open but silent.
  Run(2);
  ASSERT_EQ(Var(1), 1);
  ASSERT_EQ(Var(2), 0);
  EXPECT_FALSE(Sound().IsPlaying(33));
  EXPECT_TRUE(Interp().IsMusicItemOpen());
  Run(100);
  ASSERT_EQ(Var(2), 1);
  EXPECT_TRUE(Sound().IsPlaying(33));
  EXPECT_TRUE(Interp().IsBgmPlaying());
  Run(500);
  ASSERT_EQ(Var(3), 1);
  // The interpreter counts the music as stopped once the fade-out begins, not when it ends.
  EXPECT_FALSE(Interp().IsBgmPlaying());
  // The fade runs on the streamer's own thread; it has begun.
  EXPECT_TRUE(Sound().GetStreamer()->IsFading());
}

TEST_F(SoundOpcodesTest, TransitionsStartAndFadeTheMusic) {
  OpenGame("BGM \"SONG.ogg\" b:1\n"
           "TRANSBGM b:2 v:0 v:0 v:0 v:800 v:600 v:100 v:0 v:0 v:0 v:0\nLET w:1 v:1\n"
           "TRANSBGMOUT b:2 v:0 v:0 v:0 v:800 v:600 v:100 v:0 v:0\nLET w:2 v:1\nloop: GOTO @loop\n");
  Run(3);
  ASSERT_EQ(Var(1), 1);
  EXPECT_TRUE(Sound().IsPlaying(33));
  EXPECT_TRUE(Interp().IsBgmPlaying());
  EXPECT_EQ(Interp().GetBgmLoopMode(), 1);
  Run(3);
  ASSERT_EQ(Var(2), 1);
  // Only the interpreter's view is checked after the outgoing transition.
  EXPECT_FALSE(Interp().IsBgmPlaying());
}

}  // namespace

namespace {

// Damaged files: what loads plays, what does not shows its box and leaves the
// slot empty; the waits for them all end and the game goes on.
TEST_F(SoundOpcodesTest, DamagedSoundFilesNeverStopTheGame) {
  const std::vector<uint8_t> ogg = ToneOgg(22050, 1, 300, 8000);
  std::vector<uint8_t> corruptOgg = ogg;
  // Leaves the first third intact, then changes every seventh byte; XOR with a nonzero value
  // guarantees that each one differs.
  for (size_t i = corruptOgg.size() / 3; i < corruptOgg.size(); i += 7) corruptOgg[i] ^= 0x5A;
  std::vector<uint8_t> noFormat = ToneWave(22050, 1, 16, 100, 8000);
  std::memcpy(&noFormat[12], "junk", 4);  // the "fmt " chunk renamed
  std::vector<uint8_t> noBlocks = ToneImaAdpcm(22050, 100, 8000);
  noBlocks[32] = noBlocks[33] = 0;  // nBlockAlign 0
  const std::vector<uint8_t> ima = ToneImaAdpcm(22050, 300, 8000);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
  } cases[] = {
      {"GOOD.OGG", ogg, true},
      // A stream whose length cannot be known loads nothing.
      {"CUT.OGG", std::vector<uint8_t>(ogg.begin(), ogg.begin() + ogg.size() / 2), false},
      {"BROKEN.OGG", corruptOgg, false},
      {"NOFMT.WAV", noFormat, false},
      {"NOBLOCK.WAV", noBlocks, false},
      {"CUTIMA.WAV", std::vector<uint8_t>(ima.begin(), ima.begin() + ima.size() - 100), false},
  };
  TestGame game;
  std::string start;
  std::vector<ArchiveItem> items;
  // The index is also the slot. All are below 32, so each SEPLAY is the waiting form, and a wait
  // that never ended would keep the final mark at 0.
  for (size_t i = 0; i < std::size(cases); ++i) {
    items.push_back({cases[i].name, cases[i].bytes});
    start += "SELOAD \"" + std::string(cases[i].name) + "\" v:" + std::to_string(i) + "\nSEPLAY v:" +
             std::to_string(i) + " v:0\n";
  }
  game.startSource = start + "LET w:1 v:1\nloop: GOTO @loop\n";
  game.archives = {{"SE", archive_layout::kFolder, items}};
  OpenWindow(game);
  Drain();
  Run(3000);
  EXPECT_EQ(Var(1), 1);
  size_t failures = 0;
  for (const Case& c : cases) failures += c.loads ? 0 : 1;
  const std::vector<std::string> boxes = BoxTexts();
  EXPECT_EQ(boxes.size(), failures);
  // Every file exists in the archive, so no box about opening may appear, only the load failure.
  for (const std::string& text : boxes) EXPECT_EQ(text, "Loading sound effects files has failed.");
  // Holds for the good file as well, whose slot is given up after its single play.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(State(static_cast<int>(i)), 0) << cases[i].name;
}

}  // namespace
