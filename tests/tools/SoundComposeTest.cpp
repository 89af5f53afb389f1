// sound-compose: a score becomes a WAVE or Ogg Vorbis file of its length and
// rate; a line it cannot read is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/BinaryFile.h"
#include "sound/OggMemoryDecoder.h"
#include "sound/WaveParser.h"
#include "support/TempFolder.h"

namespace {

// Gives the program's own exit code: std::system returns a wait status, from which WEXITSTATUS
// takes it.
int Compose(const std::string& in, const std::string& out) {
  const std::string command = std::string(SL_BIN_DIR) + "/sound-compose " + in + " " + out + " 2>/dev/null";
  return WEXITSTATUS(std::system(command.c_str()));
}

// The parts last 200 + 50 + 250 = 500 ms; the tests work out their expected sizes from that sum.
const char* const kScore = "rate 11025\nchannels 2\nwave square\nnote 200 440 660  # two tones\nrest 50\nglide 250 300 600\n";

TEST(SoundCompose, AScoreBecomesAWaveOfItsLength) {
  TempFolder folder;
  const auto in = folder.Write("score.txt", kScore);
  const std::string out = (folder.path() / "out.wav").string();
  ASSERT_EQ(Compose(in.string(), out), 0);
  const std::vector<BYTE> bytes = ReadBinaryFile(out);
  const auto wave = ParseWave(bytes);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->Format().nSamplesPerSec, 11025u);
  EXPECT_EQ(wave->Format().nChannels, 2);
  // Integer division drops the half sample: 11025 * 500 / 1000 is 5512. The count is per channel,
  // so two channels do not double it.
  EXPECT_EQ(wave->sampleCount, 11025u * 500 / 1000);
}

// The command differs from the WAVE test only in the output name, so the extension selects the
// format.
TEST(SoundCompose, AnOggNameGivesOggVorbis) {
  TempFolder folder;
  const auto in = folder.Write("score.txt", kScore);
  const std::string out = (folder.path() / "out.ogg").string();
  ASSERT_EQ(Compose(in.string(), out), 0);
  const std::vector<BYTE> bytes = ReadBinaryFile(out);
  COggMemoryDecoder decoder;
  ASSERT_TRUE(decoder.Open(bytes.data(), static_cast<DWORD>(bytes.size())));
  EXPECT_EQ(decoder.GetFormat().nSamplesPerSec, 11025u);
  // Four bytes hold one 16-bit sample for each of two channels. The division comes before the last
  // multiplication, so the size is 5512 * 4 = 22048, a whole number of sample pairs.
  EXPECT_EQ(decoder.GetPcmSize(), 11025u * 500 / 1000 * 4);
}

TEST(SoundCompose, AnUnreadableOrEmptyScoreFails) {
  TempFolder folder;
  // In turn: a duration that is no number, a channel count that is refused, and a score with
  // nothing but a comment.
  for (const char* score : {"rate 11025\nnote fast 440\n", "channels 3\n", "# nothing\n"}) {
    const auto in = folder.Write("score.txt", score);
    EXPECT_EQ(Compose(in.string(), (folder.path() / "out.wav").string()), 1) << score;
  }
}

}  // namespace
