// Cel animations: animation files loaded into layers, the templates gate, the
// 17 ms tick that moves frames, direct drawing over a saved background, and
// animation files the reader must refuse.
#include <gtest/gtest.h>

#include "graphics/CelAnimation.h"
#include "graphics/ImageReader.h"
#include "lib/KadWriter.h"
#include "platform/api/ByteReader.h"
#include "support/LayerRig.h"
#include "support/VariableGraphicsHost.h"

namespace {

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080, kYellow = 0xFFFF00;
constexpr DWORD kCels[3] = {kRed, kGreen, kBlue};

// Three 8 x 8 cels side by side; with a border, each cel has a black (so
// transparent) frame of one pixel around its colour.
Picture Sheet(bool border) {
  Picture sheet = SolidPicture(24, 8, 0);
  for (int i = 0; i < 3; ++i) FillPicture(sheet, 8 * i + (border ? 1 : 0), border ? 1 : 0, 8 * i + (border ? 7 : 8), border ? 7 : 8, kCels[i]);
  return sheet;
}

kad_files::Template ThreeFrames(WORD durationMs, bool direct = false) {
  kad_files::Template t;
  t.directDraw = direct;
  t.x = 100;
  t.y = 50;
  t.width = t.height = 8;
  for (WORD i = 0; i < 3; ++i) t.frames.push_back({static_cast<WORD>(8 * i), 0, durationMs, false});
  return t;
}

ByteVector AnimationFile(const std::vector<kad_files::Template>& templates, bool border = false) {
  return kad_files::EncodeKad(templates, Full(Sheet(border)));
}

class CelAnimatorTest : public ::testing::Test {
 protected:
  void Load(const std::vector<kad_files::Template>& templates, bool border = false) {
    rig.AddImages({{"ANIM.KAD", AnimationFile(templates, border)}});
    ASSERT_TRUE(rig.layers.LoadAnimatedLayer(133, "C:\\ANYWHERE\\ANIM.XYZ")) << "layer 133 is layer 5";
    ASSERT_NE(rig.layers.GetLayer(5), nullptr);
  }
  // The background of the displayed layer 0, shown.
  void ShowGrey() {
    rig.layers.ClearLayer(0, 0x80, 0x80, 0x80);
    rig.layers.ShowLayer(0, 0, 0);
  }
  CCelAnimator& Animator() { return rig.layers.GetAnimator(); }
  // The colour at a window point inside the animation's cel.
  DWORD Shown(int dx = 4, int dy = 4) const { return rig.window.At(100 + dx, 50 + dy); }

  CVariableGraphicsHost host;
  LayerRig rig;
};

}  // namespace

TEST_F(CelAnimatorTest, FramesChangeOnTheTickAfterTheirDurationAndStopOnTheLast) {
  Load({ThreeFrames(100)});
  ShowGrey();
  ASSERT_TRUE(Animator().Start(0, 0, 0, 40));
  Animator().PlayRange(0, 0);
  EXPECT_EQ(Shown(), kGrey) << "playing needs the templates closed";
  Animator().UnloadTemplates();
  Animator().PlayRange(0, 0);
  EXPECT_EQ(Shown(), kRed);
  EXPECT_EQ(host.values[40], 0);
  // Tick by tick: 6 x 17 = 102 ms is the first time above 100.
  const DWORD expected[] = {kRed, kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kBlue,
                            kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue};
  for (int tick = 1; tick <= 20; ++tick) {
    rig.layers.TickAnimations(1);
    EXPECT_EQ(Shown(), expected[tick - 1]) << "tick " << tick;
    EXPECT_EQ(host.values[40], tick < 6 ? 0 : tick < 12 ? 1 : 2) << "tick " << tick;
  }
  EXPECT_FALSE(Animator().Active(0).running) << "not looping, it stops on its last frame";
  EXPECT_FALSE(Animator().AnyRunning());
  // Resuming from the last frame starts over.
  Animator().ResumeRange(0, 0);
  EXPECT_EQ(Shown(), kRed);
  EXPECT_TRUE(Animator().AnyRunning());
  EXPECT_GT(host.popupRedraws, 0) << "every drawn frame redraws the popups";
}

