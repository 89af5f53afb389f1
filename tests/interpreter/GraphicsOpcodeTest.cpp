// The graphics opcodes run from assembled scenarios against a layer manager
// that paints a window: the pictures they build, their failures, the save
// slot thumbnails and the scaled effect durations.
#include <gtest/gtest.h>

#include <array>

#include "save/SystemSaveFile.h"
#include "support/LayerRig.h"
#include "support/ScenarioRig.h"

namespace {

constexpr DWORD kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A level blend of one channel, as the blend opcode's arithmetic gives it.
int LevelBlend(int s, int d, int level) { return std::min(255, ((s * level) >> 8) + ((d * (255 - level)) >> 8)); }

// Each colour byte is blended by itself, so no carry passes between channels. White over blue at
// level 128 gives 127 for red and green, and 127 + 126 = 253 for blue: 0x7F7FFD.
DWORD LevelBlendRgb(DWORD s, DWORD d, int level) {
  DWORD out = 0;
  for (int shift : {16, 8, 0})
    out |= static_cast<DWORD>(LevelBlend((s >> shift) & 0xFF, (d >> shift) & 0xFF, level)) << shift;
  return out;
}

// An interpreter whose host paints through a layer manager, with a blue
// background, a keyed picture (left half transparent) and a white picture.
struct GraphicsWorld {
  // The host paints through the scene's own layer manager, so what the opcodes draw can be read
  // back from scene.window.
  GraphicsWorld() {
    // With no output set the platform's boxes are still recorded, and the failure test reads them
    // from Records().
    rig.platform.MessageBoxes().SetOutput(nullptr);
    rig.host.layers = &scene.layers;
    Picture keyed = SolidPicture(100, 100, kRed);
    // Columns 0 to 49 become black, the colour that keyed transfers leave out. Drawn at x 100,
    // they cover window columns 100 to 149, so the tests probe x 120 for the key and x 170 for the
    // red half.
    FillPicture(keyed, 0, 0, 50, 100, 0);
    scene.AddImages({{"BG.FUL", Full(SolidPicture(800, 600, kBlue))},
                     {"KEY.FUL", Full(keyed)},
                     {"WHITE.RAW", Raw(SolidPicture(64, 64, kWhite))}});
  }

  ScenarioRig rig;
  LayerScene scene;
};

// GoogleTest makes a new fixture object for each test, so layers, window and interpreter start
// fresh every time.
class GraphicsOpcodeTest : public ::testing::Test, protected GraphicsWorld {
 protected:
  // Runs START to its end.
  void Run(const std::string& source) {
    rig.Add("START", source);
    // Run() returns false after a halt as well as after END. A test that must tell them apart also
    // checks the probes, the boxes or IsHalted().
    EXPECT_FALSE(rig.Run()) << "the scenario must end";
  }
  // Runs START until it waits at its first timer.
  void RunToTheWait(const std::string& source) {
    rig.Add("START", source);
    // True means the game had not ended when the limit of 50 was reached, so the script needs a
    // wait well beyond that, such as TIMER v:1000. A later rig.Run() goes on from this wait.
    EXPECT_TRUE(rig.Run(50)) << "the scenario must wait";
  }
};

}  // namespace

