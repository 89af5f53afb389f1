#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveSet.h"
#include "lib/OggVorbisWriter.h"
#include "lib/WaveFile.h"
#include "platform/api/Clock.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/AttenuationTable.h"
#include "sound/FadeCurve.h"
#include "sound/MusicStreamer.h"
#include "sound/MusicTrackSource.h"
#include "sound/SoundManager.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

namespace {

constexpr DWORD kRate = 48000;  // the headless output's: tracks mix sample for sample

CArchiveSet* g_musicSet = nullptr;
CArchiveSet* TestMusicSet() { return g_musicSet; }

// Stereo frames of a sawtooth, left and right mirrored, distinct within 1000 frames.
std::vector<int16_t> Sawtooth(size_t frames) {
  std::vector<int16_t> samples(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    samples[2 * i] = static_cast<int16_t>(static_cast<int>(i % 1000) * 40 - 20000);
    samples[2 * i + 1] = static_cast<int16_t>(-samples[2 * i]);
  }
  return samples;
}

std::string WaveOf(const std::vector<int16_t>& stereo, DWORD rate = kRate) {
  std::vector<uint8_t> data(stereo.size() * 2);
  std::memcpy(data.data(), stereo.data(), data.size());
  const std::vector<uint8_t> file = BuildWaveFile(MakePcmFormat(rate, 2, 16), data);
  return {file.begin(), file.end()};
}

// The first frame where the mix differs from the expected frames, or -1.
long FirstMismatch(const std::vector<int16_t>& mix, const std::vector<int16_t>& expected) {
  const size_t n = std::min(mix.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    if (mix[i] != expected[i]) return static_cast<long>(i / 2);
  }
  return mix.size() < expected.size() ? static_cast<long>(n / 2) : -1;
}

bool AllSilent(const std::vector<int16_t>& mix) {
  return std::all_of(mix.begin(), mix.end(), [](int16_t s) { return s == 0; });
}

// Waits in real time until the condition holds, for the streamer's own
// threads to catch up with the clock.
bool Eventually(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class MusicStreamerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.Clock().SetObserver([this](DWORD now) { sound_.audio.AdvanceTo(now); });
    folder_.MakeFolder("WMSC");
    ASSERT_EQ(DirectSoundCreate(nullptr, &device_, nullptr), DS_OK);
    ASSERT_EQ(device_->SetCooperativeLevel(TestWindow(), DSSCL_PRIORITY), DS_OK);
    SetMusicArchiveSetSource(&TestMusicSet);
  }
  void TearDown() override {
    streamer_.reset();
    SetMusicArchiveSetSource(nullptr);
    g_musicSet = nullptr;
    set_.reset();
    if (device_) device_->Release();
    platform_.Clock().SetObserver(nullptr);
  }

  void AddTrack(const std::string& name, const std::string& bytes) { folder_.Write("WMSC/" + name, bytes); }
  void BuildSet() {
    set_ = std::make_unique<CArchiveSet>();
    set_->Build(folder_.SystemPath().c_str(), "WMSC");
    g_musicSet = set_.get();
  }
  CMusicStreamer& Start() {
    BuildSet();
    streamer_ = std::make_unique<CMusicStreamer>(&OpenMusicTrack, &CloseMusicTrack);
    EXPECT_TRUE(streamer_->Start(device_, 22050, 2, 16, true));
    return *streamer_;
  }
  std::vector<int16_t> Run(DWORD ms) {
    sound_.audio.TakeCaptured();
    platform_.Clock().Advance(ms);
    return sound_.audio.TakeCaptured();
  }
  // The level of the mix right now, the clock standing still.
  double LevelNow() { return ChannelRms(sound_.Mix(5), 0); }

  TempFolder folder_;
  CHeadlessPlatform platform_;
  HeadlessAudioScope sound_;
  IDirectSound* device_ = nullptr;
  std::unique_ptr<CArchiveSet> set_;
  std::unique_ptr<CMusicStreamer> streamer_;
};

TEST(FadeCurve, EndsAndTellingRows) {
  const FadeCurveValues& curve = FadeCurve();
  const std::pair<int, LONG> rows[] = {{0, -10000}, {1, -6224}, {2, -5526}, {3, -5115},
                                       {250, -693}, {497, -6},  {498, -3},  {499, 0}};
  for (const auto& [index, value] : rows) EXPECT_EQ(curve[index], value) << index;
}

