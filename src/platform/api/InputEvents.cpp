#include "platform/api/InputEvents.h"

#include "platform/api/Clock.h"
#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/Window.h"
#include "platform/api/WindowManager.h"

using namespace window_layer;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The window input goes to; a disabled window (the owner of an open modal
// dialog) takes none.
HWND InputTarget() {
  HWND screen = GetScreenWindow();
  return screen && screen->enabled ? screen : nullptr;
}

HWND KeyTarget() {
  HWND focus = GetFocus();
  if (focus && IsWindowEnabled(focus)) return focus;
  return InputTarget();
}

WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (IsPhysicalKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsPhysicalKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsPhysicalKeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsPhysicalKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsPhysicalKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// pressOf: the key or button whose first press the message is, or -1.
void Queue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int pressOf = -1) {
  Entry entry;
  entry.msg = {hwnd, message, wParam, lParam, timeGetTime(), Layer().cursor};
  entry.pressOf = pressOf;
  Enqueue(entry);
  if (pressOf >= 0) Layer().pressLatch.Pressed(pressOf);
}

void QueueChange(EntryKind kind) {
  HWND screen = GetScreenWindow();
  if (!screen) return;
  Entry entry;
  entry.kind = kind;
  entry.msg.hwnd = screen;
  entry.msg.time = timeGetTime();
  Enqueue(entry);
}

void SetCursorFromClient(HWND screen, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(screen, &p);
  Layer().cursor = p;
}

UINT ButtonMessage(int vk, bool down) {
  switch (vk) {
    case VK_RBUTTON: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

// Key messages carry the shared code of the two Shift, Ctrl and Alt keys.
int MessageKeyCode(int vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

// Repeat count 1; bit 29 Alt held; bit 30 the key was down before; bit 31 released.
LPARAM KeyParam(bool down, bool wasDown, bool altHeld) {
  DWORD value = 1;
  if (altHeld) value |= 1u << 29;
  if (wasDown) value |= 1u << 30;
  if (!down) value |= 1u << 31;
  return static_cast<LPARAM>(static_cast<std::int32_t>(value));
}

bool IsButton(int vk) { return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON; }

// A release or a second press that the latch takes: nothing else happens to it now.
bool LatchTakes(int vk, bool down, int x, int y) {
  CPressLatch& latch = Layer().pressLatch;
  if (down) return latch.ResumeHeld(vk);
  return !InModalLoop() && latch.HoldRelease(vk, x, y);
}

void QueueButton(int vk, bool down, int x, int y) {
  SetPhysicalKeyState(vk, down);
  if (HWND target = InputTarget())
    Queue(target, ButtonMessage(vk, down), MouseKeyFlags(), PointToLParam(x, y), down ? vk : -1);
}

void QueueKey(int vk, bool down, bool repeat) {
  bool wasDown = IsPhysicalKeyDown(vk);
  SetPhysicalKeyState(vk, down);
  HWND target = KeyTarget();
  if (!target) return;
  int code = MessageKeyCode(vk);
  bool altHeld = IsPhysicalKeyDown(VK_MENU);
  // With Alt held (and for Alt and F10 themselves) the keys are system keys.
  bool system = altHeld || code == VK_MENU || code == VK_F10;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  const bool firstPress = down && !wasDown && !repeat;
  Queue(target, message, static_cast<WPARAM>(code), KeyParam(down, down ? (wasDown || repeat) : true, altHeld),
        firstPress ? vk : -1);
}

// A held release at last: the button goes up where it went up then.
void DeliverRelease(const CPressLatch::Release& release) {
  if (IsButton(release.vk))
    QueueButton(release.vk, false, release.x, release.y);
  else
    QueueKey(release.vk, false, false);
}

void DeliverReleases(const std::vector<CPressLatch::Release>& releases) {
  for (const CPressLatch::Release& release : releases) DeliverRelease(release);
}

}  // namespace

void InputMouseMove(int x, int y) {
  HWND screen = GetScreenWindow();
  if (!screen) return;
  SetCursorFromClient(screen, x, y);
  HWND target = InputTarget();
  if (!target) return;
  WPARAM flags = MouseKeyFlags();
  LPARAM point = PointToLParam(x, y);
  State& s = Layer();
  Lock lock(s.mutex);
  // Moves coalesce as on Windows: a move still waiting takes the newer position.
  if (!s.queue.empty()) {
    Entry& last = s.queue.back();
    if (last.kind == EntryKind::Message && last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == target &&
        last.msg.wParam == flags) {
      last.msg.lParam = point;
      last.msg.time = timeGetTime();
      last.msg.pt = s.cursor;
      return;
    }
  }
  Queue(target, WM_MOUSEMOVE, flags, point);
}

void InputMouseButton(int vk, bool down, int x, int y) {
  HWND screen = GetScreenWindow();
  if (screen) SetCursorFromClient(screen, x, y);
  if (LatchTakes(vk, down, x, y)) return;
  if (!screen) {
    SetPhysicalKeyState(vk, down);
    return;
  }
  QueueButton(vk, down, x, y);
}

void InputMouseWheel(int delta) {
  HWND target = KeyTarget();
  if (!target) return;
  POINT cursor = Layer().cursor;
  WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<short>(delta)));
  Queue(target, WM_MOUSEWHEEL, wParam, PointToLParam(cursor.x, cursor.y));
}

void InputCursorOutside(int screenX, int screenY) { Layer().cursor = {screenX, screenY}; }

void InputKey(int vk, bool down, bool repeat) {
  if (LatchTakes(vk, down, 0, 0)) return;
  QueueKey(vk, down, repeat);
}

void InputActivate(bool active) { QueueChange(active ? EntryKind::Activate : EntryKind::Deactivate); }

void InputMinimize(bool minimized) { QueueChange(minimized ? EntryKind::Minimize : EntryKind::Restore); }

void InputClose() {
  if (HWND screen = GetScreenWindow()) Queue(screen, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool InputCommand(UINT id) {
  // Callers may be on any thread: the screen window is looked up under the queue's lock.
  Lock lock(Layer().mutex);
  HWND screen = GetScreenWindow();
  return screen && PostMessageA(screen, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

void InputIdleLoopRunning(bool running) { Layer().pressLatch.SetLoopRunning(running); }

void InputIdlePassBegins() { Layer().pressLatch.PassBegins(); }

void InputIdlePassEnded() { DeliverReleases(Layer().pressLatch.PassEnded()); }

void InputReleaseHeldPresses() { DeliverReleases(Layer().pressLatch.TakeAllHeld()); }
