/*
 * Ties C++ objects to window handles and routes each window's messages to its object. Creation
 * hooks in the object and Dispatch before the window exists, so Dispatch can find the object and
 * fill in hwnd_ on the first message. WM_NCDESTROY undoes the tie after WindowProc has handled it.
 */
#include "platform/api/Wnd.h"

#include "platform/api/MessageBox.h"
#include "platform/api/WinApp.h"
#include "platform/api/WindowManager.h"

CWnd::~CWnd() {
  // The derived part is already gone here, so messages sent while the window is destroyed reach
  // CWnd's own WindowProc, not an override.
  if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

CWnd* CWnd::FromHandle(HWND hwnd) { return static_cast<CWnd*>(window_layer::WindowObject(hwnd)); }

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, void* param) {
  window_layer::HookNextWindowCreation(this, &CWnd::Dispatch);
  HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                AfxGetInstanceHandle(), param);
  // Cleared after a failure too, so an unused hook cannot attach this object to a later window.
  window_layer::HookNextWindowCreation(nullptr, nullptr);
  return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() { return hwnd_ ? ::DestroyWindow(hwnd_) : FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  if (!caption) caption = AfxGetApp() ? AfxGetApp()->GetAppName() : "";
  return ::MessageBoxA(hwnd_, text, caption, type);
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return Default(); }

LRESULT CWnd::Default() { return ::DefWindowProcA(hwnd_, current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandle(hwnd);
  if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  if (!wnd->hwnd_) wnd->hwnd_ = hwnd;
  // A handler may send this window another message, so the outer one is put back for a later
  // Default().
  Current saved = wnd->current_;
  wnd->current_ = {message, wParam, lParam};
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  wnd->current_ = saved;
  if (message == WM_NCDESTROY) wnd->OnNcDestroyed();
  return result;
}

void CWnd::OnNcDestroyed() {
  // The application ends its message loop when its main window goes.
  CWinApp* app = AfxGetApp();
  if (app && app->GetMainWnd() == this) {
    ::PostQuitMessage(0);
    app->SetMainWnd(nullptr);
  }
  hwnd_->object = nullptr;
  hwnd_ = nullptr;
  // Last, because an override may delete the object.
  PostNcDestroy();
}
