// Movies through the whole program on the headless backend: the MOVIE
// instruction plays a movie of known pictures and tone in its rectangle over
// the displayed layer and stays pending for the movie's length; a click
// stops it; deactivation pauses it and activation resumes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/CapturedFrames.h"
#include "support/HeadlessRunner.h"
#include "support/MovieFixtures.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

namespace {

constexpr int kRate = 12;             // pictures a second
constexpr int kPictures = 24;         // two seconds
constexpr DWORD kMovieMs = 2000;
// Packed the way Rgb() packs a pixel, with blue in the lowest byte: 0xC8 is the 200 in the
// scenario's FILL line.
constexpr DWORD kBackground = 0x0000C8;  // the displayed layer: blue

// The movie covers x 100 to 499 and y 100 to 399. TIMER stands directly after MOVIE, so its step
// time in the trace tells when the movie let the scenario go on. WAITTIMER then keeps the scenario
// running for frames taken after the movie.
const char kScenario[] =
    "VRAM v:0 v:800 v:600\n"
    "FILL v:0 b:0 b:0 b:200\n"
    "SHOWLAYER v:0 v:0 v:0\n"
    "MOVIE v:100 v:100 v:400 v:300 \"CLIP\"\n"
    "TIMER v:1000\n"
    "WAITTIMER\n"
    "END\n";

class MovieRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Movies\r\nLANGUAGE=US\r\n");
    game.Write("PXD/BLANK", std::string(1, '\0'));
    game.Write("START.txt", kScenario);
    // START.txt has to be in the folder before this call, which assembles the scenario from it.
    // The movie's pictures are 160 by 120, so the scenario's rectangle of 400 by 300 also makes
    // the player stretch them.
    ASSERT_EQ(AssembleStartScenario(game), 0);
    ASSERT_TRUE(WriteColourMovie((game.path() / "CLIP.AVI").string(), ColourMovieSpec(160, 120, kRate, kPictures, 22050)));
  }

  // Runs with frames at the given times (after the start of the movie, which
  // the first run finds in the trace); returns the times of the steps by opcode name.
  std::map<std::string, DWORD> Run(const std::string& arguments, const std::string& events = "") {
    // A script that doesn't end is cut off at 8000 ms, and headless-run then exits with 2 instead
    // of the 0 expected below.
    std::string all = arguments + " --trace " + game.str() + "/trace.txt --until 8000";
    if (!events.empty()) {
      game.Write("events.txt", events);
      all += " --events " + game.str() + "/events.txt";
    }
    const RunResult run = RunHeadless(game, all);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "") << "no message box";
    std::map<std::string, DWORD> steps;
    std::ifstream trace(game.path() / "trace.txt");
    for (std::string line; std::getline(trace, line);) {
      unsigned ms = 0, offset = 0;
      char scenario[32], name[32];
      // Lines of another form give fewer than four fields and are passed over. The width 31 leaves
      // room for the terminator in the 32-byte buffers. emplace keeps the first time of an opcode
      // that runs more than once.
      if (std::sscanf(line.c_str(), "%u step %31s %u %31s", &ms, scenario, &offset, name) == 4) steps.emplace(name, ms);
    }
    return steps;
  }

  // The leading space lets several options be joined by plain concatenation. Frame() reads the
  // picture back under the same name.
  std::string FrameOption(const std::string& name, DWORD ms) const {
    return " --frame " + std::to_string(ms) + "=" + game.str() + "/" + name + ".bmp";
  }
  Picture Frame(const std::string& name) const { return ReadFrame(game.path() / (name + ".bmp")); }
  // The picture's bytes are in the order blue, green, red, so the result reads 0xRRGGBB.
  static DWORD Rgb(const Picture& p, int x, int y) {
    const std::uint8_t* px = p.Pixel(x, y);
    return px[0] | (px[1] << 8) | (px[2] << 16);
  }

  // When the movie starts, from a plain run.
  DWORD MovieStart() {
    // The tests place their frames and events relative to this time, so they count on a later run
    // reaching MOVIE at the same moment.
    const auto steps = Run("");
    EXPECT_TRUE(steps.count("MOVIE"));
    // at() would throw on a missing opcode. Returning 0 lets the test go on after the failure
    // noted above.
    return steps.count("MOVIE") ? steps.at("MOVIE") : 0;
  }

  // Holds the game's files and also what the runs write; a second Run() in the same test replaces
  // the trace of the first.
  TempFolder game;
};

