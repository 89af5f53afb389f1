// The layer text opcodes from assembled scenarios: the font size and style
// they set and the coded text they draw, numbers read from script variables.
#include <gtest/gtest.h>

#include "graphics/SurfaceText.h"
#include "support/InterpreterGraphicsHost.h"
#include "support/LayerRig.h"
#include "support/ScenarioRig.h"

TEST(LayerTextOpcodes, SizeStyleAndCodedTextReachTheLayer) {
  ScenarioRig rig;
  LayerScene scene;
  rig.platform.MessageBoxes().SetOutput(nullptr);
  rig.host.layers = &scene.layers;
  CInterpreterGraphicsHost variables(rig.Interp());
  // The coded bytes run to the end of the instruction: a colour, a run and
  // variable 7 as three ASCII digits with zeros.
  rig.Add("START",
          "VRAM v:2 v:200 v:40\n"
          "LET w:7 v:-42\n"
          "TEXTSIZE v:20\n"
          "TEXTSIZE v:0\n"
          "TEXTSTYLE b:2\n"
          "DRAWTEXT v:130 v:4 v:6 b:1 b:0 b:255 b:0 b:255 t\"\\x7F\" b:0x4E b:0 b:10 w:7 b:3 b:1 b:1\n"
          "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_TRUE(rig.host.boxes.empty());
  EXPECT_EQ(scene.layers.fontSize, 20);
  EXPECT_EQ(scene.layers.bold, 0);
  EXPECT_EQ(scene.layers.italic, 1);

  CSurface expected;
  expected.Create32(200, 40, 0);
  expected.Clear(0, 0, 0);
  HFONT font = CreateGameTextFont(20, false, true);
  int x = 4 + expected.DrawTextRun(4, 6, RGB(0, 255, 0), font, 20, "N", false);
  x += expected.DrawTextRun(x, 6, RGB(0, 255, 0), font, 20, "-0", false);
  expected.DrawTextRun(x, 6, RGB(0, 255, 0), font, 20, "42", false);
  DeleteObject(font);
  const CSurface& layer = *scene.layers.GetLayer(2);
  int differing = 0, inked = 0;
  for (int py = 0; py < 40; ++py)
    for (int px = 0; px < 200; ++px) {
      differing += PixelAt(layer, px, py) != PixelAt(expected, px, py);
      inked += PixelAt(layer, px, py) != 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 0);
}
