/*
 * Drives the panel sound calls against a headless audio output and checks the slot, level and size
 * of what was loaded. The fixture writes small sample files, builds an effect set and a voice set
 * from them, and hands both sets and the sound manager to the host. host_.loads then records the
 * loads made, while sounds_ tells which slot plays and how loud. A level of -1 takes the user's
 * volume, and the boolean before it makes the call heed the user's mute.
 */
#include "archive/ArchiveSet.h"
#include "platform/api/Clock.h"
#include "support/SoundTestKit.h"
#include "ui/panel/PanelFixture.h"

namespace {

// A sound manager on the headless output, and folder archives of sound
// effects and voices whose items are plain 16-bit samples.
class PanelSoundsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The two volumes differ, so a level read back from a slot tells which of them was applied.
    app_->seVolume = 180;
    app_->voiceVolume = 170;
    app_->seOn = 1;
    app_->voiceOn = 1;
    app_->voiceTestCount = 7;
    ASSERT_EQ(sounds_.Init(TestWindow(), nullptr, 0), 0);
    // No two samples have the same size, which lets a recorded load be traced back to its file.
    // They are on disk before the sets are built from the folder.
    WriteSound("SE/TITLE01.OGG", 400);
    WriteSound("SE/TITLE03.OGG", 600);
    WriteSound("VOICE/VT3.OGG", 300);
    WriteSound("VOICE/VT5.OGG", 500);
    WriteSound("VOICE/ALONE.OGG", 700);
    seSet_.Build(folder_.SystemPath().c_str(), "SE");
    voiceSet_.Build(folder_.SystemPath().c_str(), "VOICE");
    ASSERT_EQ(seSet_.count, 1);
    host_.seSet = &seSet_;
    host_.voiceSet = &voiceSet_;
    host_.sounds = &sounds_;
  }
  void TearDown() override {
    // The host lets go of the sound manager here, since sounds_ is destroyed before the base
    // fixture that holds host_.
    host_.sounds = nullptr;
    PanelTest::TearDown();
  }
  void WriteSound(const std::string& name, std::size_t bytes) { folder_.Write(name, std::string(bytes, '\x10')); }
  // Counts the message boxes recorded so far, whoever raised them.
  std::size_t ArchiveBoxes() { return platform_.MessageBoxes().Records().size(); }

  // Declared before sounds_, so the headless output exists before the manager and outlives it.
  HeadlessAudioScope audio_;
  CSoundManager sounds_;
  CArchiveSet seSet_;
  CArchiveSet voiceSet_;
  CTestPanel panel_;
};

TEST_F(PanelSoundsTest, ASystemSoundPlaysOnSlot35AtTheUsersLevel) {
  EXPECT_TRUE(CUiPanel::PlaySystemSe("TITLE01.OGG", true, -1));
  ASSERT_EQ(host_.loads.size(), 1u);
  EXPECT_EQ(host_.loads[0].slot, 35);
  EXPECT_EQ(host_.loads[0].size, 400u);
  EXPECT_TRUE(sounds_.IsPlaying(35));
  EXPECT_EQ(sounds_.GetLevel(35), 180);
  EXPECT_EQ(seSet_.current, nullptr) << "the item is closed";

  EXPECT_TRUE(CUiPanel::PlaySystemSe("TITLE03.OGG", false, 90));
  EXPECT_EQ(sounds_.GetLevel(35), 90);

  app_->seOn = 0;
  EXPECT_TRUE(CUiPanel::PlaySystemSe("TITLE01.OGG", true, -1)) << "muted: nothing to do, and that is fine";
  EXPECT_EQ(host_.loads.size(), 2u);
  EXPECT_TRUE(CUiPanel::PlaySystemSe("TITLE01.OGG", false, -1)) << "a caller may ignore the mute";
}

TEST_F(PanelSoundsTest, FailuresReportThemselvesAndReturnFalse) {
  // A null name fails without a box: the count after the next call is still 1.
  EXPECT_FALSE(CUiPanel::PlaySystemSe(nullptr, false, -1));
  EXPECT_FALSE(CUiPanel::PlaySystemSe("MISSING.OGG", false, -1));
  EXPECT_EQ(ArchiveBoxes(), 1u) << "the archive set names the missing file";
  EXPECT_TRUE(host_.loads.empty());

  host_.failLoads = true;
  EXPECT_FALSE(CUiPanel::PlaySystemSe("TITLE01.OGG", false, -1));
  ASSERT_EQ(ArchiveBoxes(), 2u);
  EXPECT_EQ(platform_.MessageBoxes().Records().back().request.text, "Loading sound effects files has failed.");
  EXPECT_FALSE(CUiPanel::TestSe("TITLE01.OGG", false, -1));
  EXPECT_EQ(platform_.MessageBoxes().Records().back().request.text, "Loading test se file has failed.");
  // The failed loads closed their archive item too.
  EXPECT_EQ(seSet_.current, nullptr);

  host_.sounds = nullptr;
  host_.failLoads = false;
  EXPECT_FALSE(CUiPanel::PlaySystemSe("TITLE01.OGG", false, -1));
  EXPECT_FALSE(panel_.PlayPanelSound(0, "TITLE01.OGG", false, -1));
  EXPECT_FALSE(CUiPanel::StopPanelSound(0));
  EXPECT_TRUE(CUiPanel::SetSeVolume(10)) << "the setters succeed without sound";
}

