// sound-compose IN.txt OUT.(wav|ogg): plays a short text score into a sound
// file, as the demo's music, effects and voice are made. One command a line
// ("#" starts a comment):
//   rate HZ                sample rate (default 22050)
//   channels 1|2           (default 1)
//   volume LEVEL           amplitude of what follows, 0 to 1 (default 0.3)
//   wave sine|triangle|square
//   note MS HZ...          the tones sounding together for MS milliseconds,
//                          each with a short attack and a fading tail
//   glide MS FROM TO       one tone sliding from one pitch to another
//   rest MS                silence
// A name ending in ".ogg" is written as Ogg Vorbis, any other as 16-bit PCM WAVE.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/BinaryFile.h"
#include "lib/OggVorbisWriter.h"
#include "lib/WaveFile.h"

namespace {

constexpr double kAttackMs = 8;

enum class Wave { kSine, kTriangle, kSquare };

struct Score {
  DWORD rate = 22050;
  WORD channels = 1;
  double volume = 0.3;
  Wave wave = Wave::kSine;
  std::vector<int16_t> samples;  // interleaved
};

double Shape(Wave wave, double phase) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case Wave::kTriangle: return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
    case Wave::kSquare: return cycle < 0.5 ? 0.6 : -0.6;
    default: return std::sin(2 * M_PI * cycle);
  }
}

// Rises over the attack, then fades to a third at the end of the note.
double Envelope(double ms, double lengthMs) {
  if (ms < kAttackMs) return ms / kAttackMs;
  return 1.0 - 0.66 * (ms - kAttackMs) / std::max(lengthMs - kAttackMs, 1.0);
}

void AppendFrame(Score& score, double value) {
  const auto sample = static_cast<int16_t>(std::lrint(std::clamp(value, -1.0, 1.0) * 32767));
  for (WORD c = 0; c < score.channels; ++c) score.samples.push_back(sample);
}

void Note(Score& score, double ms, const std::vector<double>& pitches) {
  const auto frames = static_cast<size_t>(score.rate * ms / 1000);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / score.rate;
    double sum = 0;
    for (double hz : pitches) sum += Shape(score.wave, hz * t);
    const double level = pitches.empty() ? 0 : score.volume * Envelope(t * 1000, ms) / static_cast<double>(pitches.size());
    AppendFrame(score, sum * level);
  }
}

void Glide(Score& score, double ms, double from, double to) {
  const auto frames = static_cast<size_t>(score.rate * ms / 1000);
  double phase = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / score.rate;
    phase += (from + (to - from) * i / std::max<size_t>(frames, 1)) / score.rate;
    AppendFrame(score, Shape(score.wave, phase) * score.volume * Envelope(t * 1000, ms));
  }
}

bool ReadScore(std::istream& in, Score& score, std::string& error) {
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) continue;
    double a = 0;
    bool ok = true;
    if (command == "rate") {
      ok = static_cast<bool>(words >> score.rate) && score.rate >= 8000 && score.rate <= 96000;
    } else if (command == "channels") {
      ok = static_cast<bool>(words >> score.channels) && (score.channels == 1 || score.channels == 2);
    } else if (command == "volume") {
      ok = static_cast<bool>(words >> score.volume) && score.volume >= 0 && score.volume <= 1;
    } else if (command == "wave") {
      std::string name;
      words >> name;
      ok = name == "sine" || name == "triangle" || name == "square";
      score.wave = name == "triangle" ? Wave::kTriangle : name == "square" ? Wave::kSquare : Wave::kSine;
    } else if (command == "note") {
      std::vector<double> pitches;
      ok = static_cast<bool>(words >> a) && a > 0;
      for (double hz; words >> hz;) pitches.push_back(hz);
      ok = ok && !pitches.empty();
      if (ok) Note(score, a, pitches);
    } else if (command == "glide") {
      double from = 0, to = 0;
      ok = static_cast<bool>(words >> a >> from >> to) && a > 0;
      if (ok) Glide(score, a, from, to);
    } else if (command == "rest") {
      ok = static_cast<bool>(words >> a) && a > 0;
      if (ok) Note(score, a, {});
    } else {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  if (score.samples.empty()) error = "the score is silent and empty";
  return !score.samples.empty();
}

bool EndsWith(const std::string& name, const char* suffix) {
  const size_t length = std::string(suffix).size();
  return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound-compose IN.txt OUT.(wav|ogg)\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "sound-compose: cannot read %s\n", argv[1]);
    return 1;
  }
  Score score;
  std::string error;
  if (!ReadScore(in, score, error)) {
    std::fprintf(stderr, "sound-compose: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string out = argv[2];
  std::vector<uint8_t> bytes;
  if (EndsWith(out, ".ogg")) {
    OggVorbisOptions options;
    options.rate = score.rate;
    options.channels = score.channels;
    bytes = EncodeOggVorbis(score.samples, options);
    if (bytes.empty()) {
      std::fprintf(stderr, "sound-compose: the encoder refused %s\n", argv[1]);
      return 1;
    }
    try {
      WriteBinaryFile(out, bytes);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "sound-compose: %s\n", failure.what());
      return 1;
    }
    return 0;
  }
  if (!WritePcm16WaveFile(out, score.rate, score.channels, score.samples)) {
    std::fprintf(stderr, "sound-compose: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
