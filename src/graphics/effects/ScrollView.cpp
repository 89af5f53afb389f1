// The scroll view: a view rectangle of the screen panning across a region of
// a layer larger than the view, by time from a start point to an end point or
// by dragging with the mouse. The frame update steps the timed pan; the paint
// composes the view; its end composes the last view into the displayed layer.
#include <algorithm>
#include <cstdlib>

#include "graphics/LayerManager.h"
#include "graphics/effects/EffectHost.h"
#include "platform/api/Clock.h"
#include "platform/api/RectOps.h"
#include "platform/api/Window.h"
#include "platform/api/WindowMessages.h"

namespace {

constexpr DWORD kMaxPanStep = 200;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Clamped to [low, high]; when the bounds cross, the upper one wins.
int ClampUpperWins(int value, int low, int high) { return std::min(std::max(value, low), high); }

// Offset along one axis after `progress` of `duration`, kept so that the
// position stays inside [low, high].
int PanOffset(int start, int travel, int progress, int duration, int low, int high) {
  int offset = static_cast<int>(static_cast<long long>(travel) * progress / duration);
  if (start + offset < low) offset = low - start;
  if (start + offset > high) offset = high - start;
  return offset;
}

int Distance(POINT travel) {
  const int d = std::abs(travel.x) + std::abs(travel.y);
  return d == 0 ? 1 : d;
}

}  // namespace

void CLayerManager::TickViewMotion(DWORD now) {
  if (viewMode == kViewScroll) {
    TickScrollView(now);
  } else if (viewMode == kViewShake) {
    TickShake(now);
  }
}

BYTE CLayerManager::StartScrollView(int mode, int layer, RECT region, RECT view, POINT start, POINT end,
                                    int duration) {
  scrollViewFinishing = 0;
  scrollViewDragArmed = 0;
  scrollViewApplied = POINT{0, 0};
  if (duration == 0 || EffectHost().IsConfirmPressed()) duration = 1;
  scrollViewLayer = static_cast<BYTE>(layer & (kLayerCount - 1));
  scrollViewMode = static_cast<BYTE>(mode < 0 || mode > 5 ? 0 : mode);
  // Nothing could ever end a view without a timed pan or a right-button
  // action, and a missing layer has nothing to show.
  const CSurface* source = ExactLayer(scrollViewLayer);
  if (scrollViewMode == 5 || source == nullptr) return 0;
  const SIZE size = source->GetSize();
  scrollViewRegion = RECT{std::max<LONG>(region.left, 0), std::max<LONG>(region.top, 0),
                          std::min<LONG>(region.right, size.cx), std::min<LONG>(region.bottom, size.cy)};
  scrollViewRect = RECT{std::clamp<LONG>(view.left, 0, kScreenWidth), std::clamp<LONG>(view.top, 0, kScreenHeight),
                        std::clamp<LONG>(view.right, 0, kScreenWidth), std::clamp<LONG>(view.bottom, 0, kScreenHeight)};
  scrollViewWidth = scrollViewRect.right - scrollViewRect.left;
  scrollViewHeight = scrollViewRect.bottom - scrollViewRect.top;
  const RECT& r = scrollViewRegion;
  if (r.right - r.left <= scrollViewWidth && r.bottom - r.top <= scrollViewHeight) return 0;
  auto clampPoint = [&](POINT p) {
    return POINT{ClampUpperWins(p.x, r.left, r.right - scrollViewWidth),
                 ClampUpperWins(p.y, r.top, r.bottom - scrollViewHeight)};
  };
  scrollViewStart = clampPoint(start);
  scrollViewEnd = clampPoint(end);
  scrollViewSourceRect = RECT{scrollViewStart.x, scrollViewStart.y, scrollViewStart.x + scrollViewWidth,
                              scrollViewStart.y + scrollViewHeight};
  scrollViewTravel = POINT{scrollViewEnd.x - scrollViewStart.x, scrollViewEnd.y - scrollViewStart.y};
  scrollViewDuration = duration;
  if (scrollViewMode <= 2) viewMode = kViewScroll;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(GetScreenWindow(), &cursor);
  scrollViewLastCursor = cursor;
  MoveScrollView(0, 0, true);
  Redraw(scrollViewRect);
  scrollViewActive = 1;
  scrollViewProgress = 0;
  scrollViewLastTime = timeGetTime();
  return 1;
}

