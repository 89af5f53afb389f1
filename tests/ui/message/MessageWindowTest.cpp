/*
 * Checks the windows apart from their text: visibility, position, pictures, buttons, faces, slides
 * and the final drawing. Most tests begin a message to have a shown window, act on it directly or
 * through the set, and run Frame where buttons or slides need an update. Results are read back as
 * pixels of the frame image or as redraws and commands recorded by the fake host. Expected colours
 * and places come from the sheets the fixture builds. Slides are timed by game time and the effect
 * speed, which the fixture sets to 0.
 */
#include <string>

#include "ui/message/MessageRig.h"

namespace {

// The colour of a surface pixel as 0xRRGGBB.
DWORD ColourAt(const CSurface& surface, int x, int y) {
  // Rows lie Stride bytes apart and a pixel takes four bytes, blue first. The fourth byte is left
  // out, so alpha never affects a comparison.
  const BYTE* p = surface.Pixels() + static_cast<std::size_t>(y) * surface.Stride() + static_cast<std::size_t>(x) * 4;
  return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}

// RECT is a plain C struct without a comparison operator, so the sides are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(MessageTest, ToggleVisibleNeedsAShownWindow) {
  // The result tells whether anything changed. It is 0 for a window without a message and for
  // showing one that is already visible; hiding (1) and showing again (0) give 1. The window state
  // is then 2 while hidden and 1 while shown.
  EXPECT_EQ(window_->ToggleVisible(1, true), 0);
  window_->BeginMessage();
  EXPECT_EQ(window_->ToggleVisible(0, true), 0);
  EXPECT_EQ(window_->ToggleVisible(1, true), 1);
  EXPECT_EQ(set_.GetWindowState(0), 2);
  EXPECT_EQ(window_->ToggleVisible(0, false), 1);
  EXPECT_EQ(set_.GetWindowState(0), 1);
}

TEST_F(MessageTest, MovingPartlyOffTheScreenKeepsThePosition) {
  host_.redraws.clear();
  window_->MoveTo(500, 520);
  EXPECT_EQ(window_->GetPosition().x, 500);
  EXPECT_EQ(window_->GetPosition().y, 520);
  ASSERT_EQ(host_.redraws.size(), 1u);
  // The 600 x 150 window goes from the top left corner to (500, 520), where it would reach 1100 x
  // 670. Old and new place joined and cut to the screen give this one rectangle.
  EXPECT_TRUE(SameRect(host_.redraws[0], RECT{0, 0, 800, 600}));
  EXPECT_EQ(window_->GetPanelOffset().x, 500);
}

TEST_F(MessageTest, AStringSlotEqualToItsTextIsKept) {
  window_->SetStringSlot(3, "name");
  const char* before = window_->GetStringSlot(3);
  window_->SetStringSlot(3, "name");
  // Comparing the pointers, not the text, shows that setting an equal text leaves the stored
  // string in place.
  EXPECT_EQ(window_->GetStringSlot(3), before);
  window_->SetStringSlot(3, "other");
  EXPECT_STREQ(window_->GetStringSlot(3), "other");
}

TEST_F(MessageTest, MissingFrameImagesLeaveTheWindowUnloaded) {
  EXPECT_FALSE(set_.LoadImages(2, "NOFRAME", nullptr, nullptr, nullptr, nullptr, nullptr));
  // Here the frame picture exists and only the button sheet is missing; that alone fails the load
  // and leaves the window unloaded.
  EXPECT_FALSE(set_.LoadImages(3, "FRAME", nullptr, "MISSING", nullptr, nullptr, nullptr));
  EXPECT_FALSE(set_.Window(3)->IsLoaded());
  EXPECT_FALSE(set_.BeginMessage(9));
}

