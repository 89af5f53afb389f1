// A sound manager on the headless backend: the virtual clock drives the mix,
// an application object holds the category settings, and a host records what
// the manager tells the interpreter.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/api/Clock.h"
#include "platform/api/ProgramFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/AttenuationTable.h"
#include "sound/SoundManager.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

class RecordingSoundHost : public CSoundHost {
 public:
  bool IsVoiceResumeWaitSet() override { return voiceResumeWait; }
  void ClearVoiceResumeWait() override { voiceResumeWait = false; }
  bool IsSettingsSheetOpen() override { return settingsSheetOpen; }
  void SetSoundSlotState(int slot, BYTE state) override { slotStates[slot] = state; }

  bool voiceResumeWait = false;
  bool settingsSheetOpen = false;
  std::map<int, BYTE> slotStates;
};

class SoundManagerTest : public ::testing::Test {
 protected:
  static constexpr int16_t kFullLevel = 20000;
  static constexpr DWORD kRate = 48000;

  void SetUp() override {
    SetProgramFolder(program_.str());
    platform_.MessageBoxes().SetOutput(nullptr);
    platform_.Clock().SetObserver([this](DWORD now) { sound_.audio.AdvanceTo(now); });
    app_ = std::make_unique<CGameApp>();
    app_->seVolume = 180;
    app_->voiceVolume = 170;
    app_->musicVolume = 160;
    manager_ = std::make_unique<CSoundManager>();
    manager_->SetHost(&host_);
    ASSERT_EQ(manager_->Init(TestWindow(), nullptr, 0), 0);
  }
  void TearDown() override {
    manager_.reset();
    app_.reset();
    platform_.Clock().SetObserver(nullptr);
    SetProgramFolder("");
  }

  // A constant-level sound of the given length, 48 kHz mono, in a slot.
  void LoadConstant(int slot, DWORD ms, int16_t level = kFullLevel) {
    const WAVEFORMATEX format = MakePcmFormat(kRate, 1, 16);
    const std::vector<BYTE> pcm = ConstantPcm16(kRate * ms / 1000, 1, level);
    ASSERT_TRUE(manager_->CreateSlotFromPcm(slot, &format, pcm.data(), static_cast<DWORD>(pcm.size())));
  }

  // Runs the game loop for ms milliseconds: the clock moves (mixing as it
  // goes) and the fades tick once a millisecond. Returns the mix.
  std::vector<int16_t> RunFrames(DWORD ms) {
    sound_.audio.TakeCaptured();
    for (DWORD i = 0; i < ms; ++i) {
      platform_.Clock().Advance(1);
      manager_->FadeTick(timeGetTime());
    }
    return sound_.audio.TakeCaptured();
  }

  // The level the mix should have for a volume in hundredths of a decibel.
  static double ExpectedRms(LONG volume, int16_t level = kFullLevel) { return level * GainOfHundredthsDb(volume); }
  static LONG Table(int level) { return AttenuationTable()[level]; }

  TempFolder program_;
  CHeadlessPlatform platform_;
  HeadlessAudioScope sound_;
  std::unique_ptr<CGameApp> app_;
  RecordingSoundHost host_;
  std::unique_ptr<CSoundManager> manager_;
};
