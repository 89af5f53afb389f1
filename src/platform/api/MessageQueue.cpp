/*
 * Feeds the window thread its messages and keeps the update areas and timers from which some of
 * them are made. A read first polls the backend, then takes the front of the shared queue,
 * carrying out activation and size entries on the way. Only when that queue is empty does it make
 * a message itself: quit first, then paint, then timer. The queue, windows and timers live in
 * Layer() under one recursive mutex, so a function that holds it can call another that locks it
 * again. Entries are applied and window handlers called from the reading path only after the lock
 * is released.
 */
#include "platform/api/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/api/Clock.h"
#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/Window.h"
#include "platform/api/WindowBackend.h"
#include "platform/api/WindowManager.h"

using namespace window_layer;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Atomic because threads other than the window thread read it too. The pointer is not owned:
// nothing here deletes the backend.
std::atomic<IWindowBackend*> g_backend{nullptr};
// The thread that installed the backend: the only one that may take its events.
std::atomic<std::thread::id> g_backendThread{};

// Right and bottom are exclusive, so equal edges already mean empty. Inverted rectangles count as
// empty as well, which InvalidateRect relies on after Intersect.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give an inverted result: 0..10 and 20..30 across give left 20, right
// 10. Test it with IsEmpty before use.
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

RECT ClientArea(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client;
}

// Call it without the layer's lock, since these changes can run window handlers.
void ApplyEntry(const Entry& entry) {
  HWND hwnd = entry.msg.hwnd;
  switch (entry.kind) {
    case EntryKind::Activate: ActivateWindow(hwnd, WA_ACTIVE); break;
    case EntryKind::Deactivate: DeactivateApp(); break;
    case EntryKind::Minimize: MinimizeWindow(hwnd); break;
    case EntryKind::Restore: RestoreWindow(hwnd); break;
    case EntryKind::Message: break;
  }
}

int ButtonOfMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return VK_MBUTTON;
    default: return 0;
  }
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// The range ends before WM_MOUSEWHEEL, whose position is in screen coordinates and would not fit
// the client area test in OnTaken.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

// What taking an input message from the queue does before it is handled: the
// logical key table follows it, and a mouse message over the client area is
// preceded by WM_SETCURSOR.
void OnTaken(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: SetLogicalKeyState(static_cast<int>(msg.wParam), true); break;
    case WM_KEYUP: case WM_SYSKEYUP: SetLogicalKeyState(static_cast<int>(msg.wParam), false); break;
    default: break;
  }
  if (int button = ButtonOfMessage(msg.message)) SetLogicalKeyState(button, IsButtonDown(msg.message));
  if (IsMouseMessage(msg.message)) {
    POINT p = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    RECT client = ClientArea(msg.hwnd);
    if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom)
      Send(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(HTCLIENT, static_cast<WORD>(msg.message)));
  }
}

// The first match in window list order wins. Hidden windows are passed over but keep their pending
// flag.
HWND WindowToPaint() {
  State& s = Layer();
  Lock lock(s.mutex);
  for (HWND w : s.windows)
    if (w->updatePending && IsWindowVisible(w)) return w;
  return nullptr;
}

// The caller must hold the lock, and keep it while it uses the returned pointer into the vector.
Timer* DueTimer(DWORD now) {
  // The signed difference survives the wrap of the millisecond clock: with now 0xFFFFFFFE and due
  // 5 it is -7, so the timer is not due for another 7 ms. A plain now >= due would fire it at
  // once.
  for (Timer& t : Layer().timers)
    if (static_cast<int32_t>(now - t.due) >= 0) return &t;
  return nullptr;
}

