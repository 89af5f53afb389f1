// The flag opcodes: sizing the table, setting, filling and moving flags, the
// conditional jumps on one flag and on the condition patterns.
#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"

// Every operand has been read by the time this runs. On a true condition JumpToLabelOrContinue
// completes the instruction itself, so CompleteInstruction here belongs to the false path only;
// calling it before the test would complete a taken jump twice. The result is 0 after a jump and 1
// when execution goes on, which includes a label that is not found.
int CScenarioInterpreter::JumpIf(bool condition, WORD label) {
  if (condition) return JumpToLabelOrContinue(label, false, 0);
  CompleteInstruction();
  return 1;
}

void CScenarioInterpreter::HaltWith(const char* text) {
  ShowScriptError(text, MB_OK);
  Halt();
}

int CScenarioInterpreter::OpFlagAlloc(DWORD) {
  // The sum is unsigned 32-bit, so an operand of 65535 gives 65536 flags instead of wrapping to 0.
  const DWORD count = ReadWord() + 1u;
  if (!flags || !flags->Resize(count)) HaltWith(g_languageTable.flagsNotAllocated);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpFlagOp(DWORD) {
  const WORD index = ReadWord();
  const BYTE op = ReadByte();
  if (flags) flags->Apply(index, op);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpFlagFill(DWORD) {
  const WORD first = ReadWord();
  const WORD last = ReadWord();
  const BYTE op = ReadByte();
  if (flags) flags->ApplyRange(first, last, op);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpIfFlag(DWORD) {
  const WORD index = ReadWord();
  return JumpIf(TestFlag(index), ReadWord());
}

int CScenarioInterpreter::OpIfNotFlag(DWORD) {
  const WORD index = ReadWord();
  return JumpIf(!TestFlag(index), ReadWord());
}

int CScenarioInterpreter::OpFlagMove(DWORD) {
  const WORD source = ReadWord();
  const WORD destination = ReadWord();
  const WORD count = ReadWord();
  if (flags) flags->MoveBlock(source, destination, count);
  CompleteInstruction();
  return 1;
}

// The pattern is the rest of the instruction.
int CScenarioInterpreter::OpPattern(DWORD length) {
  const BYTE slot = ReadByte();
  const DWORD end = instructionStart + length;
  // When the slot byte already reaches the end, the length is 0, because the unsigned subtraction
  // would wrap. With a start of 100, length 10 and pc at 103, seven bytes are passed.
  if (flags) flags->SetPattern(slot, CurrentBytes(), pc < end ? end - pc : 0);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpIfPattern(DWORD) {
  const BYTE slot = ReadByte();
  return JumpIf(flags && flags->EvaluatePattern(slot, 0), ReadWord());
}

int CScenarioInterpreter::OpIfPatternMode(DWORD) {
  const BYTE slot = ReadByte();
  const BYTE mode = ReadByte();
  return JumpIf(flags && flags->EvaluatePattern(slot, mode), ReadWord());
}
