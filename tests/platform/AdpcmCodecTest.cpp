/*
 * Checks the ADPCM decoder at two levels: single blocks through DescribeAdpcmFormat and
 * DecodeAdpcmBlock, and streams through the acm calls. A format record is first turned into a
 * layout, and the layout then governs how a block's bytes are read and how many frames it yields.
 * A refused record gives no layout, which the Decode helper turns into an empty result. The main
 * stream test follows the order the interface needs: suggest, open, size, prepare, convert,
 * unprepare, close.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lib/AdpcmWaveWriter.h"
#include "platform/api/AdpcmCodec.h"
#include "platform/api/AudioCompression.h"

namespace {

// The 20-byte record is 18 bytes of WAVEFORMATEX followed by samplesPerBlock as a little-endian
// word, the 2 extra bytes that cbSize announces.
std::vector<BYTE> ImaRecord(WORD channels, WORD blockAlign, WORD samplesPerBlock) {
  std::vector<BYTE> record(20, 0);
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
  format.nChannels = channels;
  format.nSamplesPerSec = 22050;
  format.nAvgBytesPerSec = 11100;
  format.nBlockAlign = blockAlign;
  format.wBitsPerSample = 4;
  format.cbSize = 2;
  std::memcpy(record.data(), &format, sizeof format);
  record[18] = static_cast<BYTE>(samplesPerBlock);
  record[19] = static_cast<BYTE>(samplesPerBlock >> 8);
  return record;
}

std::vector<int16_t> Decode(const std::vector<BYTE>& record, const std::vector<BYTE>& block) {
  const std::optional<AdpcmLayout> layout = DescribeAdpcmFormat(record);
  if (!layout) return {};
  // Room for a full block is made before decoding. The frame count that comes back then cuts the
  // vector down, so a short block returns fewer samples and a refused block none. A frame holds
  // one sample per channel.
  std::vector<int16_t> out(size_t{layout->samplesPerBlock} * layout->channels);
  out.resize(DecodeAdpcmBlock(*layout, block, out.data()) * layout->channels);
  return out;
}

// Expected values worked out by hand from the codecs' published algorithms:
// they pin the nibble order, the header layout and the interleaving.
TEST(AdpcmCodec, BlocksDecodeAsTheCodecsDefineThem) {
  // IMA mono: first sample from the header, then codes low nibble first.
  EXPECT_EQ(Decode(ImaRecord(1, 8, 9), {100, 0, 0, 0, 0x70, 0xF7, 0x08, 0x3C}),
            (std::vector<int16_t>{100, 100, 111, 141, 78, 69, 77, 10, 73}));
  // IMA stereo: a word of four bytes (eight codes) for each channel in turn.
  EXPECT_EQ(Decode(ImaRecord(2, 16, 9), {0x38, 0xFF, 10, 0, 0xB8, 0x0B, 40, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,
                                         0xDE, 0xF0}),
            (std::vector<int16_t>{-200, 3000, -189, 2790, -183, 2676, -165, 2363, -150, 2069, -123, 1571, -82, 823,
                                  -87, 922, -11, -435}));
  // MS mono: pair 1, delta 40, samples 1000 and 900 (the second one first), codes high nibble first.
  AdpcmWaveOptions options;
  // Nine bytes are a 7-byte mono header and 2 bytes of codes, so 2 header samples and 4 codes make
  // 6 values. With pair 1 the prediction is twice the last sample less the one before: code 1
  // gives 2 * 1000 - 900 + 40 = 1140. Code F counts as -1 and the delta is now 35: 2 * 1140 - 1000
  // - 35 = 1245.
  options.blockAlign = 9;
  EXPECT_EQ(Decode(MsAdpcmFormatRecord(options), {1, 40, 0, 0xE8, 0x03, 0x84, 0x03, 0x1F, 0x7A}),
            (std::vector<int16_t>{900, 1000, 1140, 1245, 1567, 1445}));
  // A block naming a pair the format lacks decodes to nothing.
  EXPECT_TRUE(Decode(MsAdpcmFormatRecord(options), {7, 40, 0, 0xE8, 0x03, 0x84, 0x03, 0x1F, 0x7A}).empty());
}

TEST(AdpcmCodec, ShortLastBlocksDecodeWhatTheyHold) {
  const std::optional<AdpcmLayout> ima = DescribeAdpcmFormat(ImaRecord(1, 8, 9));
  ASSERT_TRUE(ima);
  EXPECT_EQ(AdpcmFramesInBlock(*ima, 8), 9u);
  // The 4-byte mono header carries one sample and each further byte two, so 6 bytes give 1 + 2 * 2
  // = 5. Below 4 bytes the header is incomplete and there is no frame.
  EXPECT_EQ(AdpcmFramesInBlock(*ima, 6), 5u);
  EXPECT_EQ(AdpcmFramesInBlock(*ima, 4), 1u);
  EXPECT_EQ(AdpcmFramesInBlock(*ima, 3), 0u);
  EXPECT_EQ(Decode(ImaRecord(1, 8, 9), {100, 0, 0, 0, 0x70, 0xF7}), (std::vector<int16_t>{100, 100, 111, 141, 78}));
}

TEST(AdpcmCodec, FormatsTheCodecCannotDecodeAreRefused) {
  struct Case {
    const char* what;
    std::vector<BYTE> record;
  };
  std::vector<Case> cases;
  auto edit = [](std::vector<BYTE> r, size_t at, BYTE value) {
    r[at] = value;
    return r;
  };
  // A 256-byte mono block holds 1 + (256 - 4) * 2 = 505 samples, so 506 below is one too many.
  // Asserting that the unedited record is accepted ties each refusal to its edit.
  const std::vector<BYTE> good = ImaRecord(1, 256, 505);
  ASSERT_TRUE(DescribeAdpcmFormat(good));
  cases.push_back({"PCM tag", edit(good, 0, 1)});
  cases.push_back({"three channels", edit(good, 2, 3)});
  cases.push_back({"8 bits", edit(good, 14, 8)});
  cases.push_back({"no block alignment", edit(edit(good, 12, 0), 13, 0)});
  cases.push_back({"more samples than the block holds", ImaRecord(1, 256, 506)});
  cases.push_back({"cbSize beyond the record", edit(good, 16, 4)});
  AdpcmWaveOptions options;
  std::vector<BYTE> ms = MsAdpcmFormatRecord(options);
  ASSERT_TRUE(DescribeAdpcmFormat(ms));
  cases.push_back({"MS without coefficient pairs", edit(ms, 20, 0)});
  cases.push_back({"MS with more pairs than its record", edit(ms, 20, 8)});
  for (const Case& c : cases) EXPECT_FALSE(DescribeAdpcmFormat(c.record)) << c.what;
  // One byte short: the samples-per-block word loses its high byte while cbSize still claims both.
  EXPECT_FALSE(DescribeAdpcmFormat(std::span(good).first(19)));
}

// The compression manager's conversion over encoded blocks: whole blocks
// with BLOCKALIGN, the short tail only with END alone.
TEST(AdpcmCompressionManager, StreamsConvertWholeBlocksThenTheTail) {
  AdpcmWaveOptions options;  // 22050 Hz mono, 256-byte blocks of 505 samples
  std::vector<int16_t> samples(2000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  const std::vector<BYTE> record = ImaAdpcmFormatRecord(options);
  std::vector<BYTE> data = EncodeImaAdpcm(samples, options);  // 4 blocks
  data.resize(3 * 256 + 100);                                  // and a short fourth one
  const auto* source = reinterpret_cast<const WAVEFORMATEX*>(record.data());

  WAVEFORMATEX target;
  ASSERT_EQ(acmFormatSuggest(nullptr, source, &target, sizeof target, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(target.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(target.wBitsPerSample, 16);
  EXPECT_EQ(target.nSamplesPerSec, 22050u);
  HACMSTREAM stream = nullptr;
  ASSERT_EQ(acmStreamOpen(&stream, nullptr, source, &target, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME),
            MMSYSERR_NOERROR);
  DWORD outBytes = 0;
  // 1000 bytes are rounded up to 4 blocks. The 868 bytes converted below also round up to 4, so a
  // buffer of this size is enough for them.
  ASSERT_EQ(acmStreamSize(stream, 1000, &outBytes, ACM_STREAMSIZEF_SOURCE), MMSYSERR_NOERROR);
  EXPECT_EQ(outBytes, 4u * 505 * 2);  // a short block counts whole
  std::vector<BYTE> out(outBytes);
  ACMSTREAMHEADER header;
  header.cbStruct = sizeof header;
  header.pbSrc = data.data();
  header.cbSrcLength = static_cast<DWORD>(data.size());
  header.pbDst = out.data();
  header.cbDstLength = outBytes;
  EXPECT_EQ(acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_BLOCKALIGN), ACMERR_UNPREPARED);
  ASSERT_EQ(acmStreamPrepareHeader(stream, &header, 0), MMSYSERR_NOERROR);

  ASSERT_EQ(acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_END | ACM_STREAMCONVERTF_BLOCKALIGN),
            MMSYSERR_NOERROR);
  EXPECT_TRUE(header.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE);
  EXPECT_EQ(header.cbSrcLengthUsed, 3u * 256);
  EXPECT_EQ(header.cbDstLengthUsed, 3u * 505 * 2);
  // Copied out now, because the next conversion writes from the start of the same output buffer.
  std::vector<int16_t> decoded(header.cbDstLengthUsed / 2);
  std::memcpy(decoded.data(), out.data(), header.cbDstLengthUsed);

  // The prepared header is used again with its source moved to the tail. Its 100 bytes are a
  // 4-byte header and 96 bytes of codes: 193 samples, or 386 bytes.
  header.pbSrc = data.data() + 3 * 256;
  header.cbSrcLength = 100;
  ASSERT_EQ(acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_END), MMSYSERR_NOERROR);
  EXPECT_EQ(header.cbSrcLengthUsed, 100u);
  EXPECT_EQ(header.cbDstLengthUsed, (1 + 96 * 2) * 2u);
  for (size_t i = 0; i < decoded.size(); ++i) EXPECT_NEAR(decoded[i], samples[i], 400) << i;

  // Unpreparing wants the lengths the header was prepared with.
  EXPECT_EQ(acmStreamUnprepareHeader(stream, &header, 0), MMSYSERR_INVALPARAM);
  header.pbSrc = data.data();
  header.cbSrcLength = static_cast<DWORD>(data.size());
  EXPECT_EQ(acmStreamUnprepareHeader(stream, &header, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(acmStreamClose(stream, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(acmStreamClose(stream, 0), MMSYSERR_INVALHANDLE);
}

TEST(AdpcmCompressionManager, OnlyAdpcmToItsPcmConverts) {
  AdpcmWaveOptions options;
  options.channels = 2;
  options.blockAlign = 512;
  const std::vector<BYTE> record = MsAdpcmFormatRecord(options);
  const auto* ms = reinterpret_cast<const WAVEFORMATEX*>(record.data());
  const WAVEFORMATEX pcm = MakePcmFormat(22050, 2, 16);
  // The query flag only asks whether the conversion is possible, so no stream handle is passed and
  // nothing has to be closed.
  EXPECT_EQ(acmStreamOpen(nullptr, nullptr, ms, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_QUERY), MMSYSERR_NOERROR);
  const WAVEFORMATEX wrongRate = MakePcmFormat(44100, 2, 16);
  const WAVEFORMATEX eightBits = MakePcmFormat(22050, 2, 8);
  EXPECT_EQ(acmStreamOpen(nullptr, nullptr, ms, &wrongRate, nullptr, 0, 0, ACM_STREAMOPENF_QUERY), ACMERR_NOTPOSSIBLE);
  EXPECT_EQ(acmStreamOpen(nullptr, nullptr, ms, &eightBits, nullptr, 0, 0, ACM_STREAMOPENF_QUERY), ACMERR_NOTPOSSIBLE);
  EXPECT_EQ(acmStreamOpen(nullptr, nullptr, &pcm, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_QUERY), ACMERR_NOTPOSSIBLE);
  WAVEFORMATEX alaw = pcm;
  alaw.wFormatTag = 6;
  alaw.wBitsPerSample = 8;
  WAVEFORMATEX suggestion;
  EXPECT_EQ(acmFormatSuggest(nullptr, &alaw, &suggestion, sizeof suggestion, 0), ACMERR_NOTPOSSIBLE);
  DWORD largest = 0;
  EXPECT_EQ(acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest), MMSYSERR_NOERROR);
  // The reported maximum must cover the MS record with its coefficient table, or a buffer sized
  // from it would be too small.
  EXPECT_GE(largest, record.size());
}

}  // namespace