TEST_F(CelAnimatorTest, ALongerFrameAndALoopingAnimation) {
  Load({ThreeFrames(102)});
  ShowGrey();
  ASSERT_TRUE(Animator().Start(3, 0, 1, 7));
  Animator().SetLoop(3, 1);
  Animator().UnloadTemplates();
  Animator().PlayRange(0, 15);
  EXPECT_EQ(Shown(), kGreen) << "started at frame 1";
  for (int tick = 1; tick <= 6; ++tick) rig.layers.TickAnimations(1);
  EXPECT_EQ(Shown(), kGreen) << "102 ms is not above 102";
  rig.layers.TickAnimations(1);
  EXPECT_EQ(Shown(), kBlue);
  for (int tick = 1; tick <= 7; ++tick) rig.layers.TickAnimations(1);
  EXPECT_EQ(Shown(), kRed) << "a looping animation wraps";
  EXPECT_EQ(host.values[7], 0);
  EXPECT_TRUE(Animator().Active(3).running);
  // A large tick count moves one frame only.
  rig.layers.TickAnimations(100);
  EXPECT_EQ(Shown(), kGreen);
  // Stopping without keeping rewinds to the start frame and publishes it.
  Animator().StopRange(0, 0, 15);
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(host.values[7], 1);
  EXPECT_FALSE(Animator().AnyRunning());
}

TEST_F(CelAnimatorTest, NumbersAndStatesOutsideTheRulesDoNothing) {
  Load({ThreeFrames(100)});
  EXPECT_FALSE(Animator().Start(3, 20, 0, 0)) << "template 20";
  EXPECT_FALSE(Animator().Start(16, 0, 0, 0));
  EXPECT_FALSE(Animator().Start(2, 1, 0, 0)) << "template 1 is not defined";
  ASSERT_TRUE(Animator().Start(2, 0, 9, 0));
  EXPECT_EQ(Animator().Active(2).startFrame, 0) << "a start frame beyond the frames becomes 0";
  Animator().UnloadTemplates();
  EXPECT_FALSE(Animator().Start(1, 0, 0, 0)) << "starting needs the templates open";
  Animator().PlayRange(3, 2);
  Animator().PlayRange(0, 16);
  Animator().SetLoop(2, 2);
  EXPECT_FALSE(Animator().AnyRunning());
  EXPECT_EQ(Animator().Active(2).loop, 0);
  // Freeing the sheet's layer resets the animations drawing from it.
  EXPECT_TRUE(Animator().UsesLayer(5));
  rig.layers.FreeLayer(5);
  EXPECT_FALSE(Animator().UsesLayer(5));
  EXPECT_FALSE(Animator().Active(2).defined);
}

TEST_F(CelAnimatorTest, LoadsThatAreRefused) {
  rig.AddImages({{"ANIM.KAD", AnimationFile({ThreeFrames(100)})}});
  // Layer 0 cannot hold a sheet, and it is deleted all the same.
  ASSERT_NE(rig.layers.GetLayer(0), nullptr);
  EXPECT_FALSE(rig.layers.LoadAnimatedLayer(128, "ANIM"));
  EXPECT_EQ(rig.layers.GetLayer(0), nullptr);
  EXPECT_FALSE(Animator().AreTemplatesOpen());
  // A second open while the templates are open is refused with a message,
  // and its layer, already deleted, stays empty.
  ASSERT_TRUE(rig.layers.LoadAnimatedLayer(5, "ANIM"));
  ASSERT_EQ(rig.layers.CreateLayer(6, 10, 10), 1u);
  EXPECT_FALSE(rig.layers.LoadAnimatedLayer(6, "ANIM"));
  EXPECT_EQ(rig.layers.GetLayer(6), nullptr);
  ASSERT_FALSE(rig.BoxTexts().empty());
  EXPECT_EQ(rig.BoxTexts().back(), "Multiple openings of animation occurred.");
  EXPECT_TRUE(Animator().AreTemplatesOpen());
  // A missing file: the archive's message, the templates closed.
  Animator().UnloadTemplates();
  EXPECT_FALSE(rig.layers.LoadAnimatedLayer(7, "NOWHERE"));
  EXPECT_FALSE(Animator().AreTemplatesOpen());
  EXPECT_NE(rig.BoxTexts().back().find("NOWHERE.KAD"), std::string::npos) << rig.BoxTexts().back();
}

