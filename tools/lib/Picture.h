// A picture as the image tools handle it: blue, green, red, alpha bytes per
// pixel, rows top-down; optionally the palette indices it was read with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4
  bool hasAlpha = false;
  // Set when the source was a palette picture: one index per pixel and up to
  // 256 palette entries (blue, green, red, 0).
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> palette;

  const std::uint8_t* Pixel(int x, int y) const { return bgra.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  std::uint8_t* Pixel(int x, int y) { return bgra.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

using ByteVector = std::vector<std::uint8_t>;
