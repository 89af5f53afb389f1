/*
 * Tests how regions of the screen are found, highlighted and chosen. A point is matched against
 * rectangles or a pixel mask, and a region takes part if its number is below the count and its
 * flag or variable holds. A waiting selection runs from BeginRegionSelect through mouse and key
 * moves to FinishRegionSelect, which stores the result and completes the instruction;
 * PollRegionSelect instead reports the present state in one call and completes nothing. CFakeHost
 * supplies the tables and input and records the drawing.
 */
#include "window/ClickRegions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "graphics/Surface.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "save/FlagTable.h"
#include "save/VariableTable.h"

namespace {

// Region conditions: flag n or variable n, both numbered after the region.
constexpr WORD kConditionBase = 100;
// Receives the chosen region, while kExtraVar receives the code that goes with it.
constexpr int kResultVar = 10;
constexpr int kExtraVar = 11;
// No region number or code has this value, so finding it again proves that nothing was stored.
constexpr LONG kUntouched = 12345;

// Answers the regions from plain fields that a test sets beforehand, and records what they ask to
// be drawn, cleared or completed.
class CFakeHost : public CClickRegionHost {
 public:
  CFlagTable flags;
  CVariableTable variables;
  // Cleared to act as if there were no interpreter: both tables are then null.
  bool hasTables = true;
  bool screenOpen = false;
  // Starts outside the client area and so over no region.
  POINT cursor{-50, -50};
  // Inverting twice restores the picture, so an even count for a rectangle means that it is no
  // longer marked.
  std::vector<RECT> inversions;
  std::set<int> pressed;
  std::set<int> released;
  int keyMapClears = 0;
  WORD joystick = 0;
  int completed = 0;
  std::map<std::string, std::unique_ptr<CSurface>> pictures;
  // Not owned: the test keeps the surface alive while it is listed here.
  std::map<int, CSurface*> layers;

  CFlagTable* RegionFlags() override { return hasTables ? &flags : nullptr; }
  CVariableTable* RegionVariables() override { return hasTables ? &variables : nullptr; }
  void CompleteRegionInstruction() override { ++completed; }
  bool IsSystemScreenOpen() override { return screenOpen; }
  POINT CursorClientPosition() override { return cursor; }
  void InvertOnDisplayedLayer(const RECT& rect, BYTE, BYTE, BYTE) override { inversions.push_back(rect); }
  bool KeyPressedBit(int vk) override { return pressed.count(vk) != 0; }
  bool KeyReleasedBit(int vk) override { return released.count(vk) != 0; }
  // Empties the sets as well as counting, so a press that was read once is not seen by the next
  // poll.
  void ClearKeyStateMap() override {
    ++keyMapClears;
    pressed.clear();
    released.clear();
  }
  WORD ReadJoystick() override { return joystick; }
  std::unique_ptr<CSurface> LoadHitMaskPicture(const char* name) override {
    auto it = pictures.find(name);
    // Ownership leaves with the picture and the entry stays behind empty, so a name can be loaded
    // once; asking again gives null.
    return it == pictures.end() ? nullptr : std::move(it->second);
  }
  CSurface* LayerSurface(int layer) override {
    auto it = layers.find(layer);
    return it == layers.end() ? nullptr : it->second;
  }
};

// Builds an 8-bit surface from pixels listed row by row. The palette is all zero because the masks
// use the pixel indexes and not their colours.
std::unique_ptr<CSurface> Picture8(int width, int height, const std::vector<BYTE>& pixels) {
  static const std::vector<BYTE> palette(1024, 0);
  auto surface = std::make_unique<CSurface>();
  EXPECT_TRUE(surface->Create8(width, height, palette.data()));
  for (int y = 0; y < height; ++y) {
    // Rows are addressed through the stride, since a row in memory can be longer than the picture
    // is wide.
    for (int x = 0; x < width; ++x) surface->Pixels()[y * surface->Stride() + x] = pixels[y * width + x];
  }
  return surface;
}

class ClickRegionsTest : public ::testing::Test {
 protected:
  // Key states are shared by the whole process, so they are reset before and after each test.
  ClickRegionsTest() { ResetKeyStates(); }
  ~ClickRegionsTest() override { ResetKeyStates(); }