bool TakeQueued(MSG* out, bool remove) {
  State& s = Layer();
  for (;;) {
    Entry entry;
    {
      Lock lock(s.mutex);
      if (s.queue.empty()) return false;
      entry = s.queue.front();
      if (entry.kind == EntryKind::Message) {
        *out = entry.msg;
        if (remove) s.queue.pop_front();
      } else {
        // Entries that are not messages are removed even on a peek without removal; otherwise the
        // loop would meet the same entry for ever.
        s.queue.pop_front();
      }
    }
    // The entry was copied and the lock released above, so a handler run from here can post
    // messages or change windows without the lock being held around it.
    if (entry.kind != EntryKind::Message) {
      ApplyEntry(entry);
      continue;
    }
    if (remove) {
      // Only a real removal reports the press to the latch and updates the key table. A peek that
      // leaves the message in place must not, or the later read would count it twice.
      if (entry.pressOf >= 0) s.pressLatch.Taken(entry.pressOf);
      OnTaken(*out);
    }
    return true;
  }
}

bool TakeGenerated(MSG* out, bool remove) {
  State& s = Layer();
  Lock lock(s.mutex);
  DWORD now = timeGetTime();
  *out = MSG{};
  out->time = now;
  out->pt = s.cursor;
  // Quit is a flag and not a queue entry, so it waits until the queue has been read empty, yet
  // comes ahead of paint and timers.
  if (s.quitPosted) {
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(s.quitCode);
    if (remove) s.quitPosted = false;
    return true;
  }
  // Reading WM_PAINT does not clear the pending flag, whatever `remove` says. The message comes
  // again, ahead of any timer, until the update area is validated.
  if (HWND w = WindowToPaint()) {
    out->hwnd = w;
    out->message = WM_PAINT;
    return true;
  }
  if (Timer* t = DueTimer(now)) {
    out->hwnd = t->hwnd;
    out->message = WM_TIMER;
    out->wParam = t->id;
    out->lParam = reinterpret_cast<LPARAM>(t->proc);
    // The next period counts from now, not from the missed due time, so late timers do not pile
    // up: with a period of 10 due at 100 but read at 135, one message comes and the next is due at
    // 145.
    if (remove) t->due = now + t->elapse;
    return true;
  }
  return false;
}

bool TakeMessage(MSG* out, bool remove) { return TakeQueued(out, remove) || TakeGenerated(out, remove); }

void PollBackend() {
  if (IWindowBackend* backend = g_backend.load()) backend->Poll();
}

// Milliseconds until the next timer is due, at most `limit`.
DWORD UntilNextTimer(DWORD limit) {
  State& s = Layer();
  Lock lock(s.mutex);
  DWORD now = timeGetTime();
  DWORD wait = limit;
  for (const Timer& t : s.timers) {
    // An overdue timer gives a negative value, which is clamped to 0 so that it does not turn into
    // a huge unsigned wait.
    int32_t left = static_cast<int32_t>(t.due - now);
    wait = std::min<DWORD>(wait, static_cast<DWORD>(std::max(left, 0)));
  }
  return wait;
}

// How long an empty queue may wait: until the next timer, at most 10 ms.
DWORD IdleWaitLimit() { return std::max<DWORD>(UntilNextTimer(10), 1); }

// Set by the idle work for the next wait between passes.
std::atomic<DWORD> g_nextIdlePassDue{1};

}  // namespace

void SetWindowBackend(IWindowBackend* backend) {
  // The thread id is stored before the backend, so whoever sees the new backend also sees the
  // thread that may pump it.
  g_backendThread.store(std::this_thread::get_id());
  g_backend.store(backend);
}
IWindowBackend* GetWindowBackend() { return g_backend.load(); }

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = Layer();
  Lock lock(s.mutex);
  // A null window is accepted: the message is queued, but DispatchMessageA hands it to no handler.
  if (hwnd && !Live(hwnd)) return FALSE;
  Entry entry;
  entry.msg = {hwnd, message, wParam, lParam, timeGetTime(), s.cursor};
  s.queue.push_back(entry);
  return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(hwnd, message, wParam, lParam);
}

// A second call before WM_QUIT is read only replaces the code; one WM_QUIT results.
void PostQuitMessage(int exitCode) {
  State& s = Layer();
  Lock lock(s.mutex);
  s.quitPosted = true;
  s.quitCode = exitCode;
}

BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
  for (;;) {
    PollBackend();
    // On WM_QUIT the message is still filled in, with the exit code in wParam.
    if (TakeMessage(msg, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // The wait is 1 to 10 ms. PostMessageA does not wake the backend, so this bound is what lets a
    // message posted by another thread be noticed soon.
    DWORD wait = IdleWaitLimit();
    if (IWindowBackend* backend = g_backend.load()) backend->WaitForInput(wait);
    else Sleep(wait);
  }
}

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT remove) {
  PollBackend();
  return TakeMessage(msg, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  State& s = Layer();
  // A handler may run its own message loop and dispatch again. Putting the outer message back
  // afterwards keeps GetMessageTime right for the rest of the outer handler.
  MSG saved = s.current;
  s.current = *msg;
  LRESULT result = 0;
  // TakeGenerated puts the timer's procedure in lParam. Such a timer calls it directly, the
  // window's handler does not see the message, and the result stays 0.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
  } else if (msg->hwnd) {
    result = Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  s.current = saved;
  return result;
}

DWORD GetMessageTime() { return Layer().current.time; }

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: return TRUE;
    // SC_CLOSE below arrives here through a sent WM_CLOSE, so a window can handle that message
    // itself and stay open.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the window to close, as the system menu's Close does.
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29))) Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system's own use, so 0xF063
      // must still compare as 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: Send(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_MOUSEWHEEL:
      // Each parent that leaves the wheel to this default passes it on to its own parent, until
      // one handles it or there is none left.
      if (HWND parent = GetParent(hwnd)) return Send(parent, message, wParam, lParam);
      return 0;
    default: return 0;
  }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  State& s = Layer();
  Lock lock(s.mutex);
  if (!Live(hwnd)) return FALSE;
  // A hidden window records nothing, and the call still counts as a success.
  if (!hwnd->visible) return TRUE;
  RECT client = ClientArea(hwnd);
  RECT area = rect ? Intersect(*rect, client) : client;
  if (IsEmpty(area)) return TRUE;
  // The pending area is one bounding rectangle, so it can grow past what was asked: (0,0,10,10)
  // joined with (90,90,100,100) gives the whole (0,0,100,100).
  hwnd->updateRect = hwnd->updatePending ? Union(hwnd->updateRect, area) : area;
  hwnd->updatePending = true;
  // Once an erase was asked for it stays asked for until validation, even if later calls pass
  // FALSE.
  hwnd->erasePending = hwnd->erasePending || erase;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  State& s = Layer();
  Lock lock(s.mutex);
  if (!Live(hwnd)) return FALSE;
  // The region is kept as one rectangle, so only a rectangle covering it validates it.
  if (!rect || Contains(*rect, hwnd->updateRect)) {
    hwnd->updatePending = false;
    hwnd->erasePending = false;
    hwnd->updateRect = RECT{};
  }
  return TRUE;
}

