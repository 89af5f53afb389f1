#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lib/AdpcmWaveWriter.h"
#include "lib/OggVorbisWriter.h"
#include "lib/WaveFile.h"
#include "platform/api/AdpcmCodec.h"
#include "sound/AdpcmConversion.h"
#include "sound/OggMemoryDecoder.h"
#include "sound/WaveParser.h"

namespace {

std::vector<int16_t> Sine(size_t frames, WORD channels, double step, double amplitude) {
  std::vector<int16_t> samples(frames * channels);
  for (size_t f = 0; f < frames; ++f) {
    for (WORD c = 0; c < channels; ++c) {
      samples[f * channels + c] = static_cast<int16_t>(std::lrint(amplitude * std::sin(f * step * (c + 1))));
    }
  }
  return samples;
}

std::vector<int16_t> AsSamples(std::span<const BYTE> bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Root mean square of the difference over the shorter of the two.
double RmsDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t from = 0) {
  const size_t n = std::min(a.size(), b.size());
  double sum = 0;
  for (size_t i = from; i < n; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
  }
  return n > from ? std::sqrt(sum / static_cast<double>(n - from)) : 0;
}

std::vector<BYTE> PcmWave(const std::vector<WaveChunk>& before = {}, size_t frames = 100) {
  const std::vector<int16_t> samples = Sine(frames, 1, 0.1, 1000);
  std::vector<BYTE> data(samples.size() * 2);
  std::memcpy(data.data(), samples.data(), data.size());
  return BuildWaveFile(MakePcmFormat(22050, 1, 16), data, before);
}

void Put32(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

TEST(WaveParsing, TheFirstChunksOfTheFormAreFound) {
  // A "LIST" chunk before the data, and a second data chunk that is ignored.
  std::vector<BYTE> file = PcmWave({{"LIST", std::vector<uint8_t>(7, 'x')}});
  const size_t firstDataAt = file.size() - 200 - 8;
  const std::vector<BYTE> extra = {'d', 'a', 't', 'a', 2, 0, 0, 0, 9, 9};
  file.insert(file.end(), extra.begin(), extra.end());
  Put32(file, 4, static_cast<DWORD>(file.size() - 8));
  const std::optional<ParsedWave> wave = ParseWave(file);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->FormatTag(), WAVE_FORMAT_PCM);
  EXPECT_EQ(wave->formatSize, 16u);
  EXPECT_EQ(wave->Format().cbSize, 0);
  EXPECT_TRUE(wave->hasData);
  EXPECT_EQ(wave->dataOffset, firstDataAt + 8);
  EXPECT_EQ(wave->dataSize, 200u);
  EXPECT_EQ(wave->sampleCount, 100u);  // no "fact": data size / block align

  // A compressed file carries its record of 18 + cbSize bytes and its "fact" count.
  const std::vector<BYTE> ima = BuildImaAdpcmWaveFile(Sine(1000, 1, 0.1, 1000), AdpcmWaveOptions{});
  const std::optional<ParsedWave> compressed = ParseWave(ima);
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->formatSize, 20u);
  EXPECT_EQ(compressed->record.size(), 20u);
  EXPECT_EQ(compressed->sampleCount, 1000u);
}

TEST(WaveParsing, DamagedOrIncompleteFilesFail) {
  struct Case {
    const char* what;
    std::vector<BYTE> file;
  };
  std::vector<Case> cases;
  const std::vector<BYTE> good = PcmWave();
  ASSERT_TRUE(ParseWave(good));
  {
    std::vector<BYTE> f = good;
    std::memcpy(f.data() + 8, "AVI ", 4);
    cases.push_back({"another form", f});
  }
  cases.push_back({"not even a header", std::vector<BYTE>(good.begin(), good.begin() + 11)});
  {
    std::vector<BYTE> f = good;
    Put32(f, 4, static_cast<DWORD>(f.size() - 8 - 10));  // the form ends inside the data
    cases.push_back({"a chunk past the end of the form", f});
  }
  {
    std::vector<BYTE> f = good;
    Put32(f, 40, 5000);  // the data chunk's size runs past the image; the form claims it too
    Put32(f, 4, 5000 + 36);
    cases.push_back({"a chunk past the end of the image", f});
  }
  {
    std::vector<BYTE> f = good;
    std::memcpy(f.data() + 12, "junk", 4);
    cases.push_back({"no format", f});
  }
  {
    // An ADPCM file without "fact" gives no sample count.
    AdpcmWaveOptions noFact;
    noFact.withFact = false;
    cases.push_back({"compressed without fact", BuildImaAdpcmWaveFile(Sine(100, 1, 0.1, 1000), noFact)});
  }
  {
    // cbSize claims more extra bytes than the format chunk holds.
    std::vector<BYTE> f = BuildImaAdpcmWaveFile(Sine(100, 1, 0.1, 1000), AdpcmWaveOptions{});
    f[12 + 8 + 16] = 40;
    cases.push_back({"cbSize past its chunk", f});
  }
  for (const Case& c : cases) EXPECT_FALSE(ParseWave(c.file)) << c.what;

  // A file that ends where its form would need more bytes for a header just ends.
  std::vector<BYTE> longer = good;
  Put32(longer, 4, static_cast<DWORD>(longer.size() - 8 + 6));
  EXPECT_TRUE(ParseWave(longer));
}

