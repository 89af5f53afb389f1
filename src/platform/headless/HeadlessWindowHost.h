// The window side of a headless run: no desktop window, only a record of what
// the screen window would show; scripted events delivered when the virtual
// clock reaches their time; frame captures taken when it reaches theirs,
// whatever code runs then; and the end of the run when its time is up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/WindowBackend.h"
#include "platform/headless/EventScript.h"
#include "platform/headless/VirtualClock.h"

struct FrameCapture {
  DWORD time = 0;
  std::string path;
  std::vector<DWORD> pixels;  // the 800 x 600 frame, blue, green, red, zero, rows from the top
};

class CHeadlessWindowHost final : public IWindowBackend {
 public:
  struct ScreenWindowState {
    bool exists = false;
    bool visible = false;
    bool minimized = false;
    bool topmost = false;
    std::string title;
    int x = 0;
    int y = 0;
    std::optional<RECT> cursorClip;
  };

  explicit CHeadlessWindowHost(CVirtualClock& clock) : clock_(clock) {}

  // Milliseconds the clock moves between two idle passes (at least 1).
  void SetStep(DWORD step) { step_ = step ? step : 1; }
  void SetEvents(std::vector<ScriptedEvent> events);
  void AddFrameCapture(DWORD time, std::string path);
  void SetFrameHandler(std::function<void(const FrameCapture&)> handler) { frameHandler_ = std::move(handler); }
  // Where the dialog verbs go when their time comes.
  void SetDialogHandler(std::function<void(const ScriptedEvent&)> handler) { dialogHandler_ = std::move(handler); }
  // The run ends (WM_QUIT) when the clock reaches this time.
  void SetUntil(DWORD until) { until_ = until; }
  bool TimedOut() const { return timedOut_; }
  // Takes the captures whose time has not come, as the frame is now (the run ended first).
  void CapturePendingFrames();
  const ScreenWindowState& Screen() const { return screen_; }

  // What the clock calls at each new millisecond.
  void OnClockMoved(DWORD now);

  void ScreenWindowCreated(HWND, const std::string& title, const RECT& rect) override;
  void ScreenWindowDestroyed() override { screen_.exists = false; }
  void ShowScreenWindow(bool visible) override { screen_.visible = visible; }
  void MinimizeScreenWindow(bool minimized) override { screen_.minimized = minimized; }
  void SetScreenWindowTitle(const std::string& title) override { screen_.title = title; }
  void MoveScreenWindow(int x, int y) override;
  void SetScreenWindowTopmost(bool topmost) override { screen_.topmost = topmost; }
  void RaiseScreenWindow() override {}
  void ClipCursor(const RECT* clientRect) override;
  // The pointer moves at once, as a desktop reports it.
  void WarpCursor(int clientX, int clientY) override;
  // No desktop window, so no id.
  DWORD NativeWindowId() override { return 0; }

  void Poll() override {}
  // The fixed virtual step, whatever the idle work asked: runs stay exact.
  void WaitBetweenIdlePasses(DWORD) override { clock_.Advance(step_); }
  void WaitForInput(DWORD) override { clock_.Advance(step_); }
  void PumpForBusyLoop() override { clock_.Advance(1); }

 private:
  void Deliver(const ScriptedEvent& event);
  void Capture(size_t index);

  CVirtualClock& clock_;
  DWORD step_ = 1;
  std::vector<ScriptedEvent> events_;
  size_t nextEvent_ = 0;
  struct PendingFrame {
    DWORD time = 0;
    std::string path;
    bool taken = false;
  };
  std::vector<PendingFrame> frames_;
  std::function<void(const FrameCapture&)> frameHandler_;
  std::function<void(const ScriptedEvent&)> dialogHandler_;
  std::optional<DWORD> until_;
  bool timedOut_ = false;
  ScreenWindowState screen_;
};
