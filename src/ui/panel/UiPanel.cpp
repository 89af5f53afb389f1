// The panel's lifecycle: construction, reset, opening, the per-frame update
// with its state steps, and presenting the dirty rectangle.
#include "ui/panel/UiPanel.h"

#include <algorithm>

#include "graphics/Surface.h"
#include "ui/panel/PanelHost.h"

namespace {

// The panel sounds that a reset silences: the voice test, then the sound test.
constexpr int kVoiceTestSound = 5;
constexpr int kSoundTestSound = 4;

}  // namespace

CUiPanel::CUiPanel() = default;

CUiPanel::~CUiPanel() {
  // Reset leaves the strings alone, so they last from one opening to the next and are freed only
  // with the panel.
  for (auto& text : strings) text.reset();
  CUiPanel::Reset();
}

// Puts back the per-opening state: item selection, state, navigation, hit mask, layers, slides and
// test sounds. Mode, default item and item rectangles are not assigned here, so values set before
// Open survive it.
void CUiPanel::Reset() {
  hoverItem = focusItem = keyItem = lastActivatedItem = kNoItem;
  active = 0;
  state = kStateIdle;
  std::fill(std::begin(navigation), std::end(navigation), PanelNavigation{});
  hitMask.reset();
  ClearInputBytes();
  for (LayerSlot& slot : layers) EmptySlot(slot);
  ReleaseSlides();
  StopPanelSound(kVoiceTestSound);
  StopPanelSound(kSoundTestSound);
  layoutWidth = layoutY = 0;
  // An emptied name makes PlayPanelSound load the sample again; a name left behind would replay a
  // slot that StopPanelSound has just released.
  for (auto& name : soundNames) name[0] = '\0';
}

bool CUiPanel::OpenArg(int) { return Open(); }

bool CUiPanel::Open() {
  // Must come first, because Reset sets the state to idle and clears active.
  Reset();
  CPanelHost& host = PanelHost();
  savedRightClick = host.GetRightClickFlag();
  savedCursorId = host.GetCurrentCursorId();
  state = kStateOpening;
  active = 1;
  return true;
}

bool CUiPanel::Update(DWORD time, const POINT* pt) {
  now = time;
  if (pt) {
    // A cursor at rest sends no move. The handler runs before the buttons are sampled, so it still
    // sees the previous frame's held bytes.
    if (pt->x != lastCursor.x || pt->y != lastCursor.y) OnMouseMove(0, pt);
    lastCursor = *pt;
  }
  const PanelButtons buttons = PanelHost().ButtonsDown();
  leftHeld = buttons.left;
  rightHeld = buttons.right;
  middleHeld = buttons.middle;
  // Running slides hold back the state machine: a closing panel, for example, takes no closing
  // step until they have finished.
  if (slidesRunning) {
    StepSlides();
    return true;
  }
  switch (state) {
    case kStateOpening: StOpening(); return true;
    case kStateRunning: StRunning(); return true;
    case kStateClosing: StClosing(); return true;
    // StClosed resets the state to idle, yet this frame still returns true; the next Update
    // reaches the default case and returns false.
    case kStateClosed: StClosed(); return true;
    default: return false;
  }
}

bool CUiPanel::OnGameLoaded() { return true; }

// The state stays at opening here; moving on to running is left to an override.
void CUiPanel::StOpening() {
  hoverItem = focusItem = keyItem = kNoItem;
  ClearInputBytes();
}

void CUiPanel::StRunning() {}

void CUiPanel::StClosing() {}

void CUiPanel::StClosed() { Reset(); }

bool CUiPanel::Present() {
  // An area widened without the flag is not lost: it waits in dirtyRect until AddDirtyRect raises
  // the flag.
  if (!dirty) return false;
  PanelHost().RedrawNow(dirtyRect);
  ClearDirtyRect();
  return true;
}

void CUiPanel::Activate(const POINT* pt) {
  // No screen point equals (-1, -1), so the next Update given a cursor on the screen sends a move
  // even if the mouse has not stirred.
  lastCursor = POINT{-1, -1};
  ClearInputBytes();
  OnMouseMove(0, pt);
}

void CUiPanel::AddDirtyRect(int left, int top, int right, int bottom) {
  WidenDirtyRect(RECT{left, top, right, bottom});
  dirty = 1;
}

void CUiPanel::WidenDirtyRect(const RECT& rect) {
  dirtyRect.left = std::min(dirtyRect.left, rect.left);
  dirtyRect.top = std::min(dirtyRect.top, rect.top);
  dirtyRect.right = std::max(dirtyRect.right, rect.right);
  dirtyRect.bottom = std::max(dirtyRect.bottom, rect.bottom);
}

void CUiPanel::ClearDirtyRect() {
  // The inverted rectangle is the neutral start for widening: adding (10, 20, 110, 60) to it gives
  // exactly (10, 20, 110, 60).
  dirtyRect = RECT{kScreenWidth, kScreenHeight, 0, 0};
  dirty = 0;
}

void CUiPanel::ClearInputBytes() { leftHeld = rightHeld = middleHeld = keyLatch = 0; }

void CUiPanel::OnRButtonUp(UINT, const POINT*) {}
void CUiPanel::OnMButtonDown(UINT, const POINT*) {}
void CUiPanel::OnMButtonUp(UINT, const POINT*) {}
void CUiPanel::OnMouseWheel(UINT, int, const POINT*) {}
void CUiPanel::OnPageUpDown(UINT, UINT, UINT) {}
void CUiPanel::OnPageUpUp(UINT, UINT, UINT) {}
void CUiPanel::OnPageDownDown(UINT, UINT, UINT) {}
void CUiPanel::OnPageDownUp(UINT, UINT, UINT) {}
void CUiPanel::OnF4Up(UINT, UINT, UINT) {}
void CUiPanel::OnTabDown(UINT, UINT, UINT) {}
void CUiPanel::OnCtrlDown(UINT, UINT, UINT) {}
void CUiPanel::OnHomeDown(UINT, UINT, UINT) {}
void CUiPanel::OnEndDown(UINT, UINT, UINT) {}
void CUiPanel::OnUpUp(UINT, UINT, UINT) {}
void CUiPanel::OnDownUp(UINT, UINT, UINT) {}
void CUiPanel::OnLeftUp(UINT, UINT, UINT) {}
void CUiPanel::OnRightUp(UINT, UINT, UINT) {}
void CUiPanel::OnTabUp(UINT, UINT, UINT) {}
void CUiPanel::OnCtrlUp(UINT, UINT, UINT) {}
void CUiPanel::OnHomeUp(UINT, UINT, UINT) {}
void CUiPanel::OnEndUp(UINT, UINT, UINT) {}
void CUiPanel::OnCommand(int) {}
void CUiPanel::DrawNormal(int, int) {}
void CUiPanel::DrawHover(int, int) {}
void CUiPanel::DrawPressed(int, int) {}
void CUiPanel::Spare(int, int) {}
