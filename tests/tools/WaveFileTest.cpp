/*
 * Checks the bytes of WAVE files at fixed offsets, both as built in memory and as written to disk.
 * The offsets hold only for the exact format, extra bytes and chunks that a test passes in, since
 * an added chunk moves those after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "lib/WaveFile.h"
#include "support/TempFolder.h"

namespace {

// Reads a little-endian number. The top byte is widened to unsigned before the shift, as a value
// of 0x80 or more would reach the sign bit of an int.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(WaveFile, ChunksFollowTheFormatAndPadToEvenLengths) {
  const WAVEFORMATEX format = MakePcmFormat(22050, 1, 8);
  const std::vector<uint8_t> data = {1, 2, 3};
  const std::vector<uint8_t> file = BuildWaveFile(format, data, {{"LIST", {9}}});
  // The LIST byte is padded to 2 and the three data bytes to 4, which makes 58 in all.
  ASSERT_EQ(file.size(), 12u + 8 + 16 + 8 + 2 + 8 + 4);
  EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
  EXPECT_EQ(U32At(file, 4), file.size() - 8);
  EXPECT_EQ(std::memcmp(&file[12], "fmt ", 4), 0);
  EXPECT_EQ(U32At(file, 16), 16u);
  EXPECT_EQ(U32At(file, 24), 22050u);
  EXPECT_EQ(std::memcmp(&file[36], "LIST", 4), 0);
  // The chunk states its unpadded length, while the next chunk still starts after the pad byte, at
  // 36 + 8 + 2 = 46.
  EXPECT_EQ(U32At(file, 40), 1u);
  EXPECT_EQ(std::memcmp(&file[46], "data", 4), 0);
  EXPECT_EQ(U32At(file, 50), 3u);
  EXPECT_EQ(file[54], 1);
}

TEST(WaveFile, CompressedFormatsCarryTheirExtraBytes) {
  WAVEFORMATEX format = MakePcmFormat(22050, 1, 4);
  format.wFormatTag = 17;
  format.cbSize = 2;
  const std::vector<uint8_t> extra = {0xF9, 0x01};
  const std::vector<uint8_t> file = BuildWaveFile(format, {}, {}, extra);
  // 16 bytes of format, two for cbSize and the two extra bytes.
  EXPECT_EQ(U32At(file, 16), 20u);
  EXPECT_EQ(file[36], 2);
  EXPECT_EQ(file[38], 0xF9);
}

TEST(WaveFile, WritesSixteenBitSamples) {
  TempFolder folder;
  const std::string path = (folder.path() / "out.wav").string();
  const int16_t samples[] = {-2, 300};
  ASSERT_TRUE(WritePcm16WaveFile(path, 48000, 2, samples));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), 48u);
  EXPECT_EQ(U32At(file, 28), 48000u * 4);
  // Samples are stored low byte first: -2 is 0xFFFE and 300 is 0x012C.
  EXPECT_EQ(file[44], 0xFE);
  EXPECT_EQ(file[45], 0xFF);
  EXPECT_EQ(file[46], 0x2C);
  EXPECT_EQ(file[47], 0x01);
  // The folder does not exist, and the writer must report that instead of creating it.
  EXPECT_FALSE(WritePcm16WaveFile((folder.path() / "missing" / "x.wav").string(), 48000, 2, samples));
}

}  // namespace
