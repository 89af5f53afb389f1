// Window slides to and from the bottom edge of the screen, on game time;
// the interpreter does not step while a window slides. And the face window.
#include <algorithm>
#include <cstdlib>

#include "save/SystemSaveFile.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/ScriptState.h"

namespace {

// Moves a window vertically between its place and y 600 on game time. Starting a slide stores its
// start, end, travel and start time, sets sliding and stops the interpreter. Update then calls
// StepSlide in place of typing until the duration has passed, and the last step sets the
// interpreter running again.
constexpr LONG kBottomEdge = 600;

}  // namespace

void CMessageWindow::SelectFace(int number, bool invalidate) {
  DrawFaceWindow(number, faceOffset.x, faceOffset.y, frameImage.get(), invalidate);
}

void CMessageWindow::OpenAnimated(DWORD durationMs) {
  if (loaded && shown) return;
  EnterMessageMode();
  ClearTextSurface();
  SelectFace(0, false);
  if (loaded && !shown) {
    shown = visible = 1;
    Open();
    StOpening();
  }
  savedPosition = position;
  slideStart = POINT{position.x, kBottomEdge};
  slideEnd = position;
  // Negative travel means upwards: a window resting at y 400 gets 400 - 600 = -200.
  slideTravel = POINT{0, position.y - kBottomEdge};
  slideDuration = durationMs;
  slideStartTime = MessageHost().GameTime();
  sliding = 1;
  closeAfterSlide = 0;
  // While this is 0, SlideShowHide returns early, so an opening or closing slide cannot be
  // reversed halfway.
  slideInterruptible = 0;
  position.y = kBottomEdge;
  if (CScriptState* interpreter = Interpreter()) interpreter->SetRunning(0);
  Invalidate();
}

void CMessageWindow::CloseAnimated(DWORD durationMs) {
  if (messageMode == 0) return;
  // A window that is already hidden has nothing to slide: its message ends at once and the
  // interpreter is not stopped.
  if (loaded && shown && !visible) {
    EndMessage();
    if (active) StClosed();
    return;
  }
  savedPosition = slideStart = position;
  slideEnd = POINT{position.x, kBottomEdge};
  slideTravel = POINT{0, kBottomEdge - position.y};
  slideDuration = durationMs;
  slideStartTime = MessageHost().GameTime();
  sliding = 1;
  closeAfterSlide = 1;
  slideInterruptible = 0;
  if (CScriptState* interpreter = Interpreter()) interpreter->SetRunning(0);
  Invalidate();
}

void CMessageWindow::SlideShowHide(int hide) {
  if (sliding && !slideInterruptible) return;
  if (!loaded || !shown) return;
  const int speed = g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed);
  // A speed of 40 gives 120 ms; 100 or more gives 0, and the first StepSlide then completes the
  // slide.
  slideDuration = static_cast<DWORD>(std::max(0, (100 - speed) * 2));
  if (hide == 1 && visible) {
    if (MessageHost().HasMouseCapture()) MessageHost().ReleaseMouse();
    // Only a window at rest records its place. Recorded in mid-slide, a halfway y would become the
    // place it returns to.
    if (!sliding) savedPosition = position;
    slideStart = position;
    slideEnd = POINT{savedPosition.x, kBottomEdge};
    slideTravel = POINT{0, kBottomEdge - position.y};
    ToggleVisible(1, false);
  } else {
    slideStart = position;
    slideEnd = savedPosition;
    slideTravel = POINT{0, savedPosition.y - position.y};
    if (hide == 1 && MessageHost().HasMouseCapture()) MessageHost().ReleaseMouse();
    ToggleVisible(hide, false);
  }
  sliding = 1;
  closeAfterSlide = 0;
  slideInterruptible = 1;
  slideStartTime = MessageHost().GameTime();
  position = slideStart;
  if (CScriptState* interpreter = Interpreter()) interpreter->SetRunning(0);
  Invalidate();
}

void CMessageWindow::StepSlide() {
  if (MessageHost().IsAnyScreenActive()) return;
  // Signed, so a start time ahead of the clock gives a negative t and the step is skipped instead
  // of counting as long finished.
  const LONG t = static_cast<LONG>(MessageHost().GameTime() - slideStartTime);
  if (t < 0) return;
  const RECT before = WindowRect();
  if (static_cast<DWORD>(t) >= slideDuration) {
    // Set from the end point, not the travel, so rounding in the steps leaves no error.
    position.y = slideEnd.y;
    sliding = 0;
    if (closeAfterSlide) {
      // Must precede EndMessage, which returns without moving the window when a choice is still
      // open; the window would then stay at y 600.
      position = home;
      EndMessage();
      if (active) StClosed();
    }
    if (CScriptState* interpreter = Interpreter()) interpreter->SetRunning(1);
  } else {
    // With travel -200, duration 400 and t 100 the step is 200 * 100 / 400 = 50, so y goes from
    // 600 to 550.
    const LONG step = slideDuration == 0 ? 0 : static_cast<LONG>(std::labs(slideTravel.y) * t / static_cast<LONG>(slideDuration));
    position.y = slideTravel.y < 0 ? slideStart.y - step : slideStart.y + step;
  }
  RedrawUnion(before, WindowRect());
}
