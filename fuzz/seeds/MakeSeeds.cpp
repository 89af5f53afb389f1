// Writes the seed corpus of every fuzz target with our own writers:
//   fuzz-seeds OUT_DIR   makes OUT_DIR/<target>/<seed> files.
#include <cmath>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/AdpcmWaveWriter.h"
#include "lib/ArchiveWriter.h"
#include "lib/CursorWriter.h"
#include "lib/KadWriter.h"
#include "lib/MovieWriter.h"
#include "lib/OggVorbisWriter.h"
#include "lib/PictureFiles.h"
#include "lib/RawImageWriter.h"
#include "lib/TagHeadedWriter.h"
#include "lib/WaveFile.h"
#include "lib/savefile/SaveFileImage.h"
#include "lib/scenario/ScenarioAssembler.h"

namespace fs = std::filesystem;

namespace {

// Set by main before any seed is written; Seed and MovieSeed build their paths on it.
fs::path g_out;

// Creates the target's folder when needed and writes one file into it. A second seed with the same
// target and name replaces the first, so names must differ within a target.
void Seed(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const fs::path folder = g_out / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A small picture with tightly packed rows of four bytes a pixel. The third byte is 0 where x + y
// divides by 3 and 200 elsewhere, so neighbouring pixels differ sharply. With alpha, column 0 is
// fully transparent and column 7 has 210; x * 30 would wrap from column 9 on.
Picture Gradient(int width, int height, bool alpha) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.hasAlpha = alpha;
  picture.bgra.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 16);
      p[1] = static_cast<std::uint8_t>(y * 16);
      p[2] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 200);
      p[3] = alpha ? static_cast<std::uint8_t>(x * 30) : 255;
    }
  }
  return picture;
}

// Few colours, so the 256G writer can index them.
Picture FewColours(int width, int height) {
  Picture picture = Gradient(width, height, false);
  for (size_t i = 0; i < picture.bgra.size(); i += 4) {
    // Dividing by 4 turns the byte offset into a pixel index. Every third pixel is black and the
    // others mid grey, so 12 of the 35 pixels of a 7 x 5 picture are black. The alpha byte stays
    // 255.
    const std::uint8_t c = (i / 4) % 3 == 0 ? 0 : 0x80;
    picture.bgra[i] = picture.bgra[i + 1] = picture.bgra[i + 2] = c;
  }
  return picture;
}

void ArchiveSeeds() {
  // The list mixes a name without extension, two names that begin alike and an item with no bytes.
  // Both layouts get the same items.
  const std::vector<ArchiveItem> items{{"START", {1, 2, 3}}, {"BG01.PXD", {4, 5}}, {"BG01-2.PXD", {6}}, {"SE01.WAV", {}}};
  Seed("archive_table", "unsigned", WriteUnsignedArchive(items));
  Seed("archive_table", "signed", WriteSignedArchive(items));
}

void PictureSeeds() {
  std::string error;
  ByteVector g256;
  // When the encoder refuses the picture, both seeds are left out and the run goes on.
  if (tag_headed::Encode256G(FewColours(7, 5), g256, error)) {
    Seed("tag_headed", "256g", g256);
    // The same bytes also go to the image_chain target, here and for the full, raw and PNG files
    // below.
    Seed("image_chain", "256g", g256);
  }
  const ByteVector full = tag_headed::EncodeFull(Gradient(9, 4, false));
  Seed("tag_headed", "full", full);
  Seed("image_chain", "full", full);
  const std::vector<PartsRecord> parts{{0, 0, 0, 0, 4, 2}, {2, 1, 4, 2, 3, 2}};
  for (bool alpha : {false, true}) {
    ByteVector raw;
    if (raw_images::EncodeRawRecord(Gradient(8, 6, alpha), parts, raw, error)) {
      Seed("raw_image", alpha ? "alpha" : "plain", raw);
      Seed("image_chain", alpha ? "raw-alpha" : "raw", raw);
    }
  }
  const ByteVector png = raw_images::EncodeScrambledPng(Gradient(6, 5, true), parts);
  Seed("scrambled_png", "container", png);
  // A bare PNG without the container or its parts, so the target also starts from the inner
  // format.
  Seed("scrambled_png", "body", picture_files::EncodePng(Gradient(5, 3, false)));
  Seed("image_chain", "png", png);
  kad_files::Template cels;
  cels.directDraw = true;
  cels.x = 2;
  cels.width = cels.height = 3;
  // The first values 0, 3 and 6 step by the width of 3 and end at 9, the width of the picture in
  // full that EncodeKad gets with them. Change these together.
  cels.frames = {{0, 0, 100, false}, {3, 0, 50, true}, {6, 0, 0, true}};
  kad_files::Template still;
  still.frames = {{0, 0, 17, false}};
  Seed("animation_file", "two-templates", kad_files::EncodeKad({cels, still}, full));
  // Twelve values, one for each pixel of the 4 x 3 image.
  const std::vector<std::uint8_t> rule{0, 64, 128, 255, 32, 96, 160, 224, 10, 20, 30, 40};
  Seed("rule_image", "rule", picture_files::EncodeRuleImage(4, 3, rule));
}

