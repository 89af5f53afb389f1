// The two-byte glyphs that the one-byte text bytes 0x00 to 0x7F of a text run
// stand for: the message windows and the layer text read the same table, and
// the tools that write game text use it to encode. The glyphs are code page
// 932 bytes: 0x20 to 0x7E the full-width forms of the ASCII characters (0x20
// the ideographic space), 0x01 to 0x1F the hiragana from "a" to "ma" in order,
// 0x00 and 0x7F the ideographic space.
#pragma once

#include "platform/api/WinTypes.h"

constexpr int kKanaByteCount = 128;

// The two bytes of the glyph for text byte b (only its low 7 bits count).
const BYTE* KanaGlyph(BYTE b);
