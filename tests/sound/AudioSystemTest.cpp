/*
 * Loads sound files of several formats into slots of the audio system and checks the sound that
 * comes out by capturing the headless mix. Files are written to a temporary program folder and
 * read back through the archive, as the loader expects them. The platform clock drives the audio
 * output, so no real time passes: Run advances the clock and returns what was mixed meanwhile.
 * Tests that need a device call Init first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "archive/ArchiveFile.h"
#include "lib/AdpcmWaveWriter.h"
#include "lib/OggVorbisWriter.h"
#include "lib/WaveFile.h"
#include "platform/api/Clock.h"
#include "platform/api/ProgramFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/AudioSystem.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

namespace {

// A mono sine, rounded to the nearest sample; the amplitude must stay within 32767 for the cast to
// hold.
std::vector<int16_t> Tone(size_t frames, DWORD rate, double hz, double amplitude) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * M_PI * hz * i / rate)));
  }
  return samples;
}

std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<uint8_t> PcmWaveOf(const std::vector<int16_t>& samples, DWORD rate,
                               const std::vector<WaveChunk>& before = {}) {
  // The samples are copied byte for byte, which matches the WAVE layout on a little-endian
  // machine.
  std::vector<uint8_t> data(samples.size() * 2);
  std::memcpy(data.data(), samples.data(), data.size());
  return BuildWaveFile(MakePcmFormat(rate, 1, 16), data, before);
}

class AudioSystemTest : public ::testing::Test {
 protected:
  static constexpr DWORD kRate = 22050;
  static constexpr double kAmplitude = 10000;

  // The program folder is set before the application and audio objects are made. The observer
  // passes each clock change on to the audio output, which is why advancing the clock produces
  // sound.
  void SetUp() override {
    SetProgramFolder(folder_.str());
    platform_.MessageBoxes().SetOutput(nullptr);
    platform_.Clock().SetObserver([this](DWORD now) { sound_.audio.AdvanceTo(now); });
    app_ = std::make_unique<CGameApp>();
    audio_ = std::make_unique<CAudioSystem>();
  }
  // The audio system goes before the application object, and the observer is removed because it
  // captures this fixture.
  void TearDown() override {
    audio_.reset();
    app_.reset();
    platform_.Clock().SetObserver(nullptr);
    SetProgramFolder("");
  }

  void Init() {
    // Starts as a failure code, so S_OK afterwards shows that Init wrote it.
    HRESULT hr = -1;
    ASSERT_EQ(audio_->Init(TestWindow(), &hr), 0x00);
    EXPECT_EQ(hr, S_OK);
  }

  // Writes the file into the sound folder and loads it through the archive.
  int Load(const std::string& name, const std::vector<uint8_t>& bytes, int slot) {
    // Gives -1 when the folder cannot be opened or the file is not found, and otherwise the
    // loader's own result, 1 or 0, so a mistake in the test's setup is not taken for a refused
    // file.
    folder_.Write("SE/" + name, AsString(bytes));
    CArchiveFile archive;
    if (!archive.Open(folder_.SystemPath().c_str(), "SE")) return -1;
    if (!archive.Find(name.c_str(), true)) return -1;
    const int result = audio_->LoadSoundToSlot(&archive, static_cast<DWORD>(archive.GetLength()), slot);
    archive.CloseItem();
    return result;
  }

  std::vector<int16_t> Run(DWORD ms) {
    // Throws away what was captured earlier, so the result covers just these milliseconds: 20 ms
    // at 48000 Hz give 960 frames of two samples.
    sound_.audio.TakeCaptured();
    platform_.Clock().Advance(ms);
    return sound_.audio.TakeCaptured();
  }

  TempFolder folder_;
  CHeadlessPlatform platform_;
  HeadlessAudioScope sound_;
  std::unique_ptr<CGameApp> app_;
  std::unique_ptr<CAudioSystem> audio_;
};

TEST_F(AudioSystemTest, WithTheBuiltInCodecAudioIsComplete) {
  Init();
  EXPECT_EQ(audio_->GetStatus(), 0);
  EXPECT_TRUE(audio_->IsAdpcmAvailable());
  ASSERT_NE(audio_->GetManager(), nullptr);
  EXPECT_TRUE(audio_->GetManager()->HasDevice());
}

TEST_F(AudioSystemTest, WithoutASoundDeviceTheManagerIsDroppedAndLoadsDoNothing) {
  SetAudioOutput(nullptr);
  HRESULT hr = S_OK;
  // The manager's status 1 (no device) in the high nibble, no sound in the low one.
  EXPECT_EQ(audio_->Init(TestWindow(), &hr), 0x12);
  EXPECT_EQ(hr, DSERR_NODRIVER);
  EXPECT_EQ(audio_->GetManager(), nullptr);
  EXPECT_EQ(audio_->GetStatus(), 2);
  // The file is there and is found, so the 0 comes from the loader and not from the helper, which
  // would give -1.
  EXPECT_EQ(Load("A.WAV", PcmWaveOf(Tone(1000, kRate, 200, kAmplitude), kRate), 3), 0);
  EXPECT_EQ(audio_->LoadOggToSlot(nullptr, 3, nullptr, 0), 0);
}

// Every kind of sound file becomes a slot that plays its tone for its length.
TEST_F(AudioSystemTest, EachKindOfFileLoadsAndPlaysForItsLength) {
  Init();
  CSoundManager& manager = *audio_->GetManager();
  const std::vector<int16_t> tone = Tone(kRate * 3 / 10, kRate, 200, kAmplitude);  // 300 ms
  AdpcmWaveOptions adpcm;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"TONE.WAV", PcmWaveOf(tone, kRate)},
      {"IMA.WAV", BuildImaAdpcmWaveFile(tone, adpcm)},
      {"MS.WAV", BuildMsAdpcmWaveFile(tone, adpcm)},
      {"TONE.OGG", EncodeOggVorbis(tone, {kRate, 1, 0.5f})},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Load(c.name, c.file, 4), 1) << c.name;
    manager.SetVolume(4, 255);
    manager.Play(4, 0, 0);
    // The pieces add up to 290 ms, just short of the tone's 300, and the last 50 ms take it to
    // 340. A sine's RMS is its amplitude over the square root of 2, here about 7071; the margin of
    // 250 leaves room for what the lossy formats change.
    Run(50);
    EXPECT_NEAR(ChannelRms(Run(100), 0), kAmplitude / std::sqrt(2.0), 250) << c.name;
    EXPECT_TRUE(manager.IsPlaying(4)) << c.name;
    Run(140);
    EXPECT_TRUE(manager.IsPlaying(4)) << c.name;
    Run(50);  // ADPCM's last block and Vorbis's last frame round the length up a little
    EXPECT_FALSE(manager.IsPlaying(4)) << c.name;
  }
}

TEST_F(AudioSystemTest, APcmSlotReceivesExactlyTheDataChunk) {
  Init();
  constexpr DWORD kOutputRate = 48000;  // the headless output's: mixed sample for sample
  std::vector<int16_t> ramp(480);
  // Runs from -12000 to 11950 in steps of 50, so no two samples are equal and a shift by even one
  // sample shows.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 50 - 12000);
  // The extra 300-byte chunk shows that the loader finds the sample data by walking the chunks;
  // any of its 0x7F bytes in the mix would break the comparison.
  const std::vector<uint8_t> file = PcmWaveOf(ramp, kOutputRate, {{"LIST", std::vector<uint8_t>(300, 0x7F)}});
  ASSERT_EQ(Load("RAMP.WAV", file, 5), 1);
  CSoundManager& manager = *audio_->GetManager();
  manager.SetVolume(5, 255);
  manager.Play(5, 0, 0);
  const std::vector<int16_t> mix = Run(20);
  // The first 480 frames are the ramp and the other 480 must be silence; the mono sound reaches
  // both channels alike.
  ASSERT_EQ(mix.size(), 960u * 2);
  for (size_t i = 0; i < 960; ++i) {
    ASSERT_EQ(mix[2 * i], i < ramp.size() ? ramp[i] : 0) << i;
    ASSERT_EQ(mix[2 * i + 1], mix[2 * i]) << i;
  }
}

TEST_F(AudioSystemTest, FailedLoadsLeaveTheSlotAsTheirStepSays) {
  Init();
  CSoundManager& manager = *audio_->GetManager();
  const std::vector<uint8_t> good = PcmWaveOf(Tone(kRate, kRate, 200, kAmplitude), kRate);
  // Fills slot 6 with a good one-second sound, loads the bad file over it and tells whether the
  // slot still plays. Both kinds of failure return 0, so only playing tells an untouched slot from
  // an emptied one. The stop leaves the slot silent for the next call.
  auto playsAfter = [&](const char* name, const std::vector<uint8_t>& file) {
    EXPECT_EQ(Load("GOOD.WAV", good, 6), 1);
    EXPECT_EQ(Load(name, file, 6), 0) << name;
    manager.Play(6, 0, 0);
    const bool playing = manager.IsPlaying(6);
    manager.Stop(6, 0);
    return playing;
  };
  // A file that is no WAVE leaves the slot untouched, also one beginning
  // with the Ogg signature that the Ogg decoder refuses.
  EXPECT_TRUE(playsAfter("JUNK.WAV", std::vector<uint8_t>(64, 0x42)));
  std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S'};
  fakeOgg.resize(200, 0x11);
  EXPECT_TRUE(playsAfter("FAKE.OGG", fakeOgg));
  // A parsed file of a format nothing converts empties the slot: A-law with "fact".
  WAVEFORMATEX alaw = MakePcmFormat(8000, 1, 8);
  alaw.wFormatTag = 6;
  // The "fact" bytes read 0x0320 in little-endian order, 800 samples, which agrees with the 800
  // data bytes at 8 bits mono.
  const std::vector<uint8_t> alawFile = BuildWaveFile(alaw, std::vector<uint8_t>(800, 0xD5),
                                                      {{"fact", {0x20, 0x03, 0, 0}}});
  EXPECT_FALSE(playsAfter("ALAW.WAV", alawFile));
  // So does a conversion that fails: a compressed file claiming no block alignment.
  std::vector<uint8_t> noBlocks = BuildImaAdpcmWaveFile(Tone(1000, kRate, 200, kAmplitude), AdpcmWaveOptions{});
  // Bytes 32 and 33 hold the block alignment when the format chunk comes first: 12 bytes of RIFF
  // header, 8 of chunk header and 12 into the format.
  noBlocks[32] = noBlocks[33] = 0;
  EXPECT_FALSE(playsAfter("NOBLOCK.WAV", noBlocks));
  // And a PCM file without data.
  std::vector<uint8_t> noData = good;
  // Offset 36 is the name of the data chunk after a 16-byte PCM format; renamed, the chunk is
  // skipped as unknown and no data is found.
  std::memcpy(noData.data() + 36, "dat_", 4);
  EXPECT_FALSE(playsAfter("NODATA.WAV", noData));
}

TEST_F(AudioSystemTest, AShortReadLeavesZerosAtTheEnd) {
  Init();
  constexpr DWORD kOutputRate = 48000;
  const std::vector<int16_t> level(96, 7000);
  std::vector<uint8_t> file = PcmWaveOf(level, kOutputRate);
  // The 96 samples take 192 bytes; without the last 40 there are 152 left, which is 76 samples, so
  // index 75 is the last one heard.
  folder_.Write("SE/SHORT.WAV", AsString(std::vector<uint8_t>(file.begin(), file.end() - 40)));
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "SE"));
  ASSERT_TRUE(archive.Find("SHORT.WAV", true));
  // The caller asks for the whole length the file should have had.
  ASSERT_EQ(audio_->LoadSoundToSlot(&archive, static_cast<DWORD>(file.size()), 2), 1);
  CSoundManager& manager = *audio_->GetManager();
  manager.SetVolume(2, 255);
  manager.Play(2, 0, 0);
  const std::vector<int16_t> mix = Run(2);
  EXPECT_EQ(mix[2 * 75], 7000);
  EXPECT_EQ(mix[2 * 76], 0);  // the 40 missing bytes: 20 samples of silence
  EXPECT_EQ(mix[2 * 95], 0);
}

}  // namespace
