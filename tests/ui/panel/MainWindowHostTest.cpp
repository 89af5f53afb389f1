/*
 * Opens a panel with no host set, so the right-click flag and the error box of a failed load reach
 * the real game window and are checked there.
 */
#include "ui/panel/UiPanel.h"
#include "window/GameWndFixture.h"

namespace {

using MainWindowHostTest = GameWndTest;

// Without a host of its own a panel works on the game window.
TEST_F(MainWindowHostTest, PanelsReachTheGameWindowByDefault) {
  CGameWnd& window = OpenWindow();
  CUiPanel panel;
  window.rightClickOn = 1;
  ASSERT_TRUE(panel.Open());
  EXPECT_EQ(panel.GetSavedRightClick(), 1);
  CUiPanel::SetMainWindowFlag(0);
  EXPECT_EQ(window.rightClickOn, 0);

  // Boxes recorded earlier are dropped, so the single one counted below belongs to the failed
  // load.
  platform_.MessageBoxes().ClearRecords();
  EXPECT_FALSE(panel.LoadLayer(0, "NOPE"));
  ASSERT_EQ(platform_.MessageBoxes().Records().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes().Records()[0].request.text, "Loading NOPE has failed.");
  EXPECT_EQ(platform_.MessageBoxes().Records()[0].request.caption, "Test Game") << "the window's own box";
  EXPECT_EQ(window.rightClickOn, 0) << "the box's modal frame puts the flag back";
}

}  // namespace