void CursorSeeds() {
  CursorPicture picture;
  picture.width = picture.height = 16;
  picture.hotX = 3;
  picture.hotY = 5;
  picture.pixels.assign(16 * 16, 0xFF336699u);
  // One picture serves all depths; only bitCount changes between the files. Its single colour
  // needs no more than one palette entry, even at 1 bit.
  for (int bits : {1, 4, 8, 24, 32}) {
    picture.bitCount = bits;
    Seed("cursor_file", "cursor" + std::to_string(bits), WriteCursorFile(std::span(&picture, 1)));
  }
  // Set again so that the animated frames do not depend on which depth the loop ends with.
  picture.bitCount = 32;
  AnimatedCursor animated;
  // Each frame is a complete cursor file of its own, nested in the animated one.
  animated.frames = {WriteCursorFile(std::span(&picture, 1)), WriteCursorFile(std::span(&picture, 1))};
  animated.steps = {{0, 10}, {1, 20}};
  animated.displayRate = 10;
  Seed("cursor_file", "animated", WriteAnimatedCursor(animated));
}

void ProfileSeeds() {
  // TITLE appears in two sections with different values, and a comment line stands between them,
  // so a reader has to keep the sections apart.
  const std::string text =
      "[StartUpInfo]\r\nTITLE=Test Game\r\nLANGUAGE=US\r\nCOMPANY=Maker\r\nKEY=Game\r\nBGMTYPE=2\r\n"
      "; comment\r\n[Other]\r\nTITLE=no\r\n";
  Seed("profile", "game.suf", std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A sine of peak 8000, interleaved. The division i / channels is in whole numbers, so all samples
// of a frame are equal: in stereo, samples 2 and 3 both belong to frame 1. The result holds frames
// * channels values.
std::vector<int16_t> Tone(size_t frames, int channels) {
  std::vector<int16_t> samples(frames * channels);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i / channels) * 0.07));
  return samples;
}

void SoundSeeds() {
  const std::vector<int16_t> mono = Tone(2000, 1);
  std::vector<std::uint8_t> pcm16(mono.size() * 2);
  // Copies the samples in the machine's byte order, which is what a WAVE file holds on a
  // little-endian machine.
  std::memcpy(pcm16.data(), mono.data(), pcm16.size());
  Seed("wave_file", "pcm16", BuildWaveFile(MakePcmFormat(22050, 1, 16), pcm16));
  std::vector<std::uint8_t> pcm8(mono.size());
  // WAVE stores 8-bit samples unsigned with silence at 128. The shift keeps the high byte and the
  // offset moves it up: 8000 becomes 31 + 128 = 159, and -8000 becomes -32 + 128 = 96.
  for (size_t i = 0; i < mono.size(); ++i) pcm8[i] = static_cast<std::uint8_t>((mono[i] >> 8) + 128);
  Seed("wave_file", "pcm8", BuildWaveFile(MakePcmFormat(11025, 1, 8), pcm8));
  Seed("wave_file", "ima", BuildImaAdpcmWaveFile(mono, {}));
  Seed("wave_file", "ms", BuildMsAdpcmWaveFile(mono, {}));
  AdpcmWaveOptions stereo;
  stereo.channels = 2;
  stereo.blockAlign = 512;
  Seed("wave_file", "ima-stereo", BuildImaAdpcmWaveFile(Tone(2000, 2), stereo));
  Seed("ogg_vorbis", "mono", EncodeOggVorbis(Tone(4000, 1), {}));
  Seed("ogg_vorbis", "stereo", EncodeOggVorbis(Tone(4000, 2), {22050, 2, 0.1f}));
  const std::vector<std::uint8_t> music = EncodeOggVorbis(Tone(4000, 2), {22050, 2, 0.1f});
  Seed("music_track", "ogg", music);
  // The first half of the same bytes, so the track breaks off before its end.
  Seed("music_track", "ogg-cut", std::vector<std::uint8_t>(music.begin(), music.begin() + music.size() / 2));
  Seed("music_track", "pcm16", BuildWaveFile(MakePcmFormat(22050, 1, 16), pcm16));
  // The same sound with an extra LIST chunk, which a reader has to step over.
  Seed("music_track", "pcm16-listed", BuildWaveFile(MakePcmFormat(22050, 1, 16), pcm16, {{"LIST", {'I', 'N', 'F', 'O'}}}));
}

