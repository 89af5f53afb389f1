// The main window's calls into its subsystems. The system screens are
// forwarded to their manager, the message windows with their log and the
// scroll view to the screen object, the movie to its player (the sound
// objects' in GameWndSound.cpp). The property sheets are not owned by this
// window yet: each answers the way the window's forwarders answer when their
// object does not exist, so the input, commands and activation run their full
// logic and only these calls change when a subsystem arrives.
#include "graphics/LayerManager.h"
#include "graphics/MoviePlayer.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/WindowMessages.h"
#include "screens/SystemScreenManager.h"
#include "ui/message/MessageWindowSet.h"
#include "window/GameWnd.h"

// Passes the window's questions and events on to the system screens, the message windows, the
// layers, the movie player and the interpreter. The target pointer is tested first, and a missing
// target gives an idle answer such as false, 0 or null, or no action, so callers need no tests of
// their own. The message windows and their log hang on the layers: GetMessageWindows fetches the
// set anew for each call, and the pointer is not kept. The Pass functions unpack a window message
// and choose the handler by its number; a message without a case is dropped.
BOOL CGameWnd::IsAnyScreenActive() { return screens && screens->IsAnyScreenActive(); }
BOOL CGameWnd::IsScreenActive(int slot) { return screens && screens->IsScreenActive(slot); }

void CGameWnd::PassInputToScreens(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!screens) return;
  // The parameters are unpacked for mouse and keyboard alike before the switch, and each case uses
  // only the values that make sense for its message. For a key the low word of lParam is the
  // repeat count and the high word holds the key flags.
  const auto flags = static_cast<UINT>(LOWORD(static_cast<DWORD>(wParam)));
  // These macros keep the sign: a point 5 pixels left of the window arrives as -5, not as 65531.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const auto key = static_cast<UINT>(wParam);
  const auto repeat = static_cast<UINT>(LOWORD(static_cast<DWORD>(lParam)));
  const auto keyFlags = static_cast<UINT>(HIWORD(static_cast<DWORD>(lParam)));
  switch (message) {
    case WM_LBUTTONDOWN: screens->OnLButtonDown(flags, &point); break;
    case WM_LBUTTONUP: screens->OnLButtonUp(flags, &point); break;
    case WM_RBUTTONDOWN: screens->OnRButtonDown(flags, &point); break;
    case WM_RBUTTONUP: screens->OnRButtonUp(flags, &point); break;
    case WM_MBUTTONDOWN: screens->OnMButtonDown(flags, &point); break;
    case WM_MBUTTONUP: screens->OnMButtonUp(flags, &point); break;
    case WM_MOUSEMOVE: screens->OnMouseMove(flags, &point); break;
    // The wheel message carries the button flags in the low word and the signed delta in the high
    // word: 0x00780000 gives flags 0 and delta 120. Windows reports its point in screen
    // coordinates, unlike the button messages.
    case WM_MOUSEWHEEL: screens->OnMouseWheel(flags, GET_WHEEL_DELTA_WPARAM(wParam), &point); break;
    case WM_KEYDOWN: screens->OnKeyDown(key, repeat, keyFlags); break;
    case WM_KEYUP: screens->OnKeyUp(key, repeat, keyFlags); break;
    default: break;
  }
}

BOOL CGameWnd::OpenConfirm(BYTE mode, const char* text, ConfirmCallback callback, void* context) {
  if (!screens) return FALSE;
  // The mode is set first so that it is already in place when the confirmation opens.
  screens->SetScreenMode(CSystemScreenManager::kConfirm, mode);
  return screens->OpenConfirm(text, callback, context);
}

BOOL CGameWnd::PlaySystemSound(const char* name, int first, int second) {
  return screens && screens->PlaySystemSound(name, first, second);
}

