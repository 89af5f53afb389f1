/*
 * Runs the mixer volume against a recording device whose lines each test lists as type, minimum,
 * maximum and current value. Levels go from 0 to 255 and are converted to each line's own range,
 * with integer division cutting off the rest. The saved levels are there as soon as CMixerVolume
 * is constructed, so the device has to be installed first. Writes are then checked in the
 * recorder, and the end of the object puts the saved values back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "platform/api/Clock.h"
#include "platform/api/ProgramFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/MixerVolume.h"
#include "support/RecordingMixer.h"
#include "support/TempFolder.h"

namespace {

using Line = CMixerDevice::Line;

constexpr DWORD kWave = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
constexpr DWORD kSynth = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
constexpr DWORD kCd = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
constexpr DWORD kAux = MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY;
constexpr DWORD kDigital = MIXERLINE_COMPONENTTYPE_SRC_DIGITAL;

class MixerVolumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(folder_.str());
    app_ = std::make_unique<CGameApp>();
  }
  void TearDown() override {
    // The recording mixer dies with the fixture, so the global device pointer is turned away from
    // it first.
    SetMixerDevice(StandardMixerDevice());
    app_.reset();
    SetProgramFolder("");
  }
  // The fixture keeps ownership, and the reference holds until the next Install or the end of the
  // test. The volume objects are locals of the test body, so they are gone before the device is.
  RecordingMixer& Install(std::vector<Line> lines) {
    mixer_ = std::make_unique<RecordingMixer>(std::move(lines));
    SetMixerDevice(mixer_.get());
    return *mixer_;
  }

  TempFolder folder_;
  CHeadlessPlatform platform_;
  // Its musicPercent enters the levels that SetLevel writes.
  std::unique_ptr<CGameApp> app_;
  std::unique_ptr<RecordingMixer> mixer_;
};

TEST_F(MixerVolumeTest, LevelsScaleToEachLinesRangeThroughTheMusicPercent) {
  RecordingMixer& device = Install({{kWave, 0, 65535, 40000},
                                    {kSynth, 0, 65535, 65535},
                                    {kCd, 0, 65535, 65535},
                                    {kAux, 100, 1100, 600},
                                    {kDigital, 0, 255, 255}});
  CMixerVolume mixer;
  EXPECT_TRUE(mixer.HasLine(0));
  EXPECT_FALSE(mixer.HasLine(1));  // no MIDI mapper with a volume
  EXPECT_TRUE(mixer.HasLine(2));
  // 155, cut off from 155.6.
  EXPECT_EQ(mixer.GetSavedLevel(0), 40000 * 255 / 65535);
  EXPECT_EQ(mixer.GetSavedLevel(3), 127);  // (600 - 100) x 255 / 1000

  // The wave line is never written.
  EXPECT_TRUE(mixer.SetLevel(0, 255));
  EXPECT_TRUE(device.writes.empty());

  app_->musicPercent = 50;
  const DWORD before = timeGetTime();
  EXPECT_TRUE(mixer.SetLevel(2, 200));
  EXPECT_EQ(timeGetTime() - before, 20u);  // the driver is given time
  // Level 100 on each of the CD group's lines, in its own range.
  const std::vector<std::pair<DWORD, DWORD>> expected = {
      {kCd, 65535 * 100 / 255}, {kAux, 1000 * 100 / 255 + 100}, {kDigital, 100}};
  // 200 at 50 percent is level 100, which gives 25700 on the compact-disc line and 392 + 100 = 492
  // on the auxiliary line. The order of the writes is checked too.
  EXPECT_EQ(device.writes, expected);
  EXPECT_EQ(mixer.GetLevel(2), 100);  // the CD line's value read back
  // The 492 written reads back as (492 - 100) x 255 / 1000 = 99.96, hence 99.
  EXPECT_EQ(mixer.GetLevel(3), 99);   // from its minimum up, truncated both ways
  // The level as asked for, before the percentage is applied.
  EXPECT_EQ(mixer.GetLastCdLevel(), 200);

  // A saved level takes no percentage.
  device.writes.clear();
  EXPECT_TRUE(mixer.SetSavedLevel(4, 200));
  EXPECT_EQ(device.writes, (std::vector<std::pair<DWORD, DWORD>>{{kDigital, 200}}));
  // The call replaces the saved level too, which was 255 until now.
  EXPECT_EQ(mixer.GetSavedLevel(4), 200);
}

TEST_F(MixerVolumeTest, TheCdMuteWritesZeroAndThenTheLastLevelAskedFor) {
  RecordingMixer& device = Install({{kCd, 0, 255, 255}});
  CMixerVolume mixer;
  mixer.SetLevel(2, 180);
  device.writes.clear();
  mixer.SetCdMute(1);
  EXPECT_EQ(device.writes, (std::vector<std::pair<DWORD, DWORD>>{{kCd, 0}}));
  mixer.SetCdMute(1);  // no change, no write
  EXPECT_EQ(device.writes.size(), 1u);
  mixer.SetLevel(2, 90);  // while muted: remembered, 0 written
  EXPECT_EQ(device.writes.back(), (std::pair<DWORD, DWORD>{kCd, 0}));
  mixer.SetCdMute(0);
  // The 90 asked for during the mute comes back, not the 180 from before it. With a range of 0 to
  // 255 and the app's default percentage, the value written equals the level.
  EXPECT_EQ(device.writes.back(), (std::pair<DWORD, DWORD>{kCd, 90}));
}

TEST_F(MixerVolumeTest, CdAudioOnTheAuxiliaryLineAloneStillHasACdGroup) {
  RecordingMixer& device = Install({{kAux, 0, 65535, 30000}});
  CMixerVolume mixer;
  EXPECT_TRUE(mixer.HasLine(2));
  EXPECT_EQ(mixer.GetSavedLevel(2), 30000 * 255 / 65535);
  EXPECT_TRUE(mixer.SetLevel(2, 255));
  EXPECT_EQ(device.Value(kAux), 65535u);
  EXPECT_TRUE(mixer.RestoreSavedLevel(2, true));
  // The raw value is put back, not one worked out from the level: 30000 is level 116, which would
  // give only 29812.
  EXPECT_EQ(device.Value(kAux), 30000u);
  EXPECT_FALSE(mixer.RestoreSavedLevel(2, false));  // the compact-disc line itself is missing
}

TEST_F(MixerVolumeTest, TheEndPutsBackTheSavedValues) {
  RecordingMixer& device = Install({{kWave, 0, 65535, 50000}, {kCd, 0, 65535, 20000}, {kDigital, 0, 65535, 0}});
  {
    CMixerVolume mixer;
    mixer.SetLevel(2, 255);
    EXPECT_EQ(device.Value(kCd), 65535u);
    EXPECT_EQ(device.Value(kDigital), 65535u);
    // The qualified call goes straight to the base class, past any override in the recording
    // class.
    device.CMixerDevice::SetValue(0, 123);  // someone else moves the wave line
    EXPECT_EQ(mixer.CaptureLevel(0), 0);  // 123 is level 0, but its value is now the saved one
    EXPECT_EQ(mixer.GetSavedLevel(2), 20000 * 255 / 65535);  // the first line whose level is not 0
  }
  // The inner scope has ended the mixer volume, which wrote back the value of the latest capture,
  // 123, and not the 50000 found at the start.
  EXPECT_EQ(device.Value(kWave), 123u);
  EXPECT_EQ(device.Value(kCd), 20000u);
  // A saved 0 is a value like the others and is restored, not taken for a missing line.
  EXPECT_EQ(device.Value(kDigital), 0u);
}

TEST_F(MixerVolumeTest, AFailedCaptureMakesTheLineAbsent) {
  RecordingMixer& device = Install({{kCd, 0, 65535, 20000}});
  CMixerVolume mixer;
  // Reads fail only from here on, so the line was found at construction and it is the failed
  // capture that drops it.
  device.failReads = true;
  EXPECT_EQ(mixer.CaptureLevel(2), 0);
  device.failReads = false;
  // The device reads well again, but the line stays absent: the calls below do not look for it
  // anew.
  EXPECT_FALSE(mixer.HasLine(2));
  EXPECT_FALSE(mixer.SetLevel(2, 100));
  EXPECT_FALSE(mixer.RestoreSavedLevel(2, true));
}

TEST_F(MixerVolumeTest, WithoutAMixerEverythingIsRefused) {
  SetMixerDevice(nullptr);
  CMixerVolume mixer;
  const DWORD before = timeGetTime();
  for (int line = 0; line < CMixerVolume::kLineCount; ++line) {
    EXPECT_FALSE(mixer.HasLine(line));
    EXPECT_EQ(mixer.GetLevel(line), 0);
    EXPECT_EQ(mixer.GetSavedLevel(line), 0);
    EXPECT_EQ(mixer.SetLevel(line, 10), line == 0);  // line 0 answers true without being touched
    EXPECT_FALSE(mixer.SetSavedLevel(line, 10));
    EXPECT_EQ(mixer.CaptureLevel(line), 0);
  }
  EXPECT_EQ(timeGetTime(), before);  // no driver to wait for
  EXPECT_FALSE(mixer.HasLine(5));
  EXPECT_FALSE(mixer.SetLevel(-1, 10));
}

TEST_F(MixerVolumeTest, AControlWithoutARangeReadsAsZero) {
  // Minimum and maximum are equal, so scaling a reading by the range would divide by zero. A write
  // still works and lands on the minimum: 0 x 255 / 255 + 500 = 500.
  RecordingMixer& device = Install({{kCd, 500, 500, 500}});
  CMixerVolume mixer;
  EXPECT_EQ(mixer.GetSavedLevel(2), 0);
  EXPECT_TRUE(mixer.SetLevel(2, 255));
  EXPECT_EQ(device.Value(kCd), 500u);
}

}  // namespace