// A track longer than the ring plays whole, its last second included
// although its end is written into the first quarter of the ring while the
// cursor plays the third; then the buffer plays out the silence after it and
// stops at the end of the ring.
TEST_F(MusicStreamerTest, ATrackPlaysInOrderToItsEndAndStops) {
  const std::vector<int16_t> track = Sawtooth(9 * kRate);
  AddTrack("LONG.WAV", WaveOf(track));
  CMusicStreamer& streamer = Start();
  ASSERT_TRUE(streamer.Open("LONG.WAV"));
  streamer.Play(0, 0);
  std::vector<int16_t> mix = Run(9000);
  EXPECT_EQ(FirstMismatch(mix, track), -1);
  EXPECT_TRUE(streamer.IsPlaying());
  EXPECT_TRUE(AllSilent(Run(6000)));
  EXPECT_TRUE(streamer.IsPlaying());  // the ring plays out
  Run(1100);
  EXPECT_FALSE(streamer.IsPlaying());
}

TEST_F(MusicStreamerTest, ALoopingTrackGoesOnWithItsFirstSampleInTheSameQuarter) {
  const std::vector<int16_t> track = Sawtooth(kRate * 33 / 10);  // 3.3 s: ends inside a quarter
  AddTrack("LOOP.WAV", WaveOf(track));
  CMusicStreamer& streamer = Start();
  ASSERT_TRUE(streamer.Open("LOOP.WAV"));
  streamer.Play(0, 1);
  const std::vector<int16_t> mix = Run(12000);
  std::vector<int16_t> expected;
  while (expected.size() < mix.size()) expected.insert(expected.end(), track.begin(), track.end());
  expected.resize(mix.size());
  EXPECT_EQ(FirstMismatch(mix, expected), -1);
  EXPECT_TRUE(streamer.IsPlaying());
}

TEST_F(MusicStreamerTest, OggTracksStreamAndLoop) {
  std::vector<int16_t> tone(kRate * 2 * 3);  // 3 s of 440 Hz, stereo
  for (size_t i = 0; i < tone.size() / 2; ++i) {
    tone[2 * i] = tone[2 * i + 1] = static_cast<int16_t>(std::lrint(10000 * std::sin(2 * M_PI * 440 * i / kRate)));
  }
  const std::vector<uint8_t> ogg = EncodeOggVorbis(tone, {kRate, 2, 0.5f});
  AddTrack("TONE.OGG", {ogg.begin(), ogg.end()});
  CMusicStreamer& streamer = Start();
  ASSERT_TRUE(streamer.Open("TONE.OGG"));
  streamer.Play(0, 1);
  for (int second = 0; second < 10; ++second) {
    EXPECT_NEAR(ChannelRms(Run(1000), 0), 10000 / std::sqrt(2.0), 300) << second;
  }
  streamer.Stop(0);
  EXPECT_FALSE(streamer.IsPlaying());
}

// What the manager does for a new track: stop the music, open, play. The
// old track is silent before the new one starts, and Stop(0) leaves nothing
// that a later Play could start.
TEST_F(MusicStreamerTest, ANewTrackStopsTheOldOneAndStopClosesBoth) {
  AddTrack("A.WAV", WaveOf(std::vector<int16_t>(kRate * 2 * 5, 3000)));
  AddTrack("B.WAV", WaveOf(std::vector<int16_t>(kRate * 2 * 5, 7000)));
  BuildSet();
  SetMusicStreamerFactory(&CreateArchiveMusicStreamer);
  CSoundManager manager;
  ASSERT_EQ(manager.Init(TestWindow(), nullptr, 0), 0);
  SetMusicStreamerFactory(nullptr);
  manager.SetVolume(33, 255);
  ASSERT_TRUE(manager.LoadSlot(nullptr, 0, 33, "A.WAV"));
  manager.Play(33, 1, 0);
  EXPECT_NEAR(ChannelRms(Run(500), 0), 3000, 1);
  ASSERT_TRUE(manager.LoadSlot(nullptr, 0, 33, "B.WAV"));
  EXPECT_FALSE(manager.IsPlaying(33));
  EXPECT_TRUE(AllSilent(Run(100)));
  manager.SetVolume(33, 255);
  manager.Play(33, 1, 0);
  EXPECT_NEAR(ChannelRms(Run(500), 0), 7000, 1);

  manager.Stop(33, 0);
  manager.Play(33, 1, 0);  // both tracks were closed: nothing plays
  EXPECT_FALSE(manager.IsPlaying(33));
  EXPECT_TRUE(AllSilent(Run(100)));
  EXPECT_FALSE(manager.LoadSlot(nullptr, 0, 33, "MISSING.WAV"));
}

