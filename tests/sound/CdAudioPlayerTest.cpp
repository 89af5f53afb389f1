/*
 * Runs the CD player against a headless drive, a recording mixer and a real window, and checks the
 * ranges played, the notifications posted and the levels written. The player does not act on its
 * own end-of-track messages: they go to the window, and the test makes the call the window would
 * make, such as OnPlayEnded or Stop. Posted messages arrive only when the queue is drained. Fades
 * move only through FadeTick, with the time passed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "platform/api/Clock.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/ProgramFolder.h"
#include "platform/api/Wnd.h"
#include "platform/headless/HeadlessCdDrive.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/CdAudioPlayer.h"
#include "sound/MixerVolume.h"
#include "support/RecordingMixer.h"
#include "support/TempFolder.h"

namespace {

// CD time counts 75 frames to the second, so 1:01:30 is 61 * 75 + 30 = 4605 frames.
constexpr DWORD Frames(DWORD minute, DWORD second, DWORD frame) { return (minute * 60 + second) * 75 + frame; }

// Compared field by field, so tests can set a whole list of expected notices against the received
// one.
struct Notice {
  UINT message;
  WPARAM wParam;
  bool operator==(const Notice&) const = default;
};

// The main window's part: it keeps the notifications the player posts.
class NotifyWnd : public CWnd {
 public:
  std::vector<Notice> notices;
  bool Create() { return CreateEx(0, "CdNotify", "cd", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr) != FALSE; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
    // Other messages are not kept, so window creation adds nothing to the list; everything still
    // goes on to the default handling.
    if (message == MM_MCINOTIFY || message == WM_CD_FADE_OUT_ENDED) notices.push_back({message, wParam});
    return Default();
  }
};

// Notices are recorded on dispatch, so a test has to call this before it looks at the window's
// list.
void DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class CdAudioPlayerTest : public ::testing::Test {
 protected:
  // The mixer device is registered before the volume object is made on it, and the window before
  // the player, which takes its handle for the notifications.
  void SetUp() override {
    SetProgramFolder(folder_.str());
    app_ = std::make_unique<CGameApp>();
    SetMixerDevice(&device_);
    mixer_ = std::make_unique<CMixerVolume>();
    SetCdAudioDrive(&drive_);
    ASSERT_TRUE(window_.Create());
    player_ = std::make_unique<CCdAudioPlayer>(window_.GetSafeHwnd(), -1, 2, 17);
    player_->SetMixer(mixer_.get());
  }
  // The player goes first, as it was given the mixer, the drive and the window; then each global
  // is put back so that nothing points into a destroyed fixture.
  void TearDown() override {
    player_.reset();
    SetCdAudioDrive(nullptr);
    mixer_.reset();
    SetMixerDevice(StandardMixerDevice());
    app_.reset();
    SetProgramFolder("");
  }
  // Empties the record as it reads it, so a call with its result unused discards the writes made
  // so far.
  std::vector<DWORD> FadeWrites() {
    std::vector<DWORD> values;
    for (const auto& [type, value] : device_.writes) values.push_back(value);
    device_.writes.clear();
    return values;
  }

  TempFolder folder_;
  CHeadlessPlatform platform_;
  std::unique_ptr<CGameApp> app_;
  RecordingMixer device_{{{MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 0, 255, 255}}};
  std::unique_ptr<CMixerVolume> mixer_;
  CHeadlessCdDrive drive_{{Frames(1, 1, 30), Frames(0, 1, 40), Frames(0, 5, 0), Frames(2, 0, 10)}};
  NotifyWnd window_;
  std::unique_ptr<CCdAudioPlayer> player_;
};

TEST_F(CdAudioPlayerTest, ATrackPlaysToTwoSecondsBeforeItsEnd) {
  struct Case {
    int track;
    DWORD playedFrames;
  };
  // Two seconds are 150 frames: track 1 has 4605 frames and plays 4455, which is 0:59:30. Track 2
  // has only 115, so nothing is taken off.
  const Case cases[] = {
      {1, Frames(0, 59, 30)},  // 1:01:30 borrows a minute
      {2, Frames(0, 1, 40)},   // shorter than two seconds: whole
      {3, Frames(0, 3, 0)},
      {4, Frames(1, 58, 10)},
  };
  for (const Case& c : cases) {
    player_->SetTrack(c.track, 0);
    player_->PlayTrack();
    ASSERT_TRUE(player_->IsPlaying()) << c.track;
    const DWORD start = drive_.TrackStart(c.track);
    EXPECT_EQ(drive_.Plays().back(), (CHeadlessCdDrive::PlayRange{start, start + c.playedFrames})) << c.track;
  }
  player_->SetTrack(9, 0);  // no such track: the play fails and forgets it
  player_->PlayTrack();
  EXPECT_FALSE(player_->IsPlaying());
}

// Letters count from A as 0, so 4 is E and 3 is D, where the headless drive answers.
TEST_F(CdAudioPlayerTest, ADriveIndexNamesTheDriveByItsLetter) {
  CCdAudioPlayer onE(window_.GetSafeHwnd(), 4, 2, 17);
  onE.SetTrack(1, 0);
  onE.PlayTrack();
  EXPECT_FALSE(onE.IsPlaying());
  CCdAudioPlayer onD(window_.GetSafeHwnd(), 3, 2, 17);
  onD.SetTrack(1, 0);
  onD.PlayTrack();
  EXPECT_TRUE(onD.IsPlaying());
}

TEST_F(CdAudioPlayerTest, WithoutADriveOrADiscNothingPlays) {
  // First a drive without a disc, then no drive at all; neither may reach the drive with a play,
  // and a fade-out has nothing to work on.
  drive_.SetMediaPresent(false);
  player_->SetTrack(1, 1);
  player_->PlayTrack();
  EXPECT_FALSE(player_->IsPlaying());
  SetCdAudioDrive(nullptr);
  player_->PlayTrack();
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_FALSE(player_->FadeOut(100));
  EXPECT_TRUE(drive_.Plays().empty());
}

TEST_F(CdAudioPlayerTest, ALoopingTrackPlaysAgainOnItsEndNotification) {
  player_->SetTrack(3, 1);
  player_->PlayTrack();
  drive_.FinishPlay();
  DrainQueue();
  ASSERT_EQ(window_.notices, (std::vector<Notice>{{MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL}}));
  // The notification alone restarts nothing; this call plays the same range again because the
  // track is set to loop.
  player_->OnPlayEnded();
  EXPECT_TRUE(player_->IsPlaying());
  ASSERT_EQ(drive_.Plays().size(), 2u);
  EXPECT_EQ(drive_.Plays()[1], drive_.Plays()[0]);

  // Not looping, the end stops and closes; the notification of a stopped play is aborted.
  player_->SetTrack(3, 0);
  // Cleared so that the only notice left to find is the one for the play being stopped.
  window_.notices.clear();
  player_->OnPlayEnded();
  EXPECT_FALSE(player_->IsPlaying());
  DrainQueue();
  EXPECT_EQ(window_.notices, (std::vector<Notice>{{MM_MCINOTIFY, MCI_NOTIFY_ABORTED}}));
  EXPECT_FALSE(drive_.IsPlaying());
}

TEST_F(CdAudioPlayerTest, PositionsAndPauses) {
  player_->SetTrack(4, 0);
  player_->PlayTrack();
  // Starts at 99, so the 0 read at the track's start must have been written by the call.
  DWORD ms = 99;
  BYTE track = 0, minute = 0, second = 0, frame = 0;
  ASSERT_TRUE(player_->GetPosition(0, &ms, &track, &minute, &second, &frame));
  EXPECT_EQ(ms, 0u);
  platform_.Clock().Advance(61500);
  ASSERT_TRUE(player_->GetPosition(0, &ms, &track, &minute, &second, &frame));
  EXPECT_NEAR(ms, 61500, 14);  // within a frame
  ASSERT_TRUE(player_->GetPosition(2, &ms, &track, &minute, &second, &frame));
  // 61.5 seconds are 4612.5 frames, cut to 4612, which is 1:01:37. In milliseconds that is about
  // 61493, inside the margin above.
  EXPECT_EQ((std::vector<int>{track, minute, second, frame}), (std::vector<int>{4, 1, 1, 37}));

  // Resuming goes on from the paused position to the end of the range.
  player_->Pause(1);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_FALSE(player_->GetPosition(0, &ms, &track, &minute, &second, &frame));
  EXPECT_FALSE(drive_.IsPlaying());
  const DWORD start = drive_.TrackStart(4);
  player_->Pause(0);
  EXPECT_TRUE(player_->IsPlaying());
  // Only the start has moved; the end is still the one set when the track was first played, two
  // seconds short of the track.
  EXPECT_EQ(drive_.Plays().back(), (CHeadlessCdDrive::PlayRange{start + Frames(1, 1, 37), start + Frames(1, 58, 10)}));

  // Resuming after the disc moved to another track plays the set track from its start.
  player_->Pause(1);
  // Ten frames into track 2 lies outside the set track, so the paused position no longer counts.
  drive_.SetPosition(drive_.TrackStart(2) + 10);
  player_->Pause(0);
  EXPECT_EQ(drive_.Plays().back(), (CHeadlessCdDrive::PlayRange{start, start + Frames(1, 58, 10)}));
}

// With the music percentage at 50 the CD line holds half of the level asked
// for; a fade-out starts from there without a jump.
TEST_F(CdAudioPlayerTest, AFadeOutLowersTheCdLineThenAsksTheWindowToStop) {
  app_->musicPercent = 50;
  mixer_->SetLevel(CMixerVolume::kCdGroup, 200);
  player_->SetTrack(1, 0);
  player_->PlayTrack();
  FadeWrites();
  ASSERT_TRUE(player_->FadeOut(3000));
  EXPECT_TRUE(player_->IsFading());
  const DWORD t = timeGetTime();
  // At 1500 ms the level is 200 * 1500 / 3000 = 100. At 2999 ms 200 / 3000 is already 0, and the
  // tick at 3000 ms adds no second write of it, so four ticks give three writes.
  for (DWORD at : {0u, 1500u, 2999u, 3000u}) player_->FadeTick(t + at);
  // Levels 200, 100 and 0 (2999 ms already truncates to 0), each written at half.
  EXPECT_EQ(FadeWrites(), (std::vector<DWORD>{100, 50, 0}));
  DrainQueue();
  EXPECT_TRUE(window_.notices.empty());
  // The fade ends one tick after its last level, and that tick posts the message asking for the
  // stop.
  player_->FadeTick(t + 3017);  // the next frame
  EXPECT_FALSE(player_->IsFading());
  DrainQueue();
  ASSERT_EQ(window_.notices.back(), (Notice{WM_CD_FADE_OUT_ENDED, 0}));
  const DWORD before = timeGetTime();
  player_->Stop();  // the window's answer
  // After the fade-out, Stop itself takes one second on the platform clock.
  EXPECT_EQ(timeGetTime() - before, 1000u);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(CdAudioPlayerTest, AFadeInWritesFromTheFirstLevelAboveZeroAndRestoresItsTarget) {
  mixer_->SetLevel(CMixerVolume::kCdGroup, 120);
  player_->SetTrack(3, 0);
  // Asked for before the track starts, since a fade-in is refused once it is playing.
  ASSERT_TRUE(player_->FadeIn(1000));
  player_->PlayTrack();
  FadeWrites();
  const DWORD t = timeGetTime();
  // At 0 and 5 ms the level is still 0 (120 * 5 / 1000 truncates), so nothing is written. Then
  // come 60 at 500 ms, 120 at 1000 ms, and 120 once more as the tick after the end restores the
  // target.
  for (DWORD at : {0u, 5u, 500u, 1000u, 1017u}) player_->FadeTick(t + at);
  EXPECT_EQ(FadeWrites(), (std::vector<DWORD>{60, 120, 120}));
  EXPECT_FALSE(player_->IsFading());
  EXPECT_FALSE(player_->FadeIn(1000));  // not while playing
}

TEST_F(CdAudioPlayerTest, WithoutACdLineFadesAreAStopOrAPlainStart) {
  RecordingMixer waveOnly{{{MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 0, 255, 255}}};
  SetMixerDevice(&waveOnly);
  CMixerVolume mixer;
  player_->SetMixer(&mixer);
  // Succeeds without a fade, so the caller can start the track as usual; the fade-out below
  // likewise succeeds by stopping at once.
  ASSERT_TRUE(player_->FadeIn(500));
  EXPECT_FALSE(player_->IsFading());
  player_->SetTrack(1, 0);
  player_->PlayTrack();
  ASSERT_TRUE(player_->FadeOut(500));
  EXPECT_FALSE(player_->IsPlaying());
  // The local mixer is about to be destroyed, so the player gets the fixture's one back first.
  player_->SetMixer(mixer_.get());
}

}  // namespace
