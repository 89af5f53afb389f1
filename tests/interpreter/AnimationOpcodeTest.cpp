// The cel animation opcodes from assembled scenarios: a file loaded into a
// layer, an animation started, played, moved, stopped and resumed, its frame
// number in a script variable.
#include <gtest/gtest.h>

#include "lib/KadWriter.h"
#include "support/InterpreterGraphicsHost.h"
#include "support/LayerRig.h"
#include "support/ScenarioRig.h"

namespace {

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00;

ByteVector TwoCels() {
  Picture sheet = SolidPicture(16, 8, kRed);
  FillPicture(sheet, 8, 0, 16, 8, kGreen);
  kad_files::Template t;
  t.x = 20;
  t.y = 30;
  t.width = t.height = 8;
  t.frames = {{0, 0, 100, false}, {8, 0, 100, false}};
  return kad_files::EncodeKad({t}, Full(sheet));
}

}  // namespace

TEST(AnimationOpcodes, LoadStartPlayMoveStopAndResume) {
  ScenarioRig rig;
  LayerScene scene;
  rig.platform.MessageBoxes().SetOutput(nullptr);
  rig.host.layers = &scene.layers;
  scene.AddImages({{"BLINK.KAD", TwoCels()}});
  CInterpreterGraphicsHost variables(rig.Interp());
  scene.layers.ShowLayer(0, 0, 0);
  rig.Add("START",
          "ANIMLOAD v:9 \"BLINK\"\n"
          "ANIMSTART v:2 v:0 v:1 v:50\n"
          "ANIMLOOP v:2 b:1\n"
          "ANIMUNLOAD\n"
          "ANIMPLAY b:0 v:0 v:15\n"
          "11 \"played\"\n"
          "ANIMMOVE v:2 w:200 w:100\n"
          "ANIMSTOP b:0 v:2 v:2\n"
          "11 \"stopped\"\n"
          "ANIMPLAY b:1 v:2 v:2\n"
          "END\n");
  // Step by step, looking at the picture between the probes.
  ASSERT_TRUE(rig.Run(6));
  EXPECT_EQ(rig.probes, "played");
  EXPECT_NE(scene.layers.GetLayer(9), nullptr);
  EXPECT_EQ(scene.window.At(24, 34), kGreen) << "started at frame 1";
  EXPECT_EQ(rig.Interp().GetVariables()->Get(50), 1);
  EXPECT_TRUE(scene.layers.GetAnimator().AnyRunning());
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "playedstopped");
  // Stopped and rewound to frame 1, its last, the resume starts it over at 0.
  EXPECT_EQ(scene.window.At(204, 104), kRed) << "moved";
  EXPECT_EQ(rig.Interp().GetVariables()->Get(50), 0);
  EXPECT_TRUE(scene.layers.GetAnimator().AnyRunning()) << "resumed";
  EXPECT_TRUE(rig.host.boxes.empty());
}
