/*
 * Steps the headless audio output by hand and checks how many frames it mixes, what they contain
 * and when position notifications fire. Each AdvanceTo call takes an absolute time in milliseconds
 * and produces the sound up to it, so the results do not depend on real time. One test counts
 * frames across long runs and a clock wrap. The other runs a second thread that waits on
 * notification events while the main thread drives the mix.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/api/DirectSound.h"
#include "support/SoundTestKit.h"

namespace {

// Fills the whole buffer with one constant level and starts it looping. A constant signal has an
// RMS equal to its level, so tests can compare exactly. The caller owns the returned buffer and
// must release it.
IDirectSoundBuffer* MakeLoopingBuffer(IDirectSound* device, const WAVEFORMATEX& format, DWORD bytes, int16_t level) {
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE_FULL, DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME, bytes, 0, &format};
  IDirectSoundBuffer* buffer = nullptr;
  EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  void* p = nullptr;
  DWORD n = 0;
  EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  const std::vector<BYTE> pcm = ConstantPcm16(n / format.nBlockAlign, format.nChannels, level);
  std::memcpy(p, pcm.data(), pcm.size());
  EXPECT_EQ(buffer->Unlock(p, n, nullptr, 0), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  return buffer;
}

TEST(HeadlessAudio, TheClockDrivesTheMixFrameExactly) {
  // At 44100 Hz ten milliseconds are 441 frames, each with two samples.
  HeadlessAudioScope sound(44100);
  // Before any device exists the time is kept as silence.
  for (DWORD ms = 1; ms <= 10; ++ms) sound.audio.AdvanceTo(ms);
  EXPECT_EQ(sound.audio.Captured().size(), 441u * 2);

  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  EXPECT_TRUE(sound.audio.IsOpen());
  ASSERT_EQ(device->SetCooperativeLevel(TestWindow(), DSSCL_PRIORITY), DS_OK);
  // 88200 bytes of 16-bit mono are exactly one second at this rate, so the play cursor is back at
  // 0 after 1000 ms.
  IDirectSoundBuffer* b = MakeLoopingBuffer(device, MakePcmFormat(44100, 1, 16), 88200, 1200);
  // Drops the silence recorded so far, so that the next capture holds just the second being
  // measured.
  sound.audio.TakeCaptured();
  for (DWORD ms = 11; ms <= 1010; ++ms) sound.audio.AdvanceTo(ms);  // 44.1 frames a millisecond
  std::vector<int16_t> second = sound.audio.TakeCaptured();
  // A single step cannot hold 44.1 frames, so the fractions must carry over to add up to 44100.
  EXPECT_EQ(second.size(), 44100u * 2);
  EXPECT_EQ(ChannelRms(second, 0), 1200.0);
  DWORD play = 0;
  ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 88200u % 88200);

  // The clock wraps as a 32-bit count of milliseconds.
  CHeadlessAudio wrapping(1000);
  wrapping.AdvanceTo(0xFFFFFFF0u);
  // Capturing begins after the jump to the start time. From 0xFFFFFFF0 to 0x10 is 0x20 = 32 ms
  // across the wrap, and 1000 Hz gives one frame for each.
  wrapping.SetCapturing(true);
  wrapping.AdvanceTo(0x10u);
  EXPECT_EQ(wrapping.Captured().size(), 0x20u * 2);

  b->Release();
  device->Release();
  EXPECT_FALSE(sound.audio.IsOpen());  // the last release closes the output
}

// A streaming consumer: a thread that waits for the notification events,
// notes where the play cursor stood when it woke, and clears the event. The
// headless mix waits for it, so it always wakes at the same point.
TEST(HeadlessAudio, NotifiedConsumersRunAtThePointTheMixPassed) {
  HeadlessAudioScope sound;
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  ASSERT_EQ(device->SetCooperativeLevel(TestWindow(), DSSCL_PRIORITY), DS_OK);
  const WAVEFORMATEX format = MakePcmFormat(22050, 2, 16);
  // 5512 frames of 4 bytes are 22048 bytes, so the ring holds 88192.
  const DWORD quarter = 5512 * format.nBlockAlign;  // a ring of four quarter seconds
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE_FULL, DSBCAPS_CTRLPOSITIONNOTIFY, quarter * 4, 0, &format};
  IDirectSoundBuffer* ring = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &ring, nullptr), DS_OK);
  IDirectSoundNotify* notify = nullptr;
  ASSERT_EQ(ring->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
  CEvent q0(true, false), q1(true, false), q2(true, false), q3(true, false);
  CEvent* events[] = {&q0, &q1, &q2, &q3};
  DSBPOSITIONNOTIFY positions[4];
  // Each position is the last frame of its quarter: 22048 - 4 = 22044 for the first.
  for (DWORD q = 0; q < 4; ++q) positions[q] = {(q + 1) * quarter - format.nBlockAlign, events[q]};
  ASSERT_EQ(notify->SetNotificationPositions(4, positions), DS_OK);

  CEvent quit(true, false);
  CEvent* waited[] = {&q0, &q1, &q2, &q3, &quit};
  // Needs no lock: only the consumer writes to it, and the main thread reads it after the join.
  std::vector<std::pair<int, DWORD>> wakes;
  std::atomic<bool> ready{false};
  std::thread consumer([&] {
    ready = true;
    for (;;) {
      const int e = CEvent::WaitAny(waited, INFINITE);
      // Index 4 is quit, the last entry of waited.
      if (e == 4) return;
      DWORD play = 0;
      ring->GetCurrentPosition(&play, nullptr);
      wakes.emplace_back(e, play);
      events[e]->Reset();
    }
  });
  while (!ready || !q0.HasBeenWaitedOn()) std::this_thread::yield();

  // Play starts only once the consumer is known to be waiting, so the first notification finds it
  // ready.
  ASSERT_EQ(ring->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // 2000 ms are 44100 frames or 176400 bytes, just past two rings of 88192, hence eight wakes.
  for (DWORD ms = 1; ms <= 2000; ++ms) sound.audio.AdvanceTo(ms);  // twice round the ring
  quit.Set();
  consumer.join();

  ASSERT_EQ(wakes.size(), 8u);
  // Integer division gives 22 frames, and one more allows for rounding: 22 * 4 + 4 = 92 bytes.
  const DWORD chunk = 48 * 22050 / 48000 * format.nBlockAlign + format.nBlockAlign;  // one millisecond of mix
  for (size_t i = 0; i < wakes.size(); ++i) {
    const DWORD q = i % 4;
    EXPECT_EQ(wakes[i].first, static_cast<int>(q));
    const DWORD end = (q + 1) * quarter % (quarter * 4);
    // The distance from the quarter's end to the cursor, around the ring. Adding the ring size
    // first keeps the unsigned subtraction from going below zero.
    const DWORD after = (wakes[i].second + quarter * 4 - end) % (quarter * 4);
    EXPECT_LT(after, chunk) << "wake " << i << " at " << wakes[i].second;
  }
  notify->Release();
  ring->Release();
  device->Release();
}

}  // namespace
