// The frame loop of the fades and crossfades: 256 levels taken from the
// millisecond clock, one lookup table per level, and one checkerboard half of
// the work surface recomputed per frame (the odd half, where row plus column
// is odd, first; then alternating).
#pragma once

#include <array>
#include <functional>

#include "graphics/Surface.h"
#include "graphics/effects/PictureBuffer.h"

namespace level_frames {

using Table = std::array<BYTE, 256>;

// The fade from the colour component c to the picture: (c (255 - L) + i L) / 255.
Table FadeTable(BYTE colour, int level);
// The crossfade's weights of the new picture: i L / 255.
Table NewWeights(int level);

// Pixels of `half` (1 odd, 0 even) of the work surface: the fade of the
// buffer through one table per colour (blue, green, red).
void FadeHalf(CSurface& work, const CPictureBuffer& picture, const Table tables[3], int half);
// T2[OLD] + T1[NEW] per colour, T2[i] = i - T1[i]: from 24-bit buffers or
// from the 32-bit pixels of two surfaces. The fourth byte stays.
void CrossfadeHalf(CSurface& work, const CPictureBuffer& oldPicture, const CPictureBuffer& newPicture,
                   const Table& weights, int half);
void CrossfadeHalf(CSurface& work, const CSurface& from, const CSurface& to, const Table& weights, int half);

struct Loop {
  DWORD duration = 1;          // D in milliseconds, at least 1
  bool confirmEnds = true;     // a confirm press ends the loop
  // When true, no longer wait for a new level (the quit was confirmed).
  std::function<bool()> stopWaiting;
};

// Runs frames until the raw level reaches 255 or a confirm press ends it:
// each frame waits for a raw level r = min(255, elapsed x 255 / D) that
// differs from the last drawn, then draws it (draw(r, half)) and switches the
// half, which carries over between loops of one effect.
void Run(const Loop& loop, int& half, const std::function<void(int raw, int half)>& draw);

}  // namespace level_frames