  // Region n enabled through flag 100 + n (or variable 100 + n).
  void Add(int n, RECT rect, bool enabled = true, bool byVariable = false) {
    const WORD index = static_cast<WORD>(kConditionBase + n);
    regions_.SetRegion(static_cast<BYTE>(n), rect, byVariable ? 1 : 0, index, 0xFF, 0xFF, 0xFF);
    Enable(n, enabled);
  }
  // Reads the kind of condition from the region itself, so the region has to be added first.
  void Enable(int n, bool on) {
    const WORD index = static_cast<WORD>(kConditionBase + n);
    if (regions_.regions[n].conditionKind == 0) host_.flags.Apply(index, on ? 1 : 0);
    else host_.variables.Set(index, on ? 7 : 0);
  }
  // How often each region's rectangle was inverted.
  int Inversions(int n) const {
    // Regions are told apart by their rectangles alone, so two with equal ones would be counted
    // together.
    int count = 0;
    for (const RECT& r : host_.inversions) {
      const RECT& q = regions_.regions[n].rect;
      if (r.left == q.left && r.top == q.top && r.right == q.right && r.bottom == q.bottom) ++count;
    }
    return count;
  }
  LONG Var(int i) const { return host_.variables.Get(i); }

  CFakeHost host_;
  // Declared after host_, which it is constructed with.
  CClickRegions regions_{host_};
};

// A screen of regions for the navigation:
//   0 [100,200) x [100,150)     1 [300,400) x [100,150)
//   2 [100,200) x [300,350)     5 [150,250) x [300,350)     4 [300,400) x [300,350)
//   6 [300,400) x [320,340)
//   3 [100,200) x [500,550)
class RegionNavigationTest : public ClickRegionsTest {
 protected:
  RegionNavigationTest() {
    Add(0, {100, 100, 200, 150});
    Add(1, {300, 100, 400, 150});
    Add(2, {100, 300, 200, 350});
    Add(3, {100, 500, 200, 550});
    Add(4, {300, 300, 400, 350});
    Add(5, {150, 300, 250, 350});
    Add(6, {300, 320, 400, 340});
    // Numbers from 7 on take no part. The layout holds two ties on purpose: 2 and 5 share their
    // top edge, 4 and 6 their left edge.
    regions_.regionCount = 7;
  }
};

}  // namespace

TEST_F(ClickRegionsTest, HitTestTakesTheFirstEnabledRegionUnderThePoint) {
  Add(3, {100, 100, 300, 300});
  // Overlaps region 3 between 200 and 300, where the lower number wins, and depends on a variable
  // instead of a flag.
  Add(7, {200, 200, 400, 400}, true, true);
  // Covers the whole screen, so it would be found at (50, 50) if the count of 8 did not leave it
  // out.
  Add(9, {0, 0, 800, 600});  // beyond the count
  regions_.regionCount = 8;
  EXPECT_EQ(regions_.RegionHitTest(250, 250), 3);
  EXPECT_EQ(regions_.RegionHitTest(350, 350), 7);
  EXPECT_EQ(regions_.RegionHitTest(300, 250), 7);  // the right edge is outside
  EXPECT_EQ(regions_.RegionHitTest(50, 50), -1);
  Enable(3, false);
  EXPECT_EQ(regions_.RegionHitTest(250, 250), 7);
  Enable(7, false);
  EXPECT_EQ(regions_.RegionHitTest(250, 250), -1);
  host_.hasTables = false;  // no interpreter tables: no condition holds
  Enable(3, true);
  EXPECT_EQ(regions_.RegionHitTest(250, 250), -1);
  EXPECT_FALSE(regions_.RegionConditionHolds(-1));
  EXPECT_FALSE(regions_.RegionConditionHolds(64));
}

