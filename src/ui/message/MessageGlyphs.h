// Reading the glyphs of a text run of the message byte code: 0x7F before a
// one-byte character, two-byte characters from 0x81, the backslash escape,
// and the kana byte table for the other bytes. The run ends at a zero byte.
#pragma once

#include "platform/api/WinTypes.h"

namespace message_text {

struct RunGlyph {
  char bytes[3] = {};  // zero-terminated
  int length = 0;
  bool literal = false;  // a 0x7F-prefixed one-byte character
  bool IsSpace() const { return literal && bytes[0] == ' '; }
};

enum class RunStep {
  kGlyph,  // a glyph was read
  kEnd,    // the run's zero byte was read
  kSkip,   // a byte without a glyph was read
  kCut,    // the message ends inside the run
};

// Reads one step at p, never past `remaining` bytes; moves both on.
RunStep ReadRunGlyph(const BYTE*& p, int& remaining, RunGlyph& glyph);

}  // namespace message_text