// Only reports the area; it stays pending until ValidateRect.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  State& s = Layer();
  Lock lock(s.mutex);
  if (!Live(hwnd) || !hwnd->updatePending) {
    if (rect) *rect = RECT{};
    return FALSE;
  }
  if (rect) *rect = hwnd->updateRect;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Live(hwnd)) return FALSE;
  // Sent straight to the handler, ahead of everything queued, so painting is done when the call
  // returns.
  if (hwnd->updatePending && IsWindowVisible(hwnd)) Send(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
  if (!Live(hwnd)) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  // The children are copied so that the lock is not held while paint handlers run, which may also
  // change the window list.
  std::vector<HWND> children;
  if (flags & RDW_ALLCHILDREN) {
    Lock lock(Layer().mutex);
    for (HWND w : Layer().windows)
      if (w->parent == hwnd) children.push_back(w);
  }
  // Children are marked whole, since the rectangle is in the parent's coordinates. Immediate
  // updating is masked out here so that nothing paints before the marking is complete; then the
  // parent paints before its children.
  for (HWND child : children) RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW);
  if (flags & RDW_UPDATENOW) {
    UpdateWindow(hwnd);
    for (HWND child : children) UpdateWindow(child);
  }
  return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = Layer();
  Lock lock(s.mutex);
  if (hwnd && !Live(hwnd)) return 0;
  // A timer without a window ignores the id passed in and gets a fresh one; KillTimer needs the
  // returned value.
  if (!hwnd) id = s.nextThreadTimerId++;
  elapse = std::max<UINT>(elapse, 10);  // the shortest period Windows grants
  DWORD due = timeGetTime() + elapse;
  for (Timer& t : s.timers) {
    // Setting an existing timer again replaces its period and procedure and restarts its
    // countdown.
    if (t.hwnd == hwnd && t.id == id) {
      t = {hwnd, id, elapse, due, proc};
      return hwnd ? (id ? id : 1) : id;
    }
  }
  s.timers.push_back({hwnd, id, elapse, due, proc});
  // Zero means failure, so a window timer with id 0 reports 1, though it stays stored under 0.
  return hwnd ? (id ? id : 1) : id;
}

// Timer messages are made on reading and not stored, so removing the timer leaves none of them
// waiting in the queue.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  State& s = Layer();
  Lock lock(s.mutex);
  size_t before = s.timers.size();
  std::erase_if(s.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return s.timers.size() != before ? TRUE : FALSE;
}

void PumpPlatformEvents() {
  // A busy loop on another thread (the threaded fade) leaves the events to
  // the window thread and only gives way to it.
  if (std::this_thread::get_id() != g_backendThread.load()) {
    std::this_thread::yield();
    return;
  }
  if (IWindowBackend* backend = g_backend.load()) backend->PumpForBusyLoop();
}

void SetNextIdlePassDue(DWORD milliseconds) { g_nextIdlePassDue.store(milliseconds); }

void WaitBetweenIdlePasses() {
  // The exchange makes the idle work's value count for one wait only. If it asked for 20 and a
  // timer is due in 7, this waits 7; without a new request the next wait is at most 1.
  const DWORD wait = UntilNextTimer(g_nextIdlePassDue.exchange(1));
  if (IWindowBackend* backend = g_backend.load()) backend->WaitBetweenIdlePasses(wait);
  else Sleep(wait);
}

bool IsQuitPosted() {
  std::lock_guard<std::recursive_mutex> lock(Layer().mutex);
  return Layer().quitPosted;
}

void EnterModalLoop() {
  ++Layer().modalDepth;
  // A modal loop runs no idle pass: releases held for one go to it now.
  InputReleaseHeldPresses();
}
// Must match each EnterModalLoop, since loops nest and only a depth of 0 means that none is
// running.
void LeaveModalLoop() { --Layer().modalDepth; }
bool InModalLoop() { return Layer().modalDepth > 0; }

void ResetWindowLayer() {
  std::vector<HWND> windows;
  {
    Lock lock(Layer().mutex);
    // A copy, because destroying windows changes the list; Live then skips those that went along
    // with an earlier one.
    windows = Layer().windows;
  }
  for (HWND w : windows)
    if (Live(w) && !w->parent) DestroyWindow(w);
  // Cleared only after the windows are gone, so that messages, timers or a quit left by their
  // handlers during destruction are dropped too.
  State& s = Layer();
  Lock lock(s.mutex);
  s.classes.clear();
  s.queue.clear();
  s.timers.clear();
  s.quitPosted = false;
  s.quitCode = 0;
  s.activeWindow = nullptr;
  s.focusWindow = nullptr;
  s.appActive = false;
  s.cursor = POINT{};
  s.modalDepth = 0;
  s.current = MSG{};
  s.creatingObject = nullptr;
  s.creatingProc = nullptr;
  s.pressLatch.SetLoopRunning(false);
  ResetKeyStates();
}
