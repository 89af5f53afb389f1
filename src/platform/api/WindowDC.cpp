#include "platform/api/WindowDC.h"

#include "platform/api/ScreenFrame.h"

CGdiBitmap* CWindowDC::AcquireTarget() {
  CScreenFrame& frame = CScreenFrame::Instance();
  frame.LockPixels();
  ++depth_;
  return frame.Bitmap();
}

void CWindowDC::ReleaseTarget(const RECT& changed) {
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
  auto* windowDc = dynamic_cast<CWindowDC*>(dc);
  if (!windowDc) return 0;
  delete windowDc;
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint || !IsWindow(hwnd)) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->fErase = FALSE;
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
