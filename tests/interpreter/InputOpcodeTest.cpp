// Region, hit-mask and cursor opcodes against the click regions and the
// cursor manager of a fake main window, driven by scripted input.
#include <gtest/gtest.h>

#include "interpreter/InputRig.h"
#include "platform/api/Window.h"

namespace {

// The scripts name these variables literally as w:10 and w:11, so the numbers must change
// together.
constexpr int kResult = 10;
constexpr int kExtra = 11;

// Region 3 by flag 50, region 7 by variable 60; both enabled. Region 7 lies
// over region 3, so the lower number wins where they overlap.
constexpr const char* kRegions =
    "REGION b:3 v:100 v:100 v:200 v:200 b:0 w:50 b:255 b:0 b:0\n"
    "REGION b:71 v:150 v:150 v:300 v:300 b:1 w:60 b:0 b:255 b:0\n";

class RegionOpcodeTest : public ::testing::Test {
 protected:
  // The flag and the variable are set before the script runs, because the regions are enabled
  // through them. The results start at 1234, a value no selection gives, so an instruction that
  // stores nothing is noticed.
  RegionOpcodeTest() {
    rig.Interp().GetFlags()->Apply(50, 1);
    rig.Interp().GetVariables()->Set(60, 1);
    Vars()->Set(kResult, 1234);
    Vars()->Set(kExtra, 1234);
  }
  CVariableTable* Vars() { return rig.Interp().GetVariables(); }
  const CClickRegions& Regions() const { return rig.host.regions; }

  InputRig rig;
};

struct SelectionCase {
  const char* name;
  int flags;           // the WAITREGION flag byte
  const char* events;  // the selection waits until one of them ends it
  long result;
  long extra;
};
// GoogleTest finds this by overload and prints the case's name instead of its raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class RegionSelectionTest : public RegionOpcodeTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(RegionSelectionTest, WaitsForTheReleaseThatChooses) {
  const SelectionCase& c = GetParam();
  rig.Add("START", std::string(kRegions) + "WAITREGION w:10 w:11 b:8 b:" + std::to_string(c.flags) +
                       "\n11 \"A\"\nEND\n");
  rig.Events(c.events);
  // The events come at 50, so after 40 passes the selection must still be waiting.
  ASSERT_TRUE(rig.RunPasses(40));
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), 133) << "the selection keeps the instruction pending";
  EXPECT_NE(rig.RunToProbe(), -1);
  EXPECT_EQ(Vars()->Get(kResult), c.result);
  EXPECT_EQ(Vars()->Get(kExtra), c.extra);
  EXPECT_EQ(Regions().regionMode, CClickRegions::kNoSelection);
}

