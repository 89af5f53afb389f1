// The framework's application object: start-up, the message loop with idle
// processing, and the exit. The program's own application class derives from
// it; RunWinApp drives it as the framework's entry does.
#pragma once

#include <string>

#include "platform/api/MessageQueue.h"
#include "platform/api/Wnd.h"

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  // The message loop: whenever the queue is empty it calls OnIdle with a count
  // that starts at 0 after each message, waiting up to 1 ms for an event
  // between two calls, until OnIdle returns false; then it waits for
  // messages. WM_QUIT ends it with ExitInstance's result.
  virtual int Run();
  // The framework's own idle work: there is none, so nothing more is asked for.
  virtual BOOL OnIdle(LONG) { return FALSE; }
  // The exit code: WM_QUIT's.
  virtual int ExitInstance() { return exitCode_; }
  // Gives the windows from the message's one up to the main window their
  // PreTranslateMessage.
  virtual BOOL PreTranslateMessage(MSG* msg);

  CWnd* GetMainWnd() const { return mainWnd_; }
  void SetMainWnd(CWnd* wnd) { mainWnd_ = wnd; }
  const char* GetAppName() const { return appName_.c_str(); }
  void SetAppName(const std::string& name) { appName_ = name; }
  // The application's box: owned by the main window, captioned with the application's name.
  int DoMessageBox(const char* text, UINT type);

 private:
  bool PumpMessage();

  CWnd* mainWnd_ = nullptr;
  std::string appName_ = "StoryLathe";
  int exitCode_ = 0;
  MSG lastMouseMove_;
  bool idleRestart_ = false;
};

// The application object alive now (the last one constructed), or null.
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(const char* text, UINT type = 0);

struct AppRunResult {
  bool started = false;  // InitInstance succeeded
  int exitCode = 0;
};

// InitInstance, then Run; a failed start goes straight to ExitInstance.
AppRunResult RunWinApp(CWinApp& app);