// A source that does not assemble is reported on stderr and gets no seed, while the others are
// still written. The key is set for every mode, but encipher is up to the caller.
void ScenarioSeed(const std::string& name, const std::string& source, ScenarioMode mode, bool encipher) {
  ScenarioFileOptions options;
  options.mode = mode;
  options.key = 0x5C;
  options.encipher = encipher;
  std::string error;
  if (auto file = AssembleScenario(source, options, error)) Seed("scenario", name, *file);
  else std::fprintf(stderr, "scenario seed %s: %s\n", name.c_str(), error.c_str());
}

// A small scenario of flow, variables and waits, and every source given.
void ScenarioSeeds(int count, char** sources) {
  // The jumps name yes, done and sub before these labels appear, so the assembler has to resolve
  // forward references.
  const std::string flow =
      "start: FLAGALLOC v:64\nVARALLOC v:64\nLET v:1 v:5\nCALC v:2 b:0 v:$1\n"
      "ONGOTO v:$1 @yes @done\nyes: TIMER v:10\nWAITTIMER\n"
      "GOSUB @sub\ndone: END\nsub: RETURN\n";
  ScenarioSeed("flow-complement", flow, kScenarioModeComplement, false);
  ScenarioSeed("flow-rotation", flow, kScenarioModeRotation, false);
  ScenarioSeed("flow-xor", flow, kScenarioModeXor, true);
  for (int i = 0; i < count; ++i) {
    std::ifstream in(sources[i], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The seed is named by the file's stem alone: a/x.txt and b/x.txt both become x, and the later
    // one stays.
    ScenarioSeed(fs::path(sources[i]).stem().string(), text, kScenarioModeComplement, false);
  }
}

void SaveFileSeeds() {
  savefile::SaveFileImage empty;
  Seed("save_file", "new", empty.Bytes());
  savefile::SaveFileImage withSlots;
  savefile::Record record;
  record.title = "title";
  record.text = "text";
  record.flagBytes.assign(16, 0x5A);
  record.variables = {1, 2, 3, 4};
  withSlots.AppendRecord(0, record);
  // Slots 0 and 3 are used and 1 and 2 skipped, so the file has a gap between its records.
  withSlots.AppendRecord(3, record);
  withSlots.AppendMessageFlags(std::vector<BYTE>(8, 0xFF));
  Seed("save_file", "slots", withSlots.Bytes());
}

}  // namespace

// Short movies: the writer's file read back as bytes.
void MovieSeed(const std::string& name, MovieSpec spec) {
  const std::filesystem::path file = std::filesystem::path(g_out) / ("movie-" + name + ".tmp");
  spec.draw = [](int n, std::vector<uint32_t>& pixels) {
    // Each picture is the one before with 40 added to every pixel, so frames differ: pixel 0 goes
    // 0, 40, 80. The mask keeps the top byte clear.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>((i * 7 + n * 40) & 0xFFFFFF);
  };
  std::string error;
  if (!WriteMovieFile(file.string(), spec, error)) return;
  std::ifstream in(file, std::ios::binary);
  Seed("movie", name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  // Closed before removal, since some systems refuse to delete an open file.
  in.close();
  std::filesystem::remove(file);
}

// Six pictures at 10 a second, 0.6 s in all. One spec is changed step by step, so the order
// counts: the sound-only movie still carries the MJPEG codec setting.
void MovieSeeds() {
  MovieSpec spec;
  spec.width = 48;
  spec.height = 32;
  spec.framesPerSecond = 10;
  spec.frameCount = 6;
  spec.soundRate = 8000;
  MovieSeed("mpeg4", spec);
  spec.codec = MovieCodec::kMjpeg;
  MovieSeed("mjpeg", spec);
  spec.pictures = false;
  MovieSeed("sound-only", spec);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz-seeds OUT_DIR [SCENARIO_SOURCE...]\n");
    return 2;
  }
  g_out = argv[1];
  ArchiveSeeds();
  PictureSeeds();
  CursorSeeds();
  ProfileSeeds();
  SoundSeeds();
  // With only OUT_DIR given the count is 0, and just the built-in flow scenarios are written.
  ScenarioSeeds(argc - 2, argv + 2);
  SaveFileSeeds();
  // Kept after the other seeds, as MovieSeed does not create the output folder itself.
  MovieSeeds();
  return 0;
}
