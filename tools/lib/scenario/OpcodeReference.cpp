/*
 * Joins the program's own opcode table with a list of operand texts kept here and prints the
 * result as Markdown. The two are matched by name, so the order of the list has no effect on the
 * output, which follows the opcode numbers.
 */
#include "lib/scenario/OpcodeReference.h"

#include <cstring>

#include "interpreter/OpcodeTable.h"

namespace {
// The operands each handler reads, in order: b: byte, w: word, d: 32-bit
// word, v: value, @ label, text a "..." string (0-terminated), bytes a t"..."
// string (no terminator).
struct Operands {
  const char* name;
  const char* operands;
};
// An opcode without a row here is shown as "(not listed yet)". A row whose name the opcode table
// lacks never shows up.
constexpr Operands kOperands[] = {
    {"END", ""},
    {"CALLSCN", "text"},
    {"RETSCN", ""},
    {"GOTO", "@"},
    {"GOSUB", "@"},
    {"RETURN", ""},
    {"ADDCHOICE", "b: b: v: v: v: v: text"},
    {"BEGINCHOICE", "b: v: b:"},
    {"ENDCHOICE", "b:"},
    {"CHOICERESULT", "b: w: b:"},
    {"MOVEWIN", "b: v: v: v: v: b:"},
    {"WINIMAGES", "b: b: text text text"},
    {"WINOPEN", "b:"},
    {"WINCLOSE", "b:"},
    {"MSG", "b: text"},
    {"FLAGOP", "w: b:"},
    {"LET", "w: v:"},
    {"INC", "w:"},
    {"CALC", "w: b: v: b: v: b:"},
    {"IF", "v: b: v: b: @"},
    {"SHOWLAYER", "v: v: v:"},
    {"LOADPIC", "v: text"},
    {"TRANS", "b: v: v: v: v: v: v: v: v:"},
    {"DRAWTEXT", "v: v: v: b: b: b: b: b: w: b: b: b: b: bytes b:"},
    {"ANIMPLAY", "b: v: v:"},
    {"ANIMLOAD", "v: text"},
    {"ANIMSTART", "v: v: v: v:"},
    {"ANIMUNLOAD", ""},
    {"BGM", "text b:"},
    {"BGMSTOP", ""},
    {"SELOAD", "text v:"},
    {"SEPLAY", "v: v:"},
    {"VOICEPLAY", "b:"},
    {"VOICE", "text"},
    {"REGION", "b: v: v: v: v: b: w: b: b: b:"},
    {"WAITREGION", "w: w: b: b:"},
    {"WAITCLICK", "b: v:"},
    {"TIMER", "v:"},
    {"WAITTIMER", ""},
};
}  // namespace

const char* OpcodeOperands(const char* name) {
  // The comparison is exact, including case, and `name` must not be null.
  for (const Operands& entry : kOperands)
    if (std::strcmp(entry.name, name) == 0) return entry.operands;
  return nullptr;
}

std::string OpcodeReferenceTable() {
  std::string table = "| Number | Name | Operands |\n|---:|---|---|\n";
  // Goes through each value a one-byte opcode can have and skips numbers without a name.
  for (int op = 0; op < 256; ++op) {
    const char* name = GetOpcodeName(op);
    if (!name) continue;
    const char* operands = OpcodeOperands(name);
    // Null and "" mean different things: RETURN has a row with empty text and shows "(none)",
    // while a missing row gives null.
    std::string cell = !operands ? "(not listed yet)" : *operands ? operands : "(none)";
    table += "| " + std::to_string(op) + " | " + name + " | " + cell + " |\n";
  }
  return table;
}