TEST_F(CelAnimatorTest, DirectDrawingRestoresTheBackgroundUnderEachFrame) {
  Load({ThreeFrames(100, true)}, true);
  ShowGrey();
  rig.layers.FillLayerRect(0, 0xFF, 0xFF, 0x00, 0, 0, 800, 52, 0);  // yellow over the animation's top rows
  ASSERT_TRUE(Animator().Start(0, 0, 0, 1));
  Animator().SetLoop(0, 1);
  Animator().UnloadTemplates();
  Animator().PlayRange(0, 0);
  EXPECT_EQ(Shown(), kRed);
  EXPECT_EQ(Shown(0, 0), kYellow) << "the cel's black border lets the background through";
  EXPECT_EQ(Shown(0, 7), kGrey);
  for (int tick = 0; tick < 6; ++tick) rig.layers.TickAnimations(1);
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Shown(0, 7), kGrey);
  // Moving puts the old place's pixels back before the new background is saved.
  Animator().Move(0, 300, 300);
  EXPECT_EQ(Shown(), kGrey) << "no frame is left behind";
  EXPECT_EQ(Shown(0, 0), kYellow);
  for (int tick = 0; tick < 6; ++tick) rig.layers.TickAnimations(1);
  EXPECT_EQ(rig.window.At(304, 304), kBlue);
  EXPECT_EQ(rig.window.At(300, 300), kGrey);
  EXPECT_EQ(Shown(), kGrey);
  // With the displayed layer gone there is nothing to draw into.
  rig.layers.FreeLayer(0);
  rig.layers.TickAnimations(6);
  EXPECT_EQ(rig.layers.CurrentLayer(), nullptr);
}

TEST_F(CelAnimatorTest, ReturningToTheTitleFreesTheSheets) {
  Load({ThreeFrames(100)});
  ASSERT_TRUE(Animator().Start(0, 0, 0, 1));
  Animator().UnloadTemplates();
  Animator().PlayRange(0, 0);
  rig.layers.FreeAnimatedLayers();
  EXPECT_EQ(rig.layers.GetLayer(5), nullptr);
  EXPECT_FALSE(Animator().Active(0).defined);
  EXPECT_FALSE(Animator().AnyRunning());
}

TEST(CelAnimation, RandomDurationsStayInTheirRange) {
  CelAnimation animation;
  animation.frameCount = 1;
  animation.frames[0] = CelFrame{0, 0, 50, 1};
  bool low = false, high = false;
  for (int i = 0; i < 2000; ++i) {
    animation.PickDuration();
    ASSERT_GE(animation.currentDuration, 1);
    ASSERT_LE(animation.currentDuration, 50);
    low = low || animation.currentDuration <= 5;
    high = high || animation.currentDuration >= 45;
  }
  EXPECT_TRUE(low && high);
  animation.frames[0] = CelFrame{0, 0, 0, 1};
  animation.PickDuration();
  EXPECT_EQ(animation.currentDuration, 0) << "a random frame of 0 ms stays 0";
}