TEST(AdpcmToPcm, CompressedFilesConvertWholeWithTheirShortLastBlock) {
  struct Case {
    const char* what;
    bool ms;
    WORD channels;
    WORD blockAlign;
    size_t frames;
  };
  const Case cases[] = {
      {"IMA mono", false, 1, 256, 3000},
      {"IMA stereo", false, 2, 512, 2500},
      {"MS mono", true, 1, 256, 2999},
      {"MS stereo", true, 2, 512, 1234},
      {"IMA shorter than a second", false, 1, 1024, 100},
  };
  for (const Case& c : cases) {
    AdpcmWaveOptions options;
    options.channels = c.channels;
    options.blockAlign = c.blockAlign;
    const std::vector<int16_t> samples = Sine(c.frames, c.channels, 0.03, 6000);
    std::vector<BYTE> file = c.ms ? BuildMsAdpcmWaveFile(samples, options) : BuildImaAdpcmWaveFile(samples, options);
    // Cut the last block short, as the end of a stream may be.
    const std::optional<ParsedWave> whole = ParseWave(file);
    ASSERT_TRUE(whole) << c.what;
    const DWORD cut = whole->dataSize % c.blockAlign == 0 ? c.blockAlign / 2 : 0;
    Put32(file, whole->dataOffset - 4, whole->dataSize - cut);
    file.resize(file.size() - cut);
    Put32(file, 4, static_cast<DWORD>(file.size() - 8));
    const std::optional<ParsedWave> wave = ParseWave(file);
    ASSERT_TRUE(wave) << c.what;

    const std::optional<PcmSound> pcm = ConvertWaveToPcm(*wave, file);
    ASSERT_TRUE(pcm) << c.what;
    EXPECT_EQ(pcm->format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(pcm->format.nChannels, c.channels);
    EXPECT_EQ(pcm->format.nSamplesPerSec, 22050u);
    EXPECT_EQ(pcm->format.wBitsPerSample, 16);
    const std::optional<AdpcmLayout> layout = DescribeAdpcmFormat(wave->record);
    ASSERT_TRUE(layout);
    const DWORD blocks = wave->dataSize / c.blockAlign;
    const DWORD expectedFrames =
        blocks * layout->samplesPerBlock + AdpcmFramesInBlock(*layout, wave->dataSize % c.blockAlign);
    EXPECT_EQ(pcm->data.size(), size_t{expectedFrames} * c.channels * 2) << c.what;
    EXPECT_LT(RmsDifference(AsSamples(pcm->data), samples, 16u * c.channels), 300) << c.what;
  }
}

// A damaged rate of gigabytes a second sizes nothing by the claim: the same
// sound comes out, and at once.
TEST(AdpcmToPcm, AHugeClaimedRateConvertsLikeTheTrueOne) {
  const std::vector<BYTE> good = BuildImaAdpcmWaveFile(Sine(3000, 1, 0.03, 6000), AdpcmWaveOptions{});
  std::vector<BYTE> huge = good;
  Put32(huge, 12 + 8 + 8, 0xFFFFFF00u);
  const std::optional<ParsedWave> goodWave = ParseWave(good);
  const std::optional<ParsedWave> hugeWave = ParseWave(huge);
  ASSERT_TRUE(goodWave && hugeWave);
  const std::optional<PcmSound> expected = ConvertWaveToPcm(*goodWave, good);
  const std::optional<PcmSound> pcm = ConvertWaveToPcm(*hugeWave, huge);
  ASSERT_TRUE(expected && pcm);
  EXPECT_EQ(pcm->data, expected->data);
}

TEST(AdpcmToPcm, FormatsWithoutAConverterOrBlockFail) {
  const std::vector<BYTE> good = BuildImaAdpcmWaveFile(Sine(1000, 1, 0.1, 1000), AdpcmWaveOptions{});
  std::vector<BYTE> noBlockAlign = good;
  noBlockAlign[12 + 8 + 12] = noBlockAlign[12 + 8 + 13] = 0;
  std::vector<BYTE> float32 = good;
  float32[20] = 3;  // tag 3, which the converter does not make
  std::vector<BYTE> slowerThanABlock = good;
  Put32(slowerThanABlock, 12 + 8 + 8, 100);  // under one block a second: no conversion block
  for (const auto* file : {&noBlockAlign, &float32, &slowerThanABlock}) {
    const std::optional<ParsedWave> wave = ParseWave(*file);
    ASSERT_TRUE(wave);
    EXPECT_FALSE(ConvertWaveToPcm(*wave, *file));
  }
}

TEST(OggMemoryDecoding, AStreamDecodesWholeToItsFormat) {
  const std::vector<int16_t> samples = Sine(22050, 2, 0.02, 8000);
  const std::vector<BYTE> ogg = EncodeOggVorbis(samples, {22050, 2, 0.5f});
  ASSERT_FALSE(ogg.empty());
  COggMemoryDecoder decoder;
  ASSERT_TRUE(decoder.Open(ogg.data(), ogg.size()));
  const WAVEFORMATEX& format = decoder.GetFormat();
  EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format.nChannels, 2);
  EXPECT_EQ(format.nSamplesPerSec, 22050u);
  EXPECT_EQ(format.nBlockAlign, 4);
  EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
  EXPECT_EQ(decoder.GetPcmSize(), 22050u * 4);
  std::vector<BYTE> pcm(decoder.GetPcmSize());
  EXPECT_TRUE(decoder.DecodeAll(pcm.data(), pcm.size()));
  EXPECT_LT(RmsDifference(AsSamples(pcm), samples), 400);

  // A buffer longer than the stream gets silence after its end.
  COggMemoryDecoder again;
  ASSERT_TRUE(again.Open(ogg.data(), ogg.size()));
  std::vector<BYTE> longer(pcm.size() + 1000, 0xEE);
  EXPECT_TRUE(again.DecodeAll(longer.data(), longer.size()));
  EXPECT_TRUE(std::all_of(longer.begin() + pcm.size(), longer.end(), [](BYTE b) { return b == 0; }));
  EXPECT_FALSE(again.DecodeAll(longer.data(), 0));
}