TEST_F(GraphicsOpcodeTest, BuildsAPictureFromABackgroundAKeyedPictureAndABlend) {
  // TRANS takes the type, the source layer with position and size, then the target layer and
  // position; types 20 and 21 add a level. BOX takes layer, colour, mode, position and size, where
  // mode 0 fills and mode 1 inverts.
  Run("LOADPIC v:0 \"BG.FUL\"\n"
      "LOADPIC v:10 \"KEY.FUL\"\n"
      "LOADPIC v:11 \"WHITE.RAW\"\n"
      "SHOWLAYER v:0 v:0 v:0\n"
      "TRANS b:1 v:10 v:0 v:0 v:100 v:100 v:0 v:100 v:100\n"
      "TRANS b:20 v:11 v:0 v:0 v:64 v:64 v:0 v:300 v:300 v:128\n"
      "BOX v:0 b:255 b:255 b:0 b:0 v:500 v:10 v:20 v:20\n"
      "BOX v:0 b:255 b:255 b:255 b:1 v:505 v:15 v:10 v:10\n"
      "END\n");
  EXPECT_TRUE(rig.host.boxes.empty());
  const CLayerWindow& w = scene.window;
  EXPECT_EQ(w.At(0, 0), kBlue);
  EXPECT_EQ(w.At(120, 150), kBlue) << "black of the keyed picture is transparent";
  EXPECT_EQ(w.At(170, 150), kRed);
  EXPECT_EQ(w.At(300, 300), LevelBlendRgb(kWhite, kBlue, 128));
  // The 64 pixel picture drawn at 300 ends at 300 + 64 - 1 = 363, so 364 must still show the
  // background.
  EXPECT_EQ(w.At(363, 363), LevelBlendRgb(kWhite, kBlue, 128));
  EXPECT_EQ(w.At(364, 364), kBlue);
  EXPECT_EQ(w.At(500, 10), 0xFFFF00u);
  EXPECT_EQ(w.At(506, 16), 0x0000FFu) << "the inverted box: yellow XOR white";
  // The last pixel of the outer box, 500 + 20 - 1 and 10 + 20 - 1. The inverted box ends at (514,
  // 24), so yellow remains here.
  EXPECT_EQ(w.At(519, 29), 0xFFFF00u);
}

