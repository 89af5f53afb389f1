// The opcodes that start the screen effects, run from assembled scenarios:
// what they read, what they scale, and which of them stay pending until
// their effect ends.
#include <gtest/gtest.h>

#include <map>

#include "archive/ArchiveSet.h"
#include "graphics/effects/EffectHost.h"
#include "lib/ArchiveWriter.h"
#include "lib/PictureFiles.h"
#include "save/SystemSaveFile.h"
#include "support/LayerRig.h"
#include "support/ScenarioRig.h"

namespace {

// Colours are 0xRRGGBB. The plain background is blue so that it differs from each colour the fades
// below end on.
constexpr DWORD kBlue = 0x0000FF;

// The effects end the instruction of the rig's interpreter.
class CInterpreterEffectHost : public CEffectHost {
 public:
  explicit CInterpreterEffectHost(CScenarioInterpreter& interpreter) : interpreter_(interpreter) {}
  // An effect opcode that stays pending holds the script until this call; without it the
  // instructions behind the effect would not run.
  void CompleteInstruction() override { interpreter_.CompleteInstruction(); }
  int ScaleTransitionDuration(int durationMs) override { return interpreter_.ScaleEffectDuration(durationMs, true); }

 private:
  // Not owned: the interpreter has to outlive this host.
  CScenarioInterpreter& interpreter_;
};

class EffectOpcodeTest : public ::testing::Test {
 protected:
  // Connects the shared scene to the interpreter and to the effects. SetEffectHost stores a global
  // pointer to a member, which the destructor takes back, and the data archive is written to disk
  // before the set is built from it.
  EffectOpcodeTest() {
    rig.platform.MessageBoxes().SetOutput(nullptr);
    rig.host.layers = &scene.layers;
    SetEffectHost(&effects);
    Picture bands = SolidPicture(800, 600, kBlue);
    // Each row carries its own number in the red byte, so row 100 is 0x640020 and a picture
    // shifted by some rows would be noticed. The constant 0x20 in blue keeps rows 0 and 256 from
    // being black, the colour of a screen not painted yet.
    for (int y = 0; y < 600; ++y) FillPicture(bands, 0, y, 800, y + 1, static_cast<DWORD>(y % 256) << 16 | 0x20);
    scene.AddImages({{"BG.FUL", Full(SolidPicture(800, 600, kBlue))}, {"BANDS.FUL", Full(bands)}});
    WriteFolderArchive(scene.folder.path() / "DATA",
                       std::vector<ArchiveItem>{{"RULE.BMP", picture_files::EncodeRuleImage(4, 4, std::vector<BYTE>(16, 9))}});
    data.Build(scene.folder.SystemPath().c_str(), "DATA");
    scene.layers.SetDataSet(&data);
    rig.platform.Windows().SetFrameHandler([this](const FrameCapture& f) { frames[f.path] = f.pixels; });
  }
  // Both settings are global and would reach the next test: the host would point to a destroyed
  // member, and the effect speed of 100 would shorten later effects.
  ~EffectOpcodeTest() override {
    SetEffectHost(nullptr);
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 0);
  }

  // Runs START from its start to its end, with the frame update's view
  // motion in every pass; the passes it took.
  int PassesUntilDone(const std::string& source) {
    rig.Add("START", source);
    // The restart lets a test run a second script after the first has reached its END.
    rig.interpreter->Restart("START");
    int pass = 0;
    // A pass is one millisecond of the virtual clock, apart from time spent inside a blocking
    // effect. A script that never ends returns 5000, which fails the upper bounds in the tests.
    for (; pass < 5000; ++pass) {
      if (rig.interpreter->PollWait(timeGetTime()) && !rig.interpreter->Step()) break;
      // A scroll moves only through this tick, so without it a MOVE would stay pending until the
      // limit.
      scene.layers.TickViewMotion(timeGetTime());
      rig.platform.Clock().Advance(1);
    }
    return pass;
  }
  DWORD LayerPixel(int n, int x, int y) { return PixelAt(*scene.layers.GetLayer(n), x, y); }

