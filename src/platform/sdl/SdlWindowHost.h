// The desktop window of the screen: one SDL window with a renderer that shows
// the 800 x 600 frame scaled (an integer factor on high-density displays,
// letterboxed in full screen), presented at most once per display frame and
// synchronised with it. Only the main thread calls this; it turns SDL's
// events into the window layer's input.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/api/WindowBackend.h"
#include "platform/sdl/SdlFrameDump.h"

class CSdlWindowHost final : public IWindowBackend {
 public:
  CSdlWindowHost() = default;
  ~CSdlWindowHost() override;

  // Full screen is the desktop-sized window; remembered until the window exists.
  bool SetFullScreen(bool fullScreen);
  SDL_Window* Window() const { return window_; }
  // From any thread: a second copy of the game asked this one to come forward.
  void RequestRaise() { raiseRequested_ = true; }
  // After a box of our own ran its loop: drops the input and focus changes
  // that reached the game window meanwhile and re-reads the devices.
  void ForgetEventsOfModalBox();

  void ScreenWindowCreated(HWND hwnd, const std::string& title, const RECT& rect) override;
  void ScreenWindowDestroyed() override;
  void ShowScreenWindow(bool visible) override;
  void MinimizeScreenWindow(bool minimized) override;
  void SetScreenWindowTitle(const std::string& title) override;
  void MoveScreenWindow(int x, int y) override;
  void SetScreenWindowTopmost(bool topmost) override;
  void RaiseScreenWindow() override;
  void ClipCursor(const RECT* clientRect) override;
  void WarpCursor(int clientX, int clientY) override;
  // The X11 window id; 0 on desktops that give none (Wayland).
  DWORD NativeWindowId() override;

  void Poll() override;
  void WaitBetweenIdlePasses(DWORD milliseconds) override;
  void WaitForInput(DWORD milliseconds) override;
  void PumpForBusyLoop() override { Poll(); }

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void PresentWhenDue();
  void Present();
  int ScaleFactor() const;
  SDL_Point FrameToWindow(LONG x, LONG y) const;
  void ResyncDevices();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The X server connection, which an idle wait sleeps on; -1 elsewhere.
  int displayFd_ = -1;
  bool fullScreen_ = false;
  bool presentPending_ = true;
  Uint64 lastPresent_ = 0;
  Uint64 frameTicks_ = 0;  // performance-counter ticks of one display frame
  std::atomic<bool> raiseRequested_{false};
  CSdlFrameDump frameDump_;
};
