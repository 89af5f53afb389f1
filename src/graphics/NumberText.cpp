/*
 * Turns a number into text by laying down a row of zero characters, writing the digits over its
 * right end and, if asked, blanking the zeros that remain on the left. A table of glyphs and their
 * width lets the same steps serve one-byte and two-byte characters.
 */
#include "graphics/NumberText.h"

#include <algorithm>

#include "data/LanguageTable.h"

namespace {

struct NumberGlyphs {
  const char* minus;
  const char* zero;
  const char* space;
  int width;  // bytes per character
};

constexpr NumberGlyphs kFullWidth{"\x81\x7C", "\x82\x4F", "\x81\x40", 2};
constexpr NumberGlyphs kAscii{"-", "0", " ", 1};

int DigitCount(unsigned long long magnitude) {
  int digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

int FormatNumberText(LONG value, BYTE minDigits, bool zeroPad, char* out, bool ascii, int language) {
  out[0] = '\0';
  if (language < kLanguageJapanese || language > kLanguageChinese) return 0;
  const NumberGlyphs& glyphs = language == kLanguageJapanese && !ascii ? kFullWidth : kAscii;
  // In 64 bits the magnitude of the most negative value fits.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(value))
                                           : static_cast<unsigned long long>(value);
  const int digits = DigitCount(magnitude);
  // The sign is not counted: -42 with a minimum of 5 takes five positions after the minus.
  const int positions = std::max<int>(digits, minDigits);
  char* p = out;
  if (value < 0) p = std::copy_n(glyphs.minus, glyphs.width, p);
  char* first = p;
  for (int i = 0; i < positions; ++i) p = std::copy_n(glyphs.zero, glyphs.width, p);
  *p = '\0';
  // The digit goes into the last byte of its zero character.
  for (int i = positions - 1; i >= positions - digits; --i) {
    // Full-width digits differ only in their last byte: 0x824F plus 7 gives 0x8256, and even 9
    // causes no carry.
    first[i * glyphs.width + glyphs.width - 1] = static_cast<char>(glyphs.zero[glyphs.width - 1] + magnitude % 10);
    magnitude /= 10;
  }
  // The minus stays in front of the padding: -7 at three digits reads "-  7".
  if (!zeroPad)
    for (int i = 0; i < positions - digits; ++i) std::copy_n(glyphs.space, glyphs.width, first + i * glyphs.width);
  return static_cast<int>(p - out);
}