TEST_F(PanelSoundsTest, APanelSoundLoadsOnceAndReplaysTheSameName) {
  // True means a fresh load, false a replay or a refusal, so false is not by itself an error.
  // Sound 1 plays on slot 36.
  EXPECT_TRUE(panel_.PlayPanelSound(1, "TITLE03.OGG", true, -1));
  EXPECT_FALSE(panel_.PlayPanelSound(1, "TITLE03.OGG", true, 60)) << "played again, not loaded";
  EXPECT_EQ(host_.loads.size(), 1u);
  EXPECT_TRUE(sounds_.IsPlaying(36));
  EXPECT_EQ(sounds_.GetLevel(36), 60);
  EXPECT_TRUE(panel_.PlayPanelSound(1, "TITLE01.OGG", true, -1));
  EXPECT_EQ(host_.loads.size(), 2u);
  EXPECT_FALSE(panel_.PlayPanelSound(6, "TITLE01.OGG", true, -1));

  EXPECT_TRUE(CUiPanel::StopPanelSound(1));
  EXPECT_FALSE(sounds_.IsPlaying(36));
}

TEST_F(PanelSoundsTest, ResetStopsTheTestSoundsAndForgetsTheNames) {
  ASSERT_TRUE(CUiPanel::TestSe("TITLE01.OGG", false, -1));
  ASSERT_TRUE(CUiPanel::TestVoice("ALONE", false, -1));
  ASSERT_TRUE(panel_.PlayPanelSound(2, "TITLE03.OGG", false, -1));
  EXPECT_TRUE(sounds_.IsPlaying(39));
  EXPECT_TRUE(sounds_.IsPlaying(40));
  panel_.Reset();
  EXPECT_FALSE(sounds_.IsPlaying(39));
  EXPECT_FALSE(sounds_.IsPlaying(40));
  // A remembered name is what turns a play into a replay, so it must not outlive Reset.
  EXPECT_STREQ(panel_.soundNames[2], "");
}

TEST_F(PanelSoundsTest, TheVoiceTestTriesTheNumberedSamplesFromAClockedStart) {
  struct Case {
    DWORD clock;
    DWORD size;  // tells which sample was taken
  };
  // Start (clock + 1) % 7 + 1 and then onwards: 4 tries 5 first; 7 tries 1, 2, 3.
  for (const Case& c : {Case{2, 500}, Case{5, 300}}) {
    // Advance takes a step, so the difference brings timeGetTime() to c.clock exactly. Clock 2
    // starts at 4, misses VT4 and takes VT5 with 500 bytes; clock 5 starts at 7, wraps to 1 and
    // takes VT3 with 300.
    platform_.Clock().Advance(c.clock - timeGetTime());
    host_.loads.clear();
    ASSERT_TRUE(CUiPanel::TestVoice("VT", false, -1)) << c.clock;
    ASSERT_EQ(host_.loads.size(), 1u);
    EXPECT_EQ(host_.loads[0].slot, 40);
    EXPECT_EQ(host_.loads[0].size, c.size) << c.clock;
  }
  EXPECT_EQ(sounds_.GetLevel(40), 170);
  EXPECT_EQ(ArchiveBoxes(), 0u) << "numbered samples are looked for quietly";

  host_.loads.clear();
  ASSERT_TRUE(CUiPanel::TestVoice("ALONE", false, -1)) << "the bare name when no number exists";
  EXPECT_EQ(host_.loads[0].size, 700u);
  // One box for the bare name; the numbered misses before it stay silent.
  EXPECT_FALSE(CUiPanel::TestVoice("NONE", false, -1));
  EXPECT_EQ(ArchiveBoxes(), 1u);

  // The count is also the divisor for the start number, so 0 has to bypass that step.
  app_->voiceTestCount = 0;
  EXPECT_TRUE(CUiPanel::TestVoice("ALONE", false, -1)) << "no numbered samples to count";
  app_->voiceOn = 0;
  host_.loads.clear();
  EXPECT_TRUE(CUiPanel::TestVoice("ALONE", true, -1));
  EXPECT_TRUE(host_.loads.empty());
}

TEST_F(PanelSoundsTest, VolumeAndMuteSettersReachTheirSlotsAndTheMixer) {
  CUiPanel::SetSeVolume(77);
  EXPECT_EQ(sounds_.GetLevel(0), 77);
  EXPECT_EQ(sounds_.GetLevel(31), 77);
  EXPECT_EQ(sounds_.GetLevel(39), 77);
  EXPECT_NE(sounds_.GetLevel(35), 77) << "the system sound keeps its own level";
  CUiPanel::SetVoiceVolume(66);
  EXPECT_EQ(sounds_.GetLevel(32), 66);
  EXPECT_EQ(sounds_.GetLevel(40), 66);
  CUiPanel::SetMusicVolume(55);
  EXPECT_EQ(sounds_.GetLevel(33), 55);
  // The effect and voice setters called before left the mixer alone.
  ASSERT_EQ(host_.mixerLevels.size(), 1u);
  EXPECT_EQ(host_.mixerLevels[0], (std::pair<int, BYTE>{2, 55}));
  EXPECT_TRUE(CUiPanel::SetMusicMute(1));
  EXPECT_EQ(host_.cdMutes, std::vector<BYTE>{1});
  EXPECT_TRUE(CUiPanel::SetSeMute(1));
  EXPECT_TRUE(CUiPanel::SetVoiceMute(1));
}

}  // namespace
