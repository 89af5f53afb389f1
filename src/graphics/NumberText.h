// The text of a number as the layer text draws it: full-width characters of
// code page 932 for Japanese (unless ASCII is asked for), ASCII otherwise,
// padded on the left to a minimum number of digits with zeros or spaces.
#pragma once

#include "platform/api/WinTypes.h"

// The longest text: a two-byte sign, 255 two-byte positions and the end byte.
constexpr int kNumberTextSize = 2 * 255 + 3;

// Writes the text and its end byte into `out` (kNumberTextSize bytes) and
// returns its length in bytes; a language outside 0 to 3 gives no text.
int FormatNumberText(LONG value, BYTE minDigits, bool zeroPad, char* out, bool ascii, int language);