TEST(OggMemoryDecoding, DamagedStreamsFailOrEndInSilence) {
  const std::vector<int16_t> samples = Sine(44100, 1, 0.02, 8000);
  const std::vector<BYTE> ogg = EncodeOggVorbis(samples, {22050, 1, 0.4f});
  ASSERT_FALSE(ogg.empty());
  COggMemoryDecoder decoder;
  EXPECT_FALSE(decoder.Open(ogg.data(), 3));  // too short for the signature
  std::vector<BYTE> notOgg = ogg;
  notOgg[0] = 'X';
  EXPECT_FALSE(decoder.Open(notOgg.data(), notOgg.size()));
  const std::vector<BYTE> onlySignature = {'O', 'g', 'g', 'S', 0, 0, 0, 0};
  EXPECT_FALSE(decoder.Open(onlySignature.data(), onlySignature.size()));

  // Damage inside the audio: whatever the decoder makes of it, the buffer is
  // filled to its end and no read leaves the bytes.
  for (size_t at : {ogg.size() / 3, ogg.size() / 2, ogg.size() - 40}) {
    std::vector<BYTE> damaged = ogg;
    for (size_t i = at; i < at + 32 && i < damaged.size(); ++i) damaged[i] ^= 0x5A;
    COggMemoryDecoder d;
    if (!d.Open(damaged.data(), damaged.size())) continue;
    std::vector<BYTE> pcm(44100 * 2, 0xEE);
    d.DecodeAll(pcm.data(), pcm.size());
    EXPECT_EQ(std::count(pcm.begin(), pcm.end(), 0xEE), 0) << at;
  }
  // A stream cut in the middle opens, and what is missing stays silent.
  std::vector<BYTE> cut(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2));
  COggMemoryDecoder d;
  if (d.Open(cut.data(), cut.size())) {
    std::vector<BYTE> pcm(44100 * 2, 0xEE);
    d.DecodeAll(pcm.data(), pcm.size());
    EXPECT_EQ(std::count(pcm.begin(), pcm.end(), 0xEE), 0);
  }
}

}  // namespace
