// Display modes. Full screen is the desktop-sized window showing the 800 x 600
// frame scaled and letterboxed; the desktop's own resolution never changes, so
// other windows keep their places and the taskbar stays as it is.
#include "data/AppSettings.h"
#include "platform/api/Clock.h"
#include "platform/api/Display.h"
#include "platform/api/Window.h"
#include "window/GameWnd.h"

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr LONG kFrameStyles = static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);

RECT OuterRect(bool fullScreen) {
  RECT outer = {0, 0, kClientWidth, kClientHeight};
  const DWORD style = WS_POPUP | WS_VISIBLE | (fullScreen ? 0 : static_cast<DWORD>(kFrameStyles));
  AdjustWindowRect(&outer, style, FALSE);
  return outer;
}

void ConvertRect(HWND hwnd, RECT& rect, BOOL (*convert)(HWND, POINT*)) {
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& p : corners) convert(hwnd, &p);
  rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

LONG CGameWnd::SetDisplayMode(BYTE fullScreenFlag, int force) {
  if (fullScreenFlag == currentDisplayMode && force != 1) return 0;
  if (!created || !GetSafeHwnd()) return 0;
  LONG result = ChangeDisplaySettingsA(fullScreenFlag ? &g_appSettings->displayMode : nullptr, 0);
  Sleep(30);
  currentDisplayMode = fullScreenFlag;
  return result;
}

void CGameWnd::SwitchWindowMode(int fullScreenFlag, int force) {
  rightClickOn = 0;
  const bool fullScreen = fullScreenFlag != 0;
  // The clip rectangle keeps its place in the client area across the move.
  if (clipRect) ConvertRect(GetSafeHwnd(), *clipRect, &ScreenToClient);
  g_appSettings->fullScreen = fullScreen ? 1 : 0;
  SetDisplayMode(g_appSettings->fullScreen, force);
  if (!fullScreen) ChangeDisplaySettingsA(nullptr, 0);
  ApplyWindowFrame();
  if (clipRect) {
    ConvertRect(GetSafeHwnd(), *clipRect, &ClientToScreen);
    ClipCursor(clipRect);
  }
  UpdateWindow();
  RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  rightClickOn = 1;
}

// Full screen: a popup at the top-left, kept above other windows; the window:
// caption, system menu and minimize box at its remembered position.
void CGameWnd::ApplyWindowFrame() {
  const bool fullScreen = g_appSettings->fullScreen != 0;
  const RECT outer = OuterRect(fullScreen);
  const LONG style = GetWindowLongA(GetSafeHwnd(), GWL_STYLE);
  SetWindowLongA(GetSafeHwnd(), GWL_STYLE, fullScreen ? style & ~kFrameStyles : style | kFrameStyles);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  if (fullScreen)
    SetWindowPos(HWND_TOPMOST, outer.left, outer.top, width, height, SWP_NOACTIVATE);
  else
    SetWindowPos(HWND_NOTOPMOST, g_appSettings->windowX, g_appSettings->windowY, width, height, SWP_NOACTIVATE);
}
