/*
 * Plays a looping buffer through the DirectSound interface on an SDL output and waits for a
 * position event and a moving play cursor. Nothing here advances the mix, so both can only come
 * from the audio thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/api/DirectSound.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace {

// Runs on SDL's dummy driver: no sound card is needed, yet the audio thread
// pulls the mix in real time as a device would.
TEST(SdlAudioOutput, TheDeviceThreadPullsTheMix) {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  CSdlAudioOutput output;
  SetAudioOutput(&output);
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  ASSERT_EQ(device->SetCooperativeLevel(reinterpret_cast<HWND>(0x1000), DSSCL_PRIORITY), DS_OK);

  const WAVEFORMATEX format = MakePcmFormat(22050, 2, 16);
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE_FULL, DSBCAPS_CTRLPOSITIONNOTIFY, format.nAvgBytesPerSec, 0, &format};
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  IDirectSoundNotify* notify = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
  CEvent passed(true, false);
  // 100 frames of 4 bytes are byte 400 of the one-second buffer, reached after about 4.5 ms of
  // play.
  const DSBPOSITIONNOTIFY position{format.nBlockAlign * 100u, &passed};
  ASSERT_EQ(notify->SetNotificationPositions(1, &position), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

  EXPECT_TRUE(passed.Wait(5000));
  DWORD play = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (play == 0 && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(play, 0u);

  notify->Release();
  buffer->Release();
  device->Release();
  // The output is a local object, so it is unregistered before it goes out of scope.
  SetAudioOutput(nullptr);
}

}  // namespace
