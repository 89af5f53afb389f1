// The reference table of the opcodes: each defined opcode's number, name and
// operands in the assembler's terms, as docs/scenario-source.md shows it.
#pragma once

#include <string>

// The operands of the opcode of that name in assembler terms ("b: v: text"),
// "" for none, or null when they are not listed yet.
const char* OpcodeOperands(const char* name);
// The Markdown table of every defined opcode, one row each.
std::string OpcodeReferenceTable();