bool CGameWnd::OpenSave() { return screens && screens->OpenSave(); }
bool CGameWnd::OpenLoad() { return screens && screens->OpenLoad(); }
bool CGameWnd::OpenOptions() { return screens && screens->OpenOptions(); }
bool CGameWnd::OpenTitle(int variable) { return screens && screens->OpenTitle(variable); }

void CGameWnd::SetScreenMode(int slot, int mode) {
  if (screens) screens->SetScreenMode(slot, mode);
}

void CGameWnd::SetScreenString(int slot, int stringSlot, const char* text) {
  if (screens) screens->SetScreenString(slot, stringSlot, text);
}

void CGameWnd::NotifyGameLoaded() {
  if (screens) screens->NotifyGameLoaded();
}

CSurface* CGameWnd::GetThumbnailStrip() { return screens ? screens->GetThumbnailStrip() : nullptr; }

// With no screen active the answer is yes, also when the screens do not exist. An active screen
// has to allow the toggle itself.
bool CGameWnd::CanHideMessageWindows() { return !IsAnyScreenActive() || (screens && screens->AllowsWindowToggle()); }

CMessageWindowSet* CGameWnd::GetMessageWindows() {
  return layers ? AsMessageWindowSet(layers->GetMessageWindowSet()) : nullptr;
}

int CGameWnd::GetMessageWindowState() {
  const CMessageWindowSet* set = GetMessageWindows();
  // Without a set the state is 0, which is neither the 1 nor the 2 that callers test for. OpenLog,
  // for example, still finds a state other than 1 after asking for the windows, and gives up.
  return set ? set->GetWindowsState() : 0;
}

// The point must be in screen coordinates; the mouse handlers convert it with ToScreen before they
// call. A double click has no case because RouteInput turns it into an ordinary press.
void CGameWnd::PassInputToMessageWindows(UINT message, WPARAM flags, POINT screen) {
  CMessageWindowSet* set = GetMessageWindows();
  if (!set) return;
  const auto keys = static_cast<UINT>(flags);
  switch (message) {
    case WM_LBUTTONDOWN: set->OnLButtonDown(keys, screen.x, screen.y); break;
    case WM_LBUTTONUP: set->OnLButtonUp(keys, screen.x, screen.y); break;
    case WM_MOUSEMOVE: set->OnMouseMove(keys, screen.x, screen.y); break;
    default: break;
  }
}

void CGameWnd::PassKeyToChoices(UINT vk, bool keyUp) {
  CMessageWindowSet* set = GetMessageWindows();
  if (!set) return;
  // Presses reach the choices only for the arrow keys and Enter, while OnKeyUp passes the release
  // of other keys as well, so the receiver has to look at vk.
  if (keyUp) {
    set->OnChoiceEnter(vk);
  } else {
    set->OnChoiceKey(vk);
  }
}

bool CGameWnd::IsMessageWindowSliding() {
  const CMessageWindowSet* set = GetMessageWindows();
  return set && set->IsAnySliding();
}

bool CGameWnd::IsMessageWindowWaitingForClick() {
  const CMessageWindowSet* set = GetMessageWindows();
  return set && set->IsWaitingForClick();
}

void CGameWnd::SlideShowHideAll(int hide) {
  // The request goes to each window slot in turn; hide 1 slides them out and 0 brings them back.
  if (CMessageWindowSet* set = GetMessageWindows())
    for (int n = 0; n < CMessageWindowSet::kWindowCount; ++n) set->SlideShowHide(n, hide);
}

void CGameWnd::StopMessageTyping() {
  if (CMessageWindowSet* set = GetMessageWindows()) set->AbortAll();
}

void CGameWnd::EndMessagesAndChoices() {
  if (CMessageWindowSet* set = GetMessageWindows())
    for (int n = 0; n < CMessageWindowSet::kWindowCount; ++n) {
      // Both are ended for each slot, so neither a text nor a choice of the old scenario is left
      // open when the title starts.
      set->EndMessage(n);
      set->EndChoice(n);
    }
}

