/*
 * Plays sound buffers without a sound card and checks the mixed samples, cursors and status flags.
 * A test fills a buffer through Lock and Unlock, starts it, and calls sound.Mix, which renders the
 * given number of milliseconds and returns them. Playback moves only as the tests render, so every
 * position can be worked out exactly. The mix is interleaved stereo at 48 kHz: 48 frames a
 * millisecond, with the left sample of frame n at index 2n. Cursors and offsets count bytes of the
 * buffer instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/api/DirectSound.h"
#include "support/SoundTestKit.h"

namespace {

constexpr DWORD kPlainFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;

// Holds a device at priority level and a list of the buffers made on it. TearDown releases what is
// in the list and then the device, while the audio output, a member, is still alive.
class SoundBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    ASSERT_EQ(device->SetCooperativeLevel(TestWindow(), DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    for (IDirectSoundBuffer* b : buffers) b->Release();
    if (device) device->Release();
  }

  // Makes a buffer exactly as large as pcm and fills it. The list owns the result, so a test that
  // releases one itself must first take it out. Returns null, with the failure recorded, when
  // creation fails.
  IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<BYTE>& pcm, DWORD flags = kPlainFlags) {
    DSBUFFERDESC desc;
    desc.dwSize = DSBUFFERDESC_SIZE_SHORT;
    desc.dwFlags = flags;
    desc.dwBufferBytes = static_cast<DWORD>(pcm.size());
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) return nullptr;
    Write(buffer, 0, pcm);
    buffers.push_back(buffer);
    return buffer;
  }

  IDirectSoundBuffer* Duplicate(IDirectSoundBuffer* original) {
    IDirectSoundBuffer* copy = nullptr;
    EXPECT_EQ(device->DuplicateSoundBuffer(original, &copy), DS_OK);
    if (copy) buffers.push_back(copy);
    return copy;
  }

  // A range that runs past the end comes back in two parts, so n2 bytes continue where the first
  // n1 stopped. It returns void because ASSERT_EQ needs that; a failed assertion leaves this
  // function but not the calling test.
  static void Write(IDirectSoundBuffer* buffer, DWORD offset, const std::vector<BYTE>& bytes) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    ASSERT_EQ(buffer->Lock(offset, static_cast<DWORD>(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, bytes.data(), n1);
    if (p2) std::memcpy(p2, bytes.data() + n1, n2);
    ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  }

  static DWORD PlayCursor(IDirectSoundBuffer* buffer) {
    DWORD play = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    return play;
  }

  static DWORD Status(IDirectSoundBuffer* buffer) {
    DWORD status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
  }

  HeadlessAudioScope sound;
  IDirectSound* device = nullptr;
  std::vector<IDirectSoundBuffer*> buffers;
};

// This rate equals the output's, so one buffer frame becomes one output frame without resampling,
// and each frame is 2 bytes.
const WAVEFORMATEX kMono48k = MakePcmFormat(48000, 1, 16);

TEST(SoundDevice, NeedsAnAudioOutput) {
  // A non-null start value shows that the failed call clears the pointer.
  IDirectSound* device = reinterpret_cast<IDirectSound*>(1);
  SetAudioOutput(nullptr);
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);

  CHeadlessAudio absent;
  absent.SetDevicePresent(false);
  SetAudioOutput(&absent);
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
  // The output is a local, so it is deregistered before it goes out of scope.
  SetAudioOutput(nullptr);
}

TEST(SoundDevice, BuffersNeedACooperativeLevelOnAWindow) {
  HeadlessAudioScope sound;
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  const WAVEFORMATEX format = MakePcmFormat(22050, 2, 16);
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE_SHORT, 0, 4000, 0, &format};
  IDirectSoundBuffer* buffer = nullptr;
  // The same description succeeds below once a level is set, so only the missing level is at fault
  // here.
  EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_PRIOLEVELNEEDED);
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
  EXPECT_EQ(device->SetCooperativeLevel(TestWindow(), DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  ASSERT_NE(buffer, nullptr);
  buffer->Release();
  device->Release();
}

TEST_F(SoundBufferTest, RefusesMalformedDescriptions) {
  WAVEFORMATEX pcm = MakePcmFormat(22050, 2, 16);
  WAVEFORMATEX adpcm = pcm;
  adpcm.wFormatTag = 17;
  WAVEFORMATEX threeChannels = MakePcmFormat(22050, 3, 16);
  WAVEFORMATEX bits24 = MakePcmFormat(22050, 2, 24);
  WAVEFORMATEX badAlign = pcm;
  // Two channels of 16 bits make 4 bytes a frame, which contradicts an alignment of 2.
  badAlign.nBlockAlign = 2;
  struct Case {
    DWORD size;
    DWORD flags;
    DWORD bytes;
    const WAVEFORMATEX* format;
    HRESULT expected;
  };
  // The cases fall into three groups: a wrong structure size, byte count or missing format, then
  // formats that cannot be played, then primary buffers, which may bring neither a size nor a
  // format.
  const Case cases[] = {
      {24, 0, 4000, &pcm, DSERR_INVALIDPARAM},
      {DSBUFFERDESC_SIZE_FULL, 0, 3, &pcm, DSERR_INVALIDPARAM},
      {DSBUFFERDESC_SIZE_FULL, 0, DSBSIZE_MAX + 1, &pcm, DSERR_INVALIDPARAM},
      {DSBUFFERDESC_SIZE_SHORT, 0, 4000, nullptr, DSERR_INVALIDPARAM},
      {DSBUFFERDESC_SIZE_SHORT, 0, 4000, &adpcm, DSERR_BADFORMAT},
      {DSBUFFERDESC_SIZE_SHORT, 0, 4000, &threeChannels, DSERR_BADFORMAT},
      {DSBUFFERDESC_SIZE_SHORT, 0, 4000, &bits24, DSERR_BADFORMAT},
      {DSBUFFERDESC_SIZE_SHORT, 0, 4000, &badAlign, DSERR_BADFORMAT},
      {DSBUFFERDESC_SIZE_SHORT, DSBCAPS_PRIMARYBUFFER, 4000, nullptr, DSERR_INVALIDPARAM},
      {DSBUFFERDESC_SIZE_SHORT, DSBCAPS_PRIMARYBUFFER, 0, &pcm, DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    DSBUFFERDESC desc{c.size, c.flags, c.bytes, 0, c.format};
    IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.size << " " << c.bytes;
    EXPECT_EQ(buffer, nullptr);
  }
}

TEST_F(SoundBufferTest, PrimaryBufferTakesAFormatAtPriorityLevelAndPlaysOnlyLooping) {
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE_SHORT, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  buffers.push_back(primary);

  const WAVEFORMATEX wanted = MakePcmFormat(44100, 2, 16);
  EXPECT_EQ(primary->SetFormat(&wanted), DS_OK);
  WAVEFORMATEX got;
  DWORD written = 0;
  EXPECT_EQ(primary->GetFormat(&got, sizeof got, &written), DS_OK);
  EXPECT_EQ(written, sizeof(WAVEFORMATEX));
  EXPECT_EQ(got.nSamplesPerSec, 44100u);
  // 44100 frames of 4 bytes each make 176400 bytes a second.
  EXPECT_EQ(got.nAvgBytesPerSec, 176400u);

  EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(primary), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

  // The level is checked at each SetFormat call, so lowering it affects a primary buffer that
  // already exists.
  ASSERT_EQ(device->SetCooperativeLevel(TestWindow(), DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&wanted), DSERR_PRIOLEVELNEEDED);
}

TEST_F(SoundBufferTest, PlaysOnceAndStopsBackAtTheStart) {
  IDirectSoundBuffer* b = Make(kMono48k, ConstantPcm16(4800, 1, 1000));  // 100 ms
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);

  std::vector<int16_t> first = sound.Mix(50);
  // 50 ms are 2400 frames, or 4800 bytes: half of the buffer.
  EXPECT_EQ(PlayCursor(b), 2400u * 2);
  EXPECT_EQ(first[0], 1000);
  // The last sample belongs to the right channel, so a mono buffer is heard on both sides.
  EXPECT_EQ(first.back(), 1000);

  // Only 50 of these 60 ms still hold sound, so the buffer ends in the middle of the mix.
  std::vector<int16_t> rest = sound.Mix(60);
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(PlayCursor(b), 0u);
  EXPECT_EQ(rest[2 * 2399], 1000);  // the last frame of the sound
  EXPECT_EQ(rest[2 * 2400], 0);     // and silence after it
  EXPECT_EQ(ChannelRms(rest, 0, 2400), 0.0);
}

TEST_F(SoundBufferTest, LoopingWrapsAndStopKeepsThePosition) {
  IDirectSoundBuffer* b = Make(kMono48k, ConstantPcm16(4800, 1, 1000));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  std::vector<int16_t> mixed = sound.Mix(250);
  // 250 ms are 12000 frames: two rounds of 4800 and 2400 more.
  EXPECT_EQ(PlayCursor(b), 2400u * 2);
  EXPECT_EQ(ChannelRms(mixed, 0), 1000.0);

  ASSERT_EQ(b->Stop(), DS_OK);
  EXPECT_EQ(Status(b), 0u);
  // Rendering while the buffer is stopped must not move its cursor.
  sound.Mix(20);
  EXPECT_EQ(PlayCursor(b), 2400u * 2);

  // Playing again goes on from there; SetCurrentPosition moves it.
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  sound.Mix(10);
  // 10 ms add 480 frames to the 2400 where it stopped.
  EXPECT_EQ(PlayCursor(b), 2880u * 2);
  EXPECT_EQ(b->SetCurrentPosition(101), DS_OK);
  EXPECT_EQ(PlayCursor(b), 100u);  // rounded down to a whole frame
  // The buffer is 9600 bytes long, so 9599 is the last valid offset.
  EXPECT_EQ(b->SetCurrentPosition(9600), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, PlayOnAPlayingBufferChangesOnlyItsLoopingFlag) {
  IDirectSoundBuffer* b = Make(kMono48k, ConstantPcm16(4800, 1, 1000));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // 7200 frames are one round and a half, leaving the cursor at frame 2400.
  sound.Mix(150);
  ASSERT_EQ(PlayCursor(b), 2400u * 2);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(PlayCursor(b), 2400u * 2);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
  // With looping off, the remaining 2400 frames play out and the sound ends there instead of
  // wrapping.
  std::vector<int16_t> rest = sound.Mix(60);
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(rest[2 * 2399], 1000);
  EXPECT_EQ(rest[2 * 2400], 0);
}

TEST_F(SoundBufferTest, VolumeScalesTheMixInHundredthsOfADecibel) {
  const LONG volumes[] = {0, -600, -2000, -4500, -9999, DSBVOLUME_MIN};
  // The second format also goes through resampling and has two channels; the gain must come out
  // the same.
  const WAVEFORMATEX formats[] = {kMono48k, MakePcmFormat(22050, 2, 16)};
  for (const WAVEFORMATEX& format : formats) {
    IDirectSoundBuffer* b = Make(format, ConstantPcm16(format.nSamplesPerSec, format.nChannels, 20000));
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    for (LONG volume : volumes) {
      ASSERT_EQ(b->SetVolume(volume), DS_OK);
      LONG read = 1;
      EXPECT_EQ(b->GetVolume(&read), DS_OK);
      EXPECT_EQ(read, volume);
      std::vector<int16_t> mixed = sound.Mix(20);
      // A volume of -2000 is -20 dB, a factor of 0.1, so a level of 20000 should measure 2000.
      const double expected = 20000 * GainOfHundredthsDb(volume);
      EXPECT_NEAR(ChannelRms(mixed, 0), expected, 1.0) << volume << " at " << format.nSamplesPerSec;
      EXPECT_NEAR(ChannelRms(mixed, 1), expected, 1.0);
    }
    // A buffer left playing would add to the levels measured for the next format.
    b->Stop();
  }
  IDirectSoundBuffer* b = buffers.front();
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  // The flags lack DSBCAPS_CTRLVOLUME, so even a volume within range is refused.
  IDirectSoundBuffer* fixed = Make(kMono48k, ConstantPcm16(100, 1, 0), DSBCAPS_LOCSOFTWARE);
  EXPECT_EQ(fixed->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

TEST_F(SoundBufferTest, ResamplesToTheOutputRate) {
  const DWORD rate = 22050;
  IDirectSoundBuffer* b = Make(MakePcmFormat(rate, 1, 16), SinePcm16(rate * 2, rate, 441, 10000));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::vector<int16_t> mixed = sound.Mix(1000);
  EXPECT_EQ(PlayCursor(b), rate * 2);  // one second of the buffer's own frames
  // The RMS of a sine is its amplitude divided by the square root of 2, here about 7071.
  EXPECT_NEAR(ChannelRms(mixed, 0), 10000 / std::sqrt(2.0), 40);
  // 441 Hz at 48 kHz: the wave crosses zero upward every 48000 / 441 frames.
  int upward = 0;
  for (size_t i = 1; i < mixed.size() / 2; ++i) upward += mixed[2 * (i - 1)] < 0 && mixed[2 * i] >= 0;
  // The second may begin or end within a wave, so one crossing more or less is accepted.
  EXPECT_NEAR(upward, 441, 1);
}

TEST_F(SoundBufferTest, EightBitStereoKeepsItsChannels) {
  std::vector<BYTE> pcm;
  // 8-bit samples are unsigned around 128: 192 becomes 16384 and 96 becomes -8192. The different
  // signs would reveal swapped or blended channels.
  for (int i = 0; i < 480; ++i) {
    pcm.push_back(128 + 64);  // left: +64 << 8
    pcm.push_back(128 - 32);  // right: -32 << 8
  }
  IDirectSoundBuffer* b = Make(MakePcmFormat(48000, 2, 8), pcm);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::vector<int16_t> mixed = sound.Mix(10);
  EXPECT_EQ(mixed[0], 64 * 256);
  EXPECT_EQ(mixed[1], -32 * 256);
}

TEST_F(SoundBufferTest, DuplicatesShareTheDataButPlayOnTheirOwn) {
  IDirectSoundBuffer* original = Make(kMono48k, ConstantPcm16(4800, 1, 1000));
  ASSERT_EQ(original->SetVolume(-2000), DS_OK);
  ASSERT_EQ(original->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  sound.Mix(30);
  IDirectSoundBuffer* copy = Duplicate(original);
  ASSERT_NE(copy, nullptr);
  LONG volume = 1;
  ASSERT_EQ(copy->GetVolume(&volume), DS_OK);
  // The original is at -2000, looping and 30 ms in; the copy takes over none of that.
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(Status(copy), 0u);
  EXPECT_EQ(PlayCursor(copy), 0u);

  // Data written through the original sounds in the copy.
  Write(original, 0, ConstantPcm16(4800, 1, 3000));
  ASSERT_EQ(original->SetVolume(0), DS_OK);
  ASSERT_EQ(copy->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::vector<int16_t> both = sound.Mix(20);
  // Both buffers now read 3000 at full volume, and the mix adds them.
  EXPECT_EQ(both[0], 6000);
  // The original has played 30 and then 20 ms, 1440 and 960 frames, while the copy has played only
  // the last 20.
  EXPECT_EQ(PlayCursor(original), (1440u + 960u) * 2);
  EXPECT_EQ(PlayCursor(copy), 960u * 2);

  // The copy outlives the original's release and keeps the data.
  original->Stop();
  // The buffer leaves the list first, or TearDown would release it a second time.
  std::erase(buffers, original);
  original->Release();
  std::vector<int16_t> alone = sound.Mix(10);
  EXPECT_EQ(alone[0], 3000);

  IDirectSoundBuffer* none = nullptr;
  EXPECT_EQ(device->DuplicateSoundBuffer(nullptr, &none), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, LockSplitsAtTheEndAndWritesBackAtUnlock) {
  IDirectSoundBuffer* b = Make(kMono48k, ConstantPcm16(50, 1, 0));  // 100 bytes
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  // 80 + 40 runs 20 bytes past the end of 100, so the second part covers the first 20 bytes of the
  // buffer.
  ASSERT_EQ(b->Lock(80, 40, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 20u);
  EXPECT_EQ(n2, 20u);
  ASSERT_NE(p2, nullptr);
  const std::vector<BYTE> level = ConstantPcm16(20, 1, 500);
  std::memcpy(p1, level.data(), 20);
  std::memcpy(p2, level.data(), 20);

  // Nothing is heard before the unlock.
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(ChannelRms(sound.Mix(1), 0), 0.0);
  // Only the bytes the caller says it wrote go back: 10 of the first part.
  ASSERT_EQ(b->Unlock(p1, 10, p2, 20), DS_OK);
  b->Stop();
  // Stop keeps the position, so the buffer must be rewound for frame 0 to come first in the mix.
  ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> mixed = sound.Mix(2);
  std::vector<int16_t> left;
  for (size_t i = 0; i < 50; ++i) left.push_back(mixed[2 * i]);
  for (size_t i = 0; i < 50; ++i) {
    // The first part began at byte 80, frame 40, and its 10 returned bytes cover frames 40 to 44.
    // The second part's 20 bytes cover frames 0 to 9.
    const bool written = i < 10 || (i >= 40 && i < 45);
    EXPECT_EQ(left[i], written ? 500 : 0) << "frame " << i;
  }

  EXPECT_EQ(b->Unlock(p1, 10, p2, 20), DSERR_INVALIDPARAM);  // already unlocked
  // Offset 100 is the first one past the end, and the next call asks for one byte more than the
  // buffer holds.
  EXPECT_EQ(b->Lock(100, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 101, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);

  // The whole buffer, from an offset, wraps too; without a second pointer
  // only the part up to the end is given.
  ASSERT_EQ(b->Lock(60, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1 + n2, 100u);
  // Zero lengths write nothing back but still end the lock, so the next one can be taken.
  ASSERT_EQ(b->Unlock(p1, 0, p2, 0), DS_OK);
  ASSERT_EQ(b->Lock(60, 80, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(n1, 40u);
  ASSERT_EQ(b->Unlock(p1, 0, nullptr, 0), DS_OK);
}

TEST_F(SoundBufferTest, WriteCursorRunsAheadOfThePlayCursorWhilePlaying) {
  IDirectSoundBuffer* b = Make(kMono48k, ConstantPcm16(4800, 1, 0));
  DWORD play = 1;
  DWORD write = 1;
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(play, 0u);
  // A stopped buffer reports both cursors at the same place.
  EXPECT_EQ(write, 0u);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  sound.Mix(10);
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(play, 960u);
  EXPECT_EQ(write, 960u + 48 * 2);  // one output block ahead

  void* p1 = nullptr;
  DWORD n1 = 0;
  // The flag replaces the offset of 0 by the write cursor, byte 1056 or frame 528.
  ASSERT_EQ(b->Lock(0, 10, &p1, &n1, nullptr, nullptr, DSBLOCK_FROMWRITECURSOR), DS_OK);
  const std::vector<BYTE> mark = ConstantPcm16(5, 1, 777);
  std::memcpy(p1, mark.data(), 10);
  ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
  std::vector<int16_t> mixed = sound.Mix(2);
  // The next mix starts at frame 480, so frame 528 is the 48th after it and the one before is
  // still silent.
  EXPECT_EQ(mixed[2 * 47], 0);
  EXPECT_EQ(mixed[2 * 48], 777);
}

TEST_F(SoundBufferTest, NotificationsAreSignalledAsTheMixPassesThem) {
  IDirectSoundBuffer* b = Make(kMono48k, ConstantPcm16(4800, 1, 0));
  IDirectSoundNotify* notify = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
  CEvent first(true, false);
  CEvent second(true, false);
  // Positions are byte offsets, so frames 1000 and 3000 are doubled.
  const DSBPOSITIONNOTIFY positions[] = {{1000 * 2, &first}, {3000 * 2, &second}};
  ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);

  sound.Mix(50);  // stopped buffers pass nothing
  EXPECT_FALSE(first.IsSet());
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  sound.audio.RenderFrames(1000);
  EXPECT_FALSE(first.IsSet());
  // The first 1000 frames are numbers 0 to 999. The event comes with frame 1000 itself, the next
  // one rendered.
  sound.audio.RenderFrames(1);
  EXPECT_TRUE(first.IsSet());
  EXPECT_FALSE(second.IsSet());
  sound.audio.RenderFrames(2000);
  EXPECT_TRUE(second.IsSet());

  // Once around the loop both come again.
  first.Reset();
  second.Reset();
  // Playback stands at frame 3001. A full round wraps past 1000 and ends just after 3000, so both
  // positions are met exactly once.
  sound.audio.RenderFrames(4800);
  EXPECT_TRUE(first.IsSet());
  EXPECT_TRUE(second.IsSet());

  EXPECT_EQ(notify->SetNotificationPositions(2, positions), DSERR_INVALIDCALL);  // while playing
  b->Stop();
  const DSBPOSITIONNOTIFY outside[] = {{9600, &first}};
  EXPECT_EQ(notify->SetNotificationPositions(1, outside), DSERR_INVALIDPARAM);
  // The notify interface holds its own reference, released apart from the buffer's.
  notify->Release();

  // Without DSBCAPS_CTRLPOSITIONNOTIFY the buffer does not offer the interface at all, and the
  // pointer is cleared.
  IDirectSoundBuffer* plain = Make(kMono48k, ConstantPcm16(100, 1, 0), DSBCAPS_CTRLVOLUME);
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, &none), DSERR_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(SoundBufferTest, OnlyStickyBuffersSoundWhileTheWindowIsInactive) {
  IDirectSoundBuffer* plain = Make(kMono48k, ConstantPcm16(4800, 1, 1000));
  IDirectSoundBuffer* sticky = Make(kMono48k, ConstantPcm16(4800, 1, 300), kPlainFlags | DSBCAPS_STICKYFOCUS);
  ASSERT_EQ(plain->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(sticky->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Both buffers are heard while the device's window has the focus: 1000 + 300.
  EXPECT_EQ(sound.Mix(10)[0], 1300);

  SetSoundFocusWindow(nullptr);
  std::vector<int16_t> inactive = sound.Mix(10);
  EXPECT_EQ(inactive[0], 300);
  EXPECT_EQ(inactive.back(), 300);
  // The cursor went on through the silent 10 ms: 20 ms in all, or 960 frames.
  EXPECT_EQ(PlayCursor(plain), 960u * 2);  // silent, not paused
  EXPECT_EQ(Status(plain), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

  // Focus must be on the window given to SetCooperativeLevel, so this one leaves the plain buffer
  // silent.
  SetSoundFocusWindow(reinterpret_cast<HWND>(0x2000));  // another window of the program
  EXPECT_EQ(sound.Mix(10)[0], 300);
  SetSoundFocusWindow(TestWindow());
  // The plain buffer is heard again without another Play.
  EXPECT_EQ(sound.Mix(10)[0], 1300);
}

}  // namespace
