// Click waits: opcode 141 puts the interpreter into one of four states that
// the poll checks on every pass until a click, the voice's end, the
// auto-advance delay or skipping ends them. A click is the release of a press
// the detector saw itself, so the press that ended a message, still held when
// the wait begins, never ends the wait on its own.
#include "data/AppSettings.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "save/SystemSaveFile.h"
#include "window/CursorManager.h"

namespace {

constexpr int kMessageWindowsPutAway = 2;
constexpr WORD kJoystickButton1 = 0x10;
constexpr LONG kOpcodeWaitClick = 141;
constexpr BYTE kReadAndReadSkip = 3;
constexpr BYTE kVoiceEnded = 1;

enum ClickWaitCursor { kClickCursor = 0, kAutoCursor = 1, kSkipCursor = 2 };

enum EdgeState : WORD { kNothingSeen = 0, kPressed = 1, kPressedWithAlt = 2 };

void EnableLog() {
  if (g_appSettings) g_appSettings->logEnabled = 1;
}

bool IsDown(int vk) { return GetAsyncKeyState(vk) < 0; }

}  // namespace

// ---- Beginning a wait -------------------------------------------------------

int CScenarioInterpreter::OpWaitClick(DWORD) {
  const BYTE mode = ReadByte();
  clickWaitValue = ReadValue();
  FlushClickInput();
  if (deferredSystemCallLatch) {
    EnableLog();
    FlushClickInput();
    EndClickWait();
    return 1;
  }
  if (mode == 0) {
    ShowClickWaitCursor(kClickCursor);
    pendingOpcode = kClickOnlyWait;
    return 1;
  }
  EnableLog();
  if (IsSkipOrReadSkip()) {
    ShowClickWaitCursor(kSkipCursor);
    EndClickWait();
    return 1;
  }
  if (IsAutoMode()) {
    EnterAutoWait();
    return 1;
  }
  ShowClickWaitCursor(kClickCursor);
  buttonUpLatch = 1;
  pendingOpcode = IsVoiceOnlyDisplay() && voiceState != 0 ? kVoiceWait : kClickWait;
  return 1;
}

void CScenarioInterpreter::EnterAutoWait() {
  if (voiceState == 0) StartAutoDelay();
  ShowClickWaitCursor(kAutoCursor);
  pendingOpcode = voiceState == 0 ? kAutoWait : kVoiceWait;
  buttonUpLatch = 1;
}

void CScenarioInterpreter::FallBackToClickWait() {
  ShowClickWaitCursor(kClickCursor);
  pendingOpcode = kClickWait;
  buttonUpLatch = 1;
}

void CScenarioInterpreter::StartAutoDelay() {
  const DWORD speed = g_systemSaveFile.GetSetting(CSystemSaveFile::autoAdvanceSpeed);
  const DWORD shown = host.GetShownCharacterCount();
  const DWORD delay = speed != 0 ? ((shown / 2) * speed + 1) * 20 : 0;
  autoDelayStart = timeGetTime();
  deadline = autoDelayStart + delay;
}

// ---- The polls --------------------------------------------------------------

BOOL CScenarioInterpreter::PollClickWaitState(DWORD now) {
  // While the player has put the windows away, the click that brings them
  // back must not end the wait as well.
  if (host.GetMessageWindowState() == kMessageWindowsPutAway) {
    FlushClickInput();
    return FALSE;
  }
  switch (pendingOpcode) {
    case kClickWait: return PollClickWait();
    case kVoiceWait: return PollVoiceAutoWait();
    case kAutoWait: return PollAutoWait(now);
    default: return PollClickOnlyWait();
  }
}

BOOL CScenarioInterpreter::PollClickWait() {
  if (IsSkipOrReadSkip()) return EndWithSkipCursor();
  if (IsAutoMode()) {
    EnterAutoWait();
    return FALSE;
  }
  return ClearLatchOrEndOnClick();
}

// A fall-back to the click wait goes on with the rest of this poll, so a
// voice that has already ended still ends the wait now.
BOOL CScenarioInterpreter::PollVoiceAutoWait() {
  if (!IsAutoMode() && !IsVoiceOnlyDisplay()) FallBackToClickWait();
  if (IsSkipOrReadSkip()) return EndWithSkipCursor();
  if (ClearLatchOrEndOnClick()) return TRUE;
  if (voiceState == 0 || !host.IsSoundAvailable()) {
    EndClickWait();
    return TRUE;
  }
  if (!host.IsSoundSlotPlaying(kVoiceSlot)) {
    SetSoundSlotState(kVoiceSlot, kVoiceEnded);
    EndClickWait();
    return TRUE;
  }
  return FALSE;
}