// Damaged animation files, each refused without a sheet and without reading
// past the bytes (the test's buffers are exact, for the sanitizers).
TEST(KadReader, DamagedFilesAreRefused) {
  const ByteVector good = AnimationFile({ThreeFrames(100)});
  const std::size_t sheetAt = 10 + 12 + 3 * 8;
  auto with = [&](std::size_t at, BYTE value) {
    ByteVector bytes = good;
    bytes[at] = value;
    return bytes;
  };
  kad_files::Template empty = ThreeFrames(100);
  empty.frames.clear();
  kad_files::Template many = ThreeFrames(100);
  many.frames.resize(33);
  struct Case {
    const char* what;
    ByteVector bytes;
  } cases[] = {
      {"wrong signature", with(3, 'X')},
      {"17 templates", AnimationFile(std::vector<kad_files::Template>(17, ThreeFrames(100)))},
      {"a template of 0 frames", AnimationFile({empty})},
      {"a template of 33 frames", AnimationFile({many})},
      {"a count beyond the data", with(8, 5)},
      {"a frame count beyond the data", ByteVector(good.begin(), good.begin() + 10 + 12 + 8)},
      {"a sheet that is no picture", [&] {
         ByteVector bytes(good.begin(), good.begin() + sheetAt);
         for (char c : std::string("JUNK\x01\x02\x03")) bytes.push_back(static_cast<BYTE>(c));
         return bytes;
       }()},
      {"a sheet cut inside its header", ByteVector(good.begin(), good.begin() + sheetAt + 6)},
      // Its saved background would take 16 GiB.
      {"a cel of 65535 x 65535", [&] {
         ByteVector bytes = good;
         for (std::size_t at = 18; at < 22; ++at) bytes[at] = 0xFF;
         return bytes;
       }()},
  };
  for (const Case& c : cases) {
    CelAnimation templates[16];
    CImageReader reader;
    ByteVector exact = c.bytes;
    EXPECT_EQ(reader.LoadKadImage(exact, templates, 5), nullptr) << c.what;
  }
  // Every prefix that ends before the sheet's pixel code is refused and
  // reads nothing beyond itself (a short pixel code is the sheet reader's
  // own matter: it leaves the pixels it does not reach).
  for (std::size_t size = 0; size < sheetAt + 8; ++size) {
    CelAnimation templates[16];
    CImageReader reader;
    std::vector<BYTE> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(reader.LoadKadImage(prefix, templates, 5), nullptr) << size << " bytes";
  }
  CelAnimation templates[16];
  CImageReader reader;
  ASSERT_NE(reader.LoadKadImage(good, templates, 5), nullptr);
  EXPECT_TRUE(templates[0].defined);
  EXPECT_EQ(templates[0].layer, 5);
  EXPECT_EQ(templates[0].frameCount, 3);
  EXPECT_EQ(templates[0].frames[2].sourceX, 16);
  EXPECT_EQ(templates[0].frames[2].duration, 100);
  EXPECT_FALSE(templates[1].defined);
}

// Random damage over a good file: whatever the reader makes of it, it must
// not crash or read outside the bytes, and what it accepts keeps its bounds.
TEST(KadReader, RandomDamageNeverLeavesTheBytes) {
  kad_files::Template second = ThreeFrames(40);
  second.directDraw = true;
  second.frames[1].random = true;
  const ByteVector good = AnimationFile({ThreeFrames(100), second}, true);
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 214013 + 2531011;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 3000; ++round) {
    ByteVector bytes = good;
    const int damage = 1 + static_cast<int>(next() % 4);
    for (int i = 0; i < damage; ++i) {
      const std::size_t at = next() % (round % 2 ? bytes.size() : 80);
      bytes[at] = static_cast<BYTE>(next());
    }
    if (round % 3 == 0) bytes.resize(next() % bytes.size());
    CelAnimation templates[16];
    CImageReader reader;
    std::unique_ptr<CSurface> sheet = reader.LoadKadImage(bytes, templates, 9);
    for (const CelAnimation& t : templates)
      if (t.defined) {
        ASSERT_GE(t.frameCount, 1);
        ASSERT_LE(t.frameCount, 32);
      }
  }
}
