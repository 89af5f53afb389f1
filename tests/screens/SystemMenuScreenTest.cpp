/*
 * Opens the system menu on a sheet of coloured buttons and reads single pixels to tell which
 * button shows which look, where it stands during the slide, and what is put back behind it. The
 * sheet and the mask are built from the same positions, so drawing and hit testing agree. Input
 * goes through the manager as the window would send it, and the slide moves only with the time
 * given to Tick. OpenRunning skips past the slide-in for tests that are about the menu itself; the
 * others tick by hand.
 */
#include "screens/SystemMenuScreen.h"

#include "screens/ScreenFixture.h"

namespace {

// One size for sheet, mask and screen: a part's place in the sheet is its look times the width and
// its button times the height.
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 36;

// The buttons in the order of their parts (four looks each): save, load,
// options, log, information page, close; and where each is drawn.
constexpr int kButtonItems[6] = {0, 1, 2, 3, 7, 4};
// Indexed by button order, not by item number: entry 4 is item 7 and entry 5 is item 4.
constexpr POINT kButtonAt[6] = {{600, 100}, {600, 150}, {600, 200}, {600, 250}, {600, 300}, {600, 400}};

// Red tells the button and green the look, so one pixel identifies both: button 5 under the cursor
// is 190,100,100. Look 0 is the normal one, 1 the focused one and 3 the disabled one. The largest
// values, 190 and 200, fit a byte.
Colour LookColour(int button, int look) {
  return Colour{static_cast<BYTE>(40 + 30 * button), static_cast<BYTE>(50 + 50 * look), 100};
}

// A shift moves the buttons left on the screen and adds the same number to blue, so a shifted
// sheet differs from the plain one in both place and colour. The parts keep their places within
// the sheet.
ByteVector MenuSheet(int shift = 0) {
  PictureBuilder sheet(4 * kButtonWidth, 6 * kButtonHeight, Colour{});
  for (int button = 0; button < 6; ++button) {
    for (int look = 0; look < 4; ++look) {
      const Colour c = LookColour(button, look);
      sheet.ColouredPart(look * kButtonWidth, button * kButtonHeight, kButtonWidth, kButtonHeight,
                         kButtonAt[button].x - shift, kButtonAt[button].y, Colour{c.red, c.green, static_cast<BYTE>(c.blue + shift)});
    }
  }
  return sheet.Encode();
}

// Has to be given the same shift as the sheet, or clicks would miss the drawn buttons.
ByteVector MenuMask(int shift = 0) {
  MaskBuilder mask;
  for (int button = 0; button < 6; ++button) {
    const POINT at = kButtonAt[button];
    mask.Item(kButtonItems[button], RECT{at.x - shift, at.y, at.x - shift + kButtonWidth, at.y + kButtonHeight});
  }
  return mask.Encode();
}

POINT ButtonPoint(int button) { return POINT{kButtonAt[button].x + 20, kButtonAt[button].y + 10}; }

class SystemMenuScreenTest : public ScreenTest {
 protected:
  // Both sets are registered up front because BuildImages runs once; the second pair is only used
  // when a test names it through SetScreenString.
  void SetUp() override {
    ScreenTest::SetUp();
    AddPicture("MENU.px3", MenuSheet());
    AddPicture("menu_s.PXD", MenuMask());
    AddPicture("MENU2.px3", MenuSheet(100));
    AddPicture("menu2_s.PXD", MenuMask(100));
    BuildImages();
    ASSERT_TRUE(manager_.Create());
  }

  CSystemMenuScreen& Menu() {
    return *static_cast<CSystemMenuScreen*>(manager_.GetScreen(CSystemScreenManager::kMenu));
  }
  // Opened, the buttons slid in and the menu running.
  void OpenRunning() {
    ASSERT_TRUE(manager_.OpenMenu());
    // Thirty frames of 17 ms give 510 ms, well past the roughly 300 ms the slide needs; the limit
    // keeps a menu that never gets to running from hanging the test.
    for (int frame = 0; frame < 30 && Menu().GetState() != CUiPanel::kStateRunning; ++frame) Tick(now_ += 17);
    ASSERT_EQ(Menu().GetState(), CUiPanel::kStateRunning);
  }
  std::string ButtonPixel(int button, int dx = 20) const {
    return SnapshotPixel(kButtonAt[button].x + dx, kButtonAt[button].y + 10);
  }
  void MoveTo(POINT pt) { manager_.OnMouseMove(0, &pt); }