  ScenarioRig rig;
  LayerScene scene;
  // Binds to the interpreter of rig, so rig must stay declared before it.
  CInterpreterEffectHost effects{*rig.interpreter};
  CArchiveSet data;
  std::map<std::string, std::vector<DWORD>> frames;
};

}  // namespace

TEST_F(EffectOpcodeTest, AFadeAtFullEffectSpeedIsItsEndStateAtOnce) {
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 100);
  const DWORD t0 = timeGetTime();
  // The fade asks for 1000 ms; at speed 100 nothing of that may remain, yet the end colour must
  // reach both the layer and the window.
  EXPECT_LT(PassesUntilDone("LOADPIC v:0 \"BG.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                            "FADE v:1000 v:-1 b:255 b:0 b:0\n"
                            "END\n"),
            20);
  EXPECT_LT(timeGetTime() - t0, 20u) << "no frames";
  EXPECT_EQ(LayerPixel(0, 400, 300), 0xFF0000u);
  EXPECT_EQ(scene.window.At(400, 300), 0xFF0000u);
}

TEST_F(EffectOpcodeTest, AFadeInFromAColourEndsOnTheLayerAndCompletes) {
  const DWORD t0 = timeGetTime();
  rig.Add("START", "LOADPIC v:3 \"BANDS.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                   "FADE v:300 v:3 b:0 b:0 b:0\n"
                   "11 \"after\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "after");
  EXPECT_GE(timeGetTime() - t0, 300u);
  // Comparing with layer 3 alone would also pass if both layers were wrong in the same way, so the
  // row's known colour is checked too.
  EXPECT_EQ(LayerPixel(0, 10, 100), LayerPixel(3, 10, 100));
  EXPECT_EQ(LayerPixel(0, 10, 100), 100u << 16 | 0x20);
}

TEST_F(EffectOpcodeTest, AFadeWithoutMusicRunsTheBlockingFadeAndCompletesOnTheSamePass) {
  rig.Add("START", "LOADPIC v:0 \"BG.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                   "FADE2 v:200 b:0 b:255 b:0 b:1\n"
                   "11 \"after\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "after");
  EXPECT_EQ(LayerPixel(0, 0, 0), 0x00FF00u);
  rig.Add("START", "FADE2 v:0 b:7 b:8 b:9 b:0\nEND\n");
  // The first run left the interpreter at its END, so the new START only runs after a restart.
  rig.interpreter->Restart("START");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(LayerPixel(0, 0, 0), 0x070809u) << "no time fills the displayed layer";
}

TEST_F(EffectOpcodeTest, TransitionTypesCarryTheirExtrasToTheEffect) {
  // Type 15 is transition 13, blinds of rows: period 60, step 8, D = 800.
  rig.platform.Windows().AddFrameCapture(timeGetTime() + 160, "blinds");
  rig.Add("START", "LOADPIC v:0 \"BG.FUL\"\nLOADPIC v:3 \"BANDS.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                   "TRANS b:15 v:3 v:0 v:0 v:800 v:600 v:800 v:0 v:0 v:60 v:8\n"
                   "11 \"after\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "after");
  const std::vector<DWORD>& frame = frames["blinds"];
  // The lookup creates an empty entry when no frame was captured, so the size must be checked
  // before the pixels are indexed.
  ASSERT_EQ(frame.size(), 800u * 600u);
  for (int y = 0; y < 120; ++y) {
    // Nothing else paints this screen: rows not yet revealed are still black.
    const DWORD expected = y % 60 < 16 ? (static_cast<DWORD>(y % 256) << 16 | 0x20) : 0;
    // Two steps of 8 rows are open in each period of 60: row 75 is 15 into its period and shows
    // the new picture, row 76 is still black. Checking 120 rows covers two periods, and the mask
    // drops the unused top byte.
    ASSERT_EQ(frame[y * 800 + 5] & 0xFFFFFF, expected) << "row " << y;
  }
  EXPECT_EQ(LayerPixel(0, 5, 599), LayerPixel(3, 5, 599));
}

// The rule transition asks for 2000 ms, but in skip mode it must leave the finished picture on
// layer 0 within a few passes.
TEST_F(EffectOpcodeTest, ARuleTransitionWhileSkippingShowsThePictureAtOnce) {
  rig.interpreter->SetSkipMode(1);
  const DWORD t0 = timeGetTime();
  EXPECT_LT(PassesUntilDone("LOADPIC v:0 \"BG.FUL\"\nLOADPIC v:3 \"BANDS.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                            "RULETRANS v:0 v:3 v:2000 v:0 v:0 \"RULE.BMP\"\n"
                            "END\n"),
            20);
  EXPECT_LT(timeGetTime() - t0, 20u);
  EXPECT_EQ(LayerPixel(0, 30, 200), LayerPixel(3, 30, 200));
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST_F(EffectOpcodeTest, AScrollViewKeepsTheInstructionUntilItArrives) {
  const int passes = PassesUntilDone("LOADPIC v:0 \"BG.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                                     "VRAM v:2 v:1600 v:600\n"
                                     "MOVE b:0 v:2 v:0 v:0 v:1600 v:600 v:100 v:100 v:400 v:300 v:0 v:0 v:400 v:0 v:300\n"
                                     "END\n");
  // At one pass per millisecond the 300 ms scroll needs at least 300 passes; the other 20 leave
  // room for the instructions around it.
  EXPECT_GE(passes, 300);
  EXPECT_LT(passes, 320);
  // A region that fits the view starts nothing and goes on at once.
  EXPECT_LT(PassesUntilDone("MOVE b:0 v:0 v:0 v:0 v:200 v:200 v:0 v:0 v:400 v:300 v:0 v:0 v:9 v:9 v:300\nEND\n"), 5);
}

TEST_F(EffectOpcodeTest, AShakeKeepsTheInstructionForItsCountOfMovements) {
  const int passes = PassesUntilDone("LOADPIC v:0 \"BG.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
                                     "SHAKE w:3 b:4 b:4 v:300\n"
                                     "END\n");
  // Six steps of 300 / 6 = 50 ms, each once the clock is past the last one's.
  EXPECT_GE(passes, 250);
  // Three movements there and back make six steps with five gaps of 50 ms, at least 250 ms; the
  // upper bound would catch a sixth gap.
  EXPECT_LT(passes, 270);
  EXPECT_LT(PassesUntilDone("SHAKE w:0 b:4 b:4 v:300\nEND\n"), 5) << "no movement to make";
}

TEST_F(EffectOpcodeTest, MusicTransitionsReadTheirOperandsAndRunTheTransitionBesideTheWorker) {
  // Type 17 is transition 15 (sliding strips of rows) with two extras, then
  // the once flag and the CD track of TRANSBGM; TRANSBGMOUT has neither.
  const int passes = PassesUntilDone(
      "LOADPIC v:0 \"BG.FUL\"\nLOADPIC v:3 \"BANDS.FUL\"\nSHOWLAYER v:0 v:0 v:0\n"
      "TRANSBGM b:17 v:3 v:0 v:0 v:800 v:300 v:100 v:0 v:0 v:40 v:10 v:0 v:2\n"
      "TRANSBGMOUT b:3 v:3 v:0 v:300 v:800 v:300 v:100 v:0 v:300\n"
      "END\n");
  EXPECT_LT(passes, 30);
  EXPECT_EQ(rig.interpreter->GetBgmMode(), 4) << "a CD track plays from the CD";
  // The first transition covers rows 0 to 299 and the second rows 300 to 599, so one row is
  // checked in each half. If TRANSBGM took the wrong number of operands, the instruction after it
  // would be read from the wrong place and the lower half would not match.
  EXPECT_EQ(LayerPixel(0, 5, 100), LayerPixel(3, 5, 100));
  EXPECT_EQ(LayerPixel(0, 5, 500), LayerPixel(3, 5, 500));
}
