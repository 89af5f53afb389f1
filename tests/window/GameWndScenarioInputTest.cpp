// The game window's side of the input opcodes: the cursor clip it keeps in
// screen coordinates, and the bytes a click wait reads and clears.
#include "platform/api/Window.h"
#include "window/GameWndFixture.h"

TEST_F(GameWndTest, CursorClipIsKeptInScreenCoordinates) {
  SetDesktop(1280, 1024, 32);
  CGameWnd& wnd = OpenWindow();
  MoveWindow(wnd.GetSafeHwnd(), 40, 30, 800, 600, FALSE);
  // Worked through: the window stands at (40, 30), so left 10 becomes 50, top 20 becomes 50, right
  // 110 becomes 150 and bottom 220 becomes 250.
  const RECT client = {10, 20, 110, 220};
  wnd.SetCursorClip(&client);
  ASSERT_NE(wnd.clipRect, nullptr);
  EXPECT_EQ(wnd.clipRect->left, 50);
  EXPECT_EQ(wnd.clipRect->top, 50);
  EXPECT_EQ(wnd.clipRect->right, 150);
  EXPECT_EQ(wnd.clipRect->bottom, 250);
  // The headless screen reports the clip relative to the window again, so the original 10 and 220
  // come back.
  const auto& clip = platform_.Windows().Screen().cursorClip;
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->left, 10);
  EXPECT_EQ(clip->bottom, 220);
  // Null lifts the clip in both places, the window's own rectangle and the platform's.
  wnd.SetCursorClip(nullptr);
  EXPECT_EQ(wnd.clipRect, nullptr);
  EXPECT_FALSE(platform_.Windows().Screen().cursorClip);
}

TEST_F(GameWndTest, EndedClickWaitTurnsOffTheRightButtonAndQuickSave) {
  CGameWnd& wnd = OpenWindow();
  wnd.leftDown = wnd.enterDown = 1;
  wnd.rightClickOn = wnd.quickSaveEnabled = 1;
  EXPECT_TRUE(wnd.IsLeftDown());
  EXPECT_TRUE(wnd.IsEnterDown());
  wnd.ClearLeftAndEnterDown();
  wnd.DisableRightClickAndQuickSave();
  EXPECT_FALSE(wnd.IsLeftDown() || wnd.IsEnterDown());
  EXPECT_EQ(wnd.rightClickOn, 0);
  EXPECT_EQ(wnd.quickSaveEnabled, 0);
  // The window hands out its own region list, not a copy, so changes made through the pointer
  // reach the window.
  EXPECT_EQ(wnd.GetClickRegions(), &wnd.regions);
}
