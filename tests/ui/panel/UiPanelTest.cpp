/*
 * Steps a test panel through its states, feeds it mouse and keyboard input, and compares the looks
 * and commands it produces with a text log. TakeLog returns the log and empties it, so each
 * expectation covers what happened since the previous call. Button states set in host_ reach the
 * panel through Update, which is why tests call it before they press anything. Item 255 stands for
 * no item in the hit test, the hover, the focus and the navigation records. The last tests cover
 * the dirty rectangle that Present hands to the host, and what survives Reset.
 */
#include "platform/api/VirtualKeys.h"
#include "ui/panel/PanelFixture.h"

namespace {

using UiPanelTest = PanelTest;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(UiPanelTest, OpeningRecordsTheMainWindowAndStepsThroughTheStates) {
  CTestPanel panel;
  const POINT pt{400, 300};
  EXPECT_FALSE(panel.Update(0, &pt)) << "an idle panel is taken away";
  // Set before Open, which is the moment the panel saves both values.
  host_.rightClick = 1;
  host_.cursorId = -3;
  ASSERT_TRUE(panel.Open());
  EXPECT_TRUE(panel.IsActive());
  EXPECT_EQ(panel.GetState(), CUiPanel::kStateOpening);
  EXPECT_EQ(panel.GetSavedRightClick(), 1);
  EXPECT_EQ(panel.GetSavedCursorId(), -3);

  // One step per update: the first does the opening and moves the state on, the second already
  // runs.
  EXPECT_TRUE(panel.Update(10, &pt));
  EXPECT_TRUE(panel.Update(20, &pt));
  EXPECT_EQ(panel.TakeLog(), "opening, running");

  panel.state = CUiPanel::kStateClosing;
  EXPECT_TRUE(panel.Update(30, &pt));
  panel.state = CUiPanel::kStateClosed;
  EXPECT_TRUE(panel.Update(40, &pt)) << "the closing frame itself still counts";
  EXPECT_EQ(panel.GetState(), CUiPanel::kStateIdle);
  EXPECT_FALSE(panel.IsActive());
  EXPECT_FALSE(panel.Update(50, &pt)) << "the next frame gives the panel up";
}

TEST_F(UiPanelTest, UpdateCopiesTheButtonsAndSeesEveryCursorMove) {
  CTestPanel panel;
  OpenRunning(panel);
  panel.SetItemRect(2, RECT{100, 100, 200, 200});
  const POINT over{150, 150};
  // The first position after opening counts as a move, so the item under it lights up at once.
  panel.Update(1, &over);
  EXPECT_EQ(panel.TakeLog(), "hover 2+sound, running");
  panel.Update(2, &over);
  EXPECT_EQ(panel.TakeLog(), "running") << "an unmoved cursor redraws nothing";

  host_.buttons.right = 1;
  const POINT away{10, 10};
  // This update still works with the old button copy and then takes over the held right button, so
  // the block starts with the next one.
  panel.Update(3, &away);
  EXPECT_EQ(panel.TakeLog(), "normal 2, running") << "the move is seen before the buttons are copied";
  panel.Update(4, &over);
  EXPECT_EQ(panel.TakeLog(), "running") << "moves are ignored while the right button is held";

  // Activation forgets the cursor and the buttons, so the same point lights
  // its item again.
  panel.Activate(&over);
  // The host still reports the right button as held, yet the item lights, because no Update has
  // copied it again.
  EXPECT_EQ(panel.TakeLog(), "hover 2+sound");
}

TEST_F(UiPanelTest, HitTestPrefersTheMaskThenTheLastEnabledRectangleStrictlyInside) {
  CTestPanel panel;
  panel.unusable = {12};
  panel.SetItemRect(3, RECT{0, 0, 250, 250});
  panel.SetItemRect(7, RECT{0, 0, 30, 30});
  panel.SetItemRect(9, RECT{0, 0, 40, 40}, false);
  // Lies wholly left of the screen, where the mask has no bytes to look up.
  panel.SetItemRect(20, RECT{-10, 0, 0, 20});
  const POINT noMaskPoint{100, 100};
  EXPECT_EQ(panel.HitTest(&noMaskPoint), 3);

  // From here on a mask exists. Bytes that are not set leave the point to the rectangles, while a
  // set byte is final even if its item is not usable.
  panel.ClearHitMask();
  panel.SetMaskByte(100, 100, 5);
  panel.SetMaskByte(200, 200, 12);
  struct Case {
    POINT pt;
    int item;
    const char* why;
  };
  // All four edges are outside. At (30, 10) the point is on the right edge of 7, 9 is disabled,
  // and 3 remains; at (0, 0) it is on the left and top edges of 3 and 7 and on the right edge of
  // 20, so nothing is hit.
  for (const Case& c : {
           Case{{100, 100}, 5, "a mask byte wins over the rectangles"},
           Case{{200, 200}, 255, "a masked item that is not usable hits nothing"},
           Case{{10, 10}, 7, "the last enabled rectangle wins"},
           Case{{30, 10}, 3, "the right edge is outside"},
           Case{{35, 10}, 3, "a disabled rectangle is skipped"},
           Case{{250, 10}, 255, "the edge of the outer rectangle"},
           Case{{0, 0}, 255, "the corner shared by all"},
           Case{{-5, 10}, 20, "off the screen only the rectangles count"},
           Case{{-5, 0}, 255, "the top edge of the off-screen rectangle"},
       }) {
    EXPECT_EQ(panel.HitTest(&c.pt), c.item) << c.why;
  }
}

// Items 0 to 5 in a row; 2 is not usable and passes Right on to 3; 10 and 11
// are unusable and pass each other around.
class NavigationTest : public UiPanelTest {
 protected:
  void SetUp() override {
    UiPanelTest::SetUp();
    OpenRunning(panel_);
    // 200 is the target of item 5 and has no record, which makes it a dead end.
    panel_.unusable = {2, 10, 11, 200};
    panel_.SetDefaultItem(4);
    // Of the eight targets after the item number, the second is for Down and the fourth for Right;
    // the last is the alternate for Right, followed when the walk stands on an unusable item.
    panel_.SetNavigation(0, 255, 255, 255, 1, 255, 255, 255, 255);
    panel_.SetNavigation(1, 255, 3, 0, 2, 255, 255, 255, 255);
    panel_.SetNavigation(2, 255, 255, 255, 255, 255, 255, 255, 3);
    // Right from 12 goes to 10, on to 11 through the alternate, and from there back to 12, so the
    // walk ends where it began.
    panel_.SetNavigation(12, 255, 255, 255, 10, 255, 255, 255, 255);
    panel_.SetNavigation(10, 255, 255, 255, 255, 255, 255, 255, 11);
    panel_.SetNavigation(11, 255, 255, 255, 255, 255, 255, 255, 12);
    panel_.SetNavigation(5, 255, 255, 255, 200, 255, 255, 255, 255);
  }
  CTestPanel panel_;
};

TEST_F(NavigationTest, ArrowKeysWalkTheRecordsAndTheirAlternates) {
  struct Case {
    int focus;
    int hover;
    UINT key;
    int newFocus;
    const char* drawn;
  };
  // The walk starts from the focus, else from the hovered item, else it takes the default 4. From
  // 1, Right meets the unusable 2 and moves on to 3. Where no other item is reached, the start is
  // drawn again without the sound.
  for (const Case& c : {
           Case{255, 255, VK_RIGHT, 4, "hover 4+sound"},
           Case{0, 255, VK_RIGHT, 1, "normal 0, hover 1+sound"},
           Case{1, 255, VK_RIGHT, 3, "normal 1, hover 3+sound"},
           Case{255, 1, VK_DOWN, 3, "normal 1, hover 3+sound"},
           Case{12, 255, VK_RIGHT, 12, "normal 12, hover 12"},
           Case{5, 255, VK_RIGHT, 5, "normal 5, hover 5"},
           Case{100, 255, VK_LEFT, 100, "normal 100, hover 100"},
       }) {
    panel_.focusItem = c.focus;
    panel_.hoverItem = c.hover;
    panel_.OnKeyDown(c.key, 1, 0);
    // Releases the key so that the next case starts with none held.
    panel_.OnKeyUp(c.key, 1, 0);
    EXPECT_EQ(panel_.focusItem, c.newFocus) << "from " << c.focus << "/" << c.hover;
    // The keyboard takes over from the mouse: the item becomes the focus and is no longer the
    // hovered one.
    EXPECT_EQ(panel_.hoverItem, 255);
    EXPECT_EQ(panel_.TakeLog(), c.drawn) << "from " << c.focus << "/" << c.hover;
  }
}

TEST_F(NavigationTest, AWalkOverUnusableItemsEndsAfter63Moves) {
  // Joins the items into a ring with no usable member, so the limit on moves is what ends the
  // walk. No item is then focused or drawn.
  for (int i = 0; i < CUiPanel::kItemCount; ++i) {
    panel_.unusable.insert(i);
    panel_.SetNavigation(i, 255, 255, 255, 255, 255, 255, 255, (i + 1) % CUiPanel::kItemCount);
  }
  panel_.SetDefaultItem(0);
  panel_.KeyNavigate(VK_RIGHT);
  EXPECT_EQ(panel_.focusItem, 255);
  EXPECT_EQ(panel_.TakeLog(), "");
}

TEST_F(NavigationTest, ArrowsDoNothingWhileEnterHoldsAnItem) {
  panel_.focusItem = 0;
  panel_.OnKeyDown(VK_RETURN, 1, 0);
  // Drops the entries of the press, leaving the log to the arrow key alone.
  panel_.TakeLog();
  panel_.OnRightDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(panel_.TakeLog(), "");
  EXPECT_EQ(panel_.focusItem, 0);
}

// A running panel with items 3 and 4 side by side, a point inside each, and a point on neither.
class PanelInputTest : public UiPanelTest {
 protected:
  void SetUp() override {
    UiPanelTest::SetUp();
    OpenRunning(panel_);
    panel_.SetItemRect(3, RECT{100, 100, 200, 200});
    panel_.SetItemRect(4, RECT{300, 100, 400, 200});
  }
  CTestPanel panel_;
  const POINT on3_{150, 150};
  const POINT on4_{350, 150};
  const POINT nowhere_{600, 500};
};

TEST_F(PanelInputTest, TheMouseMovesTheHoverLookAndPresents) {
  panel_.OnMouseMove(0, &on3_);
  panel_.OnMouseMove(0, &on4_);
  panel_.OnMouseMove(0, &nowhere_);
  EXPECT_EQ(panel_.TakeLog(), "hover 3+sound, normal 3, hover 4+sound, normal 4");
  // One redraw per move, although the second move changed the look of two items.
  EXPECT_EQ(host_.redraws.size(), 3u);
  EXPECT_EQ(panel_.hoverItem, 255);

  // A keyboard focus gives way to the mouse.
  panel_.focusItem = 4;
  panel_.OnMouseMove(0, &on3_);
  EXPECT_EQ(panel_.TakeLog(), "normal 4, hover 3+sound");
  EXPECT_EQ(panel_.focusItem, 255);
}

TEST_F(PanelInputTest, ThePressRunsTheCommandUnlessAKeyOrTheRightButtonIsHeld) {
  panel_.OnMouseMove(0, &on4_);
  panel_.TakeLog();
  // The press moves from 4 to 3 by itself: 4 goes back to normal and 3 is pressed without a hover
  // look in between.
  panel_.OnLButtonDown(0, &on3_);
  EXPECT_EQ(panel_.TakeLog(), "normal 4, pressed 3, command 3");
  EXPECT_EQ(panel_.lastActivatedItem, 3);
  EXPECT_EQ(panel_.hoverItem, 3);
  EXPECT_EQ(panel_.focusItem, 3);
  panel_.OnLButtonUp(0, &on3_);
  EXPECT_EQ(panel_.TakeLog(), "normal 3, hover 3") << "the release shows the hover look without its sound";

  panel_.OnKeyDown('A', 1, 0);
  panel_.OnLButtonDown(0, &on4_);
  EXPECT_EQ(panel_.TakeLog(), "") << "a key held down blocks the press";
  panel_.OnKeyUp('A', 1, 0);

  host_.buttons.right = 1;
  // Brings the held button into the panel; what the update itself logs is thrown away.
  panel_.Update(5, &on4_);
  panel_.TakeLog();
  panel_.OnLButtonDown(0, &on4_);
  EXPECT_EQ(panel_.TakeLog(), "") << "the right button held blocks the press";
}

TEST_F(PanelInputTest, InputWaitsForTheRunningOrClosingState) {
  // Never updated, so it stays in the opening state and must ignore the press, the move and the
  // key.
  CTestPanel opening;
  ASSERT_TRUE(opening.Open());
  opening.SetItemRect(3, RECT{100, 100, 200, 200});
  opening.OnLButtonDown(0, &on3_);
  opening.OnMouseMove(0, &on3_);
  opening.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_EQ(opening.TakeLog(), "");

  panel_.state = CUiPanel::kStateClosing;
  panel_.OnLButtonDown(0, &on3_);
  EXPECT_EQ(panel_.TakeLog(), "pressed 3, command 3");
}

TEST_F(PanelInputTest, HoldingEnterRunsTheCommandOnceAndLeavesTheItemFocused) {
  panel_.focusItem = 4;
  panel_.OnKeyDown(VK_RETURN, 1, 0);
  // Holding the key sends further key-down calls; the item held since the first one keeps them
  // from running the command again.
  panel_.OnKeyDown(VK_RETURN, 2, 0);
  panel_.OnKeyDown(VK_RETURN, 3, 0);
  EXPECT_EQ(panel_.TakeLog(), "pressed 4, command 4");
  EXPECT_EQ(panel_.keyItem, 4);
  panel_.OnKeyUp(VK_RETURN, 1, 0);
  EXPECT_EQ(panel_.TakeLog(), "hover 4");
  EXPECT_EQ(panel_.focusItem, 4);
  EXPECT_EQ(panel_.keyItem, 255);
  EXPECT_EQ(panel_.keyLatch, 0);

  // An item that became unusable meanwhile goes back to its normal look.
  panel_.OnKeyDown(VK_RETURN, 1, 0);
  panel_.unusable = {4};
  panel_.OnKeyUp(VK_RETURN, 1, 0);
  EXPECT_EQ(panel_.TakeLog(), "pressed 4, command 4, normal 4");

  // Released while closing, the item is forgotten.
  panel_.unusable.clear();
  panel_.OnKeyDown(VK_RETURN, 1, 0);
  panel_.state = CUiPanel::kStateClosing;
  panel_.OnKeyUp(VK_RETURN, 1, 0);
  EXPECT_EQ(panel_.keyItem, 255);
  EXPECT_EQ(panel_.focusItem, 255);
}

TEST_F(PanelInputTest, EnterTakesTheHoveredItemAndEscapeRepeatsTheHeldOne) {
  panel_.OnMouseMove(0, &on3_);
  panel_.TakeLog();
  panel_.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_EQ(panel_.TakeLog(), "pressed 3, command 3");
  // Enter is still down and holds 3. Escape puts that item back to normal, presses it again and
  // repeats its command; releasing Escape then clears the hold, although Enter was never released.
  panel_.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_EQ(panel_.TakeLog(), "normal 3, pressed 3, command 3");
  panel_.OnKeyUp(VK_ESCAPE, 1, 0);
  EXPECT_EQ(panel_.keyItem, 255);
  EXPECT_EQ(panel_.keyLatch, 0);

  host_.buttons.left = 1;
  panel_.Update(9, &on3_);
  panel_.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_EQ(panel_.keyLatch, 0) << "keys are ignored while a button is held";
}

TEST_F(UiPanelTest, PresentRedrawsTheDirtyRectangleOnceAndEmptiesIt) {
  CTestPanel panel;
  ASSERT_TRUE(panel.BindLayer(0, CUiPanel::kKindSnapshot));
  ASSERT_TRUE(panel.CreateLayer(1, 10, 10));
  ASSERT_TRUE(panel.CreateLayer(2, 50, 50));
  EXPECT_FALSE(panel.Present()) << "nothing drawn, nothing shown";

  // The first numbers are the mode and the source layer, and the seventh is the destination: layer
  // 2 is the panel's own, layer 0 the screen.
  ASSERT_TRUE(panel.Blit(0, 1, 0, 0, 10, 10, 2, 5, 6));
  EXPECT_FALSE(panel.IsDirty()) << "a panel's own surface is not on the screen";
  ASSERT_TRUE(panel.Blit(0, 1, 0, 0, 10, 10, 0, 5, 6));
  ASSERT_TRUE(panel.Blit(1, 1, 0, 0, 10, 10, 0, 100, 50));
  EXPECT_TRUE(panel.Present());
  ASSERT_EQ(host_.redraws.size(), 1u);
  // The union of the two screen blits, (5, 6)-(15, 16) and (100, 50)-(110, 60).
  EXPECT_TRUE(SameRect(host_.redraws[0], RECT{5, 6, 110, 60}));
  // The empty rectangle is inside out, so the first area added replaces every edge.
  EXPECT_TRUE(SameRect(panel.GetDirtyRect(), RECT{800, 600, 0, 0}));
  EXPECT_FALSE(panel.Present());
  EXPECT_EQ(host_.redraws.size(), 1u);

  // Text widens the rectangle without asking for a redraw of its own.
  ASSERT_TRUE(panel.DrawText(0, 20, 30, "abc", 0, 16, 0xFF0000, 0));
  EXPECT_FALSE(panel.Present());
  // Adds a single pixel to request the redraw. The text area was kept: three characters 16 wide
  // from (20, 30) reach 68 and 46, which gives (0, 0)-(68, 46).
  panel.AddDirtyRect(0, 0, 1, 1);
  EXPECT_TRUE(panel.Present());
  EXPECT_TRUE(SameRect(host_.redraws.back(), RECT{0, 0, 68, 46}));
}

TEST_F(UiPanelTest, ResetEmptiesTheSlotsAndTheMaskButKeepsTheRectangles) {
  CTestPanel panel;
  OpenRunning(panel);
  panel.SetItemRect(3, RECT{0, 0, 100, 100});
  panel.ClearHitMask();
  ASSERT_TRUE(panel.CreateLayer(4, 8, 8));
  ASSERT_TRUE(panel.BindLayer(5, CUiPanel::kKindCapture));
  panel.SetString(2, "name");
  panel.Reset();
  EXPECT_FALSE(panel.IsActive());
  EXPECT_FALSE(panel.HasHitMask());
  EXPECT_EQ(panel.GetLayer(4), nullptr);
  // The capture bound to slot 5 is released by Reset, not just forgotten.
  EXPECT_EQ(host_.capturesAlive, 0);
  EXPECT_STREQ(panel.GetString(2), "name");
  const POINT pt{50, 50};
  EXPECT_EQ(panel.HitTest(&pt), 3);
}

}  // namespace