void CLayerManager::MoveScrollView(int dx, int dy, bool compose) {
  OffsetRect(&scrollViewSourceRect, dx, dy);
  if (!compose) {
    Redraw(scrollViewRect);
    return;
  }
  CSurface* displayed = CurrentLayer();
  const CSurface* view = ExactLayer(scrollViewLayer);
  if (displayed != nullptr && view != nullptr)
    displayed->Copy(POINT{scrollViewRect.left + scrollX, scrollViewRect.top + scrollY}, *view, scrollViewSourceRect);
}

// The last view stays in the displayed layer.
void CLayerManager::EndScrollView(bool complete) {
  MoveScrollView(0, 0, true);
  scrollViewActive = 0;
  Redraw(scrollViewRect);
  viewMode = kViewNone;
  if (complete) EffectHost().CompleteInstruction();
}

void CLayerManager::TickScrollView(DWORD now) {
  // A slow frame (the program inactive, say) moves the pan by 200 ms at most.
  const DWORD elapsed = std::min(now - scrollViewLastTime, kMaxPanStep);
  scrollViewLastTime = now;
  scrollViewProgress = static_cast<int>(std::min<long long>(static_cast<long long>(scrollViewProgress) + elapsed,
                                                            scrollViewDuration));
  const RECT& r = scrollViewRegion;
  const POINT offset{
      PanOffset(scrollViewStart.x, scrollViewTravel.x, scrollViewProgress, scrollViewDuration, r.left, r.right),
      PanOffset(scrollViewStart.y, scrollViewTravel.y, scrollViewProgress, scrollViewDuration, r.top, r.bottom)};
  if (offset.x != scrollViewApplied.x || offset.y != scrollViewApplied.y) {
    MoveScrollView(offset.x - scrollViewApplied.x, offset.y - scrollViewApplied.y, false);
    scrollViewApplied = offset;
  }
  const bool arrived = scrollViewStart.x + offset.x == scrollViewEnd.x && scrollViewStart.y + offset.y == scrollViewEnd.y;
  if (EffectHost().IsConfirmPressed() || arrived) EndScrollView(true);
}

void CLayerManager::FinishScrollView() {
  if (scrollViewFinishing != 0) return;
  scrollViewFinishing = 1;
  switch (scrollViewMode) {
    case 1:
    case 3: {
      const POINT current{scrollViewSourceRect.left, scrollViewSourceRect.top};
      const POINT rest{scrollViewEnd.x - current.x, scrollViewEnd.y - current.y};
      if (scrollViewMode == 1) {
        // At least 1 ms, so the next step has a duration to divide by.
        scrollViewDuration = std::max((scrollViewDuration - scrollViewProgress) / 3, 1);
      } else {
        scrollViewDuration = scrollViewDuration / Distance(scrollViewTravel) * Distance(rest);
        if (scrollViewDuration == 0) scrollViewDuration = 1;
      }
      scrollViewStart = current;
      scrollViewApplied = POINT{0, 0};
      viewMode = kViewScroll;
      scrollViewTravel = rest;
      scrollViewProgress = 0;
      scrollViewLastTime = timeGetTime();
      break;
    }
    case 2:
    case 4: EndScrollView(true); break;
    default: break;
  }
}

bool CLayerManager::ScrollViewHitTest(POINT point) {
  const bool inside = Inside(scrollViewRect, point);
  if (inside) scrollViewDragArmed = 1;
  return inside;
}

void CLayerManager::ScrollViewDrag(WPARAM flags, POINT point) {
  if ((scrollViewMode != 3 && scrollViewMode != 4) || scrollViewFinishing != 0) return;
  if (flags == MK_LBUTTON && Inside(scrollViewRect, point) && scrollViewDragArmed != 0) {
    // The picture follows the mouse, up to the region's edges.
    const RECT& r = scrollViewRegion;
    const RECT& s = scrollViewSourceRect;
    const int dx = ClampUpperWins(scrollViewLastCursor.x - point.x, r.left - s.left, r.right - s.right);
    const int dy = ClampUpperWins(scrollViewLastCursor.y - point.y, r.top - s.top, r.bottom - s.bottom);
    MoveScrollView(dx, dy, false);
  } else {
    scrollViewDragArmed = 0;
  }
  scrollViewLastCursor = point;
}

int CLayerManager::ResetViewModes(int code) {
  const bool all = code == 255;
  if (code == 1 || code == 2 || code == 3 || all) viewMode = kViewNone;
  if ((code == 2 || all) && scrollViewActive != 0) {
    scrollViewActive = 0;
    scrollViewFinishing = 0;
    Redraw(kScreenRect);
  }
  if ((code == 3 || all) && shaking != 0) {
    shaking = 0;
    shakePhase = 0;
    Redraw(kScreenRect);
  }
  return code;
}
