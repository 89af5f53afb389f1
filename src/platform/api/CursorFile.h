// Cursor files as the desktop loads them: a cursor or icon file (one or more
// bitmap images, of which the one nearest the 32 x 32 system size is used) or
// an animated cursor (a RIFF "ACON" file of such images with a frame order and
// per-step rates). The reader takes the whole file in memory and does no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/api/WinTypes.h"

struct CursorFrame {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  // width x height pixels from the top row, 0xAARRGGBB with straight alpha.
  // Pixels that invert the screen come out opaque black.
  std::vector<std::uint32_t> pixels;
};

struct CursorImage {
  struct Step {
    std::size_t frame = 0;  // index into frames
    DWORD milliseconds = 0;
  };
  std::vector<CursorFrame> frames;
  // The animation: at least one step; a still cursor has one step of 0 ms.
  std::vector<Step> steps;
};

namespace cursor_file {
constexpr WORD kIconType = 1;
constexpr WORD kCursorType = 2;
// Bytes of one directory entry and of the directory's header.
constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kBitmapHeader = 40;
// Animated cursors: flag bits of the "anih" header, and its rates' unit.
constexpr DWORD kAniFramesAreIcons = 1;
constexpr DWORD kAniHasSequence = 2;
constexpr DWORD kJiffiesPerSecond = 60;
}  // namespace cursor_file

// Null when the bytes are no cursor, icon or animated cursor this reader knows
// (compressed or PNG images, depths other than 1, 4, 8, 24 and 32 bits), or
// when any part of them lies outside the file.
std::optional<CursorImage> ReadCursorFile(std::span<const BYTE> file);
