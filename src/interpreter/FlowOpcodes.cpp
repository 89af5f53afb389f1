// The opcodes that move the program counter between labels, subroutines and
// scenarios, and the timer and plain waits.
#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/api/MessageBox.h"

int CScenarioInterpreter::OpJumpScenario(DWORD) {
  char name[kNameOperandSize];
  ReadName(name);
  ResetCallStacks();
  LoadScenario(name);
  CompleteInstruction();
  return 0;
}

int CScenarioInterpreter::OpCallScenario(DWORD length) {
  char name[kNameOperandSize];
  ReadName(name);
  if (!PushSubScenario(instructionStart + length)) {
    CompleteInstruction();
    return 1;
  }
  LoadScenario(name);
  CompleteInstruction();
  return 0;
}

int CScenarioInterpreter::OpReturnScenario(DWORD) {
  if (subScenarioDepth == 0 || callLevel == 0) {
    ShowScriptError(g_languageTable.noSubScenarioToReturnTo, MB_OK);
    Halt();
    CompleteInstruction();
    return 1;
  }
  const SubScenarioEntry& entry = subScenarios[--subScenarioDepth];
  --callLevel;
  if (LoadScenario(entry.name)) pc = entry.returnOffset;
  CompleteInstruction();
  return 0;
}

int CScenarioInterpreter::JumpToLabelOrContinue(WORD label, bool call, DWORD returnOffset) {
  if (call && gosubDepth >= kGosubStackSize) {
    ReportStackOverflow();
    CompleteInstruction();
    return 1;
  }
  // A label that names nothing in the loaded code makes the jump do nothing.
  DWORD target = 0;
  if (!scenario.GetLabel(label, target)) {
    CompleteInstruction();
    return 1;
  }
  if (call) gosubStack[gosubDepth++] = returnOffset;
  pc = target;
  CompleteInstruction();
  return 0;
}

int CScenarioInterpreter::OpGoto(DWORD) { return JumpToLabelOrContinue(ReadWord(), false, 0); }

int CScenarioInterpreter::OpGosub(DWORD length) {
  return JumpToLabelOrContinue(ReadWord(), true, instructionStart + length);
}

int CScenarioInterpreter::OpReturn(DWORD) {
  if (gosubDepth == 0) {
    ShowScriptError(g_languageTable.noSubroutineToReturnTo, MB_OK);
    Halt();
    CompleteInstruction();
    return 1;
  }
  pc = gosubStack[--gosubDepth];
  CompleteInstruction();
  return 0;
}

int CScenarioInterpreter::ChooseLabelFromList(DWORD length, bool call) {
  const LONG index = ReadValue();
  const BYTE count = ReadByte();
  if (index < 0 || index >= count) {
    // The instruction's length skips the list.
    CompleteInstruction();
    return 1;
  }
  pc += static_cast<DWORD>(index) * 2;
  return JumpToLabelOrContinue(ReadWord(), call, instructionStart + length);
}

int CScenarioInterpreter::OpOnGoto(DWORD length) { return ChooseLabelFromList(length, false); }

int CScenarioInterpreter::OpOnGosub(DWORD length) { return ChooseLabelFromList(length, true); }

int CScenarioInterpreter::OpNop(DWORD) {
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpTimer(DWORD) {
  const LONG milliseconds = ReadValue();
  deadline = timeGetTime() + static_cast<DWORD>(milliseconds);
  CompleteInstruction();
  return 1;
}

// Both stay pending: the poll releases the timer wait at its deadline, and
// only a completion from outside ends the plain wait.
int CScenarioInterpreter::OpWaitTimer(DWORD) { return 1; }

int CScenarioInterpreter::OpWait(DWORD) { return 1; }
