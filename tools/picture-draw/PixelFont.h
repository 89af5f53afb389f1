// A 5 x 7 pixel font of capitals, digits and a little punctuation, so pictures
// drawn by picture-draw carry text that looks the same on every machine.
#pragma once

namespace pixel_font {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kAdvance = 6;  // glyph width plus one column of spacing

// Seven rows of five characters, '#' for a set pixel; lower case maps to upper
// case; null for a character the font lacks.
const char* const* Glyph(char c);

}  // namespace pixel_font
