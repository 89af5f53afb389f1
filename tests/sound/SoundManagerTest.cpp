#include "sound/SoundManagerFixture.h"

namespace {

// The level of a slot's mix for its level and category settings: the RMS of
// the headless output against the attenuation table.
TEST_F(SoundManagerTest, MixedLevelFollowsTheTableThroughTheCategoryPercent) {
  struct Case {
    int slot;
    BYTE level;
    BYTE sePercent;
    BYTE voicePercent;
    int tableIndex;  // what the table is read at
  };
  const Case cases[] = {
      {5, 255, 100, 100, 255}, {5, 255, 50, 100, 127}, {5, 200, 100, 100, 200}, {5, 200, 33, 100, 66},
      {31, 7, 100, 100, 7},    {32, 128, 100, 80, 102}, {32, 255, 50, 100, 255}, {34, 200, 10, 10, 200},
      {36, 64, 10, 10, 64},    {5, 0, 100, 100, 0},
  };
  for (const Case& c : cases) {
    app_->sePercent = c.sePercent;
    app_->voicePercent = c.voicePercent;
    LoadConstant(c.slot, 100);
    manager_->SetVolume(c.slot, c.level);
    manager_->Play(c.slot, 1, 0);
    const std::vector<int16_t> mix = RunFrames(50);
    EXPECT_NEAR(ChannelRms(mix, 0), ExpectedRms(Table(c.tableIndex)), 1.0)
        << "slot " << c.slot << " level " << int{c.level};
    EXPECT_EQ(manager_->GetLevel(c.slot), c.level);  // stored unscaled
    manager_->Release(c.slot);
  }
}

TEST_F(SoundManagerTest, MutesSilenceTheirCategoryAndKeepTheLevel) {
  app_->sePercent = 50;
  LoadConstant(5, 100);
  LoadConstant(32, 100, kFullLevel / 2);
  LoadConstant(34, 100, kFullLevel / 2);
  manager_->SetVolume(5, 255);
  manager_->SetVolume(32, 255);
  manager_->SetVolume(34, 255);
  manager_->Play(5, 1, 0);
  EXPECT_NEAR(ChannelRms(RunFrames(20), 0), ExpectedRms(-1000), 1.0);  // table[127]

  manager_->SetSeMute(1);
  EXPECT_EQ(ChannelRms(RunFrames(20), 0), 0.0);
  EXPECT_EQ(manager_->GetLevel(5), 255);
  manager_->SetVolume(5, 200);  // a level set while muted is stored, and stays silent
  EXPECT_EQ(ChannelRms(RunFrames(20), 0), 0.0);
  manager_->SetVolume(5, 255);

  // The mute reaches neither the voice nor the test sound.
  manager_->Play(32, 1, 0);
  manager_->Play(34, 1, 0);
  EXPECT_NEAR(ChannelRms(RunFrames(20), 0), 2 * ExpectedRms(0, kFullLevel / 2), 2.0);
  manager_->SetVoiceMute(1);
  EXPECT_NEAR(ChannelRms(RunFrames(20), 0), ExpectedRms(0, kFullLevel / 2), 1.0);
  manager_->Stop(34, 0);
  manager_->SetVoiceMute(0);

  manager_->SetSeMute(0);
  EXPECT_NEAR(ChannelRms(RunFrames(20), 0), ExpectedRms(-1000) + ExpectedRms(0, kFullLevel / 2), 2.0);
}

TEST_F(SoundManagerTest, FourCopiesOverlapAndAFifthPlayRestartsTheFirst) {
  LoadConstant(7, 100, 5000);
  manager_->SetVolume(7, 255);
  std::vector<int16_t> mix;
  for (int i = 0; i < 5; ++i) {
    manager_->Play(7, 0, 0);
    const std::vector<int16_t> part = RunFrames(10);
    mix.insert(mix.end(), part.begin(), part.end());
  }
  const std::vector<int16_t> rest = RunFrames(120);
  mix.insert(mix.end(), rest.begin(), rest.end());
  const size_t ms = kRate / 1000;
  const auto levelAt = [&](size_t fromMs) { return ChannelRms(mix, 0, fromMs * ms, 10 * ms); };
  EXPECT_EQ(levelAt(0), 5000.0);
  EXPECT_EQ(levelAt(30), 20000.0);  // four copies at once
  EXPECT_EQ(levelAt(40), 20000.0);  // the fifth restarted the first: still four
  EXPECT_EQ(levelAt(110), 15000.0);  // copy 2 has ended; 3 and 4 end at 120 and 130
  EXPECT_EQ(levelAt(120), 10000.0);
  EXPECT_EQ(levelAt(130), 5000.0);   // the restarted copy ends at 140
  EXPECT_EQ(levelAt(140), 0.0);
  EXPECT_FALSE(manager_->IsPlaying(7));
}

TEST_F(SoundManagerTest, LoopingPlayPositionsAndStop) {
  LoadConstant(3, 100);
  manager_->SetVolume(3, 255);
  manager_->Play(3, 1, 1);
  EXPECT_TRUE(manager_->IsLooping(3));
  RunFrames(250);
  EXPECT_TRUE(manager_->IsPlaying(3));
  EXPECT_EQ(manager_->GetPlayTimeMs(3), 50u);  // two and a half times round

  // Pausing keeps the loop flag; resuming starts the next copy looping.
  manager_->PauseLooping(3);
  EXPECT_FALSE(manager_->IsPlaying(3));
  EXPECT_TRUE(manager_->IsLooping(3));
  manager_->ResumeLooping(3);
  EXPECT_TRUE(manager_->IsPlaying(3));
  EXPECT_NEAR(ChannelRms(RunFrames(30), 0), ExpectedRms(0), 1.0);

  // Stop keeps the buffers and clears loop, wait and level.
  manager_->Stop(3, 0);
  EXPECT_FALSE(manager_->IsPlaying(3));
  EXPECT_FALSE(manager_->IsLooping(3));
  EXPECT_EQ(manager_->GetLevel(3), 0);
  EXPECT_EQ(ChannelRms(RunFrames(10), 0), 0.0);
  manager_->ResumeLooping(3);  // no longer looping: nothing starts
  EXPECT_FALSE(manager_->IsPlaying(3));

  // A play once starts from the beginning and ends by itself.
  manager_->Play(3, 0, 0);
  RunFrames(60);
  EXPECT_EQ(manager_->GetPlayTimeMs(3), 60u);
  RunFrames(50);
  EXPECT_FALSE(manager_->IsPlaying(3));
  EXPECT_EQ(manager_->GetPlayTimeMs(3), 0u);

  // Stop with release empties the slot.
  manager_->Stop(3, 1);
  manager_->Play(3, 0, 0);
  EXPECT_FALSE(manager_->IsPlaying(3));
}

TEST_F(SoundManagerTest, PlayTimeComesFromTheSlotsOwnFormat) {
  const WAVEFORMATEX format = MakePcmFormat(22050, 2, 16);
  const std::vector<BYTE> pcm = ConstantPcm16(22050, 2, 1000);
  ASSERT_TRUE(manager_->CreateSlotFromPcm(9, &format, pcm.data(), static_cast<DWORD>(pcm.size())));
  manager_->SetVolume(9, 255);
  manager_->Play(9, 0, 0);
  RunFrames(500);
  EXPECT_EQ(manager_->GetPlayTimeMs(9), 500u);
  EXPECT_NEAR(ChannelRms(RunFrames(10), 1), 1000.0, 1.0);
  EXPECT_EQ(manager_->GetPlayTimeMs(10), 0u);  // an empty slot
}

TEST_F(SoundManagerTest, FadeInReachesItsLevelOnTimeThenTakesTheUserLevel) {
  LoadConstant(3, 2000);
  manager_->SetVolume(3, 200);
  ASSERT_TRUE(manager_->FadeIn(3, 1000));
  manager_->Play(3, 0, 0);
  EXPECT_TRUE(manager_->IsFadingIn(3));
  EXPECT_EQ(ChannelRms(RunFrames(1), 0), 0.0);  // starts silent

  RunFrames(498);  // at 499 ms of ticks: 200 x 499 / 1000
  EXPECT_EQ(manager_->GetLevel(3), 99);
  EXPECT_NEAR(ChannelRms(RunFrames(1), 0), ExpectedRms(Table(99)), 1.0);
  RunFrames(499);  // 999 ms
  EXPECT_TRUE(manager_->IsFadingIn(3));
  EXPECT_EQ(manager_->GetLevel(3), 199);
  RunFrames(1);  // 1000 ms: the target is reached
  EXPECT_FALSE(manager_->IsFadingIn(3));
  EXPECT_EQ(manager_->GetLevel(3), 180);  // seVolume, not the fade's own 200
  EXPECT_NEAR(ChannelRms(RunFrames(10), 0), ExpectedRms(Table(180)), 1.0);
  EXPECT_FALSE(manager_->FadeIn(3, 500));  // a playing slot does not fade in
}

TEST_F(SoundManagerTest, FadeOutEndsInAStopWithTheLevelRestored) {
  LoadConstant(32, 2000);
  manager_->SetVolume(32, 255);
  manager_->Play(32, 1, 0);
  ASSERT_TRUE(manager_->FadeOut(32, 500));
  EXPECT_TRUE(manager_->IsFadingOut(32));
  RunFrames(250);
  EXPECT_EQ(manager_->GetLevel(32), 127);
  // 255 x remaining / 500 drops to 0 with one millisecond left.
  RunFrames(248);
  EXPECT_EQ(manager_->GetLevel(32), 1);
  EXPECT_TRUE(manager_->IsPlaying(32));
  EXPECT_EQ(host_.slotStates.count(32), 0u);
  RunFrames(1);
  EXPECT_FALSE(manager_->IsPlaying(32));
  EXPECT_FALSE(manager_->IsFadingOut(32));
  EXPECT_EQ(manager_->GetLevel(32), 170);  // voiceVolume
  EXPECT_EQ(host_.slotStates.at(32), 0);
  EXPECT_EQ(ChannelRms(RunFrames(10), 0), 0.0);
}

TEST_F(SoundManagerTest, FadeEdgeCases) {
  LoadConstant(36, 2000);
  LoadConstant(4, 2000);
  // A fade-out of a slot that is not playing reports the state at once.
  EXPECT_FALSE(manager_->FadeOut(4, 300));
  EXPECT_EQ(host_.slotStates.at(4), 0);

  // A fade-out whose time has passed ends on the next tick; panel slots
  // restore level 0.
  manager_->SetVolume(36, 255);
  manager_->Play(36, 1, 0);
  ASSERT_TRUE(manager_->FadeOut(36, 100));
  platform_.Clock().Advance(300);
  manager_->FadeTick(timeGetTime());
  EXPECT_FALSE(manager_->IsPlaying(36));
  EXPECT_EQ(manager_->GetLevel(36), 0);

  // Stop clears the stored level: a fade-in right after it targets 0 and
  // ends on the next tick at the category level.
  manager_->SetVolume(4, 255);
  manager_->Play(4, 1, 0);
  manager_->Stop(4, 0);
  ASSERT_TRUE(manager_->FadeIn(4, 1000));
  manager_->Play(4, 1, 0);
  RunFrames(1);
  EXPECT_FALSE(manager_->IsFadingIn(4));
  EXPECT_EQ(manager_->GetLevel(4), 180);

  // Play clears a fade-out, even on a slot left empty.
  ASSERT_TRUE(manager_->FadeOut(4, 1000));
  manager_->Release(4);
  manager_->Play(4, 0, 0);
  EXPECT_FALSE(manager_->IsFadingOut(4));
  EXPECT_FALSE(manager_->IsPlaying(4));
}

TEST_F(SoundManagerTest, EffectsFallSilentWhileTheWindowIsInactive) {
  LoadConstant(2, 1000);
  manager_->SetVolume(2, 255);
  manager_->Play(2, 0, 0);
  RunFrames(100);
  SetSoundFocusWindow(nullptr);
  EXPECT_EQ(ChannelRms(RunFrames(100), 0), 0.0);
  EXPECT_EQ(manager_->GetPlayTimeMs(2), 200u);  // it went on playing
  SetSoundFocusWindow(TestWindow());
  EXPECT_NEAR(ChannelRms(RunFrames(100), 0), ExpectedRms(0), 1.0);
}

TEST_F(SoundManagerTest, TheFirstVoiceLevelAfterReactivationWaitsOnce) {
  LoadConstant(32, 100);
  LoadConstant(5, 100);
  host_.voiceResumeWait = true;
  DWORD before = timeGetTime();
  manager_->SetVolume(5, 100);  // sound effects never wait
  EXPECT_EQ(timeGetTime(), before);
  host_.settingsSheetOpen = true;
  manager_->SetVolume(32, 100);  // nor does anything while the settings sheet is open
  EXPECT_EQ(timeGetTime(), before);
  host_.settingsSheetOpen = false;
  manager_->SetVolume(32, 100);
  EXPECT_EQ(timeGetTime(), before + 400);
  EXPECT_FALSE(host_.voiceResumeWait);
  manager_->SetVolume(32, 100);
  EXPECT_EQ(timeGetTime(), before + 400);

  // A fade-in waits whatever the slot and the sheet.
  host_.voiceResumeWait = true;
  host_.settingsSheetOpen = true;
  ASSERT_TRUE(manager_->FadeIn(5, 100));
  EXPECT_EQ(timeGetTime(), before + 800);
  EXPECT_FALSE(host_.voiceResumeWait);
}

TEST_F(SoundManagerTest, VoiceOrWaitedSoundCountsTheVoiceAndWaitedEffects) {
  LoadConstant(6, 100);
  LoadConstant(34, 100);
  LoadConstant(32, 100);
  manager_->Play(6, 0, 0);
  manager_->Play(34, 0, 1);  // the test sound never counts
  EXPECT_TRUE(manager_->IsAnyPlaying());
  EXPECT_FALSE(manager_->IsVoiceOrWaitedSoundPlaying());
  manager_->Play(6, 0, 1);
  EXPECT_TRUE(manager_->IsVoiceOrWaitedSoundPlaying());
  manager_->StopAll(0);
  EXPECT_FALSE(manager_->IsAnyPlaying());
  manager_->Play(32, 0, 0);
  EXPECT_TRUE(manager_->IsVoiceOrWaitedSoundPlaying());
}

TEST_F(SoundManagerTest, SlotsOutsideTheTableAreIgnored) {
  const WAVEFORMATEX format = MakePcmFormat(kRate, 1, 16);
  const std::vector<BYTE> pcm = ConstantPcm16(100, 1, 1);
  EXPECT_FALSE(manager_->CreateSlotFromPcm(41, &format, pcm.data(), 200));
  EXPECT_FALSE(manager_->CreateSlotFromPcm(-1, &format, pcm.data(), 200));
  manager_->Play(41, 1, 1);
  manager_->SetVolume(-1, 10);
  manager_->Stop(41, 1);
  EXPECT_FALSE(manager_->IsPlaying(41));
  EXPECT_FALSE(manager_->FadeOut(-3, 10));
  EXPECT_EQ(manager_->GetPlayTimeMs(99), 0u);
  EXPECT_EQ(manager_->GetLevel(41), 0);
  EXPECT_TRUE(host_.slotStates.empty());
}

TEST_F(SoundManagerTest, BadPcmLeavesTheSlotEmpty) {
  LoadConstant(8, 100);
  WAVEFORMATEX adpcm = MakePcmFormat(22050, 1, 4);
  adpcm.wFormatTag = 17;
  const std::vector<BYTE> bytes(400, 1);
  EXPECT_FALSE(manager_->CreateSlotFromPcm(8, &adpcm, bytes.data(), 400));
  EXPECT_FALSE(manager_->CreateSlotFromPcm(8, nullptr, bytes.data(), 400));
  const WAVEFORMATEX pcm = MakePcmFormat(22050, 1, 16);
  EXPECT_FALSE(manager_->CreateSlotFromPcm(8, &pcm, nullptr, 400));
  EXPECT_FALSE(manager_->CreateSlotFromPcm(8, &pcm, bytes.data(), 0));
  manager_->Play(8, 0, 0);
  EXPECT_FALSE(manager_->IsPlaying(8));
}

}  // namespace
