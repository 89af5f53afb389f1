// Screen effects in runs of the whole program: a scenario assembled here,
// run by headless-run, with frames captured while the effects run, compared
// with the pictures worked out here from each effect's arithmetic; a click
// and Enter that end effects early; and the threaded fade, whose instruction
// completes once its thread has finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/PictureFiles.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/HeadlessRunner.h"
#include "support/LayerRig.h"
#include "support/TempFolder.h"
#include "ui/message/MessageRig.h"

namespace {

constexpr DWORD kBackground = 0x0000FF;
const std::vector<BYTE> kRule = {0, 1, 64, 128, 192, 255, 100, 30, 10, 250, 2, 180};  // 4 x 3

DWORD Pattern(int x, int y) { return (static_cast<DWORD>(x * 7 + 3) & 0xFF) << 16 | (static_cast<DWORD>(y * 5 + 1) & 0xFF) << 8 | 0x40; }

Picture PatternPicture() {
  Picture p = SolidPicture(800, 600, 0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) FillPicture(p, x, y, x + 1, y + 1, Pattern(x, y));
  return p;
}

DWORD MapChannels(DWORD a, DWORD b, int level, int (*f)(int, int, int)) {
  DWORD out = 0;
  for (int shift : {16, 8, 0}) out |= static_cast<DWORD>(f((a >> shift) & 0xFF, (b >> shift) & 0xFF, level)) << shift;
  return out;
}
int FadeChannel(int c, int i, int level) { return (c * (255 - level) + i * level) / 255; }

// A game folder with a background, a picture, the rule and START.
class EffectGame {
 public:
  explicit EffectGame(const std::string& scenario, std::vector<ArchiveItem> images = {}) {
    game.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Effects\r\nLANGUAGE=US\r\n");
    images.push_back({"BG", Full(SolidPicture(800, 600, kBackground))});
    images.push_back({"PIC", Full(PatternPicture())});
    WriteArchive(game.path() / "PXD", archive_layout::kFolder, images);
    WriteArchive(game.path() / "DATA", archive_layout::kFolder,
                 std::vector<ArchiveItem>{{"RULE.BMP", picture_files::EncodeRuleImage(4, 3, kRule)}});
    std::string error;
    auto start = AssembleScenario(scenario, {}, error);
    EXPECT_TRUE(start) << error;
    if (start) WriteArchive(game.path() / "ISF", archive_layout::kSigned, std::vector<ArchiveItem>{{"START", *start}});
  }

  RunResult Run(const std::string& arguments) {
    return RunHeadless(game, "--trace " + game.str() + "/trace.txt " + arguments);
  }
  std::string Frame(DWORD at, const std::string& name) {
    return " --frame " + std::to_string(at) + "=" + game.str() + "/" + name + ".bmp";
  }
  Picture ReadFrame(const std::string& name) {
    ByteVector bytes;
    Picture picture;
    std::string error;
    EXPECT_TRUE(picture_files::ReadFile(game.str() + "/" + name + ".bmp", bytes)) << name;
    EXPECT_TRUE(picture_files::DecodePicture(bytes, picture, error)) << error;
    return picture;
  }
  // The clock time of the trace's step of the named instruction (the n-th of them).
  DWORD StepTime(const std::string& opcode, int nth = 0) {
    std::ifstream trace(game.str() + "/trace.txt");
    std::string line;
    while (std::getline(trace, line)) {
      std::istringstream words(line);
      DWORD time = 0;
      std::string step, scenario, offset, name;
      words >> time >> step >> scenario >> offset >> name;
      if (step == "step" && name == opcode && nth-- == 0) return time;
    }
    ADD_FAILURE() << "no step " << opcode;
    return 0;
  }
  void WriteEvents(const std::string& text) { game.Write("events.txt", text); }
  std::string EventsOption() const { return " --events " + game.str() + "/events.txt"; }

