// The mouse and keys of a message window: the frame's buttons, the press
// and release that end a page wait or finish the typing of a page, and the
// choices.
#include "platform/api/VirtualKeys.h"
#include "platform/api/WindowMessages.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/ScriptState.h"

namespace {

// Turns mouse and key events into two separate flows, picked by messageMode. In mode 2 a press
// stores the choice under the pointer in pressed, moves keep it and the highlights up to date, and
// a release on the same choice stores the result and completes the script's instruction. In other
// modes a press during a wait captures the mouse, and the release goes on with the page only if
// that capture was made. Enter follows the same path as a click, with the highlighted choice in
// place of the pointer's.
bool InsideClient(POINT pt) {
  return pt.x >= 0 && pt.x < CUiPanel::kScreenWidth && pt.y >= 0 && pt.y < CUiPanel::kScreenHeight;
}

// The right and bottom edges lie outside, so two rectangles that touch never both claim a point.
bool InsideRect(const RECT& rect, POINT pt) {
  return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

}  // namespace

void CMessageWindow::OnLButtonDown(UINT flags, POINT screen) {
  CMessageWindowHost& host = MessageHost();
  const POINT windowPoint = ToWindow(host.ScreenToClientPoint(screen));
  // The frame's buttons see the press first, in window coordinates, but not while the window
  // slides.
  if (IsShownAndVisible() && !sliding) CMessageWindowFrame::OnLButtonDown(flags, &windowPoint);
  if (messageMode == 2) {
    OnChoicePress(windowPoint);
    return;
  }
  if (!IsShownAndVisible()) return;
  if (displayState == kTyping || displayState == kBlockTyping) {
    // A click over the voice lets the voice finish: no more click waits.
    if (host.IsVoicePlaying()) clickWaitEnabled = 0;
    return;
  }
  // captured marks a press that the release may act on. A press during typing returns above
  // without it, so its release cannot end a wait that begins in between.
  if (displayState == kPageWait || displayState == kBlockWait || (displayState == kIdle && IsSkipping())) {
    host.CaptureMouse();
    captured = 1;
    host.SetMenuOpen(false);
  }
}

bool CMessageWindow::OnChoicePress(POINT windowPoint) {
  if (!IsWaitingForChoice()) return false;
  pressed = ChoiceHitTest(windowPoint);
  return true;
}

void CMessageWindow::OnLButtonUp(UINT flags, POINT screen) {
  CMessageWindowHost& host = MessageHost();
  const POINT client = host.ScreenToClientPoint(screen);
  const POINT windowPoint = ToWindow(client);
  if (IsShownAndVisible()) CUiPanel::OnLButtonUp(flags, &windowPoint);
  if (messageMode == 2) {
    OnChoiceRelease(windowPoint);
  } else if (captured) {
    // Letting go outside the client area takes the click back and the window keeps waiting. A
    // click from Enter is exempt, as the pointer may then be anywhere.
    if (!InsideClient(client) && !host.IsClickFromEnter()) {
      host.ReleaseMouse();
      captured = 0;
      return;
    }
    if (IsShownAndVisible()) {
      paced = 1;
      if (displayState == kBlockWait) {
        displayState = kBlockTyping;
        // Line waits that were still pending ask for a new page before the block is typed on.
        if (ClearLineWaits()) newPagePending = 1;
      } else if (displayState != kIdle) {
        // A press captured while skipping with no text keeps the window idle.
        ContinuePage();
      }
    }
    // Reached even if the window was hidden after the press, so the capture and the cursor are
    // given back in that case too.
    host.ClearOverrideCursor();
    host.AcknowledgeClick();
    host.ReleaseMouse();
    captured = 0;
  }
  if (IsShownAndVisible() && (displayState == kTyping || displayState == kBlockTyping)) paced = 0;
}

void CMessageWindow::OnChoiceRelease(POINT windowPoint) {
  CMessageWindowHost& host = MessageHost();
  if (!IsWaitingForChoice()) {
    host.AcknowledgeClick();
    return;
  }
  // A pressed of -1 means that no choice is held, so there is nothing to compare.
  if (pressed == -1 || host.GetMessageWindowsState() != 1) return;
  host.ReleaseMouse();
  captured = 0;
  if (pressed < itemCount) {
    // For Enter the pointer says nothing; chosen is used, which OnChoiceEnter sets to the
    // highlighted choice, while OnChoiceKey has set pressed.
    const int released = host.IsClickFromEnter() ? chosen : ChoiceHitTest(windowPoint);
    if (released == pressed) {
      chosen = pressed;
      // Only waitMode 1 stores the result. Clearing it afterwards keeps a second release from
      // completing another instruction.
      if (waitMode == 1) {
        StoreChoice(resultVariable, chosen);
        if (CScriptState* interpreter = Interpreter()) interpreter->CompleteInstruction();
        waitMode = 0;
      }
    }
  }
  pressed = -1;
}

void CMessageWindow::OnMouseMove(UINT flags, POINT screen) {
  CMessageWindowHost& host = MessageHost();
  const POINT client = host.ScreenToClientPoint(screen);
  const POINT windowPoint = ToWindow(client);
  if (IsShownAndVisible()) CUiPanel::OnMouseMove(flags, &windowPoint);
  if (messageMode != 2) {
    if (!(flags & MK_LBUTTON)) host.RestoreCursor();
    return;
  }
  OnChoiceMove(flags, windowPoint, client);
}

void CMessageWindow::OnChoiceMove(UINT flags, POINT windowPoint, POINT clientPoint) {
  CMessageWindowHost& host = MessageHost();
  host.RestoreCursor();
  // The pointer has left the window but not the client area, so the capture is returned to let
  // others receive the mouse.
  if (captured && !InsideRect(WindowRect(), clientPoint) && InsideClient(clientPoint)) {
    host.ReleaseMouse();
    captured = 0;
  }
  if (!IsWaitingForChoice()) return;
  // A drag that began off the choices must not highlight them on its way.
  if (pressed == -1 && (flags & MK_LBUTTON)) return;
  bool gained = false;
  bool lost = false;
  for (int i = 0; i < itemCount; ++i) {
    if (!choices[i].used) continue;
    const bool inside = InsideRect(choices[i].rect, windowPoint);
    // Only a changed highlight goes on, so gained and lost tell of real changes in this move.
    if (inside == (choices[i].hover != 0)) continue;
    SetChoiceHover(i, inside);
    (inside ? gained : lost) = true;
  }
  // A held press follows the pointer: pressed on choice 0 and dragged to choice 2, the release
  // picks 2.
  if (pressed != -1) pressed = ChoiceHitTest(windowPoint);
  // Moving straight from one choice to another sets both flags; gained is tested first, so the
  // capture is kept.
  if (gained) {
    host.CaptureMouse();
  } else if (lost && pressed == -1) {
    host.ReleaseMouse();
  }
}

void CMessageWindow::OnChoiceKey(UINT vk) {
  if (vk == VK_RETURN) {
    if (!IsWaitingForChoice()) return;
    for (int i = 0; i < itemCount; ++i)
      if (choices[i].hover) {
        pressed = i;
        return;
      }
    return;
  }
  // The four arrow keys have consecutive codes, left, up, right, down, so one range test covers
  // them.
  if (vk < VK_LEFT || vk > VK_DOWN) return;
  int current = -1;
  for (int i = 0; i < kChoiceCount; ++i)
    if (choices[i].hover) current = i;
  const int next = FindNearestChoice(current, vk);
  // Each slot is set, not just the old and the new one, so at most one choice stays highlighted.
  for (int i = 0; i < kChoiceCount; ++i) SetChoiceHover(i, i == next);
}

void CMessageWindow::OnChoiceEnter(UINT vk) {
  CUiPanel::OnKeyUp(vk, 0, 0);
  if (vk != VK_RETURN || messageMode != 2 || !IsWaitingForChoice()) return;
  for (int i = 0; i < itemCount; ++i)
    if (choices[i].hover) {
      chosen = i;
      return;
    }
}