BOOL CScenarioInterpreter::PollAutoWait(DWORD now) {
  if (!IsAutoMode()) FallBackToClickWait();
  if (IsSkipOrReadSkip()) return EndWithSkipCursor();
  if (!buttonUpLatch) {
    // The detector runs first, so its edges stay current; the deadline is
    // compared as a signed difference, which holds across the clock's wrap.
    if (DetectClickRelease() || static_cast<LONG>(now - deadline) >= 0) {
      EndClickWait();
      return TRUE;
    }
    return FALSE;
  }
  // A button held through the start postpones the deadline: the delay
  // starts over once it is up.
  if (!host.IsLeftDown()) {
    deadline = now + (deadline - autoDelayStart);
    autoDelayStart = now;
    leftButtonEdge = kNothingSeen;
    buttonUpLatch = 0;
  }
  return FALSE;
}

BOOL CScenarioInterpreter::PollClickOnlyWait() {
  if (!DetectClickRelease()) return FALSE;
  EndClickWait();
  return TRUE;
}

// A poll that clears the latch does not also look for a click.
bool CScenarioInterpreter::ClearLatchOrEndOnClick() {
  if (buttonUpLatch) {
    if (!host.IsLeftDown()) {
      leftButtonEdge = kNothingSeen;
      buttonUpLatch = 0;
    }
    return false;
  }
  if (!DetectClickRelease()) return false;
  EndClickWait();
  return true;
}

BOOL CScenarioInterpreter::EndWithSkipCursor() {
  ShowClickWaitCursor(kSkipCursor);
  EndClickWait();
  return TRUE;
}

// ---- Clicks -----------------------------------------------------------------

bool CScenarioInterpreter::DetectClickRelease() {
  bool click = false;
  const WORD button = (host.ReadJoystick() & kJoystickButton1) ? 1 : 0;
  if (button != joystickButtonBefore && button == 0) click = true;
  joystickButtonBefore = button;

  const bool enterDown = host.IsEnterDown();
  switch (enterEdge) {
    case kNothingSeen:
      if (enterDown) enterEdge = IsDown(VK_MENU) ? kPressedWithAlt : kPressed;
      break;
    case kPressed:
      if (!enterDown) click = true;
      break;
    default:
      // Alt+Enter switches the display mode; its release is no click.
      if (!enterDown) enterEdge = kNothingSeen;
      break;
  }

  const bool leftDown = host.IsLeftDown();
  if (leftButtonEdge == kNothingSeen) {
    if (leftDown) leftButtonEdge = kPressed;
  } else if (!leftDown) {
    click = true;
  }

  if (click) ClearClickEdges();
  return click;
}

void CScenarioInterpreter::ClearClickEdges() {
  leftButtonEdge = kNothingSeen;
  enterEdge = kNothingSeen;
  joystickButtonBefore = 0;
}

void CScenarioInterpreter::FlushClickInput() {
  // Reading the keys takes their "pressed since the last call" bits.
  GetAsyncKeyState(VK_LBUTTON);
  GetAsyncKeyState(VK_RBUTTON);
  GetAsyncKeyState(VK_RETURN);
  ClearClickEdges();
  host.ClearLeftAndEnterDown();
}

// ---- Ending -----------------------------------------------------------------

void CScenarioInterpreter::EndClickWait() {
  deferredSystemCallLatch = 0;
  host.DisableRightClickAndQuickSave();
  CompleteInstruction();
}

void CScenarioInterpreter::ReleaseClickWaitForSystemCall() {
  const bool clickWait = pendingOpcode >= kClickOnlyWait && pendingOpcode <= kClickWait;
  if (clickWait || pendingOpcode == kOpcodeWaitClick) CompleteInstruction();
  else deferredSystemCallLatch = 1;
}

bool CScenarioInterpreter::IsSkipOrReadSkip() const {
  return GetReadState() == kReadAndReadSkip || IsSkipping(false);
}

bool CScenarioInterpreter::IsVoiceOnlyDisplay() const {
  return g_appSettings && g_appSettings->voiceOn == 1 && g_appSettings->textOn == 0;
}

// ---- Cursors ----------------------------------------------------------------

void CScenarioInterpreter::SetClickWaitCursors(LONG click, LONG autoAdvance, LONG skip, LONG fourth) {
  clickWaitCursors = {click, autoAdvance, skip, fourth};
}

int CScenarioInterpreter::OpClickCursors(DWORD) {
  const LONG click = ReadValue();
  const LONG autoAdvance = ReadValue();
  const LONG skip = ReadValue();
  const LONG fourth = ReadValue();
  SetClickWaitCursors(click, autoAdvance, skip, fourth);
  CompleteInstruction();
  return 1;
}

void CScenarioInterpreter::ShowClickWaitCursor(int role) {
  if (CCursorManager* cursors = host.GetCursorManager()) cursors->SetDefault(clickWaitCursors[role]);
}
