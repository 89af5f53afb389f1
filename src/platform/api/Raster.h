// Raster operations between device contexts and the DIB transfer calls.
// Supported operations: SRCCOPY, SRCAND, SRCPAINT, PATCOPY, PATINVERT and
// BLACKNESS; any other code fails. Stretching honours the destination's
// stretch mode: HALFTONE averages the covered source area (on direct-colour
// targets), every other mode samples the nearest source pixel. BitBlt and
// PatBlt keep to the destination context's clip region (GdiRegion.h).
#pragma once

#include "platform/api/DeviceContext.h"

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Copies rows of a caller's DIB (bits described by info) to the context.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Reads rows of a bitmap into the caller's format (24 or 32 bits, or the
// bitmap's own depth); with bits null it only fills the header.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
// Drawing is never batched; this only keeps the callers' order of calls.
BOOL GdiFlush();
