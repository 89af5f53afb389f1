/*
 * Holds the state a device context draws with. Setters store a new value and return the previous
 * one, so a caller can put it back after drawing. SelectObject sorts an object by its run-time
 * type into the bitmap, brush or font slot. The slots are plain pointers, so deleting a context
 * leaves the selected objects alive.
 */
#include "platform/api/DeviceContext.h"

#include "platform/api/GdiFont.h"

HBITMAP CDeviceContext::SelectBitmap(HBITMAP bitmap) {
  HBITMAP old = bitmap_;
  bitmap_ = bitmap;
  return old;
}

HBRUSH CDeviceContext::SelectBrush(HBRUSH brush) {
  HBRUSH old = brush_;
  brush_ = brush;
  return old;
}

HFONT CDeviceContext::SelectFont(HFONT font) {
  HFONT old = font_;
  font_ = font;
  return old;
}

HDC CreateCompatibleDC(HDC) { return new CDeviceContext; }

BOOL DeleteDC(HDC dc) {
  if (dc == nullptr) return FALSE;
  delete dc;
  return TRUE;
}

// The first selection into a fresh context also returns null, because the slot was empty, so null
// alone does not mean failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  if (auto* bitmap = dynamic_cast<CGdiBitmap*>(object)) return dc->SelectBitmap(bitmap);
  if (auto* brush = dynamic_cast<CGdiBrush*>(object)) return dc->SelectBrush(brush);
  if (auto* font = dynamic_cast<CGdiFont*>(object)) return dc->SelectFont(font);
  return nullptr;
}


COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->textColor;
  // Keeping 24 bits means a stored colour can never equal CLR_INVALID: 0xFF123456 becomes
  // 0x00123456.
  dc->textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->bkColor;
  dc->bkColor = color & 0x00FFFFFF;
  return old;
}

int SetBkMode(HDC dc, int mode) {
  // An unknown mode leaves the current one in place.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}

UINT SetTextAlign(HDC dc, UINT align) {
  if (dc == nullptr) return 0xFFFFFFFF;
  UINT old = dc->textAlign;
  dc->textAlign = align;
  return old;
}

UINT GetTextAlign(HDC dc) { return dc ? dc->textAlign : 0xFFFFFFFF; }
COLORREF GetTextColor(HDC dc) { return dc ? dc->textColor : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->bkColor : CLR_INVALID; }
int GetBkMode(HDC dc) { return dc ? dc->bkMode : 0; }

int SetStretchBltMode(HDC dc, int mode) {
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = dc->stretchMode;
  dc->stretchMode = mode;
  return old;
}

int GetStretchBltMode(HDC dc) { return dc ? dc->stretchMode : 0; }
