// The drawing surface of picture-draw: a picture that starts black and opaque
// and takes filled shapes, gradients, dots and pixel-font text, each clipped
// to the picture.
#pragma once

#include <cstdint>
#include <string_view>

#include "lib/Picture.h"

struct Colour {
  std::uint8_t red = 0, green = 0, blue = 0;
};

class CCanvas {
 public:
  CCanvas(int width, int height);

  const Picture& GetPicture() const { return picture_; }

  // Every pixel black with opacity 0; the picture then carries alpha.
  void ClearTransparent();
  // Opacity written with the pixels drawn from now on (255 at start).
  void SetOpacity(std::uint8_t opacity);

  void FillRect(int x, int y, int width, int height, Colour colour);
  void Frame(int x, int y, int width, int height, int thickness, Colour colour);
  // From the first colour to the second in `bands` even steps (vertical: top
  // to bottom, else left to right).
  void Gradient(int x, int y, int width, int height, Colour from, Colour to, int bands, bool vertical);
  void Disc(int centreX, int centreY, int radius, Colour colour);
  // `count` single pixels inside the rectangle, placed by the program's random
  // generator from `seed`, so the same description draws the same dots.
  void Dots(unsigned seed, int count, int x, int y, int width, int height, Colour colour);
  // Pixel-font text, each font pixel drawn as a scale x scale block; false
  // when the text holds a character the font lacks.
  bool Text(int x, int y, int scale, Colour colour, std::string_view text);
  static int TextWidth(int scale, std::string_view text);

 private:
  void Plot(int x, int y, Colour colour);

  Picture picture_;
  std::uint8_t opacity_ = 255;
};
