/*
 * Draws shapes and text by overwriting pixels in a picture held in memory as blue, green, red and
 * opacity bytes. Rectangles, frames, gradients and glyph blocks go through FillRect, which ends in
 * Plot like the discs and dots do, so clipping and the current opacity are applied in one place.
 * Nothing is blended: a later shape replaces the colour and opacity beneath it. The opacity
 * setting therefore affects only what is drawn after it.
 */
#include "picture-draw/Canvas.h"

#include <algorithm>

#include "picture-draw/PixelFont.h"
#include "platform/api/Random.h"

namespace {

// Works in int so that a falling channel gives a negative difference: 200 to 100 at step 1 of 4 is
// 175. last must not be 0.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int step, int last) {
  return static_cast<std::uint8_t>(from + (static_cast<int>(to) - from) * step / last);
}

}  // namespace

CCanvas::CCanvas(int width, int height) {
  picture_.width = width;
  picture_.height = height;
  picture_.bgra.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Byte 3 of each pixel is its opacity; the fill above left it at 0.
  for (std::size_t i = 3; i < picture_.bgra.size(); i += 4) picture_.bgra[i] = 255;
}

void CCanvas::ClearTransparent() {
  std::fill(picture_.bgra.begin(), picture_.bgra.end(), 0);
  picture_.hasAlpha = true;
}

void CCanvas::SetOpacity(std::uint8_t opacity) {
  opacity_ = opacity;
  // Going back to 255 does not clear the flag, since pixels drawn earlier may still be
  // translucent.
  if (opacity != 255) picture_.hasAlpha = true;
}

void CCanvas::Plot(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
  std::uint8_t* pixel = picture_.Pixel(x, y);
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
  pixel[3] = opacity_;
}

void CCanvas::FillRect(int x, int y, int width, int height, Colour colour) {
  // Clipping first keeps the loops within the picture however large the rectangle: x = -3 with
  // width 10 covers columns 0 to 6. A negative width or height draws nothing.
  const int left = std::max(x, 0), right = std::min(x + width, picture_.width);
  const int top = std::max(y, 0), bottom = std::min(y + height, picture_.height);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) Plot(column, row, colour);
}

void CCanvas::Frame(int x, int y, int width, int height, int thickness, Colour colour) {
  FillRect(x, y, width, thickness, colour);
  FillRect(x, y + height - thickness, width, thickness, colour);
  FillRect(x, y, thickness, height, colour);
  FillRect(x + width - thickness, y, thickness, height, colour);
}

void CCanvas::Gradient(int x, int y, int width, int height, Colour from, Colour to, int bands, bool vertical) {
  const int length = vertical ? height : width;
  if (length <= 0 || bands <= 0) return;
  // With no more bands than lines, the last line always lands in the last band and gets the end
  // colour exactly. A length of 10 in 4 bands gives bands of 3, 2, 3 and 2 lines.
  bands = std::min(bands, length);
  for (int i = 0; i < length; ++i) {
    const int band = i * bands / length;
    // A single band would otherwise divide by zero in Mix; it is drawn in the first colour.
    const int last = std::max(bands - 1, 1);
    const Colour c = {Mix(from.red, to.red, band, last), Mix(from.green, to.green, band, last),
                      Mix(from.blue, to.blue, band, last)};
    if (vertical) FillRect(x, y + i, width, 1, c);
    else FillRect(x + i, y, 1, height, c);
  }
}

void CCanvas::Disc(int centreX, int centreY, int radius, Colour colour) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) Plot(centreX + dx, centreY + dy, colour);
}

void CCanvas::Dots(unsigned seed, int count, int x, int y, int width, int height, Colour colour) {
  if (width <= 0 || height <= 0) return;
  SeedRandom(seed);
  for (int i = 0; i < count; ++i) {
    // Separate statements fix which random number becomes the column and which the row; as
    // arguments of one call their order would be unspecified and the dots could differ between
    // compilers.
    const int dx = NextRandom() % width;
    const int dy = NextRandom() % height;
    Plot(x + dx, y + dy, colour);
  }
}

int CCanvas::TextWidth(int scale, std::string_view text) {
  if (text.empty()) return 0;
  // Drops the spacing column after the last glyph: two characters at scale 2 take (12 - 1) * 2 =
  // 22 pixels.
  return (static_cast<int>(text.size()) * pixel_font::kAdvance - 1) * scale;
}

bool CCanvas::Text(int x, int y, int scale, Colour colour, std::string_view text) {
  for (char c : text) {
    const char* const* rows = pixel_font::Glyph(c);
    // Characters before the missing one have already been drawn.
    if (!rows) return false;
    for (int row = 0; row < pixel_font::kGlyphHeight; ++row)
      for (int column = 0; column < pixel_font::kGlyphWidth; ++column)
        if (rows[row][column] == '#') FillRect(x + column * scale, y + row * scale, scale, scale, colour);
    x += pixel_font::kAdvance * scale;
  }
  return true;
}
