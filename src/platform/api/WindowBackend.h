// What a backend does for the window layer: it keeps the desktop's window of
// the screen in step with the screen window, takes in the desktop's events
// (reporting them through the calls of InputEvents.h) and presents the frame.
#pragma once

#include <string>

#include "platform/api/WinTypes.h"

class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;

  // The screen window: created, shown or hidden, minimized or restored,
  // renamed, moved, kept on top, raised, destroyed. Titles are UTF-8.
  virtual void ScreenWindowCreated(HWND hwnd, const std::string& title, const RECT& rect) = 0;
  virtual void ScreenWindowDestroyed() = 0;
  virtual void ShowScreenWindow(bool visible) = 0;
  virtual void MinimizeScreenWindow(bool minimized) = 0;
  virtual void SetScreenWindowTitle(const std::string& title) = 0;
  virtual void MoveScreenWindow(int x, int y) = 0;
  virtual void SetScreenWindowTopmost(bool topmost) = 0;
  virtual void RaiseScreenWindow() = 0;
  // Confines the cursor to a rectangle of the client area; null frees it.
  virtual void ClipCursor(const RECT* clientRect) = 0;
  // Puts the desktop's pointer at a point of the client area (it may lie
  // outside); the backend reports the move as input, as a desktop does.
  virtual void WarpCursor(int clientX, int clientY) = 0;
  // The desktop's id of its window, 0 when it has none to give.
  virtual DWORD NativeWindowId() = 0;

  // Takes in pending events and presents the frame when it is due; never waits.
  virtual void Poll() = 0;
  // The loop's wait between idle passes: for an event, up to the given time.
  virtual void WaitBetweenIdlePasses(DWORD milliseconds) = 0;
  // A wait with nothing to do (GetMessage on an empty queue), up to the given time.
  virtual void WaitForInput(DWORD milliseconds) = 0;
  // The event pump of a busy-waiting loop.
  virtual void PumpForBusyLoop() = 0;
};

// Null: windows exist only inside the layer and waits just sleep.
void SetWindowBackend(IWindowBackend* backend);
IWindowBackend* GetWindowBackend();