TEST_F(MusicStreamerTest, FadesFollowTheCurveOnTheClock) {
  AddTrack("LEVEL.WAV", WaveOf(std::vector<int16_t>(kRate * 2 * 4, 10000)));
  CMusicStreamer& streamer = Start();
  const LONG master = -1000;
  streamer.SetMasterVolume(master);
  ASSERT_TRUE(streamer.Open("LEVEL.WAV"));
  streamer.Play(1000, 1);
  EXPECT_TRUE(streamer.IsFading());
  EXPECT_EQ(LevelNow(), 0.0);  // starts silent
  Run(500);
  // Halfway: curve entry 499 x 500 / 1000, scaled to the master volume.
  const LONG half = (FadeCurve()[249] + 10000) * (master + 10000) / 10000 - 10000;
  EXPECT_TRUE(Eventually([&] { return std::abs(LevelNow() - 10000 * GainOfHundredthsDb(half)) < 2; }))
      << LevelNow() << " for " << half;
  Run(600);
  EXPECT_TRUE(Eventually([&] { return !streamer.IsFading(); }));
  EXPECT_NEAR(LevelNow(), 10000 * GainOfHundredthsDb(master), 2);

  // A fade-out from the channel's volume, then the track is stopped and closed.
  streamer.Stop(2000);
  Run(1500);
  const LONG quarter = (FadeCurve()[499 * 500 / 2000] + 10000) * (master + 10000) / 10000 - 10000;
  EXPECT_TRUE(Eventually([&] { return std::abs(LevelNow() - 10000 * GainOfHundredthsDb(quarter)) < 2; }));
  Run(600);
  EXPECT_TRUE(Eventually([&] { return !streamer.IsPlaying(); }));
  streamer.Play(0, 1);
  EXPECT_FALSE(streamer.IsPlaying());
}

TEST_F(MusicStreamerTest, AMuteDuringAFadeInHoldsUntilTheFadeIsOver) {
  AddTrack("LEVEL.WAV", WaveOf(std::vector<int16_t>(kRate * 2 * 4, 10000)));
  CMusicStreamer& streamer = Start();
  ASSERT_TRUE(streamer.Open("LEVEL.WAV"));
  streamer.Play(400, 1);
  streamer.SetMute(1);
  Run(500);
  EXPECT_TRUE(Eventually([&] { return !streamer.IsFading(); }));
  EXPECT_EQ(LevelNow(), 0.0);
  streamer.SetMute(0);
  EXPECT_NEAR(LevelNow(), 10000, 1);
  streamer.SetMute(1);
  EXPECT_EQ(LevelNow(), 0.0);
  streamer.SetMasterVolume(-2000);
  streamer.SetChannelVolume(streamer.CurrentChannel(), -2000);  // what the manager does: still muted
  EXPECT_EQ(LevelNow(), 0.0);
  streamer.SetMute(0);
  EXPECT_NEAR(LevelNow(), 10000 * GainOfHundredthsDb(-2000), 1);
}

TEST_F(MusicStreamerTest, PlayTimeCountsTheWrapsOfTheRing) {
  AddTrack("LOOP.WAV", WaveOf(Sawtooth(kRate * 3)));
  CMusicStreamer& streamer = Start();
  EXPECT_EQ(streamer.GetPlayTimeMs(), 0u);
  ASSERT_TRUE(streamer.Open("LOOP.WAV"));
  streamer.Play(0, 1);
  EXPECT_EQ(streamer.GetPlayTimeMs(), 1u);  // just started
  for (DWORD second = 1; second <= 11; ++second) {
    Run(1000);
    // The position thread looks every 50 ms; the ring of 8 s wraps once.
    EXPECT_TRUE(Eventually([&] { return streamer.GetPlayTimeMs() == second * 1000; }))
        << second << ": " << streamer.GetPlayTimeMs();
  }
}

TEST_F(MusicStreamerTest, TracksThatCannotBeOpenedLeaveTheChannelIdle) {
  AddTrack("TEXT.WAV", "neither Ogg nor WAVE, just text of some length to read");
  std::string listFirst = WaveOf(Sawtooth(100));
  // A "LIST" chunk before the data pushes the data header out of the first 48 bytes.
  const std::string list = std::string("LIST") + std::string("\x10\0\0\0", 4) + std::string(16, 'x');
  listFirst.insert(36, list);
  AddTrack("LIST.WAV", listFirst);
  CMusicStreamer& streamer = Start();
  for (const char* name : {"", "MISSING.WAV", "TEXT.WAV", "LIST.WAV"}) {
    EXPECT_FALSE(streamer.Open(name)) << name;
    streamer.Play(0, 1);
    EXPECT_FALSE(streamer.IsPlaying()) << name;
  }
  CMusicStreamer noCallbacks(nullptr, nullptr);
  EXPECT_FALSE(noCallbacks.Open("LOOP.WAV"));
  EXPECT_FALSE(noCallbacks.Start(nullptr, 22050, 2, 16, true));
}

}  // namespace