TEST_F(ClickRegionsTest, HitMaskPixelsSelectTheRegionOfTheirValue) {
  // Both rectangles are empty, so a hit can come from the mask alone.
  Add(0, {0, 0, 0, 0});
  Add(5, {0, 0, 0, 0});
  regions_.regionCount = 6;
  EXPECT_EQ(regions_.HitMaskAt(10, 10), -1);  // no mask yet
  EXPECT_EQ(regions_.RegionHitTest(10, 10), -1);
  // Placed at (10, 10), the first row puts 5 at x 10 and 11, and the second puts 5 at (11, 11) and
  // 9 at (12, 11).
  host_.pictures["MASK"] = Picture8(3, 2, {5, 5, 0, 0, 5, 9});
  ASSERT_TRUE(regions_.BuildHitMaskFromImage("MASK", 10, 10));
  EXPECT_EQ(regions_.RegionHitTest(10, 10), 5);
  EXPECT_EQ(regions_.RegionHitTest(12, 11), -1);  // value 9: no such region
  // Once a mask exists, an enabled region 0 takes every pixel left at 0.
  EXPECT_EQ(regions_.RegionHitTest(400, 400), 0);
  // The zero pixels still name region 0, but its condition no longer holds.
  Enable(0, false);
  EXPECT_EQ(regions_.RegionHitTest(400, 400), -1);
  // One column past the right edge, then one row above the top.
  EXPECT_EQ(regions_.HitMaskAt(800, 0), -1);
  EXPECT_EQ(regions_.HitMaskAt(0, -1), -1);
  regions_.FreeHitMask();
  EXPECT_EQ(regions_.HitMaskAt(10, 10), -1);
}

TEST_F(ClickRegionsTest, HitMaskPictureIsClippedToTheMask) {
  const std::vector<BYTE> pixels = {1, 2, 3, 4, 5, 6};  // 3 x 2
  host_.pictures["A"] = Picture8(3, 2, pixels);
  // Two pixels of the first row fit into the bottom right corner; the rest falls outside.
  ASSERT_TRUE(regions_.BuildHitMaskFromImage("A", 798, 599));
  EXPECT_EQ(regions_.HitMaskAt(798, 599), 1);
  EXPECT_EQ(regions_.HitMaskAt(799, 599), 2);
  host_.pictures["B"] = Picture8(3, 2, pixels);
  // The first row and column are cut off, so the mask begins with the 5 of the second row.
  ASSERT_TRUE(regions_.BuildHitMaskFromImage("B", -1, -1));
  EXPECT_EQ(regions_.HitMaskAt(0, 0), 5);
  EXPECT_EQ(regions_.HitMaskAt(1, 0), 6);
  EXPECT_EQ(regions_.HitMaskAt(2, 0), 0);
  EXPECT_FALSE(regions_.BuildHitMaskFromImage("A", 800, 0));
  EXPECT_FALSE(regions_.BuildHitMaskFromImage("MISSING", 0, 0));
}

TEST_F(ClickRegionsTest, HitMaskFromLayerOffsetsTheRowButNotTheColumn) {
  // The offset row is subtracted to find the layer row, but a mask column reads the layer column
  // of the same number.
  std::unique_ptr<CSurface> layer = Picture8(4, 4, {0, 1, 0, 1,  //
                                                    1, 1, 0, 0,  //
                                                    0, 0, 1, 1,  //
                                                    1, 0, 1, 0});
  host_.layers[2] = layer.get();
  // Fills mask rows 10 to 13 with 9, so a pixel that was not written can be told from one written
  // as 0.
  host_.pictures["ONES"] = Picture8(4, 4, std::vector<BYTE>(16, 9));
  ASSERT_TRUE(regions_.BuildHitMaskFromImage("ONES", 0, 10));

  // Mask rows 11 and 12 from layer rows 0 and 1, columns 1 to 3 of both.
  regions_.BuildHitMaskFromLayer(130, 0, 0, 4, 13, 1, 11, 4, false);  // 130 is layer 2
  // Layer row 0 is 0, 1, 0, 1. Its columns 1 to 3 become 4, 0, 4 in mask row 11, while column 0
  // keeps its 9. Without skipping, an unset pixel overwrites the mask with 0.
  const int expected[2][4] = {{9, 4, 0, 4}, {9, 4, 0, 0}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(regions_.HitMaskAt(c, 11 + r), expected[r][c]) << r << "," << c;
  }
  EXPECT_EQ(regions_.HitMaskAt(1, 10), 9);  // above the first row: untouched

  // Skipping unset pixels leaves the mask where the layer is 0.
  regions_.BuildHitMaskFromLayer(2, 0, 0, 4, 14, 0, 10, 6, true);
  // Mask row 10 now reads layer row 0: the pixel at column 0 is unset and keeps 9, the one at
  // column 1 is set and becomes 6.
  EXPECT_EQ(regions_.HitMaskAt(0, 10), 9);
  EXPECT_EQ(regions_.HitMaskAt(1, 10), 6);

  // A negative layer number and an empty layer do nothing.
  regions_.BuildHitMaskFromLayer(-126, 0, 0, 4, 14, 0, 10, 7, false);
  regions_.BuildHitMaskFromLayer(3, 0, 0, 4, 14, 0, 10, 7, false);
  // -126 has the same low byte as 130, so it would reach layer 2 if the sign were lost. Layer 3
  // has no surface. Either one would have left a 7 here.
  EXPECT_EQ(regions_.HitMaskAt(1, 10), 6);

  // Rectangles beyond the layer and the mask are clipped to both.
  regions_.BuildHitMaskFromLayer(2, 790, 590, 100, 100, 2, 598, 8, false);
  // Column 3 is the last of the layer, and mask rows 598 and 599 are the last of the mask.
  EXPECT_EQ(regions_.HitMaskAt(3, 598), 8);  // layer (3, 0)
  EXPECT_EQ(regions_.HitMaskAt(3, 599), 0);  // layer (3, 1)
  regions_.BuildHitMaskFromLayer(2, -5, -5, 7, 7, -3, -3, 8, false);
  // With the offset row at -3, mask row 0 reads 0 + 3. That row is 1, 0, 1, 0, hence 8 followed by
  // 0.
  EXPECT_EQ(regions_.HitMaskAt(0, 0), 8);  // mask row 0 reads layer row 3, the last
  EXPECT_EQ(regions_.HitMaskAt(1, 0), 0);
}

