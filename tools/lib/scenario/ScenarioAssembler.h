// The text form of scenarios, assembled into scenario files.
//
// One instruction per line: an opcode by its name in the opcode table (or its
// number), then its operands, each written with its type:
//   b:N  byte      w:N  word      d:N  32-bit word
//   v:N  value operand: a number (signed 30 bits); v:$N variable N;
//        v:?N random number below N (keeping N's sign); v:?$N random below variable N
//   @name  label index (a word)
//   "text"  the bytes and a NUL;   t"text"  the bytes alone
// Numbers are decimal or 0x hex, optionally negative. Strings take the escapes
// \n \r \t \0 \\ \" and \xHH; other bytes pass through as written.
// "name:" at the start of a line defines a label at the next byte; ".bytes N..."
// writes raw bytes outside any instruction; ";" starts a comment.
// The length of each instruction is one byte when it fits, two bytes otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/scenario/ScenarioBuilder.h"

// The file, or nothing with `error` set to "LINE: message".
std::optional<std::vector<BYTE>> AssembleScenario(std::string_view source, const ScenarioFileOptions& options,
                                                  std::string& error);
