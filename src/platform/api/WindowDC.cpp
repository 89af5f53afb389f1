/*
 * Gives windows drawing contexts over the one shared screen bitmap and builds painting and
 * scrolling on them. A drawing operation brackets its access with AcquireTarget and ReleaseTarget,
 * which lock the frame and mark it changed. BeginPaint and ScrollWindowEx obtain their context
 * through GetDC, and EndPaint or ScrollWindowEx itself frees it through ReleaseDC, so a GetDC
 * needs its matching release.
 */
#include "platform/api/WindowDC.h"

#include <algorithm>

#include "platform/api/Raster.h"
#include "platform/api/ScreenFrame.h"

CGdiBitmap* CWindowDC::AcquireTarget() {
  CScreenFrame& frame = CScreenFrame::Instance();
  frame.LockPixels();
  ++depth_;
  return frame.Bitmap();
}

void CWindowDC::ReleaseTarget(const RECT& changed) {
  // A release without a held target is ignored, since unlocking here would undo a lock this
  // context does not hold.
  if (depth_ == 0) return;
  CScreenFrame& frame = CScreenFrame::Instance();
  if (changed.right > changed.left && changed.bottom > changed.top) frame.MarkChanged();
  --depth_;
  frame.UnlockPixels();
}

HDC GetDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  return new CWindowDC(hwnd);
}

int ReleaseDC(HWND, HDC dc) {
  // The cast turns away null and contexts of other kinds, so only window contexts are deleted.
  auto* windowDc = dynamic_cast<CWindowDC*>(dc);
  if (!windowDc) return 0;
  delete windowDc;
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint || !IsWindow(hwnd)) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->fErase = FALSE;
  // The update rectangle has to be read before ValidateRect clears it.
  GetUpdateRect(hwnd, &paint->rcPaint, FALSE);
  ValidateRect(hwnd, nullptr);
  paint->hdc = GetDC(hwnd);
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

namespace {

RECT CommonPart(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

}  // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT) {
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return RGN_ERROR;
  const RECT area = CommonPart(CommonPart(scroll ? *scroll : client, clip ? *clip : client), client);
  const RECT from = scroll ? *scroll : client;
  // With a 100 x 50 client area, no rectangles given and dy = -10, moved is (0, 0, 100, 40) and
  // the uncovered part is the bottom band from 40 to 50.
  const RECT moved = CommonPart(area, RECT{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy});
  if (moved.right > moved.left && moved.bottom > moved.top) {
    HDC dc = GetDC(hwnd);
    BitBlt(dc, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, dc, moved.left - dx,
           moved.top - dy, SRCCOPY);
    ReleaseDC(hwnd, dc);
  }
  CGdiRegion uncovered;
  if (area.right > area.left && area.bottom > area.top) {
    // The area minus the moved part: bands above and below it, then its sides.
    const RECT pieces[4] = {{area.left, area.top, area.right, std::max(area.top, std::min(area.bottom, moved.top))},
                            {area.left, std::min(area.bottom, std::max(area.top, moved.bottom)), area.right, area.bottom},
                            {area.left, moved.top, std::max(area.left, std::min(area.right, moved.left)), moved.bottom},
                            {std::min(area.right, std::max(area.left, moved.right)), moved.top, area.right, moved.bottom}};
    // When everything lands outside the area, moved no longer bounds a real rectangle and cannot
    // cut bands, so the whole area counts as uncovered.
    const bool nothingMoved = moved.right <= moved.left || moved.bottom <= moved.top;
    if (nothingMoved) {
      uncovered.Add(area);
    } else {
      for (const RECT& piece : pieces) uncovered.Add(piece);
    }
  }
  if (update) update->Assign(uncovered);
  if (updateRect) *updateRect = uncovered.Box();
  return uncovered.Kind();
}