TEST(GraphicsOpcodes, TransferTypes) {
  struct Case {
    const char* name;
    const char* type;
    const char* level;   // the extra operand of types 20 and 21
    DWORD atKeyedHalf;   // window (120, 150): under the keyed picture's transparent half
    DWORD atOpaqueHalf;  // window (170, 150)
  };
  // In the keyed half, 0 means that black was copied and blue means that the background was kept.
  // Levels 255 and 0 are special cases, not blends: at 255 the formula would turn red 255 into
  // 254, and at 0 it would turn blue 255 into 254, yet the exact colours are expected.
  const Case cases[] = {
      {"type_0_copies_opaquely", "b:0", "", 0, kRed},
      {"type_22_is_a_copy_not_a_transition", "b:22", "", 0, kRed},
      {"type_40_copies", "b:40", "", 0, kRed},
      {"type_1_copies_keyed", "b:1", "", kBlue, kRed},
      {"type_20_at_255_copies_opaquely", "b:20", " v:255", 0, kRed},
      {"type_20_at_0_draws_nothing", "b:20", " v:0", kBlue, kBlue},
      {"type_21_at_300_copies_keyed", "b:21", " v:300", kBlue, kRed},
      {"type_21_at_128_blends_keyed", "b:21", " v:128", kBlue, LevelBlendRgb(kRed, kBlue, 128)},
      {"type_5_is_a_wipe_that_ends_in_the_opaque_copy", "b:5", "", 0, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so pixels drawn by the case before cannot satisfy this one.
    GraphicsWorld world;
    world.rig.Add("START", std::string("LOADPIC v:0 \"BG.FUL\"\nLOADPIC v:10 \"KEY.FUL\"\nSHOWLAYER v:0 v:0 v:0\n") +
                               "TRANS " + c.type + " v:10 v:0 v:0 v:100 v:100 v:0 v:100 v:100" + c.level +
                               "\n11 \"after\"\nEND\n");
    EXPECT_FALSE(world.rig.Run());
    // Run() would also return false on a halt, so the probe shows that the script got past TRANS,
    // including the wipe of type 5.
    EXPECT_EQ(world.rig.probes, "after");
    EXPECT_EQ(world.scene.window.At(120, 150), c.atKeyedHalf);
    EXPECT_EQ(world.scene.window.At(170, 150), c.atOpaqueHalf);
  }
}

TEST_F(GraphicsOpcodeTest, LayersAreCreatedFilledStretchedFreedAndHidden) {
  // COPYRECT takes a mode, the source layer with position and size, then the target layer with
  // position and size. Here 10 x 10 pixels are stretched to 50 x 40, covering columns 100 to 149
  // and rows 100 to 139.
  RunToTheWait(
      "VRAM v:3 v:10 v:10\n"
      "FILL v:3 b:255 b:0 b:0\n"
      "FILL v:0 b:0 b:0 b:255\n"
      "SHOWLAYER v:0 v:0 v:0\n"
      "COPYRECT b:0 v:3 v:0 v:0 v:10 v:10 v:0 v:100 v:100 v:50 v:40\n"
      "COPYRECT b:2 v:3 v:0 v:0 v:10 v:10 v:0 v:300 v:300 v:50 v:40\n"
      "VRAM v:4 v:0 v:5\n"
      "FREELAYER v:131\n"
      "11 \"ok\"\n"
      "TIMER v:1000\nWAITTIMER\n"
      "HIDEVIEW\n"
      "END\n");
  EXPECT_EQ(rig.probes, "ok");
  EXPECT_TRUE(rig.host.boxes.empty());
  EXPECT_EQ(scene.window.At(100, 100), kRed);
  EXPECT_EQ(scene.window.At(149, 139), kRed);
  EXPECT_EQ(scene.window.At(150, 140), kBlue);
  EXPECT_EQ(scene.window.At(310, 310), kBlue) << "COPYRECT mode 2 does nothing";
  EXPECT_EQ(scene.layers.GetLayer(3), nullptr) << "FREELAYER 131 frees layer 3";
  // VRAM with a width of 0 leaves no layer, yet it shows no message and does not halt, as the "ok"
  // probe after it proves.
  EXPECT_EQ(scene.layers.GetLayer(4), nullptr);
  // The second run passes the timer and reaches HIDEVIEW, after which the window reads 0 where it
  // was red.
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(scene.window.At(100, 100), 0u);
}

TEST_F(GraphicsOpcodeTest, FailuresShowTheirMessages) {
  Run("LOADPIC v:5 \"NONE.FUL\"\n"
      "LOADPIC v:0 \"GONE.FUL\"\n"
      "11 \"continued\"\n"
      "VRAM v:128 v:10 v:10\n"
      "11 \"halted\"\n");
  // A failed LOADPIC only reports and the script goes on, while a failed VRAM halts it, so the
  // last probe never runs.
  EXPECT_EQ(rig.probes, "continued");
  ASSERT_EQ(rig.host.boxes.size(), 3u);
  EXPECT_EQ(rig.host.boxes[0].text, "Loading NONE.FUL has failed.");
  EXPECT_EQ(rig.host.boxes[1].text, "Loading GONE.FUL has failed.");
  EXPECT_EQ(rig.host.boxes[2].text, "Setting up VRAM has failed.");
  for (const auto& box : rig.host.boxes) EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(rig.Interp().IsHalted());
  // Only the load into an existing layer also told that the name is missing.
  ASSERT_EQ(rig.platform.MessageBoxes().Records().size(), 1u);
  EXPECT_EQ(rig.platform.MessageBoxes().Records()[0].request.text, "Fail to open GONE.FUL");
}

TEST(ScaledEffectDuration, ScalesTowardZeroByTheEffectSpeed) {
  ScenarioRig rig;
  struct Case {
    BYTE speed;
    LONG duration;
    LONG expected;
  };
  // The result is duration * (100 - speed) / 100, cut toward zero: 333 at 50 gives 166, and -7
  // gives -3 where rounding down would give -4. The last case needs a 64-bit product, since
  // 536870912 * 99 does not fit in 32 bits.
  for (const Case& c :
       {Case{0, 1000, 1000}, Case{50, 333, 166}, Case{100, 5000, 0}, Case{50, -7, -3}, Case{1, 1 << 29, 531502202}}) {
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, c.speed);
    EXPECT_EQ(rig.Interp().ScaleEffectDuration(c.duration, true), c.expected) << int{c.speed} << " " << c.duration;
  }
  // The save file object is global. Speed 0 makes the results below depend on the skip modes alone
  // and leaves no scaling behind for later tests.
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 0);
  rig.Interp().SetSkipMode(1);
  EXPECT_EQ(rig.Interp().ScaleEffectDuration(1000, true), 0);
  // With false as the second argument, skip mode does not shorten the effect.
  EXPECT_EQ(rig.Interp().ScaleEffectDuration(1000, false), 1000);
  rig.Interp().SetSkipMode(0);
  rig.Interp().SetCtrlSkip(1);
  EXPECT_EQ(rig.Interp().ScaleEffectDuration(1000, true), 1000) << "Ctrl-held skipping does not count";
}

