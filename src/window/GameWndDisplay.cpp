#include "app/GameApp.h"
#include "platform/api/Clock.h"
#include "platform/api/Display.h"
#include "window/GameWnd.h"

LONG CGameWnd::SetDisplayMode(BYTE fullScreenFlag, int force) {
  if (fullScreenFlag == currentDisplayMode && force != 1) return 0;
  if (!created || !GetSafeHwnd()) return 0;
  // The desktop's resolution never changes: full screen is the window made
  // desktop-sized, so other windows need no placements kept and the taskbar stays.
  LONG result = ChangeDisplaySettingsA(fullScreenFlag ? &g_gameApp->displayMode : nullptr, 0);
  Sleep(30);
  currentDisplayMode = fullScreenFlag;
  return result;
}
