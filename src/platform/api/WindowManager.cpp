/*
 * Keeps the records of windows and classes in one shared State and turns window calls into state
 * changes and messages to the window procedures. Creation goes through MakeRecord, the create
 * messages and ShowWindow; destruction hides the window, hands activation on, sends the destroy
 * messages and frees the record. Handlers run inside Send and may destroy windows, so a handle may
 * need a fresh Live test after a Send. Changes to the screen window are also passed to the
 * backend, when one is set.
 */
#include "platform/api/WindowManager.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/api/AudioOutput.h"
#include "platform/api/CodePage.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/Window.h"
#include "platform/api/WindowBackend.h"

namespace window_layer {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}

State& Layer() {
  static State state;
  return state;
}

// A handle counts as live while its record is in the window list. The search compares pointers
// without reading through them, so it can be asked about a window already freed.
HWND Live(HWND hwnd) {
  if (!hwnd) return nullptr;
  State& s = Layer();
  Lock lock(s.mutex);
  return std::find(s.windows.begin(), s.windows.end(), hwnd) != s.windows.end() ? hwnd : nullptr;
}

bool IsTopLevel(HWND hwnd) { return hwnd && !hwnd->parent; }

// Adds up the left and top edges along the parent chain: a child at (10, 20) in a parent at (100,
// 50) has its origin at (110, 70). A dead or null handle gives (0, 0).
POINT ClientOrigin(HWND hwnd) {
  POINT origin;
  for (HWND w = Live(hwnd); w; w = Live(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

// A dead window answers 0 without a call. The procedure is copied under the lock and called after
// this lock is released, so a long handler does not by itself keep other threads out of the layer.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    Lock lock(Layer().mutex);
    if (!Live(hwnd)) return 0;
    proc = hwnd->proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
}

// The pair lasts for one creation: MakeRecord takes it over and clears it. While it is set, a
// window can be made without a registered class, and this procedure replaces the class's own.
void HookNextWindowCreation(void* object, WNDPROC proc) {
  State& s = Layer();
  s.creatingObject = object;
  s.creatingProc = proc;
}

void* WindowObject(HWND hwnd) { return Live(hwnd) ? hwnd->object : nullptr; }

namespace {

// Returns a copy, so handlers reached by a broadcast can create or destroy windows without
// disturbing the loop; Send ignores entries that have died meanwhile.
std::vector<HWND> TopLevelWindows() {
  State& s = Layer();
  Lock lock(s.mutex);
  std::vector<HWND> result;
  for (HWND w : s.windows)
    if (IsTopLevel(w)) result.push_back(w);
  return result;
}

WPARAM ActivateParam(WORD how, HWND hwnd) { return MAKEWPARAM(how, Live(hwnd) && hwnd->minimized ? 1 : 0); }

}  // namespace

// The new focus is stored before either message goes out, so a handler that calls GetFocus already
// sees it. Moving to the present focus window sends nothing, and null just takes the focus away.
void MoveFocus(HWND to) {
  State& s = Layer();
  HWND from = Live(s.focusWindow);
  if (from == to) return;
  s.focusWindow = to;
  if (from) Send(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
  if (to) Send(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

// Deactivates the previous window, records the new one, tells the top-level windows if the
// application was inactive, then activates the window and gives it the focus. A window that is
// already active in an active application gets no messages.
void ActivateWindow(HWND hwnd, WORD how) {
  State& s = Layer();
  if (!Live(hwnd)) return;
  HWND previous = Live(s.activeWindow);
  if (previous == hwnd && s.appActive) return;
  if (previous) Send(previous, WM_ACTIVATE, ActivateParam(WA_INACTIVE, previous), reinterpret_cast<LPARAM>(hwnd));
  s.activeWindow = hwnd;
  SetSoundFocusWindow(hwnd);
  if (!s.appActive) {
    s.appActive = true;
    for (HWND w : TopLevelWindows()) Send(w, WM_ACTIVATEAPP, TRUE, 0);
  }
  Send(hwnd, WM_ACTIVATE, ActivateParam(how, hwnd), reinterpret_cast<LPARAM>(previous));
  // The WM_ACTIVATE handler may have destroyed this window or activated another, and the focus
  // must not be pulled back then.
  if (Live(hwnd) && s.activeWindow == hwnd) MoveFocus(hwnd);
}

void DeactivateApp() {
  State& s = Layer();
  if (!s.appActive) return;
  HWND previous = Live(s.activeWindow);
  // The state changes first, so a handler that minimizes or hides the window
  // does not deactivate a second time.
  s.appActive = false;
  s.activeWindow = nullptr;
  SetSoundFocusWindow(nullptr);
  if (previous) Send(previous, WM_ACTIVATE, ActivateParam(WA_INACTIVE, previous), 0);
  for (HWND w : TopLevelWindows()) Send(w, WM_ACTIVATEAPP, FALSE, 0);
  MoveFocus(nullptr);
}

// The rectangle is left as it was, which is how RestoreWindow can report the old size later. A
// second call while minimized does nothing.
void MinimizeWindow(HWND hwnd) {
  if (!Live(hwnd) || hwnd->minimized) return;
  hwnd->minimized = true;
  if (hwnd == Layer().screenWindow)
    if (IWindowBackend* backend = GetWindowBackend()) backend->MinimizeScreenWindow(true);
  Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

void RestoreWindow(HWND hwnd) {
  if (!Live(hwnd) || !hwnd->minimized) return;
  // Windows activates a window coming back from the taskbar while it is still
  // minimized, and only then reports its new size.
  if (!Layer().appActive && IsTopLevel(hwnd)) ActivateWindow(hwnd, WA_ACTIVE);
  if (!Live(hwnd)) return;
  hwnd->minimized = false;
  if (hwnd == Layer().screenWindow)
    if (IWindowBackend* backend = GetWindowBackend()) backend->MinimizeScreenWindow(false);
  LONG width = hwnd->rect.right - hwnd->rect.left;
  LONG height = hwnd->rect.bottom - hwnd->rect.top;
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Enqueue(const Entry& entry) {
  State& s = Layer();
  Lock lock(s.mutex);
  s.queue.push_back(entry);
}

// Drops what still refers to the window and sends no messages. Its caller may already hold the
// mutex, which works because the mutex is recursive.
void ForgetWindow(HWND hwnd) {
  State& s = Layer();
  Lock lock(s.mutex);
  std::erase_if(s.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
  std::erase_if(s.queue, [&](const Entry& e) { return e.msg.hwnd == hwnd; });
  if (s.focusWindow == hwnd) s.focusWindow = nullptr;
  if (s.activeWindow == hwnd) s.activeWindow = nullptr;
}

}  // namespace window_layer

using namespace window_layer;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string Utf8Title(const std::string& title) { return ConvertToUtf8(GetMultibyteCodePage(), title); }

// The pointer leads into the class list and holds only until that list changes, so callers keep
// the layer's lock while using it.
RegisteredClass* FindClass(const char* name) {
  if (!name) return nullptr;
  for (RegisteredClass& c : Layer().classes)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

bool IsScreenWindow(HWND hwnd) { return hwnd && hwnd == Layer().screenWindow; }

IWindowBackend* ScreenBackend(HWND hwnd) { return IsScreenWindow(hwnd) ? GetWindowBackend() : nullptr; }

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Makes and lists the record without sending a message. It fails for a dead parent, or when
// neither a class nor a creation hook supplies the procedure.
HWND MakeRecord(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menu, HINSTANCE instance) {
  State& s = Layer();
  Lock lock(s.mutex);
  RegisteredClass* windowClass = FindClass(className);
  if (!windowClass && !s.creatingProc) return nullptr;
  if (parent && !Live(parent)) return nullptr;
  HWND hwnd = new HWND__;
  hwnd->className = className ? className : "";
  hwnd->title = windowName ? windowName : "";
  // WS_VISIBLE is withheld here because showing is a later step, in which SetVisible also
  // invalidates the window and informs the backend.
  hwnd->style = style & ~WS_VISIBLE;
  hwnd->exStyle = exStyle;
  // Negative sizes become empty: x = 10 and width = -5 give left and right both 10.
  hwnd->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  hwnd->parent = parent;
  hwnd->menu = menu;
  hwnd->instance = instance;
  hwnd->enabled = !(style & WS_DISABLED);
  hwnd->proc = windowClass ? windowClass->proc : nullptr;
  if (s.creatingProc) {
    hwnd->proc = s.creatingProc;
    hwnd->object = s.creatingObject;
    s.creatingProc = nullptr;
    s.creatingObject = nullptr;
  }
  s.windows.push_back(hwnd);
  // The role stays with this window until it is destroyed; the next top-level window created after
  // that takes it.
  if (!s.screenWindow && !parent && !(style & WS_CHILD)) s.screenWindow = hwnd;
  return hwnd;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  State& s = Layer();
  Lock lock(s.mutex);
  std::vector<HWND> children;
  for (HWND w : s.windows)
    if (w->parent == parent) children.push_back(w);
  return children;
}

// A parent hears WM_DESTROY before its children, while the records still exist.
void SendDestroy(HWND hwnd) {
  Send(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(hwnd)) SendDestroy(child);
}

// Works from the leaves up, so a child's parent pointer is still valid while the child handles
// WM_NCDESTROY. The record is unlisted before it is deleted, so Live rejects the handle from then
// on.
void SendNcDestroyAndFree(HWND hwnd) {
  for (HWND child : ChildrenOf(hwnd)) SendNcDestroyAndFree(child);
  Send(hwnd, WM_NCDESTROY, 0, 0);
  State& s = Layer();
  Lock lock(s.mutex);
  ForgetWindow(hwnd);
  std::erase(s.windows, hwnd);
  if (s.screenWindow == hwnd) {
    s.screenWindow = nullptr;
    if (IWindowBackend* backend = GetWindowBackend()) backend->ScreenWindowDestroyed();
  }
  delete hwnd;
}

// The window to activate when the active one goes away: another visible top-level window.
HWND NextActiveCandidate(HWND leaving) {
  for (HWND w : Layer().windows)
    if (w != leaving && IsTopLevel(w) && w->visible && !w->minimized) return w;
  return nullptr;
}

// Does nothing unless the window is the active one. Activation goes to the first visible,
// unminimized top-level window in the list, and without one the whole application becomes
// inactive.
void LeaveActivation(HWND hwnd) {
  State& s = Layer();
  if (s.activeWindow != hwnd) return;
  if (HWND next = NextActiveCandidate(hwnd)) {
    ActivateWindow(next, WA_ACTIVE);
  } else {
    DeactivateApp();
  }
}

// Keeps the flag and the WS_VISIBLE style bit in step. Showing marks the whole client area for
// repainting; a call that changes nothing returns before that.
void SetVisible(HWND hwnd, bool visible) {
  if (hwnd->visible == visible) return;
  hwnd->visible = visible;
  if (visible) {
    hwnd->style |= WS_VISIBLE;
    InvalidateRect(hwnd, nullptr, TRUE);
  } else {
    hwnd->style &= ~WS_VISIBLE;
  }
  if (IWindowBackend* backend = ScreenBackend(hwnd)) backend->ShowScreenWindow(visible);
}

bool ActivatesOnShow(int command) {
  return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE || command == SW_SHOWMAXIMIZED ||
         command == SW_SHOWMINIMIZED;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName) return 0;
  State& s = Layer();
  Lock lock(s.mutex);
  if (FindClass(windowClass->lpszClassName)) return 0;
  RegisteredClass c;
  // The background, menu name and extra byte counts are not stored, so GetClassInfoA reports them
  // as zero or null.
  c.name = windowClass->lpszClassName;
  c.style = windowClass->style;
  c.proc = windowClass->lpfnWndProc;
  c.instance = windowClass->hInstance;
  c.icon = windowClass->hIcon;
  c.cursor = windowClass->hCursor;
  s.classes.push_back(c);
  return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL GetClassInfoA(HINSTANCE, const char* className, WNDCLASSA* windowClass) {
  Lock lock(Layer().mutex);
  RegisteredClass* c = FindClass(className);
  if (!c || !windowClass) return FALSE;
  *windowClass = WNDCLASSA{};
  windowClass->style = c->style;
  windowClass->lpfnWndProc = c->proc;
  windowClass->hInstance = c->instance;
  windowClass->hIcon = c->icon;
  windowClass->hCursor = c->cursor;
  // The caller borrows this pointer into the layer's record, so it holds only until the class list
  // changes.
  windowClass->lpszClassName = c->name.c_str();
  return TRUE;
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
  State& s = Layer();
  Lock lock(s.mutex);
  RegisteredClass* c = FindClass(className);
  if (!c) return FALSE;
  // Existing windows are unaffected, because each holds its own copy of the class name and
  // procedure.
  s.classes.erase(s.classes.begin() + (c - s.classes.data()));
  return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  HWND hwnd = MakeRecord(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance);
  if (!hwnd) return nullptr;
  if (IWindowBackend* backend = ScreenBackend(hwnd)) backend->ScreenWindowCreated(hwnd, Utf8Title(hwnd->title), hwnd->rect);

  // This structure lives on the stack and holds the sizes as asked for, before clamping. Handlers
  // must copy what they want to keep after WM_NCCREATE and WM_CREATE.
  CREATESTRUCTA create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  if (!Send(hwnd, WM_NCCREATE, 0, createParam) || Send(hwnd, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!Live(hwnd)) return nullptr;
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  Send(hwnd, WM_MOVE, 0, PointToLParam(x, y));
  if (Live(hwnd) && (style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOWNORMAL);
  // A handler may have destroyed the window during the messages above, and the caller then gets
  // null.
  return Live(hwnd);
}

BOOL DestroyWindow(HWND hwnd) {
  if (!Live(hwnd)) return FALSE;
  State& s = Layer();
  SetVisible(hwnd, false);
  LeaveActivation(hwnd);
  if (s.focusWindow == hwnd) s.focusWindow = nullptr;
  // Handing activation on ran handlers; if one of them finished the destruction, there is nothing
  // left to do.
  if (!Live(hwnd)) return TRUE;
  SendDestroy(hwnd);
  if (Live(hwnd)) SendNcDestroyAndFree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Live(hwnd) ? TRUE : FALSE; }
HWND GetParent(HWND hwnd) { return Live(hwnd) ? Live(hwnd->parent) : nullptr; }

HWND GetDesktopWindow() {
  // The desktop is no window of ours; this handle only stands for it.
  static HWND__ desktop;
  return &desktop;
}

// A null argument matches everything, titles compare exactly and class names without case. The
// first match in list order wins.
HWND FindWindowA(const char* className, const char* windowName) {
  Lock lock(Layer().mutex);
  for (HWND w : Layer().windows) {
    if (!IsTopLevel(w)) continue;
    if (className && strcasecmp(w->className.c_str(), className) != 0) continue;
    if (windowName && w->title != windowName) continue;
    return w;
  }
  return nullptr;
}

BOOL ShowWindow(HWND hwnd, int command) {
  if (!Live(hwnd)) return FALSE;
  BOOL wasVisible = hwnd->visible ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SetVisible(hwnd, false);
      LeaveActivation(hwnd);
      return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      SetVisible(hwnd, true);
      if (command == SW_MINIMIZE) LeaveActivation(hwnd);
      MinimizeWindow(hwnd);
      return wasVisible;
    default:
      break;
  }
  SetVisible(hwnd, true);
  // SW_SHOW and the remaining commands leave a minimized window minimized. If restoring already
  // activated the window, the activation below returns early.
  if (command == SW_RESTORE || command == SW_SHOWNORMAL) RestoreWindow(hwnd);
  if (Live(hwnd) && IsTopLevel(hwnd) && ActivatesOnShow(command)) ActivateWindow(hwnd, WA_ACTIVE);
  return wasVisible;
}

BOOL CloseWindow(HWND hwnd) { return Live(hwnd) ? (ShowWindow(hwnd, SW_MINIMIZE), TRUE) : FALSE; }

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!Live(hwnd)) return FALSE;
  hwnd->menu = menu;
  return TRUE;
}

HMENU GetMenu(HWND hwnd) { return Live(hwnd) ? hwnd->menu : nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  for (HWND w = Live(hwnd); w; w = Live(w->parent))
    if (!w->visible) return FALSE;
  // A dead handle never enters the loop, so this test keeps it from counting as visible.
  return Live(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) { return Live(hwnd) && hwnd->minimized ? TRUE : FALSE; }
BOOL IsWindowEnabled(HWND hwnd) { return Live(hwnd) && hwnd->enabled ? TRUE : FALSE; }

// Returns whether the window was disabled before, not whether the call worked. WM_ENABLE is sent
// only on a real change, once the flag and the style bit agree.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (!Live(hwnd)) return FALSE;
  BOOL wasDisabled = hwnd->enabled ? FALSE : TRUE;
  bool now = enable != FALSE;
  if (hwnd->enabled != now) {
    hwnd->enabled = now;
    if (now) hwnd->style &= ~WS_DISABLED;
    else hwnd->style |= WS_DISABLED;
    Send(hwnd, WM_ENABLE, now ? TRUE : FALSE, 0);
  }
  return wasDisabled;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (!Live(hwnd)) return FALSE;
  hwnd->title = text ? text : "";
  if (IWindowBackend* backend = ScreenBackend(hwnd)) backend->SetScreenWindowTitle(Utf8Title(hwnd->title));
  return TRUE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
  if (!Live(hwnd) || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: "Hello" with size 4 gives "Hel" and returns 3.
  size_t count = std::min(hwnd->title.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, hwnd->title.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

LONG GetWindowLongA(HWND hwnd, int index) {
  if (!Live(hwnd)) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(hwnd->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(hwnd->exStyle);
  return 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  if (!Live(hwnd)) return 0;
  LONG previous = GetWindowLongA(hwnd, index);
  if (index == GWL_STYLE) {
    // Visibility and the disabled state keep following their own calls.
    DWORD kept = hwnd->style & (WS_VISIBLE | WS_DISABLED);
    hwnd->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) | kept;
  } else if (index == GWL_EXSTYLE) {
    hwnd->exStyle = static_cast<DWORD>(value);
  }
  return previous;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (!Live(hwnd)) return FALSE;
  IWindowBackend* backend = ScreenBackend(hwnd);
  if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
    bool topmost = insertAfter == HWND_TOPMOST;
    if (topmost) hwnd->exStyle |= WS_EX_TOPMOST;
    else hwnd->exStyle &= ~WS_EX_TOPMOST;
    if (backend) backend->SetScreenWindowTopmost(topmost);
  }
  RECT old = hwnd->rect;
  // Moving keeps the size, and resizing then works from the new corner: (10, 10, 110, 60) moved to
  // (30, 20) is (30, 20, 130, 70), and sized to 50 x 40 becomes (30, 20, 80, 60).
  if (!(flags & SWP_NOMOVE)) {
    hwnd->rect.right = x + Width(old);
    hwnd->rect.bottom = y + Height(old);
    hwnd->rect.left = x;
    hwnd->rect.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    hwnd->rect.right = hwnd->rect.left + std::max(width, 0);
    hwnd->rect.bottom = hwnd->rect.top + std::max(height, 0);
  }
  if (flags & SWP_SHOWWINDOW) SetVisible(hwnd, true);
  if (flags & SWP_HIDEWINDOW) SetVisible(hwnd, false);
  if (!(flags & SWP_NOMOVE) && (old.left != hwnd->rect.left || old.top != hwnd->rect.top)) {
    if (backend) backend->MoveScreenWindow(hwnd->rect.left, hwnd->rect.top);
    Send(hwnd, WM_MOVE, 0, PointToLParam(hwnd->rect.left, hwnd->rect.top));
  }
  // WM_MOVE may have destroyed the window, hence the new test. Sizes are compared after clamping,
  // so an unchanged size sends no WM_SIZE.
  if (Live(hwnd) && !(flags & SWP_NOSIZE) && (Width(old) != Width(hwnd->rect) || Height(old) != Height(hwnd->rect)))
    Send(hwnd, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(Width(hwnd->rect)), static_cast<WORD>(Height(hwnd->rect))));
  // Repositioning activates a window only while the application is active, so it does not bring an
  // inactive application forward.
  if (Live(hwnd) && !(flags & SWP_NOACTIVATE) && IsTopLevel(hwnd) && hwnd->visible && Layer().appActive)
    ActivateWindow(hwnd, WA_ACTIVE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  BOOL moved = SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (moved && repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return moved;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!Live(hwnd) || !rect) return FALSE;
  POINT origin = ClientOrigin(hwnd);
  *rect = {origin.x, origin.y, origin.x + Width(hwnd->rect), origin.y + Height(hwnd->rect)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!Live(hwnd) || !rect) return FALSE;
  *rect = {0, 0, Width(hwnd->rect), Height(hwnd->rect)};
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!Live(hwnd) || !point) return FALSE;
  POINT origin = ClientOrigin(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!Live(hwnd) || !point) return FALSE;
  POINT origin = ClientOrigin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

HWND GetActiveWindow() { return Live(Layer().activeWindow); }

// Returns the window active before, even when the request is ignored because the handle is dead or
// names a child.
HWND SetActiveWindow(HWND hwnd) {
  HWND previous = GetActiveWindow();
  if (Live(hwnd) && IsTopLevel(hwnd)) ActivateWindow(hwnd, WA_ACTIVE);
  return previous;
}

HWND GetForegroundWindow() { return Layer().appActive ? GetActiveWindow() : nullptr; }

// Asks the backend to raise the screen window and changes no activation state itself; for other
// live windows it just succeeds.
BOOL SetForegroundWindow(HWND hwnd) {
  if (!Live(hwnd)) return FALSE;
  if (IWindowBackend* backend = ScreenBackend(hwnd)) backend->RaiseScreenWindow();
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetForegroundWindow(hwnd); }

HWND GetFocus() { return Live(Layer().focusWindow); }

HWND SetFocus(HWND hwnd) {
  HWND previous = GetFocus();
  // Null is a valid target that clears the focus, so only a non-null dead handle is turned away.
  if (hwnd && !Live(hwnd)) return nullptr;
  MoveFocus(hwnd);
  return previous;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Layer().cursor;
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  IWindowBackend* backend = GetWindowBackend();
  HWND screen = GetScreenWindow();
  if (!backend || !screen) return TRUE;
  if (!rect) {
    backend->ClipCursor(nullptr);
    return TRUE;
  }
  // The backend wants client coordinates: with the screen window at (100, 50), the rectangle (150,
  // 80, 250, 180) becomes (50, 30, 150, 130).
  POINT origin = ClientOrigin(screen);
  RECT client = {rect->left - origin.x, rect->top - origin.y, rect->right - origin.x, rect->bottom - origin.y};
  backend->ClipCursor(&client);
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Stored at once, so GetCursorPos sees the new position even without a backend to move the
  // desktop's pointer.
  Layer().cursor = {x, y};
  IWindowBackend* backend = GetWindowBackend();
  HWND screen = GetScreenWindow();
  if (!backend || !screen) return TRUE;
  POINT origin = ClientOrigin(screen);
  backend->WarpCursor(x - origin.x, y - origin.y);
  return TRUE;
}

DWORD GetNativeWindowId(HWND hwnd) {
  IWindowBackend* backend = GetWindowBackend();
  return backend && Live(hwnd) && hwnd == GetScreenWindow() ? backend->NativeWindowId() : 0;
}

HWND GetScreenWindow() { return Live(Layer().screenWindow); }