TEST_F(MessageTest, TheFramePanelDrawsItsButtonsAndIndicator) {
  window_->BeginMessage();
  Frame();
  const CSurface& frame = *window_->GetFrameImage();
  EXPECT_TRUE(window_->IsActive());
  // The normal looks are part 1 of each sheet, drawn where the sheet places it.
  EXPECT_EQ(ColourAt(frame, 515, 5), 0x808080u);
  EXPECT_EQ(ColourAt(frame, 465, 5), 0xC00000u);
  // Not waiting: the indicator shows its resting part 6.
  EXPECT_EQ(ColourAt(frame, 565, 135), 0xC0C000u);
  EXPECT_EQ(ColourAt(frame, 515, 135), 0x203060u);
  host_.redraws.clear();
  window_->MoveTo(0, 400);
  Frame();
  EXPECT_FALSE(host_.redraws.empty());
  // The panel's dirty rectangle moves with the window.
  EXPECT_GE(host_.redraws.back().top, 400);
}

TEST_F(MessageTest, SkipButtonLightsAndSendsItsCommand) {
  window_->BeginMessage();
  Frame();
  rig_.interpreter->SetCtrlSkip(1);
  Frame();
  EXPECT_TRUE(window_->IsSkipLit());
  rig_.interpreter->SetCtrlSkip(0);
  // The cursor now rests on the skip button, which must not light it; only the skip state does.
  host_.cursor = POINT{455, 5};
  Frame();
  EXPECT_FALSE(window_->IsSkipLit());
  // The press falls in the mask's 450..459 x 0..9 and sends the command by itself, without a
  // release.
  set_.OnLButtonDown(MK_LBUTTON, 455, 5);
  EXPECT_EQ(host_.commands, (std::vector<UINT>{CMessageWindowFrame::kSkipCommand}));
}

TEST_F(MessageTest, OtherWindowsDrawTheirButtonsOntoWindowZerosFrame) {
  ASSERT_TRUE(set_.LoadImages(1, "FRAME", "FRAMEMSK", "BUTTONS", "INDIC", "AUTO", "SKIP"));
  set_.BeginMessage(1);
  // Part 1 of the auto sheet covers 410..419, so x = 415 shows the button on window 0, while
  // window 1's own frame keeps its plain colour.
  EXPECT_EQ(ColourAt(*set_.GetFrameImage(0), 415, 5), 0x00C000u);
  EXPECT_EQ(ColourAt(*set_.GetFrameImage(1), 415, 5), 0x203060u);
  // Window 0's frame is replaced: window 1 draws onto the new one.
  ASSERT_TRUE(set_.LoadImages(0, "FRAME", "FRAMEMSK", "BUTTONS", "INDIC", "AUTO", "SKIP"));
  set_.Window(1)->DrawNormal(CMessageWindowFrame::kAutoButton, 0);
  EXPECT_EQ(ColourAt(*set_.GetFrameImage(0), 415, 5), 0x00C000u);
}

TEST_F(MessageTest, FacesDrawOverTheirBackdrop) {
  window_->SetFaceOffset(20, 30);
  // The reference is kept across the calls below, so the faces must be drawn into this same
  // surface.
  const CSurface& frame = *window_->GetFrameImage();
  window_->SelectFace(7, true);
  EXPECT_EQ(ColourAt(frame, 25, 35), 0xE0A080u);
  // Neither 5000 nor 8 has a picture, so the backdrop FW000 covers the face drawn before; without
  // it the old face would remain.
  window_->SelectFace(5000, false);
  EXPECT_EQ(ColourAt(frame, 25, 35), 0x101010u);
  window_->SelectFace(8, false);
  EXPECT_EQ(ColourAt(frame, 25, 35), 0x101010u);
}

