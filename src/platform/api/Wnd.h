// The framework's window object: one C++ object handling one window's
// messages. A derived class overrides WindowProc as its message map and calls
// Default() for what it leaves to the system.
#pragma once

#include "platform/api/MessageQueue.h"
#include "platform/api/Window.h"
#include "platform/api/WindowMessages.h"

class CWnd {
 public:
  CWnd() = default;
  // Destroys the window when it still exists.
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return hwnd_; }
  // The object that handles a window's messages, or null.
  static CWnd* FromHandle(HWND hwnd);

  // WM_CREATE and the rest of creation reach WindowProc of this object.
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menu, void* param = nullptr);
  virtual BOOL DestroyWindow();
  // Called for each message before it is dispatched; true when it was handled.
  virtual BOOL PreTranslateMessage(MSG* msg);

  BOOL ShowWindow(int command) { return ::ShowWindow(hwnd_, command); }
  BOOL UpdateWindow() { return ::UpdateWindow(hwnd_); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(hwnd_, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(hwnd_, rect, erase); }
  void GetClientRect(RECT* rect) const { ::GetClientRect(hwnd_, rect); }
  void GetWindowRect(RECT* rect) const { ::GetWindowRect(hwnd_, rect); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(hwnd_); }
  BOOL IsIconic() const { return ::IsIconic(hwnd_); }
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return ::SetWindowPos(hwnd_, insertAfter, x, y, width, height, flags);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageA(hwnd_, message, wParam, lParam);
  }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(hwnd_, message, wParam, lParam);
  }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(hwnd_, id, elapse, proc); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(hwnd_, id); }
  // A box owned by this window; without a caption it takes the application's name.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = 0);

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The system's handling of the message being handled.
  LRESULT Default();
  // After WM_NCDESTROY, when the object no longer has a window.
  virtual void PostNcDestroy() {}

 private:
  static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnNcDestroyed();

  struct Current {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };

  HWND hwnd_ = nullptr;
  Current current_;
};
