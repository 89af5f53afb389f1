#include "platform/api/Cursor.h"
#include "platform/api/InputEvents.h"
#include "window/CursorManager.h"
#include "window/GameWndFixture.h"

// The window starts on the arrow; a cursor forced for a moment lasts until the
// mouse next moves over the client area, whose WM_SETCURSOR restores the rule.
TEST_F(GameWndTest, ClientAreaCursorFollowsTheCursorManager) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  ASSERT_NE(wnd.cursors, nullptr);
  EXPECT_EQ(wnd.cursors->defaultSlot, CCursorManager::SlotOf(-2));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));

  wnd.cursors->ForceCursor(-4);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
  InputMouseMove(400, 300);
  Drain();
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));

  // Outside the client area the desktop's frame cursors are not ours to set.
  wnd.cursors->ForceCursor(-4);
  wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.GetSafeHwnd()), MAKELONG(HTCLIENT + 1, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
}
