/*
 * Runs an application object through start-up, its message loop and exit. Run alternates idle
 * passes with message pumping: PumpMessage takes one message, offers it to the windows'
 * pre-translation, dispatches it if none consumed it, and leaves in idleRestart_ whether idle work
 * should begin again. The constructor registers the object as the current one, which AfxGetApp and
 * AfxMessageBox use.
 */
#include "platform/api/WinApp.h"

#include "platform/api/InputEvents.h"
#include "platform/api/MessageBox.h"

// What the module's instance handle stands for; nothing reads behind it.
struct HINSTANCE__ {
  int unused = 0;
};

namespace {
CWinApp* g_app = nullptr;
HINSTANCE__ g_instance;
}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  // An object replaced by a later one must not clear the newer registration.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
HINSTANCE AfxGetInstanceHandle() { return &g_instance; }

int AfxMessageBox(const char* text, UINT type) {
  return g_app ? g_app->DoMessageBox(text, type) : MessageBoxA(nullptr, text, "", type);
}

int CWinApp::DoMessageBox(const char* text, UINT type) {
  HWND owner = mainWnd_ ? mainWnd_->GetSafeHwnd() : nullptr;
  return MessageBoxA(owner, text, appName_.c_str(), type);
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
    // Handles with no CWnd are skipped, but the walk still goes on to their parents.
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    if (wnd && wnd == mainWnd_) break;
  }
  return FALSE;
}

bool CWinApp::PumpMessage() {
  MSG msg;
  if (!GetMessageA(&msg, nullptr, 0, 0)) {
    // WM_QUIT makes GetMessageA return 0; its wParam is kept for ExitInstance.
    exitCode_ = static_cast<int>(msg.wParam);
    return false;
  }
  if (!PreTranslateMessage(&msg)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // A mouse move to where the cursor already was does not restart idle
  // processing, nor does a paint.
  bool restartsIdle = msg.message != WM_PAINT &&
                      !(msg.message == WM_MOUSEMOVE && lastMouseMove_.message == WM_MOUSEMOVE &&
                        lastMouseMove_.lParam == msg.lParam && lastMouseMove_.hwnd == msg.hwnd);
  if (msg.message == WM_MOUSEMOVE) lastMouseMove_ = msg;
  idleRestart_ = restartsIdle;
  return true;
}

int CWinApp::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG peeked;
  InputIdleLoopRunning(true);
  for (;;) {
    while (idle && !PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
      InputIdlePassBegins();
      const BOOL more = OnIdle(idleCount++);
      InputIdlePassEnded();
      if (!more) {
        idle = false;
        break;
      }
      if (!PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) WaitBetweenIdlePasses();
    }
    do {
      // Once idle work is finished and the queue is empty, this call is where the loop blocks,
      // inside GetMessageA.
      if (!PumpMessage()) {
        InputIdleLoopRunning(false);
        return ExitInstance();
      }
      if (idleRestart_) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
  }
}

AppRunResult RunWinApp(CWinApp& app) {
  AppRunResult result;
  if (!app.InitInstance()) {
    result.exitCode = app.ExitInstance();
    return result;
  }
  result.started = true;
  result.exitCode = app.Run();
  return result;
}
