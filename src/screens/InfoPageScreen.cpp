/*
 * Shows a page taller than the screen and scrolls it with a thumb. Opening loads the page picture,
 * and the opening state draws the overlays that the flags allow onto that layer, so later
 * scrolling only has to blit one finished page. Mouse, wheel and keys all change the thumb's y,
 * from which DrawView clamps the position, derives the page offset and repaints frame, page and
 * thumb. Leaving sets the closed state, and StClosed fades back to the view saved at opening.
 */
#include "screens/InfoPageScreen.h"

#include <algorithm>

#include "interpreter/ScenarioInterpreter.h"
#include "ui/panel/PanelHost.h"

namespace {

constexpr int kSnapshotSlot = 0;
constexpr int kFrameSlot = 1;
constexpr int kPageSlot = 2;
constexpr int kThumbSlot = 3;
constexpr int kComposeSlot = 5;
constexpr int kGameViewSlot = 6;
constexpr int kOverlaySlot = 9;
constexpr int kFramePart = 1;
constexpr int kPagePart = 1;
constexpr int kThumbPart = 2;
constexpr int kTransitionMs = 400;
constexpr int kEntries = 54;
// The numbering starts one above these bases: entry 1 tests flags 401 and 201, entry 54 tests 454
// and 254.
constexpr int kBothFlags = 400;
constexpr int kSeenFlags = 200;

}  // namespace

CInfoPageScreen::CInfoPageScreen() { InitialiseScroll(); }

void CInfoPageScreen::InitialiseScroll() {
  dragging = 0;
  thumb = POINT{0, 0};
  // Only top and bottom limit the thumb; its x stays at kThumbX.
  bounds = RECT{kThumbX, 0, 0, kThumbMaxY};
  pageStep = POINT{0, 150};
}

int CInfoPageScreen::PageOffset(int thumbY) {
  // Rounding to whole percent comes first, which makes the page move in steps. A thumb at 100
  // gives 22 percent and an offset of 396; at 450 it gives 100 percent and 1800.
  const int percent = thumbY * 100 / kThumbMaxY;
  return percent * kPageTravel / 100;
}

bool CInfoPageScreen::Open() {
  if (!CUiPanel::Open() || !BindLayer(kSnapshotSlot, kKindSnapshot) || !LoadLayer(kFrameSlot, "fw_bg.px1") ||
      !LoadLayer(kPageSlot, "cha_h.px1") || !LoadLayer(kThumbSlot, "ctts.px3") ||
      !CreateLayer(kGameViewSlot, kScreenWidth, kScreenHeight) ||
      !CreateLayer(kComposeSlot, kScreenWidth, kScreenHeight) || !LoadHitMask("fw_s.PXD")) {
    Reset();
    return false;
  }
  InitialiseScroll();
  return true;
}

bool CInfoPageScreen::FlagSet(int flag) {
  const CScriptState* interpreter = PanelHost().GetInterpreter();
  // Without an interpreter each flag counts as clear, so the page appears with no overlays.
  return interpreter && interpreter->TestFlag(static_cast<DWORD>(flag));
}

void CInfoPageScreen::StOpening() {
  if (!PreparePage()) {
    Reset();
    return;
  }
  DrawView(kComposeSlot);
  TransitionScreen(kComposeSlot, kTransitionMs);
  TakeOverMainWindow();
  Present();
  CUiPanel::StOpening();
  state = kStateRunning;
}

// The page as the flags reveal it now: it was loaded afresh at opening.
bool CInfoPageScreen::PreparePage() {
  // The second copy is kept for StClosed, which fades back to it.
  if (!CopyScreen(kSnapshotSlot, kComposeSlot) || !CopyScreen(kSnapshotSlot, kGameViewSlot) ||
      !BlitPart(kComposeSlot, 0, kFrameSlot, kFramePart) || !BlitPart(kComposeSlot, 0, kPageSlot, kPagePart))
    return false;
  // The first sheet uses flags 301 to 312 for parts 1 to 12, the second flags 330 to 339 for parts
  // 1 to 20 in pairs.
  return DrawEntryOverlays() && DrawSheetOverlays("cha_p1.px1", 300, 12, 1) &&
         DrawSheetOverlays("cha_p2.px1", 330, 10, 2);
}

// Entry i shows "cha_cgo" part i with flags 400 + i and 200 + i, "cha_cgt"
// with only the first and "cha_cgw" with only the second.
bool CInfoPageScreen::DrawEntryOverlays() {
  constexpr int kOnlyFirst = kOverlaySlot, kBoth = kOverlaySlot + 1, kOnlySecond = kOverlaySlot + 2;
  if (!LoadLayer(kOnlyFirst, "cha_cgt.px1") || !LoadLayer(kBoth, "cha_cgo.px1") ||
      !LoadLayer(kOnlySecond, "cha_cgw.px1"))
    return false;
  for (int i = 1; i <= kEntries; ++i) {
    const bool first = FlagSet(kBothFlags + i);
    const bool second = FlagSet(kSeenFlags + i);
    // With neither flag set nothing is drawn, and the page's own picture shows at that place.
    if (first || second) BlitPart(kPageSlot, 1, first && second ? kBoth : first ? kOnlyFirst : kOnlySecond, i);
  }
  // The slots must be free again because the sheets are loaded into the first of them next.
  for (int slot : {kOnlyFirst, kBoth, kOnlySecond}) ReleaseLayer(slot);
  return true;
}

