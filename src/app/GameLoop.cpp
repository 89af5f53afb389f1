#include "app/GameApp.h"

#include <algorithm>

#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/VirtualKeys.h"
#include "window/GameWnd.h"

DWORD g_quitFlag = 0;

namespace {
constexpr DWORD kTickPeriod = 17;
}

DWORD CGameApp::TakeDueTicks(DWORD now) {
  if (!(now > tickBase + kTickPeriod)) return 0;
  DWORD ticks = (now - tickBase) / kTickPeriod;
  AlignTickBase(now);
  return ticks;
}

// The next pass is due with the next animation tick, or sooner when the
// script can step or a timer wait of it ends; between passes the loop sleeps.
DWORD CGameApp::NextPassDue(const CScenarioInterpreter* interpreter) const {
  const DWORD now = timeGetTime();
  const LONG untilTick = static_cast<LONG>(tickBase + kTickPeriod + 1 - now);
  DWORD due = static_cast<DWORD>(std::max<LONG>(untilTick, 0));
  if (interpreter && g_gameWnd && g_gameWnd->IsShowingGame()) due = std::min(due, interpreter->MillisecondsUntilDue(now));
  return due;
}

void CGameApp::AlignTickBase(DWORD now) { tickBase = now - (now - tickBase) % kTickPeriod; }

BOOL CGameApp::OnIdle(LONG count) {
  CWinApp::OnIdle(count);
  if (g_quitFlag) return FALSE;
  CGameWnd* wnd = g_gameWnd;
  if (!wnd) return TRUE;
  if (!wnd->IsAppActive()) {
    // In the background only the clocks move: game time stands still and the
    // animation grid stays aligned.
    DWORD now = timeGetTime();
    AlignTickBase(now);
    inactiveTotal += now - lastIdleTime;
    lastIdleTime = now;
    SetNextIdlePassDue(kTickPeriod);
    return TRUE;
  }
  lastIdleTime = timeGetTime();
  CScenarioInterpreter* interpreter = wnd->GetInterpreter();
  if (interpreter) {
    // Only the held-key skip: skip mode from the menu or a script stays on.
    if (!(GetKeyState(VK_CONTROL) & 0x8000)) interpreter->ClearCtrlSkip();
    if (!(GetKeyState(VK_SHIFT) & 0x8000)) interpreter->SetShiftMode(0);
  }
  DWORD now = timeGetTime();
  // At most one tick per pass, carrying every whole period that passed.
  if (DWORD ticks = TakeDueTicks(now)) wnd->MouseTick(ticks, now);
  wnd->FrameUpdate(now);
  if (wnd->IsShowingGame() && interpreter && interpreter->PollWait(now) && !interpreter->Step()) EndGame(*interpreter);
  SetNextIdlePassDue(NextPassDue(interpreter));
  return TRUE;
}

// The script's end or a halt after an error ends the game without asking.
void CGameApp::EndGame(const CScenarioInterpreter& interpreter) {
  bool halted = interpreter.IsHalted();
  if (g_gameWnd) g_gameWnd->DestroyWindow();
  g_quitFlag = 1;
  // The exit status tells a halt from a normal end.
  if (halted) PostQuitMessage(1);
}
