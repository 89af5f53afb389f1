// The game window's sound objects: made at creation (with the question when
// there is no sound device), released in the frame update when their sound
// has ended, and the music stopped when the window goes.
#include <vector>

#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/api/MessageBox.h"
#include "sound/AudioSystem.h"
#include "sound/CdAudioPlayer.h"
#include "sound/MixerVolume.h"
#include "sound/SoundManager.h"
#include "support/SoundTestKit.h"
#include "window/GameWndFixture.h"

namespace {

// A 48 kHz mono sound of a constant level and the given length in a slot.
void LoadConstantSound(CSoundManager& sound, int slot, DWORD ms) {
  const WAVEFORMATEX format = MakePcmFormat(48000, 1, 16);
  const std::vector<BYTE> pcm = ConstantPcm16(48 * ms, 1, 8000);
  ASSERT_TRUE(sound.CreateSlotFromPcm(slot, &format, pcm.data(), static_cast<DWORD>(pcm.size())));
}

}  // namespace

TEST_F(GameWndTest, CreatesTheSoundObjectsWithTheWindow) {
  CGameWnd& wnd = OpenWindow();
  ASSERT_NE(wnd.GetAudio(), nullptr);
  EXPECT_EQ(wnd.GetAudio()->GetStatus(), 0);
  ASSERT_NE(wnd.GetSoundManager(), nullptr);
  EXPECT_TRUE(wnd.GetSoundManager()->HasDevice());
  EXPECT_NE(wnd.GetCdPlayer(), nullptr);
  EXPECT_NE(wnd.GetMixer(), nullptr);
  EXPECT_TRUE(platform_.MessageBoxes().Records().empty());
  EXPECT_TRUE(platform_.Audio().IsOpen());
}

TEST_F(GameWndTest, WithoutASoundDeviceThePlayerIsAskedWhetherToGoOn) {
  struct Case {
    CHeadlessMessageBoxes::Policy answer;
    bool opens;
  } cases[] = {{CHeadlessMessageBoxes::Policy::Yes, true}, {CHeadlessMessageBoxes::Policy::No, false}};
  for (const Case& c : cases) {
    platform_.Audio().SetDevicePresent(false);
    platform_.MessageBoxes().ClearRecords();
    platform_.MessageBoxes().SetPolicy(c.answer);
    ASSERT_EQ(TryOpenWindow(), c.opens);
    const auto& boxes = platform_.MessageBoxes().Records();
    ASSERT_EQ(boxes.size(), 1u);
    // The manager's status 1 (no device) and the low word of the device's answer.
    EXPECT_EQ(boxes[0].request.text, std::string(g_languageTable.noDirectSound) + " ( CODE = 1:78 )");
    EXPECT_EQ(boxes[0].request.caption, "Warning");
    EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_YESNO));
    if (c.opens) {
      EXPECT_EQ(g_gameWnd->GetSoundManager(), nullptr);
      EXPECT_EQ(app_->voiceOn, 0u);
      EXPECT_EQ(app_->seOn, 0u);
      EXPECT_EQ(app_->musicOn, 1u);
    }
    delete g_gameWnd;
    g_gameWnd = nullptr;
  }
}

TEST_F(GameWndTest, TheFrameUpdateFreesEffectSlotsWhoseSoundEnded) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  CSoundManager& sound = *wnd.GetSoundManager();
  CScenarioInterpreter& interpreter = *wnd.GetInterpreter();
  LoadConstantSound(sound, 3, 50);
  LoadConstantSound(sound, 4, 50);
  sound.Play(3, 0, 0);
  interpreter.SetSoundSlotState(3, 4);  // played once: freed at its end
  sound.Play(4, 0, 0);
  interpreter.SetSoundSlotState(4, 1);  // only loaded as far as the script knows: kept
  interpreter.SetSoundSlotState(33, 2);  // no music plays
  wnd.FrameUpdate(timeGetTime());
  EXPECT_EQ(interpreter.GetSoundSlotState(3), 4);
  EXPECT_EQ(interpreter.GetSoundSlotState(33), 0);
  Sleep(60);
  wnd.FrameUpdate(timeGetTime());
  EXPECT_EQ(interpreter.GetSoundSlotState(3), 0);
  EXPECT_EQ(interpreter.GetSoundSlotState(4), 1);
}

TEST_F(GameWndTest, AVoiceThatEndedLeavesItsSlotLoaded) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  CSoundManager& sound = *wnd.GetSoundManager();
  CScenarioInterpreter& interpreter = *wnd.GetInterpreter();
  LoadConstantSound(sound, CSoundManager::kVoiceSlot, 30);
  sound.Play(CSoundManager::kVoiceSlot, 0, 0);
  interpreter.SetVoiceState(1);
  interpreter.SetSoundSlotState(CSoundManager::kVoiceSlot, 2);
  wnd.FrameUpdate(timeGetTime());
  EXPECT_EQ(interpreter.GetVoiceState(), 1);
  Sleep(40);
  wnd.FrameUpdate(timeGetTime());
  EXPECT_EQ(interpreter.GetVoiceState(), 0);
  EXPECT_EQ(interpreter.GetSoundSlotState(CSoundManager::kVoiceSlot), 1);
}
