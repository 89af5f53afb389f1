// A whole-program run of text on a layer and a looping cel animation: the
// scenario (assembled by scenario-asm) writes a caption and a wrapped one
// (the save-info title in the script's layout), starts an animation
// from an animation file written by the tools' writer, and keeps drawing the
// frame number the animation publishes; frames captured by headless-run at
// fixed times are compared pixel for pixel with a model composed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "data/LanguageTable.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceText.h"
#include "lib/ArchiveWriter.h"
#include "lib/KadWriter.h"
#include "support/CapturedFrames.h"
#include "support/HeadlessRunner.h"
#include "support/LayerRig.h"
#include "support/TempFolder.h"

namespace {

constexpr DWORD kBackground = 0x283C50;
constexpr DWORD kCels[3] = {0xE03020, 0x20C040, 0x3050E0};
constexpr int kCelX = 400, kCelY = 300, kCelSize = 32;

// Three cels of one colour each with a white bar that moves down, 200 ms
// each, looping.
Picture Sheet() {
  Picture sheet = SolidPicture(3 * kCelSize, kCelSize, 0);
  for (int i = 0; i < 3; ++i) {
    FillPicture(sheet, i * kCelSize, 0, (i + 1) * kCelSize, kCelSize, kCels[i]);
    FillPicture(sheet, i * kCelSize + 4, 4 + 8 * i, (i + 1) * kCelSize - 4, 8 + 8 * i, 0xFFFFFF);
  }
  return sheet;
}

ByteVector Blink() {
  kad_files::Template t;
  t.x = kCelX;
  t.y = kCelY;
  t.width = t.height = kCelSize;
  for (int i = 0; i < 3; ++i) t.frames.push_back({static_cast<std::uint16_t>(i * kCelSize), 0, 200, false});
  return kad_files::EncodeKad({t}, Full(Sheet()));
}

// The caption in yellow; the save-info title wrapped in the layout of lines
// of 24 bytes, indented by two spaces from the second line, at most 60 bytes;
// then, every 20 ms or so, the published frame number in white as two
// zero-padded ASCII digits over a cleared box.
const char kScenario[] =
    "FILL v:0 b:0x28 b:0x3C b:0x50\n"
    "SHOWLAYER v:0 v:0 v:0\n"
    "ANIMLOAD v:9 \"BLINK\"\n"
    "ANIMSTART v:0 v:0 v:0 v:30\n"
    "ANIMLOOP v:0 b:1\n"
    "ANIMUNLOAD\n"
    "ANIMPLAY b:0 v:0 v:0\n"
    "DRAWTEXT v:0 v:20 v:20 b:1 b:255 b:220 b:0 b:255 t\"\\x7FF\\x7Fr\\x7Fa\\x7Fm\\x7Fe\" b:0\n"
    "INFOTITLE \"The keeper climbs the hill and lights the lanterns one by one.\"\n"
    "SAVELOAD b:6 v:24 v:1 v:2 v:60 v:0\n"
    "SAVELOAD b:5 v:0 v:20 v:120 v:-1\n"
    "loop:\n"
    "BOX v:0 b:0x28 b:0x3C b:0x50 b:0 v:20 v:60 v:100 v:24\n"
    "DRAWTEXT v:0 v:20 v:60 b:1 b:255 b:255 b:255 b:10 w:30 b:2 b:1 b:1\n"
    "TIMER v:20\n"
    "WAITTIMER\n"
    "GOTO @loop\n";

// The screen as the scenario leaves it with the animation on `frame`.
Picture Expected(int frame) {
  g_language = kLanguageEnglish;
  LoadLanguageTable(kLanguageEnglish);
  CSurface screen;
  screen.Create32(800, 600, 0);
  screen.Clear(0x28, 0x3C, 0x50);
  HFONT font = CreateGameTextFont(16, true, false);
  screen.DrawTextRun(20, 20, RGB(255, 220, 0), font, 16, "Frame", false);
  const std::string title = "The keeper climbs the hill and lights the lanterns one by one.";
  screen.DrawTextRun(20, 120, RGB(255, 220, 0), font, 16, title.substr(0, 24).c_str(), false);
  screen.DrawTextRun(20, 138, RGB(255, 220, 0), font, 16, ("  " + title.substr(24, 22)).c_str(), false);
  screen.DrawTextRun(20, 156, RGB(255, 220, 0), font, 16, ("  " + title.substr(46, 14)).c_str(), false);
  const std::string number = "0" + std::to_string(frame);
  screen.DrawTextRun(20, 60, RGB(255, 255, 255), font, 16, number.c_str(), false);
  DeleteObject(font);
  Picture picture = SolidPicture(800, 600, kBackground);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) std::copy_n(screen.ColourBitmap()->Row(y) + x * 4, 3, picture.Pixel(x, y));
  const Picture sheet = Sheet();
  for (int y = 0; y < kCelSize; ++y)
    for (int x = 0; x < kCelSize; ++x) std::copy_n(sheet.Pixel(frame * kCelSize + x, y), 3, picture.Pixel(kCelX + x, kCelY + y));
  return picture;
}

}  // namespace

TEST(LayerTextAnimationRun, CaptionsNumbersAndALoopingAnimationAtFixedTimes) {
  TempFolder game;
  game.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Blink\r\nLANGUAGE=US\r\n");
  WriteArchive(game.path() / "PXD", archive_layout::kFolder, std::vector<ArchiveItem>{{"BLINK.KAD", Blink()}});
  game.Write("START.txt", kScenario);
  ASSERT_EQ(AssembleStartScenario(game), 0);
  // A frame of 200 ms changes on the 12th tick (204 ms): the animation starts
  // within the first passes, so each time below lies well inside one frame
  // and well after the number was last redrawn.
  const struct {
    int ms;
    int frame;
  } moments[] = {{150, 0}, {350, 1}, {550, 2}, {750, 0}, {1100, 2}};
  std::string frames;
  for (const auto& m : moments) frames += " --frame " + std::to_string(m.ms) + "=" + game.str() + "/" + std::to_string(m.ms) + ".bmp";
  const RunResult run = RunHeadless(game, "--until 1200" + frames);
  EXPECT_EQ(run.status, 2) << "the loop runs until the time is up; " << run.output;
  EXPECT_EQ(run.output, "") << "no message box";
  for (const auto& m : moments)
    EXPECT_EQ(FirstDifference(Expected(m.frame), ReadFrame(game.path() / (std::to_string(m.ms) + ".bmp"))), "")
        << m.ms << " ms, frame " << m.frame;
}
