/*
 * Hooks the message loops of dialogs and menus on the installing thread and swallows or replaces
 * Enter presses, and Tab in menus, with the progress of an Enter press kept in one state byte
 * between calls. Install once, reset before a modal loop, remove at the end.
 */
#include "window/MessageFilter.h"

#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/VirtualKeys.h"
#include "window/GameWnd.h"

namespace {

constexpr BYTE kEnterSeenUp = 0x01;
constexpr BYTE kPressAfterRelease = 0x02;
constexpr BYTE kRepostedPress = 0x04;

HHOOK g_filterHook = nullptr;
BYTE g_enterState = 0;

bool IsEnterKey(const MSG& msg, UINT message) { return msg.message == message && msg.wParam == VK_RETURN; }

// True when the message is eaten.
bool FilterMessage(int code, const MSG& msg) {
  if (code == MSGF_MENU && msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
    PostMessageA(msg.hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    if (g_gameWnd) g_gameWnd->SetMenuOpen(false);
    return true;
  }
  // An Enter held from before finds state 0 and its repeats are eaten. Once it is up the state is
  // 1; a press makes it 3 and is eaten; the release makes it 4 and posts a new press, which passes
  // and clears the state.
  if (IsEnterKey(msg, WM_KEYDOWN)) {
    if (g_enterState & kEnterSeenUp) g_enterState |= kPressAfterRelease;
    if (g_enterState != kRepostedPress) return true;
    g_enterState = 0;
  } else if (IsEnterKey(msg, WM_KEYUP) && g_enterState == (kEnterSeenUp | kPressAfterRelease)) {
    g_enterState = kRepostedPress;
    PostMessageA(msg.hwnd, WM_KEYDOWN, VK_RETURN, msg.lParam);
    return true;
  } else if (msg.message == WM_LBUTTONUP) {
    g_enterState = 0;
  }
  // The high bit is set while the key is down.
  if (!(GetKeyState(VK_RETURN) & 0x8000)) g_enterState |= kEnterSeenUp;
  return false;
}

}  // namespace

LRESULT MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  // 1 tells the system that the message is dealt with.
  if ((code == MSGF_DIALOGBOX || code == MSGF_MENU) && msg && FilterMessage(code, *msg)) return 1;
  return CallNextHookEx(g_filterHook, code, wParam, lParam);
}

void InstallMessageFilter() {
  if (!g_filterHook) g_filterHook = SetWindowsHookExA(WH_MSGFILTER, &MessageFilterHook, nullptr, GetCurrentThreadId());
}

void RemoveMessageFilter() {
  if (g_filterHook) UnhookWindowsHookEx(g_filterHook);
  g_filterHook = nullptr;
}

void ResetMessageFilter() { g_enterState = 0; }

BYTE MessageFilterState() { return g_enterState; }