// Flag 2 waits for a left release, and adding 1 lets a right release cancel. A cancel still stores
// the region under the cursor and tells itself apart by -1 in the second variable. REGION's last
// two coordinates are the right and bottom edges, so (250, 250) lies in region 7 only.
INSTANTIATE_TEST_SUITE_P(
    Selections, RegionSelectionTest,
    ::testing::Values(SelectionCase{"left_release_on_a_region", 2, "50 lup 120 120\n", 3, 1},
                      SelectionCase{"overlap_goes_to_the_lower_number", 2, "50 lup 160 160\n", 3, 1},
                      SelectionCase{"second_region", 2, "50 lup 250 250\n", 7, 1},
                      SelectionCase{"left_release_on_no_region", 2, "50 lup 500 500\n", -1, 1},
                      SelectionCase{"right_release_cancels", 3, "50 rup 120 120\n", 3, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionOpcodeTest, RightReleaseDoesNotCancelWithoutTheFlag) {
  rig.Add("START", std::string(kRegions) + "WAITREGION w:10 w:11 b:8 b:2\n11 \"A\"\nEND\n");
  rig.Events("50 rup 120 120\n");
  // 200 passes reach well past the release at 50, and -1 says that the probe behind the selection
  // never ran.
  EXPECT_EQ(rig.RunToProbe(200), -1);
}

TEST_F(RegionOpcodeTest, SelectionMarksTheRegionUnderTheCursor) {
  rig.Events("1 move 120 120\n");
  // The timer lets the move at 1 arrive before the selection starts, so the mark must come from
  // the cursor's position and not from a new move message.
  rig.Add("START", "TIMER v:10\nWAITTIMER\n" + std::string(kRegions) + "WAITREGION w:10 w:11 b:8 b:2\nEND\n");
  ASSERT_TRUE(rig.RunPasses(20));
  // One inversion in all these passes: the region is marked once, since inverting it again would
  // remove the mark.
  ASSERT_EQ(rig.host.inversions.size(), 1u);
  EXPECT_EQ(rig.host.inversions[0].left, 100);
  EXPECT_EQ(Regions().regions[3].highlighted, 1);
}

TEST_F(RegionOpcodeTest, PollStoresAndCompletes) {
  // Cursor outside the window and nothing highlighted: -2; Esc released in
  // release mode with cancellable set: -1.
  rig.Events("1 move 900 10\n2 keydown ESCAPE\n3 keyup ESCAPE\n");
  // Flag 5 lacks the 2 of the waiting cases, so the instruction completes without a choice. The
  // timer lets the Esc press and release arrive first.
  rig.Add("START", "TIMER v:10\nWAITTIMER\n" + std::string(kRegions) + "WAITREGION w:10 w:11 b:8 b:5\n11 \"A\"\nEND\n");
  EXPECT_NE(rig.RunToProbe(), -1);
  EXPECT_EQ(Vars()->Get(kResult), -2);
  EXPECT_EQ(Vars()->Get(kExtra), -1);
}

TEST_F(RegionOpcodeTest, LinksAndFocusTakeTheSignedRemainder) {
  // Numbers wrap at 64: region 66 is 2, link 65 is 1, 127 is 63 and focus 70 is 6. The remainder
  // keeps its sign, so -1 stays -1 and reads as a value of at least 64 in the stored link.
  rig.Add("START", "REGIONLINKS b:66 v:65 v:-1 v:3 v:127 v:0 v:1 v:2 v:-64\nFOCUS v:70\nFOCUS v:-1\nEND\n");
  EXPECT_FALSE(rig.Run());
  const RegionNavigation& nav = Regions().regionNav[2];
  EXPECT_EQ(nav.valid, 1);
  EXPECT_EQ(nav.up, 1);
  EXPECT_GE(nav.down, 64) << "a negative link is no link";
  EXPECT_EQ(nav.left, 3);
  EXPECT_EQ(nav.right, 63);
  EXPECT_EQ(nav.right2, 0) << "-64 % 64 is 0";
  EXPECT_EQ(Regions().regionDefault, 6) << "a default of -1 keeps the one before";
  EXPECT_EQ(Regions().regionHighlight, -1);
}

TEST_F(RegionOpcodeTest, LayerMaskTakesItsOperandsInOrder) {
  static const std::vector<BYTE> palette(1024, 0);
  rig.host.maskSurface = std::make_unique<CSurface>();
  ASSERT_TRUE(rig.host.maskSurface->Create8(4, 1, palette.data()));
  for (int x = 0; x < 4; ++x) rig.host.maskSurface->Pixels()[x] = 1;
  // The fake host returns a surface for this layer number only, so LAYERMASK must name the same
  // one.
  rig.host.maskLayer = 5;
  // Layer 5 at (0, 0), 3 x 1, from column 1 and row 0, value 7, unset pixels written.
  rig.Add("START", "LAYERMASK v:5 v:0 v:0 v:3 v:1 v:1 v:0 v:7 v:0\nEND\n");
  EXPECT_FALSE(rig.Run());
  // 0 is a point inside the mask that holds no value; without a mask HitMaskAt gives -1, as the
  // test of FREEMASK expects.
  EXPECT_EQ(Regions().HitMaskAt(0, 0), 0);
  EXPECT_EQ(Regions().HitMaskAt(1, 0), 7);
  EXPECT_EQ(Regions().HitMaskAt(2, 0), 7);
  EXPECT_EQ(Regions().HitMaskAt(3, 0), 0);
}

TEST_F(RegionOpcodeTest, LayoutPictureThatDoesNotLoadSaysSoAndFreeMaskDropsTheMask) {
  rig.platform.MessageBoxes().SetOutput(nullptr);
  // The host has no surface for layer 9 and loads no hit-mask picture. LAYOUTPIC reports its
  // failure without halting, so the probe and FREEMASK still run.
  rig.Add("START", "LAYERMASK v:9 v:0 v:0 v:1 v:1 v:0 v:0 v:1 v:0\nLAYOUTPIC \"NOSUCHPICTURE\" v:0 v:0\n11 \"A\"\n"
                   "FREEMASK\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "A");
  const auto& boxes = rig.platform.MessageBoxes().Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "Failed to load selection layout picture.");
  EXPECT_EQ(Regions().HitMaskAt(0, 0), -1);
}

TEST(InputOpcodes, CursorOpcodes) {
  InputRig rig;
  // Id 44 wraps to slot 12, the arrow (id -2); GETCURSOR reads it back.
  rig.Add("START", "CURSEL b:44\nGETCURSOR v:20\nCLIP v:10 v:20 v:110 v:220\nCLIP v:0 v:0 v:0 v:0\n"
                   "SETPOS v:300 v:200\n11 \"A\"\nEND\n");
  ASSERT_NE(rig.RunToProbe(), -1);
  EXPECT_EQ(rig.host.cursors->defaultSlot, 12);
  EXPECT_EQ(rig.Interp().GetVariables()->Get(20), -2);
  ASSERT_EQ(rig.host.clips.size(), 2u);
  // This must hold before the optional is dereferenced below.
  ASSERT_TRUE(rig.host.clips[0]);
  EXPECT_EQ(rig.host.clips[0]->right, 110);
  EXPECT_EQ(rig.host.clips[0]->bottom, 220);
  EXPECT_FALSE(rig.host.clips[1]) << "all four 0 free the clip";

  POINT cursor;
  GetCursorPos(&cursor);
  // GetCursorPos gives screen coordinates, while SETPOS was given client coordinates.
  ScreenToClient(rig.host.GetSafeHwnd(), &cursor);
  EXPECT_EQ(cursor.x, 300);
  EXPECT_EQ(cursor.y, 200);
  // The move is only a queued message until a pass dispatches it to the window.
  rig.Pass();
  ASSERT_FALSE(rig.host.moves.empty()) << "the move arrives as WM_MOUSEMOVE";
  EXPECT_EQ(rig.host.moves.back().x, 300);
  EXPECT_EQ(rig.host.moves.back().y, 200);
}

}  // namespace
