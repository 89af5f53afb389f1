// sound-tool tone HZ MS OUT.ogg [--level PERCENT]
// Writes a sine tone of that pitch and length, faded in and out over its
// first and last fifth, as a mono 22050 Hz Ogg Vorbis file: the short sounds
// of the demo game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/OggVorbisWriter.h"
#include "lib/PictureFiles.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: sound-tool tone HZ MS OUT.ogg [--level PERCENT]\n");
  return 2;
}

bool ParseNumber(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || parsed < low || parsed > high) return false;
  value = static_cast<int>(parsed);
  return true;
}

std::vector<int16_t> Tone(int hz, int ms, int levelPercent) {
  constexpr int kRate = 22050;
  constexpr double kPi = 3.14159265358979323846;
  const int count = kRate * ms / 1000;
  const int fade = std::max(1, count / 5);
  std::vector<int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
    const double value = std::sin(2 * kPi * hz * i / kRate) * envelope * levelPercent / 100.0;
    samples[static_cast<std::size_t>(i)] = static_cast<int16_t>(value * 32000);
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 5 && argc != 7) || std::strcmp(argv[1], "tone") != 0) return Usage();
  int hz = 0, ms = 0, level = 60;
  if (!ParseNumber(argv[2], 20, 20000, hz) || !ParseNumber(argv[3], 1, 60000, ms)) return Usage();
  if (argc == 7 && (std::strcmp(argv[5], "--level") != 0 || !ParseNumber(argv[6], 0, 100, level))) return Usage();
  const std::vector<int16_t> samples = Tone(hz, ms, level);
  const std::vector<uint8_t> bytes = EncodeOggVorbis(samples, OggVorbisOptions{});
  if (bytes.empty() || !picture_files::WriteFile(argv[4], bytes)) {
    std::fprintf(stderr, "sound-tool: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
