// Writer of cursor files: cursor and icon files of one or more bitmap images,
// and animated cursors (RIFF "ACON") whose frames are such files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/api/WinTypes.h"

struct CursorPicture {
  int width = 0;   // 1 to 256
  int height = 0;  // 1 to 256
  int hotX = 0;
  int hotY = 0;
  // 0xAARRGGBB from the top row. At depths without alpha, alpha 0 sets the
  // mask bit: with colour 0 the pixel is clear, with another colour it inverts.
  std::vector<std::uint32_t> pixels;
  // 1, 4 or 8 (a palette of the colours used), 24, or 32 (alpha kept; the
  // mask is set where alpha is 0).
  int bitCount = 32;
};

// type: 2 cursor, 1 icon. Throws std::invalid_argument for a picture the
// format cannot hold (size, depth, more colours than the palette).
std::vector<BYTE> WriteCursorFile(std::span<const CursorPicture> pictures, WORD type = 2);

struct AnimatedCursor {
  struct Step {
    std::size_t frame = 0;
    DWORD jiffies = 0;  // sixtieths of a second
  };
  std::vector<std::vector<BYTE>> frames;  // each a cursor or icon file
  std::vector<Step> steps;
  DWORD displayRate = 0;      // jiffies of every step without a rate chunk
  bool withRates = true;      // write the steps' own rates
  bool withSequence = true;   // write the frame order (else step i shows frame i)
};

std::vector<BYTE> WriteAnimatedCursor(const AnimatedCursor& cursor);
