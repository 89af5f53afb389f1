// The main window's mouse and key handlers. Each records the key or button in
// the key-state map, then gives the event to the first taker: an open system
// screen, else the open message log, else the message windows, the scroll
// view, the click regions and the interpreter.
#include "data/AppSettings.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/Window.h"
#include "sound/SoundManager.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"
#include "window/KeyStateMap.h"

namespace {

// Turns mouse and key messages into game actions. RouteInput picks the handler, and the handlers
// keep the button flags, the highlight and the log state that later events depend on. Enter is
// played as a left click: its press and release call the left-button handlers with simulatedClick
// set, which tells them that the point is not a real pointer position. A click that no region
// selection takes ends a waited sound or a running movie through AcknowledgeClick. The log opens
// by wheel, key or command; while logOpen is set, LogTakes and LogKey claim the events that would
// otherwise reach the game.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr UINT kCommandClearWindow = 2002;
constexpr LONG kOpcodeChoiceResult = 24;
constexpr BYTE kVoiceWaited = 2;
constexpr BYTE kSlotStopped = 1;

// The right and lower edges lie outside: x 799 is in, x 800 is not. The -1, -1 of a simulated
// release is outside as well.
bool InClientArea(POINT p) { return p.x >= 0 && p.x < kClientWidth && p.y >= 0 && p.y < kClientHeight; }
// A negative result means the top bit is set, so the key is down at this moment, whatever the
// queued message says.
bool IsPhysicallyDown(int vk) { return GetAsyncKeyState(vk) < 0; }
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
bool IsArrowKey(UINT vk) { return vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN; }

}  // namespace

bool CGameWnd::RouteInput(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_LBUTTONDBLCLK:
      // Windows sends this in place of the second press of a double click. Unless the log takes
      // it, it must count as a press, or quick clicking would lose every other click.
      if (!LogTakes(message, wParam, PointOf(lParam))) OnLButtonDown(flags, PointOf(lParam));
      break;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, PointOf(lParam)); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, PointOf(lParam)); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: OnRButtonDown(flags, PointOf(lParam)); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, PointOf(lParam)); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      PassToScreensWhenActive(WM_MBUTTONDOWN, wParam, lParam);
      middleDown = 1;
      break;
    case WM_MBUTTONUP:
      PassToScreensWhenActive(message, wParam, lParam);
      middleDown = 0;
      break;
    case WM_MOUSEMOVE: OnMouseMove(wParam); break;
    case WM_MOUSEWHEEL: OnMouseWheel(wParam, lParam); break;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), lParam); break;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), lParam); break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK: OnNcMouseButton(); break;
    default: return false;
  }
  // Handled messages still get the default processing; the frame messages need it, or the window
  // could not be moved or closed by its caption.
  Default();
  return true;
}

// A screen that is active takes every event; while the application is in the
// background the event is dropped rather than passed on.
bool CGameWnd::PassToScreensWhenActive(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsAnyScreenActive()) return false;
  if (appActive) PassInputToScreens(message, wParam, lParam);
  return true;
}

void CGameWnd::RecordKey(int vk, bool down) {
  if (!g_keyStateMap) return;
  if (down)
    g_keyStateMap->KeyDown(vk);
  else
    g_keyStateMap->KeyUp(vk);
}

POINT CGameWnd::ToScreen(POINT clientPoint) const {
  ClientToScreen(GetSafeHwnd(), &clientPoint);
  return clientPoint;
}

bool CGameWnd::AreMessageWindowsHidden() { return GetMessageWindowState() == 2; }

void CGameWnd::OnLButtonDown(UINT flags, POINT point) {
  // A press made from Enter while the button is up goes no further.
  if (!IsPhysicallyDown(VK_LBUTTON)) return;
  const LPARAM lParam = PointToLParam(point.x, point.y);
  if (IsAnyScreenActive()) {
    RecordKey(VK_LBUTTON, true);
    PassToScreensWhenActive(WM_LBUTTONDOWN, flags, lParam);
  } else if (LogTakes(WM_LBUTTONDOWN, flags, point)) {
    // A press the log takes is neither recorded in the key map nor kept in leftDown, so it cannot
    // act on the game once the log closes.
    return;
  } else {
    RecordKey(VK_LBUTTON, true);
    if (!AreMessageWindowsHidden()) PassInputToMessageWindows(WM_LBUTTONDOWN, flags, ToScreen(point));
    if (IsScrollViewActive()) ArmScrollDrag(point);
  }
  // A simulated press has enterDown as its own flag and must not look like a held mouse button.
  if (!simulatedClick) leftDown = 1;
}

