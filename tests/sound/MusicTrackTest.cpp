/*
 * Checks how a music track is opened from a stretch of bytes inside a larger file and read as
 * 16-bit samples. Each test builds a wave or Ogg item in memory, some of them damaged on purpose,
 * and the fixture writes it between filler bytes, so that a read straying outside the item shows
 * up as wrong samples. After Open, Rewind chooses whether the track loops, and Read then delivers
 * samples and tells whether more will follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/OggVorbisWriter.h"
#include "lib/WaveFile.h"
#include "sound/MusicTrack.h"
#include "support/TempFolder.h"

namespace {

std::string Bytes(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

std::vector<uint8_t> MonoWave(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> data(samples.size() * 2);
  // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
  if (!data.empty()) std::memcpy(data.data(), samples.data(), data.size());
  return BuildWaveFile(MakePcmFormat(22050, 1, 16), data);
}

// Writes the value low byte first, as RIFF sizes are stored, whatever the host's byte order.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A track over an item that sits between other bytes of its archive file.
class MusicTrackTest : public ::testing::Test {
 protected:
  // Runs after a failed Open as well, so closing a track that never opened has to be harmless.
  void TearDown() override { track_.Close(&Close); }

  bool Open(const std::string& item, WAVEFORMATEX* format) {
    const std::string prefix(100, '<');
    const std::string suffix(4000, '>');
    folder_.Write("ARCHIVE", prefix + item + suffix);
    MusicTrackRequest request;
    request.handle = CreateFileA((folder_.SystemPath() + "ARCHIVE").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (request.handle == INVALID_HANDLE_VALUE) return false;
    request.start = prefix.size();
    // The end is one past the item's last byte: a wave of five samples has 44 + 10 bytes and lies
    // from 100 to 154.
    request.end = prefix.size() + item.size();
    return track_.Open(request, format);
  }
  static void Close(HANDLE handle) { CloseHandle(handle); }
  std::vector<int16_t> Read(size_t samples, bool* more = nullptr) {
    std::vector<int16_t> out(samples);
    // The track counts in bytes, two to a sample.
    const bool result = track_.Read(reinterpret_cast<BYTE*>(out.data()), static_cast<DWORD>(samples * 2));
    if (more) *more = result;
    return out;
  }

  TempFolder folder_;
  CMusicTrack track_;
};

TEST_F(MusicTrackTest, WaveAudioNeverReadsPastItsItem) {
  std::string item = Bytes(MonoWave({1, 2, 3, 4, 5}));
  // Offset 40 holds the data chunk's size in the plain 44-byte header. Only 10 bytes of samples
  // follow, so going by the 1000 would run on into the filler.
  Put32(item, 40, 1000);  // the data chunk claims more than the item holds
  WAVEFORMATEX format;
  ASSERT_TRUE(Open(item, &format));
  EXPECT_FALSE(track_.IsOgg());
  EXPECT_EQ(format.nSamplesPerSec, 22050u);
  track_.Rewind(false);
  bool more = true;
  EXPECT_EQ(Read(8, &more), (std::vector<int16_t>{1, 2, 3, 4, 5, 0, 0, 0}));
  EXPECT_FALSE(more);
  EXPECT_TRUE(track_.HasEnded());
  // Looping, the request is filled from the start as often as it takes.
  track_.Rewind(true);
  // Two whole passes of five samples and the first two of a third.
  EXPECT_EQ(Read(12), (std::vector<int16_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2}));
}

TEST_F(MusicTrackTest, ALoopWithNothingToRepeatEnds) {
  WAVEFORMATEX format;
  ASSERT_TRUE(Open(Bytes(MonoWave({})), &format));
  // Going back to the start of an empty track never fills the request, so Read has to give up
  // instead of going round for ever.
  track_.Rewind(true);
  bool more = true;
  EXPECT_EQ(Read(4, &more), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_FALSE(more);
}

TEST_F(MusicTrackTest, HeadersMustLieWhollyInTheFirstBytes) {
  // A chunk header starting at byte 44 would take its size from beyond the 48 bytes.
  std::string item = Bytes(MonoWave({7, 7}));
  const std::string pad = std::string("JUNK") + std::string("\x04\0\0\0", 4) + "abcd";
  // The 12 bytes go in behind the format chunk and move the data header from offset 36 to 48.
  item.insert(36, pad);
  // The RIFF size counts all but the first 8 bytes. It is kept right so that the data header's
  // place alone causes the refusal.
  Put32(item, 4, static_cast<uint32_t>(item.size() - 8));
  WAVEFORMATEX format;
  EXPECT_FALSE(Open(item, &format));
}

TEST_F(MusicTrackTest, AnOggStreamThatNeverYieldsASampleEndsInSilence) {
  std::vector<int16_t> tone(22050 * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i * 37) % 8000);
  std::string ogg = Bytes(EncodeOggVorbis(tone, {22050, 1, 0.4f}));
  // Break every audio page (those with a granule position) so none decodes.
  for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4)) {
    // The Vorbis header pages have granule position 0 and stay whole, so Open still succeeds. On
    // the others one changed byte is enough to make the page checksum fail.
    if (ogg.compare(at + 6, 8, std::string(8, '\0')) != 0) ogg[at + 30] ^= 0x55;
  }
  WAVEFORMATEX format;
  ASSERT_TRUE(Open(ogg, &format));
  EXPECT_TRUE(track_.IsOgg());
  track_.Rewind(true);
  bool more = true;
  const std::vector<int16_t> out = Read(44100, &more);
  EXPECT_TRUE(track_.HasEnded());
  EXPECT_FALSE(more);
  EXPECT_EQ(out.back(), 0);
}

TEST_F(MusicTrackTest, AnOggTrackLoopsFromItsFirstSample) {
  std::vector<int16_t> tone(2205);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * ((i / 50) % 2 ? 1 : -1));
  WAVEFORMATEX format;
  ASSERT_TRUE(Open(Bytes(EncodeOggVorbis(tone, {22050, 1, 0.4f})), &format));
  EXPECT_EQ(format.nChannels, 1);
  track_.Rewind(true);
  const std::vector<int16_t> first = Read(2205);
  const std::vector<int16_t> second = Read(2205);
  // The two passes are compared with each other and not with the tone, because Vorbis is lossy.
  // Decoder state left over from the first pass would show up in the second.
  EXPECT_EQ(first, second);  // exactly one period per read
  track_.Rewind(false);
  bool more = true;
  // Twice the track's length without looping, so the read must run into the end.
  Read(2205 * 2, &more);
  EXPECT_FALSE(more);
}

}  // namespace
