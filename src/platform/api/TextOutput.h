// Text output through the font selected into a device context. Strings are
// bytes in the code page of the font's character set (932, 949, 950, or 1252
// for the others); glyphs are drawn in the text colour, on a background box in
// the background colour when the background mode is OPAQUE.
#pragma once

#include "platform/api/DeviceContext.h"
#include "platform/api/GdiFont.h"

struct TEXTMETRICA {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BRUSH = 2;

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
// Width: the sum of the glyphs' advances; height: the font's cell height.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// For fonts only: copies the font's LOGFONTA; returns the bytes copied.
int GetObjectA(HGDIOBJ object, int size, void* out);