TEST_F(RegionNavigationTest, NearestRegionInEachDirectionWithTiesToTheLaterNumber) {
  struct Case {
    int start;
    int vk;
    int expected;
    const char* why;
  };
  // For up and down a candidate must overlap the start's columns, for left and right its rows.
  // With none ahead the search wraps to the far end, and on equal edges the higher number wins:
  // from 2 to the left nothing remains, 4 and 6 both begin at 300, so 6 is taken.
  const Case cases[] = {
      {0, VK_DOWN, 5, "2 and 5 share the nearest top"},
      {0, VK_UP, 3, "top row: wraps to the lowest overlapping"},
      {3, VK_DOWN, 0, "bottom row: wraps to the topmost overlapping"},
      {2, VK_RIGHT, 5, "nearest left edge"},
      {5, VK_RIGHT, 6, "4 and 6 share the nearest left edge"},
      {4, VK_LEFT, 5, "nearest left edge before"},
      {2, VK_LEFT, 6, "left column: wraps to the farthest right, 6 over 4"},
      {1, VK_LEFT, 0, "same row"},
      {1, VK_DOWN, 4, "4 is nearer than 6"},
      {3, VK_RIGHT, 3, "nothing overlaps its rows"},
      {-1, VK_DOWN, -1, "no start"},
  };
  for (const Case& c : cases) EXPECT_EQ(regions_.FindNearestRegion(c.start, c.vk), c.expected) << c.why;
  Enable(0, false);
  EXPECT_EQ(regions_.FindNearestRegion(0, VK_DOWN), 0);  // a disabled start stays
  // Region 5 overlaps the columns of 2 but lies level with it, so it is not above; 3 is the lowest
  // that overlaps.
  EXPECT_EQ(regions_.FindNearestRegion(2, VK_UP), 3);  // 0 takes no part: wraps to the lowest
}

