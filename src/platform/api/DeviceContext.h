// A device context: drawing state plus one pixel target. A memory device
// context draws into the bitmap selected into it; other kinds (the window's
// context drawing into the retained screen) derive from this class and
// override AcquireTarget/ReleaseTarget, so every raster operation and text
// call works on them unchanged. HDC (declared opaque with the base types)
// points to one of these.
#pragma once

#include <optional>
#include <vector>

#include "platform/api/GdiBitmap.h"
#include "platform/api/GdiBrush.h"
#include "platform/api/GdiTypes.h"

class CGdiFont;
using HFONT = CGdiFont*;

struct HDC__ {
 public:
  HDC__() = default;
  HDC__(const HDC__&) = delete;
  HDC__& operator=(const HDC__&) = delete;
  virtual ~HDC__() = default;

  // The bitmap drawing lands in, held until ReleaseTarget; null when there is
  // none. `changed` is the rectangle that was written (target coordinates),
  // empty when only read.
  virtual CGdiBitmap* AcquireTarget() { return bitmap_; }
  virtual void ReleaseTarget(const RECT& changed) { (void)changed; }

  // Where a new memory context compatible with this one gets its format.
  virtual int TargetBitsPerPixel() const { return 32; }

  HBITMAP SelectBitmap(HBITMAP bitmap);
  HBRUSH SelectBrush(HBRUSH brush);
  HFONT SelectFont(HFONT font);
  HBITMAP Bitmap() const { return bitmap_; }
  HBRUSH Brush() const { return brush_; }
  HFONT Font() const { return font_; }
  // The clip region's rectangles (target coordinates, not overlapping), or
  // null when the context draws unclipped.
  const std::vector<RECT>* ClipRects() const { return clip_ ? &*clip_ : nullptr; }
  void SetClipRects(const std::vector<RECT>* rects) {
    if (rects) clip_ = *rects;
    else clip_.reset();
  }

  COLORREF textColor = 0;            // black
  COLORREF bkColor = 0x00FFFFFF;     // white
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;

 private:
  HBITMAP bitmap_ = nullptr;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;
  std::optional<std::vector<RECT>> clip_;
};

using CDeviceContext = HDC__;

// Holds a context's target for one drawing operation.
class CTargetLock {
 public:
  explicit CTargetLock(HDC dc) : dc_(dc), bitmap_(dc ? dc->AcquireTarget() : nullptr) {}
  CTargetLock(const CTargetLock&) = delete;
  CTargetLock& operator=(const CTargetLock&) = delete;
  ~CTargetLock() {
    if (dc_ != nullptr) dc_->ReleaseTarget(changed_);
  }
  CGdiBitmap* Bitmap() const { return bitmap_; }
  void MarkChanged(const RECT& r) { changed_ = r; }

 private:
  HDC dc_;
  CGdiBitmap* bitmap_;
  RECT changed_{};
};

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a bitmap, brush or font and returns the one it replaces (of the same
// kind); null for an object of another kind or a null context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
COLORREF GetTextColor(HDC dc);
COLORREF GetBkColor(HDC dc);
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
