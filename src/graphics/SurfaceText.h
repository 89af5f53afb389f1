// Text on surfaces: the per-language advance rule, the text-measure mode and
// the anti-aliased drawing of one character onto a device context. The
// drawing forms themselves are operations of CSurface.
#pragma once

#include "platform/api/DeviceContext.h"
#include "platform/api/GdiFont.h"

// Advance of one character of `bytes` bytes: in English the glyph's measured
// width plus the extra pixels per character (or bytes * size / 2 in the
// text-measure mode); in the other languages (size / 2 + extra) per byte.
int GlyphAdvance(HDC dc, const char* character, int bytes, int size);
// The same with a font instead of a context; English measures each byte on
// its own and adds the extra pixels once per byte.
int GlyphAdvanceForFont(HFONT font, const char* character, int bytes, int size);
void SetCellTextMeasure(bool on);
bool CellTextMeasure();

// Draws one character at (x, y) blended with what lies under it: drawn at
// double size over a doubled copy of the area, then averaged down by 2 x 2.
// 0, or -1 when a resource cannot be made.
int DrawTextAAToDC(HDC dc, int x, int y, const char* character, int bytes);

// A font like the given one at twice its height and width (caller deletes).
HFONT MakeDoubleSizeFont(HFONT font);

// The game's text font: the current language's face and character set, the
// language table's bold or normal weight and pitch (caller deletes).
HFONT CreateGameTextFont(int height, bool bold, bool italic);