TEST_F(RegionNavigationTest, KeysFollowTheLinksAndTheirSecondChains) {
  // Puts the highlight on a region as if the keyboard had set it, then reports where one key press
  // leads.
  auto press = [this](int from, int vk) {
    regions_.regionHighlight = from;
    regions_.keyboardHighlight = 1;
    regions_.MoveHighlightByKey(vk);
    return regions_.regionHighlight;
  };
  // Links: up, down, left, right, then the second links.
  regions_.SetRegionLinks(0, {-1, 3, 0, 1, 0, 0, 0, 0});
  // A 0 means that there is no link, so region 0 has to be written as 64. The last number is the
  // second link for Right.
  regions_.SetRegionLinks(1, {0, 0, 0, 0, 0, 0, 0, 2});
  regions_.SetRegionLinks(2, {0, 0, 0, 0, 0, 0, 0, 64});  // 64 is region 0
  // The link wins over the search, which would have given 5.
  EXPECT_EQ(press(0, VK_DOWN), 3);
  EXPECT_EQ(press(0, VK_RIGHT), 1);
  Enable(1, false);
  EXPECT_EQ(press(0, VK_RIGHT), 2);  // 1 is disabled: its second link
  Enable(2, false);
  // From 0 the chain runs over the disabled 1 and 2 and then 64, which is the start again, and has
  // to end there.
  EXPECT_EQ(press(0, VK_RIGHT), 0);  // the chain comes back: the highlight stays
  // Now the same chain runs 1, 2, 4 and finds an enabled region at its end.
  regions_.SetRegionLinks(2, {0, 0, 0, 0, 0, 0, 0, 4});
  EXPECT_EQ(press(0, VK_RIGHT), 4);
  // A negative link is no link, and is never followed into the table's outside.
  EXPECT_EQ(press(0, VK_UP), 0);
  // Without a record the nearest region is taken.
  EXPECT_EQ(press(3, VK_UP), 5);
}

TEST_F(RegionNavigationTest, WithoutHighlightTheDefaultAndThenTheWrappingSearchDecide) {
  host_.cursor = {700, 580};  // over no region
  regions_.MoveHighlightByKey(VK_DOWN);
  EXPECT_EQ(regions_.keyboardHighlight, 1);
  EXPECT_EQ(regions_.regionHighlight, 0);  // the initial default

  // Clears the highlight and makes 4 the region that the first key press takes.
  regions_.ResetRegionSelection(4);
  EXPECT_EQ(regions_.regionHighlight, -1);
  regions_.MoveHighlightByKey(VK_DOWN);
  EXPECT_EQ(regions_.regionHighlight, 4);

  regions_.ResetRegionSelection(-1);  // keeps the default
  Enable(4, false);
  // The default 4 is disabled, so the search goes on from it, towards lower numbers for Up and
  // higher ones for Down.
  regions_.MoveHighlightByKey(VK_UP);
  EXPECT_EQ(regions_.regionHighlight, 3);  // from 4 downwards

  regions_.ResetRegionSelection(-7);  // outside the table: no default
  // With no default and 0 disabled, the search upwards through the numbers stops at 1.
  Enable(0, false);
  regions_.MoveHighlightByKey(VK_DOWN);
  EXPECT_EQ(regions_.regionHighlight, 1);
  // Keeps the default as it is, and here that is still none.
  regions_.ResetRegionSelection(-1);
  regions_.MoveHighlightByKey(VK_UP);
  EXPECT_EQ(regions_.regionHighlight, 6);  // wraps below 0 to 63 and searches down
}

TEST_F(RegionNavigationTest, WaitingSelectionDrawsExactlyTheMarkedRegion) {
  host_.cursor = {150, 120};  // region 0
  // The region under the cursor is marked at once, before any move arrives.
  regions_.BeginRegionSelect(kResultVar, kExtraVar, 7, false);
  EXPECT_EQ(regions_.regionMode, CClickRegions::kWaiting);
  EXPECT_EQ(Inversions(0), 1);
  EXPECT_EQ(host_.completed, 0);

  regions_.MoveHighlightByKey(VK_DOWN);  // to 5: 0 restored, 5 inverted
  EXPECT_EQ(regions_.regionHighlight, 5);
  EXPECT_EQ(Inversions(0), 2);
  EXPECT_EQ(Inversions(5), 1);

  regions_.TrackMouseHighlight(350, 120);  // the mouse over 1
  EXPECT_EQ(Inversions(5), 2);
  EXPECT_EQ(Inversions(1), 1);

  // The mark is removed before the selection ends, which leaves no inverted rectangle on the
  // screen.
  regions_.FinishRegionSelect(350, 120, 1);
  EXPECT_EQ(Inversions(1), 2);
  // Three marked regions, 0, 5 and 1, each inverted and restored.
  EXPECT_EQ(host_.inversions.size(), 6u);
  EXPECT_EQ(Var(kResultVar), 1);
  EXPECT_EQ(Var(kExtraVar), 1);
  EXPECT_EQ(regions_.regionMode, CClickRegions::kNoSelection);
  EXPECT_EQ(host_.completed, 1);

  // Without a waiting selection the keys move the highlight without drawing.
  regions_.MoveHighlightByKey(VK_DOWN);
  EXPECT_EQ(host_.inversions.size(), 6u);
}