TEST_F(MovieRunTest, PlaysItsPicturesAndToneInTheRectangleForItsLength) {
  const DWORD start = MovieStart();
  std::string frames;
  const std::vector<DWORD> times = {250, 1000, 1750};
  for (DWORD t : times) frames += FrameOption("at" + std::to_string(t), start + t);
  // Half a second past the end of the movie, while the scenario is still waiting for its timer.
  frames += FrameOption("after", start + kMovieMs + 500);
  const auto steps = Run(frames + " --audio " + game.str() + "/sound.wav");
  EXPECT_NEAR(static_cast<double>(steps.at("TIMER") - steps.at("MOVIE")), kMovieMs, 80) << "pending for its length";

  for (DWORD t : times) {
    SCOPED_TRACE(t);
    const Picture frame = Frame("at" + std::to_string(t));
    // At 12 pictures a second, 250 ms gives picture 3, 1000 ms gives 12 and 1750 ms gives 21. One
    // picture either way is accepted.
    const int due = static_cast<int>(t * kRate / 1000);
    // Two opposite corner pixels and an inner point of the rectangle; the pixels at 99,99 and
    // 500,400 below lie just outside it.
    for (auto [x, y] : {std::pair{100, 100}, {499, 399}, {300, 250}}) EXPECT_NEAR(MoviePictureOf(Rgb(frame, x, y)), due, 1);
    EXPECT_EQ(Rgb(frame, 99, 99), kBackground);
    EXPECT_EQ(Rgb(frame, 500, 400), kBackground);
  }
  EXPECT_EQ(Rgb(Frame("after"), 300, 250), kBackground) << "the displayed layer is back";

  std::ifstream wave(game.path() / "sound.wav", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(wave)), {});
  ASSERT_GT(bytes.size(), 44u);
  // The first 44 bytes are the header of a plain PCM wave file; the rest are 16-bit samples.
  std::vector<int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  const size_t perMs = 48;  // the headless output's rate, 48 kHz
  // The window runs from 100 ms after the start to 100 ms before the end, which keeps the edges of
  // the tone out of the measurement. A sine at half of full scale has an RMS of 16383.5 / 1.414,
  // about 11585.
  EXPECT_NEAR(ChannelRms(samples, 0, (start + 100) * perMs, 1800 * perMs), 0.5 * 32767 / std::sqrt(2.0), 1500);
  // From 100 ms after the end, the output has to be exact silence, with no tolerance.
  EXPECT_EQ(ChannelRms(samples, 0, (start + kMovieMs + 100) * perMs, 500 * perMs), 0.0);
}

TEST_F(MovieRunTest, AClickStopsTheMovie) {
  const DWORD start = MovieStart();
  // Half of the movie is still to come at this point, so a TIMER step near the click can't be the
  // movie's natural end.
  const DWORD click = start + 1000;
  const std::string events = std::to_string(click) + " ldown 300 250\n" + std::to_string(click + 10) + " lup 300 250\n";
  const auto steps = Run(FrameOption("stopped", click + 300), events);
  // The expected time is that of the button's release, but the tolerance of 20 ms also admits the
  // press 10 ms before it.
  EXPECT_NEAR(static_cast<double>(steps.at("TIMER")), click + 10, 20);
  EXPECT_EQ(Rgb(Frame("stopped"), 300, 250), kBackground);
}

TEST_F(MovieRunTest, DeactivationPausesAndActivationResumesWhereItWas) {
  // The movie plays for 600 ms and is held for 1000 ms. The early and late frames both fall within
  // the pause, and the third comes 700 ms after the resumption.
  const DWORD start = MovieStart();
  const std::string events = std::to_string(start + 600) + " activate 0\n" + std::to_string(start + 1600) + " activate 1\n";
  const auto steps = Run(FrameOption("early", start + 700) + FrameOption("late", start + 1500) +
                             FrameOption("resumed", start + 1600 + 700),
                         events);
  const int held = MoviePictureOf(Rgb(Frame("early"), 300, 250));
  EXPECT_NEAR(held, 600 * kRate / 1000, 1);
  // Compared without tolerance: a paused movie must not move on by even one picture.
  EXPECT_EQ(MoviePictureOf(Rgb(Frame("late"), 300, 250)), held);
  // 600 ms before the pause and 700 ms after it make 1300 ms of play, which is picture 15. Had the
  // movie run on during the pause, 2300 ms would give picture 27, past its last.
  EXPECT_NEAR(MoviePictureOf(Rgb(Frame("resumed"), 300, 250)), 1300 * kRate / 1000, 1);
  EXPECT_NEAR(static_cast<double>(steps.at("TIMER") - steps.at("MOVIE")), kMovieMs + 1000, 80);
}

}  // namespace