void CGameWnd::OnLButtonUp(UINT flags, POINT point) {
  // Recorded before anyone may take the event, so the map does not keep the button down when a
  // screen or the log returns early.
  RecordKey(VK_LBUTTON, false);
  if (PassToScreensWhenActive(WM_LBUTTONUP, flags, PointToLParam(point.x, point.y))) {
    leftDown = 0;
    return;
  }
  if (LogTakes(WM_LBUTTONUP, flags, point)) return;
  if (AreMessageWindowsHidden()) {
    // With the windows hidden a click only brings them back; it selects no region and ends no
    // wait.
    OnClearWindow();
  } else {
    PassInputToMessageWindows(WM_LBUTTONUP, flags, ToScreen(point));
    menuOpen = 0;
    // The release made from Enter arrives at -1, -1, so simulatedClick has to let it past the area
    // test.
    if (regions.regionHighlight >= 0 || simulatedClick || InClientArea(point)) {
      // A running region selection gets the click first. Otherwise it ends a sound or movie wait,
      // unless the interpreter is at the choice-result opcode.
      if (regions.regionMode != CClickRegions::kNoSelection)
        regions.FinishRegionSelect(point.x, point.y, 1);
      else if (!interpreter || interpreter->GetPendingOpcode() != kOpcodeChoiceResult)
        AcknowledgeClick();
    }
  }
  // A real click gives the highlight back to the pointer. After Enter the highlight set by the
  // arrow keys has to stay, since the pointer took no part.
  if (!simulatedClick) {
    regions.keyboardHighlight = 0;
    regions.regionHighlight = regions.RegionHitTest(point.x, point.y);
  }
  leftDown = 0;
}

void CGameWnd::OnRButtonDown(UINT flags, POINT point) {
  RecordKey(VK_RBUTTON, true);
  if (PassToScreensWhenActive(WM_RBUTTONDOWN, flags, PointToLParam(point.x, point.y))) {
    rightDown = 1;
    return;
  }
  if (LogTakes(WM_RBUTTONDOWN, flags, point)) return;
  if (InClientArea(point) && g_appSettings->rightClickHides) {
    // Posted, not called, so the toggle runs as a command of its own after this handler has
    // returned.
    PostMessage(WM_COMMAND, kCommandClearWindow);
    // A window still sliding in would be hidden half-way: the second toggle
    // makes the click act on the windows as they will be.
    if (!AreMessageWindowsHidden() && rightClickOn == 1 && IsMessageWindowSliding())
      PostMessage(WM_COMMAND, kCommandClearWindow);
  } else if (AreMessageWindowsHidden()) {
    // Hidden windows come back by right click even when the setting is off or the click lies
    // outside the picture.
    PostMessage(WM_COMMAND, kCommandClearWindow);
  }
  if (IsScrollViewActive()) FinishScrollView();
  rightDown = 1;
}

void CGameWnd::OnRButtonUp(UINT flags, POINT point) {
  RecordKey(VK_RBUTTON, false);
  // Only a selection in the cancellable mode ends by the right button, with -1 where a left click
  // passes 1.
  if (!PassToScreensWhenActive(WM_RBUTTONUP, flags, PointToLParam(point.x, point.y)) &&
      regions.regionMode == CClickRegions::kWaitingCancellable)
    regions.FinishRegionSelect(point.x, point.y, -1);
  rightDown = 0;
}

void CGameWnd::OnMouseMove(WPARAM flags) {
  if (quitConfirmed || (interpreter && interpreter->HasEnded())) return;
  // The cursor as it is now: moves queued behind a long step are stale.
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(GetSafeHwnd(), &point);
  if (PassToScreensWhenActive(WM_MOUSEMOVE, flags, PointToLParam(point.x, point.y))) return;
  if (LogTakes(WM_MOUSEMOVE, flags, point)) return;
  if (appActive) PassInputToMessageWindows(WM_MOUSEMOVE, flags, ToScreen(point));
  if (regions.regionMode != CClickRegions::kNoSelection) regions.TrackMouseHighlight(point.x, point.y);
  // Windows can send a move although the pointer stands still. Without this test such a message
  // would take the highlight away from the arrow keys.
  if (point.x != lastMouseX || point.y != lastMouseY) {
    regions.keyboardHighlight = 0;
    regions.regionHighlight = regions.RegionHitTest(point.x, point.y);
    lastMouseX = point.x;
    lastMouseY = point.y;
  }
  if (IsScrollViewActive()) DragScrollView(flags, point);
}

void CGameWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  if (PassToScreensWhenActive(WM_MOUSEWHEEL, wParam, lParam)) return;
  // The wheel message gives screen coordinates, so they are converted here; LogTakes expects
  // client coordinates and converts them back.
  POINT point = PointOf(lParam);
  ScreenToClient(GetSafeHwnd(), &point);
  if (LogTakes(WM_MOUSEWHEEL, wParam, point)) return;
  if (GET_WHEEL_DELTA_WPARAM(wParam) > 0) TryOpenLog(0);
}

void CGameWnd::OnKeyDown(UINT vk, LPARAM flags) {
  // An Enter press that was posted or sent while the key is up is no press.
  if (vk == VK_RETURN && !IsPhysicallyDown(VK_RETURN)) return;
  RecordKey(static_cast<int>(vk), true);
  if (PassToScreensWhenActive(WM_KEYDOWN, vk, flags)) return;
  switch (vk) {
    case VK_RETURN: OnEnterDown(); break;
    case VK_SHIFT:
      if (logOpen) break;
      if (interpreter) interpreter->SetShiftMode(1);
      if (GetMessageWindowState() != 1 && !menuOpen) OnClearWindow();
      break;
    case VK_CONTROL:
      // A held key repeats its press message. The test for a running Ctrl skip lets only the first
      // one start it.
      if (!logOpen && !IsMessageWindowSliding() && interpreter && !interpreter->IsCtrlSkipOn()) SetSkipMode(1);
      break;
    case VK_ESCAPE:
    case VK_SPACE:
      if (!logOpen) OnClearWindow();
      break;
    default:
      if (IsArrowKey(vk) && !logOpen) {
        // Choices and click regions are both offered the arrow key.
        PassKeyToChoices(vk, false);
        regions.MoveHighlightByKey(static_cast<int>(vk));
      }
      break;
  }
}

void CGameWnd::OnEnterDown() {
  enterDown = 1;
  // With the windows hidden, a press only sets enterDown; OnEnterUp brings the windows back.
  if (AreMessageWindowsHidden()) return;
  if (!logOpen) {
    RECT outer;
    GetWindowRect(&outer);
    simulatedClick = 1;
    // The point is half the outer size, frame included: a window of 806 by 634 gives 403, 317.
    OnLButtonDown(0, POINT{(outer.right - outer.left) / 2, (outer.bottom - outer.top) / 2});
    simulatedClick = 0;
  }
  PassKeyToChoices(VK_RETURN, false);
}

void CGameWnd::OnKeyUp(UINT vk, LPARAM flags) {
  RecordKey(static_cast<int>(vk), false);
  if (PassToScreensWhenActive(WM_KEYUP, vk, flags)) return;
  // The quick keys return before the choices and the log see them, so they also work while the log
  // is open.
  if (vk == VK_F3) return OnQuickSaveKey();
  if (vk == VK_F4) return OnQuickLoadKey();
  if (!AreMessageWindowsHidden()) PassKeyToChoices(vk, true);
  switch (vk) {
    case VK_CONTROL: SetSkipMode(-1); break;
    case VK_SHIFT:
      if (interpreter) interpreter->SetShiftMode(0);
      break;
    case VK_RETURN: OnEnterUp(); break;
    case VK_ESCAPE: regions.escReleased = 1; break;
    default: break;
  }
  // LogKey answers first, so the key that opens the log is not passed to it as well, and an open
  // log is not opened again.
  if (!LogKey(vk)) OpenLogByKey(vk);
}

void CGameWnd::OnEnterUp() {
  enterDown = 0;
  if (AreMessageWindowsHidden()) OnClearWindow();
  simulatedClick = 1;
  OnLButtonUp(0, POINT{-1, -1});
  simulatedClick = 0;
  // The click made by Enter also ends a running skip or read skip.
  if (interpreter && (interpreter->IsSkipping(false) || interpreter->IsReadSkipActive(false)))
    interpreter->StopSkipOnClick();
}

// A quick save or load never starts while a movie plays or a confirmation is
// already asking something.
void CGameWnd::OnQuickSaveKey() {
  if (!quickSaveEnabled || GetMovieState() == kMovieRunning || IsScreenActive(kConfirmScreen)) return;
  PlaySystemSound(kDecideSound, 1, -1);
  if (QuickKeysConfirm())
    OpenConfirm(kConfirmQuickSave, g_languageTable.quickSaveNotice, &QuickSaveConfirmCallback, this);
  else
    QuickSave();
}

void CGameWnd::OnQuickLoadKey() {
  if (!quickLoadEnabled || !AnyQuickSlotUsed() || GetMovieState() == kMovieRunning ||
      IsScreenActive(kConfirmScreen))
    return;
  PlaySystemSound(kDecideSound, 1, -1);
  if (QuickKeysConfirm()) {
    OpenConfirm(kConfirmQuickLoad, g_languageTable.quickLoadQuestion, &QuickLoadConfirmCallback, this);
    return;
  }
  // Both keys are switched off before the load starts, so a further F3 or F4 does nothing in the
  // meantime.
  quickLoadEnabled = 0;
  quickSaveEnabled = 0;
  QuickLoad();
}