  DWORD now_ = 1000;
};

// The checked times fit a move of 200 pixels in 150 ms that begins about 99 ms after the first
// frame: halfway at 99 + 75 = 174 ms, at x = 700, and done at 249 ms. Pixels on both sides of the
// left edge pin the position down to one column.
TEST_F(SystemMenuScreenTest, TheSaveButtonSlidesInAfterItsDelayOnGameTime) {
  ASSERT_TRUE(manager_.OpenMenu());
  const DWORD t0 = now_;
  ASSERT_TRUE(Tick(t0));
  const std::string game = ColourText(panelHost_.gameView);
  const std::string save = ColourText(LookColour(0, 0));
  // The close button does not slide.
  EXPECT_EQ(ButtonPixel(5), ColourText(LookColour(5, 0)));
  ASSERT_TRUE(Tick(t0 + 50));
  EXPECT_EQ(SnapshotPixel(799, 110), game) << "still waiting at x = 800";
  ASSERT_TRUE(Tick(t0 + 174));
  EXPECT_EQ(SnapshotPixel(699, 110), game);
  EXPECT_EQ(SnapshotPixel(700, 110), save) << "halfway, at x = 700";
  ASSERT_TRUE(Tick(t0 + 249));
  EXPECT_EQ(SnapshotPixel(599, 110), game);
  EXPECT_EQ(SnapshotPixel(600, 110), save) << "at its place from T0 + 249";
  EXPECT_EQ(SnapshotPixel(740, 110), game) << "nothing left behind on its path";
  // The menu counts as running only after the whole slide has ended, later than the save button's
  // own arrival.
  ASSERT_TRUE(Tick(t0 + 300));
  ASSERT_TRUE(Tick(t0 + 317));
  EXPECT_EQ(Menu().GetState(), CUiPanel::kStateRunning);
  EXPECT_EQ(SnapshotPixel(600, 110), save);
}

TEST_F(SystemMenuScreenTest, WithoutQuickSaveTheSaveButtonIsDisabledAndSkipped) {
  screenHost_.quickSave = false;
  OpenRunning();
  EXPECT_EQ(ButtonPixel(0), ColourText(LookColour(0, 3)));
  MoveTo(ButtonPoint(0));
  EXPECT_EQ(ButtonPixel(0), ColourText(LookColour(0, 3))) << "no hover look";
  Click(ButtonPoint(0));
  EXPECT_EQ(Menu().GetState(), CUiPanel::kStateRunning) << "cannot be run";
  MoveTo(ButtonPoint(5));
  EXPECT_EQ(ButtonPixel(5), ColourText(LookColour(5, 1)));
  // The ring goes from close round to save, which is disabled here, so the focus moves one
  // further.
  PressKey(VK_DOWN);
  EXPECT_EQ(ButtonPixel(1), ColourText(LookColour(1, 1))) << "down from close lands on load";
  EXPECT_EQ(ButtonPixel(5), ColourText(LookColour(5, 0)));
}

TEST_F(SystemMenuScreenTest, TheKeysWalkTheRingBothWays) {
  // Without log content the log button is disabled and the keys would pass over it, breaking the
  // full ring expected below.
  screenHost_.logHasContent = true;
  OpenRunning();
  // Down from nothing starts at the default item, save.
  const int ring[] = {0, 1, 2, 3, 4, 5, 0};
  for (int button : ring) {
    PressKey(VK_DOWN);
    EXPECT_EQ(ButtonPixel(button), ColourText(LookColour(button, 1))) << "button " << button;
  }
  // The walk ended on save, so Up wraps back to close; Left then acts like Up and reaches the
  // information page button.
  PressKey(VK_UP);
  EXPECT_EQ(ButtonPixel(5), ColourText(LookColour(5, 1)));
  PressKey(VK_LEFT);
  EXPECT_EQ(ButtonPixel(4), ColourText(LookColour(4, 1)));
}

TEST_F(SystemMenuScreenTest, EscDuringTheSlideOnlyFinishesItThenCloses) {
  ASSERT_TRUE(manager_.OpenMenu());
  ASSERT_TRUE(Tick(now_));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(ButtonPixel(0), ColourText(LookColour(0, 0))) << "the buttons are at their places";
  // The buttons jump to their places with the key press, but the state changes only at the next
  // frame, and only then does Escape close the menu.
  ASSERT_TRUE(Tick(now_ += 17));
  EXPECT_EQ(Menu().GetState(), CUiPanel::kStateRunning);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Menu().GetSlideState(), CSystemMenuScreen::kSlidOut);
  EXPECT_EQ(ButtonPixel(5), ColourText(panelHost_.gameView)) << "close is gone with the game view put back";
  // During the slide-out nothing can be chosen.
  Click(ButtonPoint(2));
  EXPECT_TRUE(screenHost_.events.empty() || screenHost_.events.back() != "log 0");
  EXPECT_EQ(manager_.GetTopIndex(), 0);
  // The slide-out takes frames of its own before the manager drops the screen, so the count is
  // left open.
  EXPECT_GT(TickUntilClosed(now_), 0);
  EXPECT_EQ(SnapshotPixel(600, 110), ColourText(panelHost_.gameView));
  EXPECT_EQ(screenHost_.cursorShapes.back(), panelHost_.cursorId) << "the cursor restored";
}