  TempFolder game;
};

DWORD At(const Picture& p, int x, int y) {
  const std::uint8_t* px = p.Pixel(x, y);
  return DWORD{px[2]} << 16 | DWORD{px[1]} << 8 | px[0];
}

std::string FirstMismatch(const Picture& frame, const std::function<DWORD(int, int)>& expected) {
  if (frame.width != 800 || frame.height != 600) return "not an 800 x 600 frame";
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (At(frame, x, y) != expected(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %06X, expected %06X", x, y, At(frame, x, y), expected(x, y));
        return text;
      }
  return "";
}

}  // namespace

TEST(EffectRuns, FramesTakenWhileTheEffectsRunShowTheirArithmetic) {
  EffectGame game(
      "LOADPIC v:0 \"BG\"\nLOADPIC v:3 \"PIC\"\nSHOWLAYER v:0 v:0 v:0\n"
      "TIMER v:100\nWAITTIMER\n"
      "TRANS b:11 v:3 v:0 v:0 v:800 v:600 v:1000 v:0 v:0\n"  // mosaic in, one level per 100 ms
      "FADE v:120 v:-1 b:10 b:200 b:30\n"                    // fade out, a frame per ms
      "RULETRANS v:1 v:3 v:100 v:0 v:0 \"RULE.BMP\"\n"       // hard edge back to the picture
      "TIMER v:100\nWAITTIMER\nEND\n");
  // A first run finds when each effect starts; the run is the same every time.
  RunResult run = game.Run("");
  ASSERT_EQ(run.status, 0) << run.output;
  const DWORD mosaic = game.StepTime("TRANS"), fade = game.StepTime("FADE"), rule = game.StepTime("RULETRANS");
  run = game.Run(game.Frame(mosaic + 250, "mosaic") + game.Frame(fade + 50, "fade") + game.Frame(rule + 51, "rule") +
                 game.Frame(rule + 2000, "end"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << "no message box";
  // Blocks of 256 by then, each the picture's pixel at its block's index.
  EXPECT_EQ(FirstMismatch(game.ReadFrame("mosaic"), [](int x, int y) { return Pattern(x / 256, y / 256); }), "");
  // The fade draws a frame at each millisecond e, the first (e = 1) on the
  // odd half, at the raw level e x 255 / 120: at 50 ms the odd half shows
  // e = 49, the even half e = 48.
  EXPECT_EQ(FirstMismatch(game.ReadFrame("fade"),
                          [](int x, int y) {
                            const int r = ((x + y) % 2 == 1 ? 49 : 48) * 255 / 120;
                            return MapChannels(0x0AC81E, Pattern(x, y), 255 - r, FadeChannel);
                          }),
            "");
  // Frames of 2 ms (the confirm test takes one): the frame taken at 51 ms
  // is the one of 49 ms, level 49 x 256 / 100 = 125; with the flag clear the
  // rule values above 256 - 125 show the picture.
  EXPECT_EQ(FirstMismatch(game.ReadFrame("rule"),
                          [](int x, int y) {
                            const int r = kRule[static_cast<std::size_t>(y / 200 * 4 + x / 200)];
                            return r != 0 && 256 - r < 125 ? Pattern(x, y) : 0x0AC81Eu;
                          }),
            "");
  EXPECT_EQ(FirstMismatch(game.ReadFrame("end"), Pattern), "");
}

TEST(EffectRuns, AClickOrEnterEndsAFadeAndARuleTransitionAtOnce) {
  EffectGame game(
      "LOADPIC v:0 \"BG\"\nLOADPIC v:3 \"PIC\"\nSHOWLAYER v:0 v:0 v:0\n"
      "TIMER v:1000\nWAITTIMER\n"
      "RULETRANS v:0 v:3 v:5000 v:0 v:0 \"RULE.BMP\"\n"
      "TIMER v:1000\nWAITTIMER\n"
      "FADE v:5000 v:-1 b:10 b:200 b:30\n"
      "TIMER v:1000\nWAITTIMER\nEND\n");
  // The rule transition starts near 1000 ms and is clicked at 1200; the fade
  // starts a second after that and takes Enter at 2400.
  game.WriteEvents("1200 ldown 400 300\n1250 lup 400 300\n2400 keydown RETURN\n2450 keyup RETURN\n");
  const RunResult run = game.Run(game.EventsOption() + game.Frame(1150, "rule-running") + game.Frame(1250, "rule-ended") +
                                 game.Frame(2350, "fade-running") + game.Frame(2450, "fade-ended"));
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_LT(game.StepTime("RULETRANS"), 1150u);
  ASSERT_LT(game.StepTime("FADE"), 2350u);
  EXPECT_LT(game.StepTime("TIMER", 1), 1250u) << "the script went on after the click";
  EXPECT_NE(FirstMismatch(game.ReadFrame("rule-running"), Pattern), "");
  EXPECT_EQ(FirstMismatch(game.ReadFrame("rule-ended"), Pattern), "");
  EXPECT_NE(FirstMismatch(game.ReadFrame("fade-running"), [](int, int) { return 0x0AC81Eu; }), "");
  EXPECT_EQ(FirstMismatch(game.ReadFrame("fade-ended"), [](int, int) { return 0x0AC81Eu; }), "");
  EXPECT_LT(game.StepTime("TIMER", 2), 2450u);
}

// Skip mode set by the script outlasts the idle passes (Ctrl is never held):
// a crossfade of a second after half a second of waiting shows its end at once.
TEST(EffectRuns, SkipModeFromTheScriptEndsACrossfadeAtOnce) {
  EffectGame game(
      "LOADPIC v:0 \"BG\"\nLOADPIC v:3 \"PIC\"\nSHOWLAYER v:0 v:0 v:0\n"
      "SYSOPT v:8 v:2\nTIMER v:500\nWAITTIMER\n"
      "TRANS b:19 v:3 v:0 v:0 v:800 v:600 v:1000 v:0 v:0\n"
      "TIMER v:2000\nWAITTIMER\nEND\n");
  RunResult run = game.Run("");
  ASSERT_EQ(run.status, 0) << run.output;
  const DWORD crossfade = game.StepTime("TRANS");
  ASSERT_GE(crossfade, 500u);
  run = game.Run(game.Frame(crossfade + 2, "after"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FirstMismatch(game.ReadFrame("after"), Pattern), "");
  EXPECT_LE(game.StepTime("TIMER", 1), crossfade + 2);
}

TEST(EffectRuns, TheEffectThreadsFinishAndTheirInstructionsComplete) {
  // A wipe beside the worker that runs the frame update, then the fade on
  // its own thread.
  EffectGame game(
      "LOADPIC v:0 \"BG\"\nLOADPIC v:3 \"PIC\"\nSHOWLAYER v:0 v:0 v:0\n"
      "TRANSBGM b:3 v:3 v:0 v:0 v:800 v:600 v:200 v:0 v:0 v:0 v:0\n"
      "FADE2 v:400 b:255 b:0 b:0 b:1\n"
      "BOX v:0 b:255 b:255 b:255 b:0 v:0 v:0 v:10 v:10\n"
      "TIMER v:300\nWAITTIMER\nEND\n");
  // The effect threads run in real time beside the virtual clock, so the
  // picture is taken when the run has ended.
  const RunResult run = game.Run(game.Frame(590000, "end"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_GE(game.StepTime("FADE2") - game.StepTime("TRANSBGM"), 200u);
  EXPECT_GE(game.StepTime("BOX") - game.StepTime("FADE2"), 400u) << "the next step waits for the fade";
  EXPECT_EQ(FirstMismatch(game.ReadFrame("end"), [](int x, int y) { return x < 10 && y < 10 ? 0xFFFFFFu : 0xFF0000u; }),
            "");
}

TEST(EffectRuns, TheMessageWindowsStayOverBothPicturesOfARuleTransition) {
  constexpr DWORD kFrameColour = 0x203060;
  EffectGame game(
      "LOADPIC v:0 \"BG\"\nLOADPIC v:3 \"PIC\"\nSHOWLAYER v:0 v:0 v:0\n"
      "WINIMAGES b:0 b:0 \"FRAME\" \"FRAMEMSK\" \"BUTTONS\" \"INDIC\" \"AUTO\" \"SKIP\"\n"
      "MOVEWIN b:0 v:100 v:420 v:0 v:0 b:0\nWINOPEN b:0\n"
      "TIMER v:1000\nWAITTIMER\n"
      "RULETRANS v:1 v:3 v:100 v:0 v:0 \"RULE.BMP\"\n"
      "TIMER v:500\nWAITTIMER\nEND\n",
      {{"FRAME", tag_headed::EncodeFull(FilledPicture(600, 150, kFrameColour))},
       {"FRAMEMSK", ButtonMask()},
       {"BUTTONS", PartsSheet(5, 500, 0, 0x808080)},
       {"INDIC", PartsSheet(7, 500, 130, 0xC0C000)},
       {"AUTO", PartsSheet(5, 400, 0, 0x00C000)},
       {"SKIP", PartsSheet(5, 450, 0, 0xC00000)}});
  RunResult run = game.Run("");
  ASSERT_EQ(run.status, 0) << run.output;
  const DWORD rule = game.StepTime("RULETRANS");
  run = game.Run(game.Frame(rule + 51, "rule") + game.Frame(rule + 300, "end"));
  ASSERT_EQ(run.status, 0) << run.output;
  // Level 125 at 51 ms (as above): the block of rule value 255 shows the
  // picture, the block of 0 the background, and the window is on both.
  const Picture frame = game.ReadFrame("rule");
  EXPECT_EQ(At(frame, 300, 300), Pattern(300, 300));
  EXPECT_EQ(At(frame, 50, 50), kBackground);
  EXPECT_EQ(At(frame, 150, 500), kFrameColour) << "over the old picture";
  EXPECT_EQ(At(frame, 250, 500), kFrameColour) << "over the new picture (rule value 250)";
  const Picture end = game.ReadFrame("end");
  EXPECT_EQ(At(end, 50, 50), Pattern(50, 50));
  EXPECT_EQ(At(end, 150, 500), kFrameColour);
}