// A click on the frame or caption: presses the game saw before do not count.
void CGameWnd::OnNcMouseButton() {
  if (interpreter) interpreter->FlushClickInput();
  else ClearLeftAndEnterDown();
}

void CGameWnd::AcknowledgeClick() {
  EndSoundWaitByClick();
  if (GetMovieState() == kMovieRunning) StopRunningMovie(true);
}

void CGameWnd::EndSoundWaitByClick() {
  CSoundManager* sound = GetSoundManager();
  if (!sound || !interpreter) return;
  bool ended = false;
  if (interpreter->GetVoiceState() != 0 && sound->IsPlaying(CSoundManager::kVoiceSlot)) {
    interpreter->SetSoundSlotState(CSoundManager::kVoiceSlot, kSlotStopped);
    sound->Stop(CSoundManager::kVoiceSlot, 0);
    // Only state 2 has an instruction waiting for the voice; completing one in another state would
    // end something unrelated. The state is therefore read before it is reset to 0.
    if (interpreter->GetVoiceState() == kVoiceWaited) interpreter->CompleteInstruction();
    interpreter->SetVoiceState(0);
    ended = true;
  }
  const int waited = interpreter->GetWaitedSeSlot();
  // Slot 0 is a valid slot, so -1 stands for no waited sound.
  if (waited >= 0 && sound->IsPlaying(waited)) {
    sound->Stop(waited, 0);
    interpreter->SetWaitedSeSlot(-1);
    interpreter->CompleteInstruction();
    ended = true;
  }
  // The cursor is touched only if this click really ended a sound.
  if (!ended || !cursors) return;
  if (IsMessageWindowWaitingForClick())
    cursors->SetOverride(0);
  else
    cursors->ClearOverride();
}

// The movie-stop steps: the window takes the screen back from the movie.
void CGameWnd::StopRunningMovie(bool completeMovieWait) {
  // Makes the call harmless when no movie is running, so ReturnToTitle and the load can make it
  // unconditionally.
  if (GetMovieState() != kMovieRunning) return;
  displayRestoreArmed = 0;
  StopMovie();
  if (cursors) cursors->ClearOverride();
  if (completeMovieWait && interpreter) interpreter->CompleteInstruction();
  SetFocus(GetSafeHwnd());
  SetActiveWindow(GetSafeHwnd());
  // Puts the full-screen window above the others again; the two flags make Windows ignore the zero
  // position and size.
  if (g_appSettings->fullScreen) SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// ---- The message log ---------------------------------------------------------

bool CGameWnd::LogTakes(UINT message, WPARAM wParam, POINT clientPoint) {
  if (!logOpen) return false;
  PassInputToLog(message, wParam, ToScreen(clientPoint));
  // True also for a message PassInputToLog has no case for: an open log lets nothing through to
  // the game.
  return true;
}

bool CGameWnd::LogKey(UINT vk) {
  if (!logOpen) return false;
  PassInputToLog(WM_KEYUP, vk, POINT{0, 0});
  return true;
}

void CGameWnd::OpenLogByKey(UINT vk) {
  if (vk == VK_PRIOR) TryOpenLog(0);
  if (vk == VK_HOME) TryOpenLog(1);
}

void CGameWnd::TryOpenLog(int mode) {
  if (logOpen || !logAllowed || !LogHasContent() || quitConfirmed || (interpreter && interpreter->HasEnded())) return;
  OpenLog(mode);
}

void CGameWnd::OpenLog(int mode) {
  if (logOpen || IsMessageWindowSliding()) return;
  logOpen = 1;
  // Remembered before the windows are moved, so CloseLog can hide them again if they were hidden.
  windowsStateBeforeLog = static_cast<BYTE>(GetMessageWindowState());
  if (GetMessageWindowState() != 1) SlideShowHideAll(0);
  // The log needs the windows in state 1. If the request did not bring them there, the flag is
  // taken back and nothing opens.
  if (GetMessageWindowState() != 1) {
    logOpen = 0;
    return;
  }
  OpenLogInScreen(mode);
}

void CGameWnd::CloseLog() {
  if (!logOpen) return;
  // Only windows hidden before the log opened are hidden again, and not while the window is being
  // destroyed.
  if (!destroying && windowsStateBeforeLog == 2) SlideShowHideAll(1);
  logOpen = 0;
}