TEST_F(RegionNavigationTest, MouseAcrossTwoRegionsInvertsAndRestoresEachOnce) {
  // Over no region, so beginning the selection draws nothing.
  host_.cursor = {700, 580};
  regions_.BeginRegionSelect(kResultVar, kExtraVar, 7, true);
  EXPECT_EQ(regions_.regionMode, CClickRegions::kWaitingCancellable);
  // The second point is still in region 0 and must not draw; the last one is on no region and just
  // restores 1.
  const POINT path[] = {{150, 120}, {160, 125}, {350, 120}, {700, 500}};
  for (const POINT& p : path) regions_.TrackMouseHighlight(p.x, p.y);
  EXPECT_EQ(Inversions(0), 2);
  EXPECT_EQ(Inversions(1), 2);
  EXPECT_EQ(host_.inversions.size(), 4u);
}

TEST_F(RegionNavigationTest, FinishStoresTheRegionOfTheRelease) {
  struct Case {
    POINT point;
    int keyboard;  // regionHighlight before the release
    LONG extra;
    LONG expected;
    const char* why;
  };
  // A point inside the client area decides even when it hits nothing, which gives -1. A point
  // outside it leaves the choice to the highlight, and 20 is beyond the count of 7, so it gives -1
  // as well. The extra value is stored as it was passed.
  const Case cases[] = {
      {{150, 320}, -1, 1, 2, "left release on 2"},
      {{700, 580}, -1, 1, -1, "on no region"},
      {{350, 120}, 3, -1, 1, "right release on 1: its point decides"},
      {{-1, -1}, 3, 1, 3, "Enter: the keyboard highlight"},
      {{900, 100}, 3, 1, 3, "outside the client area: the keyboard highlight"},
      {{-1, -1}, 20, 1, -1, "Enter with a highlight that takes no part"},
  };
  for (const Case& c : cases) {
    host_.cursor = {700, 580};
    regions_.BeginRegionSelect(kResultVar, kExtraVar, 7, true);
    // Set after the selection has begun, because beginning it chooses a highlight from the cursor.
    regions_.regionHighlight = c.keyboard;
    regions_.FinishRegionSelect(c.point.x, c.point.y, c.extra);
    EXPECT_EQ(Var(kResultVar), c.expected) << c.why;
    EXPECT_EQ(Var(kExtraVar), c.extra) << c.why;
  }
  // With no table to store into, the instruction is still completed and the waiting mode left; the
  // six cases above and this one make seven.
  host_.hasTables = false;
  regions_.BeginRegionSelect(kResultVar, kExtraVar, 7, false);
  regions_.FinishRegionSelect(150, 320, 1);
  EXPECT_EQ(host_.completed, 7);
  EXPECT_EQ(regions_.regionMode, CClickRegions::kNoSelection);
}

