// Names of the opcodes of the scenario language, for the tools and traces.
#pragma once

// The opcode's name, or null when the opcode is undefined.
const char* GetOpcodeName(int opcode);
// The lowest opcode of that name (case ignored), or -1.
int FindOpcode(const char* name);
