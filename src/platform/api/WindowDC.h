// Device contexts of windows: they draw into the retained screen, holding its
// lock for each drawing operation, and tell the presenter what changed. Every
// window's context addresses the frame from its top-left corner.
#pragma once

#include "platform/api/DeviceContext.h"
#include "platform/api/GdiRegion.h"
#include "platform/api/Window.h"

class CWindowDC final : public HDC__ {
 public:
  explicit CWindowDC(HWND hwnd) : hwnd_(hwnd) {}
  HWND Window() const { return hwnd_; }

  CGdiBitmap* AcquireTarget() override;
  void ReleaseTarget(const RECT& changed) override;

 private:
  HWND hwnd_;
  int depth_ = 0;  // targets held (a context may be source and destination at once)
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BYTE reserved[40] = {};
};

// A context of the window (null: of the whole screen); ReleaseDC frees it.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// Takes the update rectangle into the paint record and validates it.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Moves the pixels of the window's scroll rectangle (null: the client area) by
// (dx, dy), changing only pixels inside the clip rectangle (null: the client
// area). The part of the clip rectangle that no moved pixel covers goes to
// `update` and `updateRect` when given; nothing is invalidated. Returns the
// kind of that region.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags);
