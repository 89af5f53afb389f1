#include "ui/message/MessageGlyphs.h"

#include "graphics/KanaByteTable.h"

namespace message_text {

namespace {

constexpr BYTE kLiteralPrefix = 0x7F;
constexpr BYTE kEscapeByte = 0x5C;
constexpr BYTE kFirstTwoByte = 0x81;
constexpr BYTE kNoEntry = 0x80;

void SetOneByte(RunGlyph& glyph, BYTE b) {
  glyph = RunGlyph{};
  glyph.bytes[0] = static_cast<char>(b);
  glyph.length = 1;
  glyph.literal = true;
}

void SetTwoBytes(RunGlyph& glyph, const BYTE* two) {
  glyph = RunGlyph{};
  glyph.bytes[0] = static_cast<char>(two[0]);
  glyph.bytes[1] = static_cast<char>(two[1]);
  glyph.length = 2;
}

// A text byte at p that may not start an escape; `used` bytes from p.
RunStep ReadPlain(const BYTE* p, int available, RunGlyph& glyph, int& used) {
  const BYTE b = p[0];
  if (b == kLiteralPrefix || b >= kFirstTwoByte) {
    if (available < 2) return RunStep::kCut;
    // A zero after a prefix or a first byte stays the run's end.
    if (p[1] == 0) {
      used = 1;
      return RunStep::kSkip;
    }
    if (b == kLiteralPrefix) {
      SetOneByte(glyph, p[1]);
    } else {
      SetTwoBytes(glyph, p);
    }
    used = 2;
    return RunStep::kGlyph;
  }
  used = 1;
  if (b == kNoEntry) return RunStep::kSkip;
  SetTwoBytes(glyph, KanaGlyph(b));
  return RunStep::kGlyph;
}

}  // namespace

RunStep ReadRunGlyph(const BYTE*& p, int& remaining, RunGlyph& glyph) {
  if (remaining <= 0) return RunStep::kCut;
  if (p[0] == 0) {
    ++p;
    --remaining;
    return RunStep::kEnd;
  }
  int used = 0;
  RunStep step;
  if (p[0] == kEscapeByte) {
    if (remaining < 2) return RunStep::kCut;
    if (p[1] == 0) {
      // A backslash before the run's zero is drawn and takes the zero along.
      SetTwoBytes(glyph, KanaGlyph(kEscapeByte));
      used = 2;
      step = RunStep::kGlyph;
    } else {
      step = ReadPlain(p + 1, remaining - 1, glyph, used);
      ++used;
    }
  } else {
    step = ReadPlain(p, remaining, glyph, used);
  }
  if (step == RunStep::kCut) return step;
  p += used;
  remaining -= used;
  return step;
}

}  // namespace message_text
