// Frames of the whole program: a game folder whose scenario (assembled by
// scenario-asm) builds pictures with the layer, copy, fill, blend and box
// opcodes, run by headless-run, and its captured frames compared pixel for
// pixel with the same pictures composed here by a model of the operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/PictureFiles.h"
#include "support/CapturedFrames.h"
#include "support/HeadlessRunner.h"
#include "support/LayerRig.h"
#include "support/TempFolder.h"

namespace {

// A screen-sized picture and the operations the scenario uses, in the
// arithmetic each one is defined by.
struct Model {
  explicit Model(int w = 800, int h = 600) : picture(SolidPicture(w, h, 0)) {}

  static bool IsBlack(const std::uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

  template <typename Draw>
  Model& Each(const Picture& source, int x, int y, Draw draw) {
    for (int row = 0; row < source.height; ++row)
      for (int col = 0; col < source.width; ++col) {
        const int dx = x + col, dy = y + row;
        if (dx < 0 || dy < 0 || dx >= picture.width || dy >= picture.height) continue;
        draw(picture.Pixel(dx, dy), source.Pixel(col, row));
      }
    return *this;
  }
  Model& Opaque(const Picture& s, int x, int y) {
    return Each(s, x, y, [](std::uint8_t* d, const std::uint8_t* p) { std::copy_n(p, 3, d); });
  }
  Model& Keyed(const Picture& s, int x, int y) {
    return Each(s, x, y, [](std::uint8_t* d, const std::uint8_t* p) {
      if (!IsBlack(p)) std::copy_n(p, 3, d);
    });
  }
  Model& Level(const Picture& s, int x, int y, int level) {
    return Each(s, x, y, [level](std::uint8_t* d, const std::uint8_t* p) {
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::min(255, ((p[c] * level) >> 8) + ((d[c] * (255 - level)) >> 8)));
    });
  }
  Model& Box(int x, int y, int w, int h, DWORD rgb, bool invert) {
    const Picture box = SolidPicture(w, h, rgb);
    return Each(box, x, y, [invert](std::uint8_t* d, const std::uint8_t* p) {
      for (int c = 0; c < 3; ++c) d[c] = invert ? static_cast<std::uint8_t>(d[c] ^ p[c]) : p[c];
    });
  }
  // The 800 x 600 window onto the picture at a scroll offset.
  Picture View(int x, int y) const {
    Picture view = SolidPicture(800, 600, 0);
    for (int row = 0; row < 600; ++row)
      for (int col = 0; col < 800; ++col) std::copy_n(picture.Pixel(col + x, row + y), 3, view.Pixel(col, row));
    return view;
  }

  Picture picture;
};

// Vertical bands of eight colours, so that a picture shown at the wrong
// offset cannot match.
Picture Bands(int w, int h) {
  static const DWORD colours[] = {0x203040, 0x405060, 0x806020, 0x10A0C0, 0xC02080, 0x60C010, 0xE0E0A0, 0x3050F0};
  Picture p = SolidPicture(w, h, 0);
  for (int x = 0; x < w; x += 50) FillPicture(p, x, 0, std::min(w, x + 50), h, colours[(x / 50) % 8]);
  FillPicture(p, 0, 0, w, 10, 0xFFFFFF);  // a top edge to see the rows' order
  return p;
}

// A ring: a red square with a black (transparent) centre and corners.
Picture Ring() {
  Picture p = SolidPicture(200, 150, 0xD03020);
  FillPicture(p, 50, 40, 150, 110, 0);
  FillPicture(p, 0, 0, 20, 20, 0);
  return p;
}

Picture Checks() {
  Picture p = SolidPicture(120, 90, 0xF0F0F0);
  for (int y = 0; y < 90; y += 10)
    for (int x = (y / 10 % 2) * 10; x < 120; x += 20) FillPicture(p, x, y, x + 10, y + 10, 0x2040A0);
  return p;
}

const char kScenario[] =
    "; the picture: a background, a keyed ring, a blended check board, a filled\n"
    "; layer copied in, a box and an inverted strip\n"
    "LOADPIC v:0 \"BANDS\"\n"
    "LOADPIC v:10 \"RING\"\n"
    "LOADPIC v:11 \"CHECKS\"\n"
    "VRAM v:12 v:64 v:32\n"
    "FILL v:12 b:10 b:200 b:30\n"
    "SHOWLAYER v:0 v:0 v:0\n"
    "TRANS b:1 v:10 v:0 v:0 v:200 v:150 v:0 v:300 v:200\n"
    "TRANS b:20 v:11 v:0 v:0 v:120 v:90 v:0 v:500 v:400 v:100\n"
    "TRANS b:0 v:12 v:0 v:0 v:64 v:32 v:0 v:20 v:20\n"
    "BOX v:0 b:250 b:250 b:250 b:0 v:700 v:10 v:60 v:40\n"
    "BOX v:0 b:255 b:0 b:255 b:1 v:0 v:550 v:800 v:20\n"
    "TIMER v:1000\n"
    "WAITTIMER\n"
    "; a layer larger than the screen, shown at an offset, drawn on while shown\n"
    "VRAM v:5 v:1200 v:700\n"
    "LOADPIC v:5 \"WIDE\"\n"
    "SHOWLAYER v:5 v:200 v:50\n"
    "TRANS b:1 v:10 v:0 v:0 v:200 v:150 v:5 v:900 v:600\n"
    "BOX v:5 b:0 b:0 b:0 b:0 v:150 v:40 v:100 v:30\n"
    "TIMER v:1000\n"
    "WAITTIMER\n"
    "END\n";

}  // namespace

TEST(LayerFrames, ScenarioPicturesShowInTheCapturedFramesExactlyAsComposed) {
  TempFolder game;
  game.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Frames\r\nLANGUAGE=US\r\n");
  const Picture bands = Bands(800, 600), ring = Ring(), checks = Checks(), wide = Bands(1100, 700);
  WriteArchive(game.path() / "PXD", archive_layout::kFolder,
               std::vector<ArchiveItem>{{"BANDS", Full(bands)},
                                        {"RING", Full(ring)},
                                        {"CHECKS", Raw(checks)},
                                        {"WIDE", Full(wide)}});
  game.Write("START.txt", kScenario);
  ASSERT_EQ(AssembleStartScenario(game), 0);
  const RunResult run =
      RunHeadless(game, "--frame 500=" + game.str() + "/one.bmp --frame 1500=" + game.str() + "/two.bmp");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << "no message box";

  Model first;
  first.Opaque(bands, 0, 0)
      .Keyed(ring, 300, 200)
      .Level(checks, 500, 400, 100)
      .Box(20, 20, 64, 32, 0x0AC81E, false)
      .Box(700, 10, 60, 40, 0xFAFAFA, false)
      .Box(0, 550, 800, 20, 0xFF00FF, true);
  EXPECT_EQ(FirstDifference(first.View(0, 0), ReadFrame(game.path() / "one.bmp")), "");

  // The wider picture keeps the layer's 1200 x 700 with black beyond it.
  Model second(1200, 700);
  second.Opaque(wide, 0, 0).Keyed(ring, 900, 600).Box(150, 40, 100, 30, 0, false);
  EXPECT_EQ(FirstDifference(second.View(200, 50), ReadFrame(game.path() / "two.bmp")), "");
}