TEST_F(MessageTest, SlideAtFullEffectSpeedEndsAtTheNextFrame) {
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 100);
  window_->MoveTo(100, 400);
  window_->BeginMessage();
  window_->SlideShowHide(1);
  // The window counts as invisible as soon as the slide starts, though it has not moved yet. The
  // script stands still until the slide is over.
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_TRUE(window_->IsSliding());
  EXPECT_FALSE(rig_.interpreter->IsRunning());
  Frame();
  EXPECT_FALSE(window_->IsSliding());
  EXPECT_EQ(window_->GetPosition().y, 600);
  EXPECT_TRUE(rig_.interpreter->IsRunning());
}

TEST_F(MessageTest, AHideSlideCanBeReversed) {
  window_->MoveTo(100, 400);
  window_->BeginMessage();
  window_->SlideShowHide(1);
  Frame(100);
  // At effect speed 0 the way from 400 to 600 takes 200 ms, so 100 ms bring the window halfway.
  EXPECT_EQ(window_->GetPosition().y, 500);
  window_->SlideShowHide(0);
  EXPECT_TRUE(window_->IsVisible());
  Frame(100);
  // The way back starts at 500 and again takes 200 ms, so half of it leads to 450. The next 150 ms
  // overshoot the end, and the window stops at exactly 400.
  EXPECT_EQ(window_->GetPosition().y, 450);
  Frame(150);
  EXPECT_EQ(window_->GetPosition().y, 400);
  EXPECT_FALSE(window_->IsSliding());
}

TEST_F(MessageTest, OpenAndCloseSlidesAreNotInterrupted) {
  window_->MoveTo(100, 400);
  window_->OpenAnimated(200);
  EXPECT_EQ(window_->GetPosition().y, 600);
  // A hide request during the opening slide is ignored: the window stays visible and reaches 400
  // on time.
  window_->SlideShowHide(1);
  EXPECT_TRUE(window_->IsVisible());
  Frame(100);
  EXPECT_EQ(window_->GetPosition().y, 500);
  Frame(100);
  EXPECT_EQ(window_->GetPosition().y, 400);
  window_->CloseAnimated(200);
  Frame(250);
  EXPECT_FALSE(window_->IsShown());
  EXPECT_EQ(window_->GetMessageMode(), 0);
  // Once closed, the window is back at its own place and not at the bottom of the screen where the
  // slide ended.
  EXPECT_EQ(window_->GetPosition().y, 400);
}

TEST_F(MessageTest, ClosingAHiddenWindowEndsAtOnce) {
  window_->BeginMessage();
  window_->ToggleVisible(1, false);
  // There is nothing to slide for a hidden window, so it is closed within the call, with no frame
  // needed.
  window_->CloseAnimated(200);
  EXPECT_FALSE(window_->IsSliding());
  EXPECT_FALSE(window_->IsShown());
}

TEST_F(MessageTest, CompositeDrawsTheShownWindowAtItsPlace) {
  auto target = std::make_unique<CSurface>();
  ASSERT_TRUE(target->Create32(800, 600, 1));
  target->Clear(0, 0, 0);
  window_->MoveTo(100, 400);
  set_.DrawAll(target.get(), POINT{0, 0}, RECT{0, 0, 800, 600});
  EXPECT_EQ(ColourAt(*target, 150, 450), 0u);
  window_->BeginMessage();
  set_.DrawAll(target.get(), POINT{0, 0}, RECT{0, 0, 800, 600});
  EXPECT_EQ(ColourAt(*target, 150, 450), 0x203060u);
  // The window covers x from 100 to 699, so 99 is the first column outside it.
  EXPECT_EQ(ColourAt(*target, 99, 450), 0u);
  // Only the paint area is drawn.
  target->Clear(0, 0, 0);
  // The patch lands at the point and takes only its size from the rectangle: 10 x 10 at (120, 410)
  // covers 120..129, so x = 125 is drawn and x = 135 stays black.
  set_.DrawAll(target.get(), POINT{120, 410}, RECT{300, 300, 310, 310});
  EXPECT_EQ(ColourAt(*target, 125, 415), 0x203060u);
  EXPECT_EQ(ColourAt(*target, 135, 415), 0u);
}
