// A message typed by the whole program: a scenario assembled by scenario-asm
// opens a message window over a picture and types a message into it; the
// frames headless-run captures show the window sliding in and the typed text,
// compared with a golden rendering of the text rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "support/CapturedFrames.h"
#include "support/HeadlessRunner.h"
#include "ui/message/MessageRig.h"

namespace {

constexpr DWORD kBackground = 0x406080;
constexpr DWORD kFrameColour = 0x203060;
constexpr int kWindowX = 100;
constexpr int kWindowY = 420;

const char kScenario[] =
    "LOADPIC v:0 \"BG\"\n"
    "SHOWLAYER v:0 v:0 v:0\n"
    "WINIMAGES b:0 b:0 \"FRAME\" \"FRAMEMSK\" \"BUTTONS\" \"INDIC\" \"AUTO\" \"SKIP\"\n"
    "MOVEWIN b:0 v:100 v:420 v:0 v:0 b:0\n"
    "WINOPEN b:0\n"
    "MSG b:0 \"\\xFFSTORY\\x01\\x02\\x03\\x93\\xFA\\x96\\x7B\\x00\\x06\\xFF\\x7FL\\x7Fa\\x7Ft\\x7Fhe\\0\"\n"
    "TIMER v:3000\n"
    "WAITTIMER\n"
    "END\n";

DWORD ColourAt(const Picture& p, int x, int y) {
  const std::uint8_t* px = p.Pixel(x, y);
  return (DWORD{px[2]} << 16) | (DWORD{px[1]} << 8) | px[0];
}

// The window's first two text rows: '.' for the frame's own colour, else the
// brightness of the pixel from 0 to 9.
std::string TextRows(const Picture& frame) {
  std::string text;
  for (int y = kWindowY + 16; y < kWindowY + 56; ++y) {
    for (int x = kWindowX; x < kWindowX + 400; ++x) {
      const DWORD colour = ColourAt(frame, x, y);
      if (colour == kFrameColour) {
        text += '.';
        continue;
      }
      const int brightness = static_cast<int>(((colour >> 16) + ((colour >> 8) & 0xFF) + (colour & 0xFF)) / 3);
      text += static_cast<char>('0' + brightness * 10 / 256);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

TEST(TypedMessageFrame, TheTypedMessageShowsOverThePicture) {
  TempFolder game;
  game.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Message\r\nLANGUAGE=JP\r\n");
  std::vector<ArchiveItem> images{{"BG", tag_headed::EncodeFull(FilledPicture(800, 600, kBackground))},
                                  {"FRAME", tag_headed::EncodeFull(FilledPicture(600, 150, kFrameColour))},
                                  {"FRAMEMSK", ButtonMask()},
                                  {"BUTTONS", PartsSheet(5, 500, 0, 0x808080)},
                                  {"INDIC", PartsSheet(7, 500, 130, 0xC0C000)},
                                  {"AUTO", PartsSheet(5, 400, 0, 0x00C000)},
                                  {"SKIP", PartsSheet(5, 450, 0, 0xC00000)}};
  WriteArchive(game.path() / "PXD", archive_layout::kFolder, images);
  game.Write("START.txt", kScenario);
  ASSERT_EQ(AssembleStartScenario(game), 0);
  const RunResult run = RunHeadless(game, "--until 4000 --frame 100=" + game.str() + "/sliding.bmp --frame 1000=" +
                                              game.str() + "/typed.bmp");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << "no message box";

  // Halfway through its slide the window stands lower than its place.
  const Picture sliding = ReadFrame(game.path() / "sliding.bmp");
  EXPECT_EQ(ColourAt(sliding, kWindowX + 10, kWindowY + 10), kBackground);
  EXPECT_EQ(ColourAt(sliding, kWindowX + 10, 590), kFrameColour);

  const Picture typed = ReadFrame(game.path() / "typed.bmp");
  EXPECT_EQ(ColourAt(typed, 50, 50), kBackground);
  EXPECT_EQ(ColourAt(typed, kWindowX + 300, kWindowY + 100), kFrameColour);
  // The frame panel's buttons are drawn on the frame.
  EXPECT_EQ(ColourAt(typed, kWindowX + 515, kWindowY + 5), 0x808080u);
  const std::string actual = TextRows(typed);
  const std::string path = std::string(SL_SOURCE_DIR) + "/tests/ui/message/golden/typed-message.txt";
  if (std::getenv("SL_WRITE_GOLDEN") != nullptr) std::ofstream(path) << actual;
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str());
}