TEST_F(SystemMenuScreenTest, TheRightButtonClosesAndAClickDuringTheSlideActsAtOnce) {
  OpenRunning();
  POINT pt{10, 10};
  manager_.OnRButtonDown(0, &pt);
  EXPECT_EQ(Menu().GetSlideState(), CSystemMenuScreen::kSlidOut);
  EXPECT_GT(TickUntilClosed(now_), 0);

  screenHost_.logHasContent = true;
  ASSERT_TRUE(manager_.OpenMenu());
  ASSERT_TRUE(Tick(now_ += 17));
  // The buttons are still on their way in, yet the log button answers at its final place, and the
  // game view comes back without a slide-out.
  Click(ButtonPoint(3));
  EXPECT_EQ(screenHost_.events.back(), "log 0");
  EXPECT_EQ(SnapshotPixel(600, 260), ColourText(panelHost_.gameView)) << "the game view without the menu";
  EXPECT_EQ(TickUntilClosed(now_), 2) << "closed at the next frame, popped at the one after";
}

TEST_F(SystemMenuScreenTest, TheLogButtonIsDisabledWithoutLogContent) {
  OpenRunning();
  EXPECT_EQ(ButtonPixel(3), ColourText(LookColour(3, 3)));
  Click(ButtonPoint(3));
  EXPECT_EQ(Menu().GetState(), CUiPanel::kStateRunning);
}

TEST_F(SystemMenuScreenTest, ScriptStringsReplaceThePictureAndTheMask) {
  manager_.SetScreenString(CSystemScreenManager::kMenu, 0, "MENU2.px3");
  manager_.SetScreenString(CSystemScreenManager::kMenu, 1, "menu2_s.PXD");
  OpenRunning();
  // The close button now stands at 600 - 100 = 500, so x = 520 is inside it. Its colour is 190 for
  // button 5, 50 for look 0, and blue 100 + 100 = 200.
  EXPECT_EQ(SnapshotPixel(520, 410), ColourText(Colour{190, 50, 200}));
  Click(POINT{520, 410});
  EXPECT_EQ(Menu().GetSlideState(), CSystemMenuScreen::kSlidOut);
}

TEST_F(SystemMenuScreenTest, AMissingPictureOpensNothing) {
  manager_.SetScreenString(CSystemScreenManager::kMenu, 0, "NOSUCH.px3");
  EXPECT_FALSE(manager_.OpenMenu());
  EXPECT_EQ(manager_.GetTopIndex(), -1);
  EXPECT_FALSE(manager_.IsAnyScreenActive());
  // The failure is reported in exactly one message box and leaves the screen stack empty, which
  // the top index shows as -1.
  EXPECT_EQ(panelHost_.boxes.size(), 1u);
}

}  // namespace