// Flag firstFlag + k reveals the k-th group of partsPerFlag parts of the sheet.
bool CInfoPageScreen::DrawSheetOverlays(const char* sheet, int firstFlag, int count, int partsPerFlag) {
  if (!LoadLayer(kOverlaySlot, sheet)) return false;
  for (int k = 0; k < count; ++k) {
    // With one part per flag the numbering starts at firstFlag + 1, with two it starts at
    // firstFlag itself. In the second sheet flag 333 is k = 3 and reveals parts 7 and 8.
    if (!FlagSet(firstFlag + k + (partsPerFlag == 1 ? 1 : 0))) continue;
    const int firstPart = partsPerFlag == 1 ? k + 1 : 2 * k + 1;
    for (int p = 0; p < partsPerFlag; ++p) BlitPart(kPageSlot, 1, kOverlaySlot, firstPart + p);
  }
  ReleaseLayer(kOverlaySlot);
  return true;
}

void CInfoPageScreen::DrawView(int layer) {
  // Clamping here lets the callers pass positions beyond either end, such as a drag far above the
  // window.
  thumb.y = std::clamp<int>(thumb.y, bounds.top, bounds.bottom);
  BlitPart(layer, 1, kFrameSlot, kFramePart);
  PanelBlitRecord page;
  if (GetPartRecord(&page, kPageSlot, kPagePart)) {
    page.mode = 1;
    // The page is shifted upwards: a thumb at the bottom draws it at y -1800.
    BlitRecordAt(&page, layer, 0, -PageOffset(thumb.y));
  }
  PanelBlitRecord knob;
  if (GetPartRecord(&knob, kThumbSlot, kThumbPart)) {
    knob.mode = 1;
    BlitRecordAt(&knob, layer, kThumbX, thumb.y);
  }
}

void CInfoPageScreen::MoveThumbTo(int y) {
  thumb.y = y;
  DrawView(kSnapshotSlot);
  Present();
}

// A press on the thumb grips it at its middle.
void CInfoPageScreen::OnLButtonDown(UINT flags, const POINT* pt) {
  if (!AcceptsInput() || rightHeld || keyLatch || !pt) return;
  // A press elsewhere clears the flag, so only a press on the thumb can start a drag.
  dragging = HitTest(pt) == kThumb ? 1 : 0;
  if (dragging) {
    // The grip is 75 pixels below the thumb's top, so a press at y 200 puts the top at 125.
    thumb.y = pt->y - kThumbGrip;
    DrawView(kSnapshotSlot);
  }
  CUiPanel::OnLButtonDown(flags, pt);
  leftHeld = 1;
  Present();
}

void CInfoPageScreen::OnMouseMove(UINT flags, const POINT* pt) {
  if (!AcceptsInput() || rightHeld || !pt) return;
  if (leftHeld && dragging) {
    // During a drag the base handler is skipped, so the pointer may leave the thumb without ending
    // the drag.
    MoveThumbTo(pt->y - kThumbGrip);
    return;
  }
  CUiPanel::OnMouseMove(flags, pt);
  dragging = 0;
}

// The drag ends at the next move.
void CInfoPageScreen::OnLButtonUp(UINT, const POINT*) { leftHeld = 0; }

void CInfoPageScreen::OnMouseWheel(UINT, int delta, const POINT*) {
  if (!AcceptsInput() || leftHeld || rightHeld || middleHeld || keyLatch) return;
  // A negative delta scrolls down. Only its sign counts, not its size.
  MoveThumbTo(thumb.y + (delta < 0 ? kWheelStep : -kWheelStep));
}

void CInfoPageScreen::OnUpDown(UINT, UINT, UINT) { MoveThumbTo(thumb.y - kLineStep); }

void CInfoPageScreen::OnDownDown(UINT, UINT, UINT) { MoveThumbTo(thumb.y + kLineStep); }

void CInfoPageScreen::OnPageUpDown(UINT, UINT, UINT) { MoveThumbTo(thumb.y - pageStep.y); }

// From the top, one page step of 150 gives 33 percent, an offset of 594.
void CInfoPageScreen::OnPageDownDown(UINT, UINT, UINT) { MoveThumbTo(thumb.y + pageStep.y); }

void CInfoPageScreen::OnHomeDown(UINT, UINT, UINT) { MoveThumbTo(bounds.top); }

void CInfoPageScreen::OnEndDown(UINT, UINT, UINT) { MoveThumbTo(bounds.bottom); }

void CInfoPageScreen::OnRButtonDown(UINT flags, const POINT* pt) {
  if (!AcceptsInput() || leftHeld || keyLatch) return;
  CUiPanel::OnRButtonDown(flags, pt);
  Leave();
}

void CInfoPageScreen::OnEscDown(UINT, UINT, UINT) { Leave(); }

void CInfoPageScreen::Leave() {
  PlayCancelSound();
  state = kStateClosed;
  Present();
}

void CInfoPageScreen::StClosed() {
  // The fade needs the saved layer, so it runs before the base class closes the panel.
  TransitionScreen(kGameViewSlot, kTransitionMs);
  Present();
  AllowWindowToggle();
  RestoreMainWindow();
  CUiPanel::StClosed();
}

// The thumb looks the same in every look; the other items draw nothing.
void CInfoPageScreen::DrawItem(int, int item) {
  // The thumb cannot be redrawn alone, since it lies over the frame and the page; the whole view
  // is repainted.
  if (item == kThumb) DrawView(kSnapshotSlot);
}

void CInfoPageScreen::DrawNormal(int item, int) { DrawItem(0, item); }

void CInfoPageScreen::DrawHover(int item, int) { DrawItem(1, item); }

void CInfoPageScreen::DrawPressed(int item, int) { DrawItem(2, item); }
