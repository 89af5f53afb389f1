/*
 * Each new millisecond of the virtual clock arrives in OnClockMoved, which delivers the events
 * due, takes the captures due and then checks the time limit. Events go to the platform's input
 * calls or the dialog handler, captures to the frame handler. A cursor warp takes the same path as
 * a scripted move.
 */
#include "platform/headless/HeadlessWindowHost.h"

#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/Trace.h"
#include "platform/api/Window.h"

namespace {

bool InsideClient(int x, int y) {
  RECT client;
  HWND screen = GetScreenWindow();
  if (!screen || !GetClientRect(screen, &client)) return false;
  // The right and bottom edges are outside: a client 800 wide takes x from 0 to 799.
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void MoveCursorTo(int x, int y) {
  if (InsideClient(x, y)) {
    InputMouseMove(x, y);
    return;
  }
  // Outside the client the point is reported in screen coordinates; with no screen window it is
  // passed on as it stands.
  POINT p = {x, y};
  if (HWND screen = GetScreenWindow()) ClientToScreen(screen, &p);
  InputCursorOutside(p.x, p.y);
}

}  // namespace

void CHeadlessWindowHost::SetEvents(std::vector<ScriptedEvent> events) {
  // The list must be in time order, because delivery stops at the first event that is not yet due.
  events_ = std::move(events);
  nextEvent_ = 0;
}

void CHeadlessWindowHost::AddFrameCapture(DWORD time, std::string path) {
  frames_.push_back({time, std::move(path), false});
}

void CHeadlessWindowHost::ScreenWindowCreated(HWND, const std::string& title, const RECT& rect) {
  // Starting from a fresh record keeps the visibility, topmost state and cursor clip of an earlier
  // window from carrying over.
  screen_ = ScreenWindowState{};
  screen_.exists = true;
  screen_.title = title;
  screen_.x = rect.left;
  screen_.y = rect.top;
}

void CHeadlessWindowHost::MoveScreenWindow(int x, int y) {
  screen_.x = x;
  screen_.y = y;
}

void CHeadlessWindowHost::ClipCursor(const RECT* clientRect) {
  if (clientRect) screen_.cursorClip = *clientRect;
  else screen_.cursorClip.reset();
}

void CHeadlessWindowHost::WarpCursor(int clientX, int clientY) { MoveCursorTo(clientX, clientY); }

// Events go before captures, so a frame due at the same millisecond shows what they changed in it.
// With events at 40, 40 and 55 and the clock at 40, two are delivered and the third waits.
void CHeadlessWindowHost::OnClockMoved(DWORD now) {
  while (nextEvent_ < events_.size() && events_[nextEvent_].time <= now) Deliver(events_[nextEvent_++]);
  // Captures may be added in any time order, so the whole list is checked.
  for (size_t i = 0; i < frames_.size(); ++i)
    if (!frames_[i].taken && frames_[i].time <= now) Capture(i);
  // timedOut_ keeps the quit from being posted again at each later millisecond.
  if (until_ && now >= *until_ && !timedOut_) {
    timedOut_ = true;
    TraceLine("time is up");
    PostQuitMessage(0);
  }
}

void CHeadlessWindowHost::CapturePendingFrames() {
  for (size_t i = 0; i < frames_.size(); ++i)
    if (!frames_[i].taken) Capture(i);
}

void CHeadlessWindowHost::Capture(size_t index) {
  PendingFrame& frame = frames_[index];
  frame.taken = true;
  TraceLine("frame " + frame.path);
  if (frameHandler_) frameHandler_({frame.time, frame.path, CScreenFrame::Instance().Snapshot()});
}

void CHeadlessWindowHost::Deliver(const ScriptedEvent& event) {
  TraceLine("event " + event.text);
  using Kind = ScriptedEvent::Kind;
  switch (event.kind) {
    case Kind::Move: MoveCursorTo(event.x, event.y); break;
    case Kind::ButtonDown:
    case Kind::ButtonUp: InputMouseButton(event.code, event.kind == Kind::ButtonDown, event.x, event.y); break;
    case Kind::Wheel: InputMouseWheel(event.code); break;
    // Tells the input layer whether the key was already down before this press, as in an
    // auto-repeat.
    case Kind::KeyDown: InputKey(event.code, true, IsPhysicalKeyDown(event.code)); break;
    case Kind::KeyUp: InputKey(event.code, false, false); break;
    case Kind::Activate: InputActivate(event.code != 0); break;
    case Kind::Close: InputClose(); break;
    case Kind::Command: InputCommand(static_cast<UINT>(event.code)); break;
    case Kind::Dialog:
      if (dialogHandler_) dialogHandler_(event);
      break;
  }
}
