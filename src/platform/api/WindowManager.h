// Inside the window layer: the records behind window handles and the state the
// window, queue and input calls share. Nothing outside src/platform uses this.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/api/PressLatch.h"
#include "platform/api/WinTypes.h"
#include "platform/api/WindowMessages.h"

struct HWND__ {
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // client area: in screen coordinates, or the parent's client coordinates for a child
  HWND parent = nullptr;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  WNDPROC proc = nullptr;
  void* object = nullptr;  // the framework object that handles the window's messages
  bool alive = true;
  bool visible = false;
  bool minimized = false;
  bool enabled = true;
  bool updatePending = false;
  bool erasePending = false;
  RECT updateRect;
};

namespace window_layer {

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

// What waits in the queue: a message, or a change of state that the desktop
// reported and that is applied (sending its messages) when the queue is read.
enum class EntryKind { Message, Activate, Deactivate, Minimize, Restore };

struct Entry {
  EntryKind kind = EntryKind::Message;
  MSG msg;
  int pressOf = -1;  // the key or button whose first press this message is, for the press latch
};

struct RegisteredClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
};

struct State {
  std::recursive_mutex mutex;
  std::vector<HWND> windows;  // living windows in creation order
  std::vector<RegisteredClass> classes;
  std::deque<Entry> queue;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  bool quitPosted = false;
  int quitCode = 0;
  HWND screenWindow = nullptr;
  HWND activeWindow = nullptr;
  HWND focusWindow = nullptr;
  bool appActive = false;
  POINT cursor;  // screen coordinates
  int modalDepth = 0;
  MSG current;  // the message being handled
  void* creatingObject = nullptr;
  WNDPROC creatingProc = nullptr;
  CPressLatch pressLatch;  // the window thread's alone
};

State& Layer();

// A living window's record, or null.
HWND Live(HWND hwnd);
bool IsTopLevel(HWND hwnd);
// The client area's top-left corner in screen coordinates.
POINT ClientOrigin(HWND hwnd);
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The desktop-side changes, applied when the queue is read.
void ActivateWindow(HWND hwnd, WORD how);
void DeactivateApp();
void MoveFocus(HWND to);
void MinimizeWindow(HWND hwnd);
void RestoreWindow(HWND hwnd);

// The next window CreateWindowExA makes is handled by this object and procedure.
void HookNextWindowCreation(void* object, WNDPROC proc);
void* WindowObject(HWND hwnd);

void Enqueue(const Entry& entry);
// Drops the window's timers and queued messages.
void ForgetWindow(HWND hwnd);

}  // namespace window_layer