DWORD CGameWnd::GetShownCharacterCount() {
  const CMessageWindowSet* set = GetMessageWindows();
  return set ? static_cast<DWORD>(set->GetShownCharCount()) : 0;
}

void CGameWnd::SetShownCharacterCount(DWORD count) {
  if (CMessageWindowSet* set = GetMessageWindows()) set->SetShownCharCount(static_cast<int>(count));
}

bool CGameWnd::LogHasContent() {
  const CMessageWindowSet* set = GetMessageWindows();
  return set && set->LogHasContent();
}

// Mode 1 opens the log at its oldest page, any other at its newest.
void CGameWnd::OpenLogInScreen(int mode) {
  if (CMessageWindowSet* set = GetMessageWindows()) set->OpenLog(mode == 1);
}

// Mouse points are screen coordinates here too. The wheel and key cases ignore the point, which is
// why LogKey can pass 0, 0.
void CGameWnd::PassInputToLog(UINT message, WPARAM wParam, POINT screen) {
  CMessageWindowSet* set = GetMessageWindows();
  if (!set) return;
  switch (message) {
    case WM_LBUTTONDOWN: set->OnLogLButtonDown(screen.x, screen.y); break;
    case WM_LBUTTONDBLCLK: set->OnLogLButtonDblClk(screen.x, screen.y); break;
    case WM_LBUTTONUP: set->OnLogLButtonUp(screen.x, screen.y); break;
    case WM_RBUTTONDOWN: set->OnLogRButtonDown(screen.x, screen.y); break;
    case WM_MOUSEMOVE: set->OnLogMouseMove(screen.x, screen.y); break;
    case WM_MOUSEWHEEL: set->OnLogMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); break;
    case WM_KEYUP: set->OnLogKey(static_cast<UINT>(wParam)); break;
    default: break;
  }
}

bool CGameWnd::IsScrollViewActive() { return layers && layers->IsScrollViewActive(); }
bool CGameWnd::IsScrollViewFinishing() { return layers && layers->scrollViewFinishing != 0; }
void CGameWnd::ArmScrollDrag(POINT point) {
  if (layers) layers->ScrollViewHitTest(point);
}
void CGameWnd::DragScrollView(WPARAM flags, POINT point) {
  if (layers) layers->ScrollViewDrag(flags, point);
}
void CGameWnd::FinishScrollView() {
  if (layers) layers->FinishScrollView();
}
void CGameWnd::ResetViewModes() {
  if (layers) layers->ResetViewModes(255);
}
void CGameWnd::StopAnimations() {
  if (!layers) return;
  CCelAnimator& animator = layers->GetAnimator();
  // The last index is inclusive, hence kCount - 1. The animations are stopped before their layers
  // are freed, so none goes on running on a freed layer.
  if (animator.AnyRunning()) animator.StopRange(1, 0, CCelAnimator::kCount - 1);
  layers->FreeAnimatedLayers();
}

// Without a player the answer is kNoMovie, so callers that test for kMovieRunning leave the movie
// alone.
BYTE CGameWnd::GetMovieState() { return movie ? static_cast<BYTE>(movie->state) : kNoMovie; }
// Stops the player only. StopRunningMovie is the call that also resets the cursor, the focus and
// the waiting instruction.
void CGameWnd::StopMovie() {
  if (movie) movie->Stop(0);
}
void CGameWnd::PauseMovie(bool pause) {
  if (!movie) return;
  if (pause)
    movie->Pause();
  else
    movie->Resume();
}
// The 0 given without a player is neither the 1 nor the 2 that OnMovieEvent acts on.
int CGameWnd::PollMovieEvents() { return movie ? movie->PollEvents() : 0; }

void CGameWnd::PauseStopwatch(bool pause) {
  if (interpreter) interpreter->PauseStopwatch(pause);
}

// The answer false keeps OnHelp from deactivating the game.
bool CGameWnd::OpenHelpViewer(const char*) { return false; }