class SaveThumbnailTest : public GraphicsOpcodeTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works on a save file
  // that did not open.
  void SetUp() override { ASSERT_TRUE(g_systemSaveFile.Open((saveFolder.SystemPath() + "ZORBALUN.SAV").c_str())); }
  // TearDown runs before the fixture's members are destroyed, so the file is closed while
  // saveFolder still exists.
  void TearDown() override { g_systemSaveFile.Close(); }

  TempFolder saveFolder;
};

TEST_F(SaveThumbnailTest, ASaveRecordCarriesTheScreensThumbnailAndSlotPicDrawsItBack) {
  RunToTheWait(
      "FILL v:0 b:0 b:0 b:255\n"
      "BOX v:0 b:255 b:0 b:0 b:0 v:0 v:0 v:400 v:300\n"
      "SHOWLAYER v:0 v:0 v:0\n"
      "TIMER v:1000\nWAITTIMER\n"
      "VRAM v:20 v:200 v:100\n"
      "FILL v:20 b:0 b:255 b:0\n"
      "SLOTPIC v:7 v:20 v:10 v:5\n"
      "SLOTPIC v:8 v:20 v:100 v:5\n"
      "END\n");
  // The game is saved during the timer wait, while the red quarter on blue is on screen and before
  // the SLOTPIC instructions run.
  ASSERT_TRUE(rig.Interp().SaveGame(7));
  std::array<BYTE, kThumbnailPixelsSize> stored{};
  ASSERT_TRUE(g_systemSaveFile.ReadSlotThumbnail(7, stored));
  std::vector<BYTE> expected(kThumbnailPixelsSize);
  scene.layers.MakeThumbnail(expected.data(), -1);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), expected.begin()));
  // The screen's corners: red at the top left, blue at the bottom right (stored blue, green, red).
  EXPECT_EQ(stored[0], 0);
  EXPECT_EQ(stored[2], 255);
  EXPECT_EQ(stored[kThumbnailPixelsSize - 3], 255);
  EXPECT_EQ(stored[kThumbnailPixelsSize - 1], 0);

  EXPECT_FALSE(rig.Run());
  const CSurface& layer = *scene.layers.GetLayer(20);
  EXPECT_EQ(PixelAt(layer, 10, 5), 0xFF0000u);
  // Column 119 is the last one drawn, 10 + 110 - 1. The picture of slot 8 would start at x 100 and
  // cover this point too, so blue here also shows that the empty slot left it alone.
  EXPECT_EQ(PixelAt(layer, 119, 86), 0x0000FFu);
  EXPECT_TRUE(layer.MaskBit(10, 5)) << "the drawn thumbnail is transparent in the mask";
  EXPECT_EQ(PixelAt(layer, 120, 50), 0x00FF00u) << "an empty slot draws nothing";
  EXPECT_FALSE(layer.MaskBit(150, 50));
}
