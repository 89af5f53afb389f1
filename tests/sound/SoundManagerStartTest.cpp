/*
 * Tests the sound manager's start, shutdown and music slot by putting a recording streamer in
 * place of the real one. The manager obtains it through the installed factory, and the tests reach
 * the same object through a static pointer to read the arguments it was given. The factory must
 * therefore be installed before a manager is initialised and removed after that manager is gone.
 * The last test builds its own managers, without the fixture, to cover starts that fail.
 */
#include <string>
#include <vector>

#include "sound/SoundManagerFixture.h"

namespace {

// A streamer that records what the manager asks of it.
class FakeStreamer : public IMusicStreamer {
 public:
  // Non-owning: the manager holds the streamer, and the destructor resets this to null, which lets
  // a test see that the streamer was destroyed.
  static inline FakeStreamer* last = nullptr;
  static inline int made = 0;

  static std::unique_ptr<IMusicStreamer> Make() {
    auto streamer = std::make_unique<FakeStreamer>();
    last = streamer.get();
    ++made;
    return streamer;
  }
  ~FakeStreamer() override {
    // The comparison keeps the pointer intact if a newer streamer was made before this one is
    // destroyed.
    if (last == this) last = nullptr;
  }

  bool Start(IDirectSound* device, DWORD rate, WORD channels, WORD bits, bool sticky) override {
    startedWithDevice = device != nullptr;
    startRate = rate;
    startFormat = {channels, bits};
    startSticky = sticky;
    // Starting fails without a device, so both outcomes can be produced.
    return device != nullptr;
  }
  void Shutdown() override {}
  bool Open(const char* name) override {
    opened.push_back(name);
    return openResult;
  }
  void Play(int fadeMs, BYTE loop) override {
    calls.push_back("play " + std::to_string(fadeMs) + " " + std::to_string(loop));
  }
  void Stop(int fadeMs) override { calls.push_back("stop " + std::to_string(fadeMs)); }
  void SetMute(BYTE flag) override { mute = flag; }
  bool IsPlaying() override { return playing; }
  DWORD GetPlayTimeMs() override { return 1234; }
  void SetMasterVolume(LONG volume) override { masterVolume = volume; }
  bool IsFading() override { return fading; }
  int CurrentChannel() override { return 1; }
  void SetChannelVolume(int channel, LONG volume) override { channelVolumes.emplace_back(channel, volume); }

