// The picture work of the screen save dialog: a 32-bit copy of the layer,
// the mark blended into a lower corner, and the 24-bit BMP file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Surface.h"

// A 32-bit copy, or null without a source or when the copy comes back empty.
std::unique_ptr<CSurface> CopySurface(const CSurface* surface);
// Corner 0 lower left, 1 lower right; (0, 0) without a picture or a mark.
POINT GetMarkPosition(const CSurface* picture, int corner, const CSurface* mark);
std::unique_ptr<CSurface> BlendMark(const CSurface* picture, int x, int y, const CSurface* mark, const CSurface* mask);
std::unique_ptr<CSurface> ComposeMark(const CSurface* picture, int corner, const CSurface* mark, const CSurface* mask);
// The surface's rows bottom first, as 32-bit pixels.
std::vector<BYTE> FlipRows(const CSurface& surface);
// The whole file: 54 bytes of headers and the 24-bit rows, each padded to 4 bytes.
std::vector<BYTE> EncodeBmp24(const CSurface& surface);