TEST_F(RegionNavigationTest, PollCodesLaterRulesOverrideEarlierOnes) {
  struct Case {
    const char* why;
    POINT cursor;
    int highlight;
    bool cancellable;
    bool releaseMode;
    std::set<int> pressed;
    // Bits for keys let go, which count in release mode; the pressed bits and the physical state
    // count outside it.
    std::set<int> released;
    std::vector<int> physical;
    BYTE escReleased;
    WORD joystick;
    LONG result;
    // 2 confirms, -1 cancels and 0 means that nothing was decided.
    LONG code;
  };
  // The point in lies on region 0, yet the cases expect 3: a poll reports the highlight and not
  // the region under the cursor.
  const POINT in{150, 120};
  const POINT out{-5, 10};
  // The last matching rule sets the code. Joystick buttons 1 and 2 together give 2 and then -1, so
  // the result is -1; Esc held down gives -1, but a left press is looked at later and makes it 2.
  // The cancellable setting governs the right press and the released Esc, whereas a right button
  // or Esc that is physically down cancels regardless. Outside the client area the region is -2 if
  // there is no highlight or the left button was pressed.
  const Case cases[] = {
      {"outside, no highlight", out, -1, false, false, {}, {}, {}, 0, 0, -2, 0},
      {"outside, keyboard highlight", out, 3, false, false, {}, {}, {}, 0, 0, 3, 0},
      {"outside, left pressed", out, 3, false, false, {VK_LBUTTON}, {}, {}, 0, 0, -2, 2},
      {"inside", in, 3, false, false, {}, {}, {}, 0, 0, 3, 0},
      {"highlight takes no part", in, 9, false, false, {}, {}, {}, 0, 0, -1, 0},
      {"release: Esc, cancellable", in, 3, true, true, {}, {}, {}, 1, 0, 3, -1},
      {"release: Esc, not cancellable", in, 3, false, true, {}, {}, {}, 1, 0, 3, 0},
      {"release: Enter after Esc", in, 3, true, true, {}, {VK_RETURN}, {}, 1, 0, 3, 2},
      {"release: left", in, 3, false, true, {}, {VK_LBUTTON}, {}, 0, 0, 3, 2},
      {"release: keys down count not", in, 3, true, true, {VK_RBUTTON}, {}, {VK_ESCAPE}, 0, 1 << 4, 3, 0},
      {"right pressed, cancellable", in, 3, true, false, {VK_RBUTTON}, {}, {}, 0, 0, 3, -1},
      {"right pressed, not cancellable", in, 3, false, false, {VK_RBUTTON}, {}, {}, 0, 0, 3, 0},
      {"joystick 1", in, 3, false, false, {}, {}, {}, 0, 1 << 4, 3, 2},
      {"joystick 1 and 2", in, 3, false, false, {}, {}, {}, 0, 3 << 4, 3, -1},
      {"Enter down", in, 3, false, false, {}, {}, {VK_RETURN}, 0, 0, 3, 2},
      {"Enter and Esc down", in, 3, false, false, {}, {}, {VK_RETURN, VK_ESCAPE}, 0, 0, 3, -1},
      {"right down, not cancellable", in, 3, false, false, {}, {}, {VK_RBUTTON}, 0, 0, 3, -1},
      {"Esc down, left pressed", in, 3, false, false, {VK_LBUTTON}, {}, {VK_ESCAPE}, 0, 0, 3, 2},
  };
  for (const Case& c : cases) {
    // Keys held down by the previous case would otherwise still be down in this one.
    ResetKeyStates();
    for (int vk : c.physical) SetPhysicalKeyState(vk, true);
    host_.cursor = c.cursor;
    host_.pressed = c.pressed;
    host_.released = c.released;
    host_.joystick = c.joystick;
    regions_.regionHighlight = c.highlight;
    regions_.escReleased = c.escReleased;
    // Taken before the poll to show that it clears the key map exactly once.
    const int clears = host_.keyMapClears;
    regions_.PollRegionSelect(kResultVar, kExtraVar, 7, c.cancellable, c.releaseMode);
    EXPECT_EQ(Var(kResultVar), c.result) << c.why;
    EXPECT_EQ(Var(kExtraVar), c.code) << c.why;
    // The released Esc is used up by the poll even where it did not count.
    EXPECT_EQ(regions_.escReleased, 0) << c.why;
    EXPECT_EQ(host_.keyMapClears, clears + 1) << c.why;
  }
  EXPECT_EQ(host_.completed, 0);  // a poll completes nothing itself
}

TEST_F(RegionNavigationTest, PollCountIsHeldToTheTableAndScreensStopIt) {
  host_.cursor = {150, 120};
  // A count larger than the table is cut to its size, which keeps later loops over the regions
  // inside it.
  regions_.PollRegionSelect(kResultVar, kExtraVar, 255, false, false);
  EXPECT_EQ(regions_.regionCount, CClickRegions::kRegionCount);
  regions_.BeginRegionSelect(kResultVar, kExtraVar, 200, false);
  EXPECT_EQ(regions_.regionCount, CClickRegions::kRegionCount);

  host_.screenOpen = true;
  host_.variables.Set(kResultVar, kUntouched);
  regions_.escReleased = 1;
  // An open system screen ends the poll before it changes anything: the variable, the pending Esc
  // and the count stay, although a count of 3 is passed.
  regions_.PollRegionSelect(kResultVar, kExtraVar, 3, false, false);
  EXPECT_EQ(Var(kResultVar), kUntouched);
  EXPECT_EQ(regions_.escReleased, 1);
  EXPECT_EQ(regions_.regionCount, CClickRegions::kRegionCount);
}