  bool startedWithDevice = false;
  DWORD startRate = 0;
  std::pair<WORD, WORD> startFormat;
  bool startSticky = false;
  std::vector<std::string> opened;
  bool openResult = true;
  std::vector<std::string> calls;
  BYTE mute = 0;
  bool playing = false;
  // DirectSound volumes run from -10000 to 0, so 1 means that no volume has been set yet.
  LONG masterVolume = 1;
  bool fading = false;
  std::vector<std::pair<int, LONG>> channelVolumes;
};

class SoundManagerStartTest : public SoundManagerTest {
 protected:
  void SetUp() override {
    // The base SetUp initialises the manager, which already asks the factory for a streamer, so
    // this has to come first.
    SetMusicStreamerFactory(&FakeStreamer::Make);
    SoundManagerTest::SetUp();
  }
  void TearDown() override {
    SoundManagerTest::TearDown();
    SetMusicStreamerFactory(nullptr);
  }
  // Valid only while a streamer exists: between Shutdown and the next Init the pointer is null.
  FakeStreamer& Streamer() { return *FakeStreamer::last; }
};

TEST_F(SoundManagerStartTest, TheStreamerStartsInTheOutputFormatWithStickyFocus) {
  EXPECT_TRUE(Streamer().startedWithDevice);
  EXPECT_EQ(Streamer().startRate, 22050u);
  EXPECT_EQ(Streamer().startFormat, (std::pair<WORD, WORD>{2, 16}));
  EXPECT_TRUE(Streamer().startSticky);

  struct Case {
    BYTE quality;
    DWORD rate;
  };
  for (const Case c : {Case{1, 44100}, Case{2, 22050}, Case{0, 22050}}) {
    manager_->Shutdown();
    EXPECT_EQ(FakeStreamer::last, nullptr);  // the streamer went with the device
    // A value other than DS_OK, so the check below proves that Init wrote the result.
    HRESULT hr = 1;
    EXPECT_EQ(manager_->Init(TestWindow(), &hr, c.quality), 0);
    EXPECT_EQ(hr, DS_OK);
    EXPECT_EQ(manager_->GetQuality(), c.quality);
    EXPECT_EQ(Streamer().startRate, c.rate) << "quality " << int{c.quality};
  }
}

TEST_F(SoundManagerStartTest, ShutdownAndInitEmptyTheSlotsAndKeepLevelsAndMutes) {
  LoadConstant(5, 1000);
  manager_->SetVolume(5, 210);
  manager_->SetVoiceMute(1);
  manager_->Play(5, 1, 0);
  manager_->Shutdown();
  EXPECT_FALSE(manager_->HasDevice());
  EXPECT_FALSE(sound_.audio.IsOpen());
  ASSERT_EQ(manager_->Init(TestWindow(), nullptr, 0), 0);
  EXPECT_FALSE(manager_->IsPlaying(5));
  // Playing again tells an emptied slot from one that was merely stopped.
  manager_->Play(5, 1, 0);
  EXPECT_FALSE(manager_->IsPlaying(5));

  LoadConstant(32, 1000);
  // At full level, only the mute set before the shutdown can explain the silence.
  manager_->SetVolume(32, 255);
  manager_->Play(32, 1, 0);
  EXPECT_EQ(ChannelRms(RunFrames(10), 0), 0.0);  // the voice mute stayed
  manager_->SetVolume(5, 255);
  EXPECT_EQ(manager_->GetLevel(5), 255);
}

TEST_F(SoundManagerStartTest, TheMusicSlotGoesToTheStreamer) {
  EXPECT_TRUE(manager_->LoadSlot(nullptr, 0, 33, "BGM01"));
  EXPECT_EQ(Streamer().opened, std::vector<std::string>{"BGM01"});
  EXPECT_EQ(Streamer().calls, std::vector<std::string>{"stop 0"});  // the load first stops the music
  Streamer().openResult = false;
  EXPECT_FALSE(manager_->LoadSlot(nullptr, 0, 33, "MISSING"));
  // Forgets the stops recorded by the loads, so the list below holds just the fade and play calls.
  Streamer().calls.clear();

  // A pending fade-in is taken by the next start; a stop after it is immediate.
  EXPECT_TRUE(manager_->FadeIn(33, 2000));
  // The 2000 ms given to FadeIn reach the streamer here; FadeIn itself makes no recorded call.
  manager_->Play(33, 1, 0);
  manager_->Stop(33, 0);
  EXPECT_TRUE(manager_->FadeOut(33, 700));
  EXPECT_EQ(Streamer().calls, (std::vector<std::string>{"play 2000 1", "stop 0", "stop 700"}));

  app_->musicPercent = 50;
  // 255 x 50 / 100 gives 127, where the attenuation table holds -1000.
  manager_->SetVolume(33, 255);
  EXPECT_EQ(Streamer().masterVolume, -1000);
  EXPECT_EQ(Streamer().channelVolumes.back(), (std::pair<int, LONG>{1, -1000}));
  Streamer().fading = true;
  // 127 x 50 / 100 gives 63. The channel list keeps its single entry from the call before the
  // fade.
  manager_->SetVolume(33, 127);  // during a fade only the master volume moves
  EXPECT_EQ(Streamer().masterVolume, Table(63));
  EXPECT_EQ(Streamer().channelVolumes.size(), 1u);

  manager_->SetMusicMute(1);
  EXPECT_EQ(Streamer().mute, 1);
  EXPECT_EQ(Streamer().masterVolume, Table(63));  // the master volume is the unmuted one

  Streamer().playing = true;
  EXPECT_TRUE(manager_->IsPlaying(33));
  EXPECT_EQ(manager_->GetPlayTimeMs(33), 1234u);
  EXPECT_FALSE(manager_->IsVoiceOrWaitedSoundPlaying());
  EXPECT_FALSE(manager_->LoadSlot(nullptr, 0, 5, "BGM01"));  // only the music slot streams
}

TEST(SoundManagerInit, WithoutAnAudioDeviceTheGameRunsSilent) {
  CHeadlessPlatform platform;
  SetMusicStreamerFactory(&FakeStreamer::Make);
  // The counter is static and runs on across tests, so only its increase is compared.
  const int made = FakeStreamer::made;
  struct Case {
    bool outputInstalled;
    HWND window;
    BYTE status;
    HRESULT hr;
  };
  const Case cases[] = {
      {false, TestWindow(), 1, DSERR_NODRIVER},
      {true, nullptr, 2, DSERR_INVALIDPARAM},  // no cooperative level without a window
  };
  for (const Case& c : cases) {
    CHeadlessAudio audio;
    SetAudioOutput(c.outputInstalled ? &audio : nullptr);
    CSoundManager manager;
    // Starts as success, so the expected error code must come from Init.
    HRESULT hr = DS_OK;
    EXPECT_EQ(manager.Init(c.window, &hr, 0), c.status);
    EXPECT_EQ(hr, c.hr);
    EXPECT_FALSE(manager.HasDevice());
    EXPECT_FALSE(audio.IsOpen());
    // The streamer is made and started anyway, and stays inert.
    ASSERT_NE(FakeStreamer::last, nullptr);
    EXPECT_FALSE(FakeStreamer::last->startedWithDevice);

    // Every call is harmless on a manager without a device.
    const WAVEFORMATEX format = MakePcmFormat(22050, 1, 16);
    const std::vector<BYTE> pcm(100);
    EXPECT_FALSE(manager.CreateSlotFromPcm(3, &format, pcm.data(), 100));
    manager.SetVolume(3, 100);
    manager.Play(3, 1, 0);
    EXPECT_FALSE(manager.IsPlaying(3));
    EXPECT_FALSE(manager.FadeOut(3, 100));
    manager.FadeTick(timeGetTime());
    manager.StopAll(1);
    // The audio object lives for one pass only, so the output must let go of it before it is
    // destroyed.
    SetAudioOutput(nullptr);
  }
  // One streamer for each pass, although both starts failed.
  EXPECT_EQ(FakeStreamer::made, made + 2);
  SetMusicStreamerFactory(nullptr);
}

}  // namespace
