/*
 * Steps a scenario's bytecode through a poll and step cycle built around pendingOpcode. PollWait
 * tells whether the script may go on, ending a timer wait that is due and loading the start
 * scenario on the first pass. Step then fetches one instruction, which makes its opcode the
 * pending one, and dispatches it through opcodeTable. Nothing more is fetched until
 * CompleteInstruction sets pendingOpcode back to kPendingNone. The mode accessors at the end keep
 * the skip modes, which share readSkipState, consistent with one another.
 */
#include "interpreter/ScenarioInterpreter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioSource.h"
#include "platform/api/Event.h"
#include "platform/api/MessageBox.h"
#include "platform/api/Trace.h"

namespace {
// The buffer a fresh interpreter holds before its first load.
constexpr DWORD kInitialBufferSize = 262144;

constexpr LONG kOpcodeEnd = 0;
constexpr LONG kOpcodeSystemOption = 55;
// Counts the whole instruction, header included.
constexpr DWORD kSystemOptionMinLength = 10;
constexpr LONG kOpcodeWaitTimer = 242;

constexpr BYTE kReadBefore = 1;   // the current message has been read before
constexpr BYTE kReadSkipOn = 2;   // skipping of read messages is on
}  // namespace

CScenarioInterpreter::CScenarioInterpreter(CScenarioHost& host, std::unique_ptr<CScenarioSource> scenarioSet,
                                           const char* scenarioBase, const char* startScenario)
    : host(host), scenarioSet(std::move(scenarioSet)), startScenario(startScenario ? startScenario : "") {
  persistentFlagCount = ReadPersistentFlagCount() & 0xFFFF;
  persistentVariableCount = ReadPersistentVariableCount() & 0xFFFF;
  // IsReady tests for a non-empty buffer, so this makes the interpreter ready until the failure
  // branch below releases it again.
  scenario.Reset(kInitialBufferSize);
  variables = std::make_unique<CVariableTable>();
  flags = std::make_unique<CFlagTable>();
  readMarks = std::make_unique<CBitArray>();
  messageFlags = std::make_unique<CFlagTable>();
  // The member is meant here: the parameter of the same name has been moved from and is null.
  if (!this->scenarioSet || !this->scenarioSet->HasArchive()) {
    const std::string format = LoadTableString(kStringConnectedFileUnusable);
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), scenarioBase ? scenarioBase : "");
    host.ShowMessageBox(text, MB_OK);
    Halt();
    scenario.Release();
    variables.reset();
    flags.reset();
    readMarks.reset();
    messageFlags.reset();
    this->scenarioSet.reset();
  }
}

// Defined here because destroying scenarioSet needs the complete CScenarioSource, which the header
// only declares.
CScenarioInterpreter::~CScenarioInterpreter() { messageFlagsEnabled = 0; }

// ---- The wait protocol ------------------------------------------------------

BOOL CScenarioInterpreter::PollWait(DWORD now) {
  timeNow = now;
  if (host.IsSystemScreenOpen()) return FALSE;
  // Opcodes above the timer wait end only through CompleteInstruction; the final return gives the
  // same answer for those below it.
  if (pendingOpcode > kOpcodeWaitTimer) return FALSE;
  if (pendingOpcode == kOpcodeWaitTimer) {
    // Compared as a signed difference, so a deadline across the clock's wrap still holds.
    if (static_cast<LONG>(now - deadline) < 0) return FALSE;
    CompleteInstruction();
    return TRUE;
  }
  if (pendingOpcode >= kClickOnlyWait && pendingOpcode <= kClickWait) return PollClickWaitState(now);
  if (pendingOpcode == kPendingStart) {
    LoadScenario(startScenario.c_str());
    pendingOpcode = kPendingNone;
    host.NotifyGameLoaded();
    return TRUE;
  }
  return pendingOpcode == kPendingNone;
}

DWORD CScenarioInterpreter::MillisecondsUntilDue(DWORD now) const {
  if (halted || !running || host.IsSystemScreenOpen() || host.IsMessageLogOpen()) return INFINITE;
  if (pendingOpcode == kPendingNone || pendingOpcode == kPendingStart) return 0;
  // The signed difference turns an overdue deadline into 0: deadline 1000 at now 1016 gives -16,
  // not a huge unsigned wait.
  if (pendingOpcode == kOpcodeWaitTimer) return static_cast<DWORD>(std::max<LONG>(static_cast<LONG>(deadline - now), 0));
  return INFINITE;
}

// FALSE means the script refused, ended or halted; a pass that merely has to wait returns TRUE.
BOOL CScenarioInterpreter::Step() {
  if (halted) return FALSE;
  if (pendingOpcode != kPendingNone || host.IsMessageLogOpen() || host.IsSystemScreenOpen() || !running)
    return TRUE;
  // A deferred call runs between instructions, before the next fetch, and uses up this pass.
  if (deferredCall == 1) {
    CallSubScenarioDeferred(deferredCallName);
    deferredCall = 0;
    return TRUE;
  }

  DWORD length = 0;
  if (!FetchInstruction(length)) {
    Refuse();
    return FALSE;
  }
  positionSet = 0;
  if (TraceEnabled()) TraceInstruction();

  const LONG opcode = pendingOpcode;
  if (opcode == kOpcodeEnd) {
    // The opcode stays pending, so later passes fetch nothing beyond the end.
    ended = 1;
    return FALSE;
  }
  if (opcode == kOpcodeSystemOption && length < kSystemOptionMinLength) {
    ShowScriptError(g_languageTable.scenarioRefused, MB_ICONSTOP);
    ended = 1;
    return FALSE;
  }
  const OpcodeHandler handler = opcodeTable[opcode].handler;
  if (!handler) {
    // An opcode without a handler is skipped by its length.
    CompleteInstruction();
  } else if ((this->*handler)(length) == 0) {
    return TRUE;
  }
  // Counted from the start, so operands the handler left unread are skipped too: start 100 and
  // length 5 give 105, wherever reading stopped.
  if (!positionSet) pc = instructionStart + length;
  return TRUE;
}

bool CScenarioInterpreter::FetchInstruction(DWORD& length) {
  // An instruction must lie inside the code: a length below its own header
  // would run the same instruction forever, one past the end would read
  // beyond the scenario.
  const DWORD codeSize = scenario.CodeSize();
  const BYTE* code = scenario.Code();
  const DWORD start = pc;
  // Subtracting from codeSize, once start is known to be below it, cannot wrap as start + 2 could.
  if (start >= codeSize || codeSize - start < 2) return false;
  DWORD headerSize = 2;
  length = code[start + 1];
  if (length & 0x80) {
    if (codeSize - start < 3) return false;
    headerSize = 3;
    // The top bit marks a two-byte length, high part first: 0x81 0x05 gives (1 << 8) | 5 = 261,
    // and the header grows to 3 bytes.
    length = ((length & 0x7F) << 8) | code[start + 2];
  }
  if (length < headerSize || length > codeSize - start) return false;
  // State changes only after every check, so a failed fetch leaves the program counter and the
  // pending opcode alone.
  instructionStart = start;
  // A byte gives 0 to 255, which fits the table and cannot collide with the negative pending
  // values.
  pendingOpcode = code[start];
  pc = start + headerSize;
  return true;
}

void CScenarioInterpreter::TraceInstruction() const {
  const char* name = opcodeTable[pendingOpcode].name;
  const unsigned offset = instructionStart;
  char line[64];
  if (name)
    std::snprintf(line, sizeof line, "step %s %u %s", scenarioName, offset, name);
  else
    std::snprintf(line, sizeof line, "step %s %u opcode %ld", scenarioName, offset, static_cast<long>(pendingOpcode));
  TraceLine(line);
}

void CScenarioInterpreter::Refuse() {
  ShowScriptError(g_languageTable.scenarioRefused, MB_ICONSTOP);
  Halt();
}

void CScenarioInterpreter::ShowScriptError(const char* text, UINT type) {
  host.ShowMessageBox(text ? text : "", type);
}

// ---- Mode accessors -----------------------------------------------------------

void CScenarioInterpreter::SetSkipMode(BYTE on) {
  skipMode = on;
  // Skip mode and read skipping exclude each other; SetReadState does the reverse.
  if (on == 1) readSkipState &= static_cast<BYTE>(~kReadSkipOn);
}

void CScenarioInterpreter::StopSkipOnClick() {
  if (!host.ClickEndsSkip()) return;
  skipMode = 0;
  readSkipState &= static_cast<BYTE>(~kReadSkipOn);
}

void CScenarioInterpreter::SetCtrlSkip(BYTE on) {
  ctrlSkip = on;
  if (on == 1)
    readSkipState &= static_cast<BYTE>(~kReadSkipOn);
  else
    skipMode = 0;
}

bool CScenarioInterpreter::IsReadSkipActive(bool strict) const {
  if (readSkipState == (kReadBefore | kReadSkipOn)) return true;
  // Shift mode counts as read skipping for a message read before, unless the caller is strict or
  // Ctrl skipping is on.
  return !strict && shiftMode && !ctrlSkip && (readSkipState & kReadBefore);
}

// Changes only the skipping bit; kReadBefore keeps its value.
void CScenarioInterpreter::SetMessageRead(bool read) {
  if (read)
    readSkipState |= kReadSkipOn;
  else
    readSkipState &= static_cast<BYTE>(~kReadSkipOn);
}

BYTE CScenarioInterpreter::GetReadState() const {
  // The bit is added to the result only, so a stored 1 reads as 3 while readSkipState stays 1.
  if (shiftMode && !ctrlSkip) return readSkipState | kReadSkipOn;
  return readSkipState;
}

void CScenarioInterpreter::SetReadState(BYTE bits) {
  readSkipState = bits;
  if (bits & kReadSkipOn) skipMode = 0;
}

void CScenarioInterpreter::SetShiftMode(BYTE on) {
  // A repeated call must not stop the voice again or clear the skipping bit.
  if (on == shiftMode) return;
  shiftMode = on;
  if (on) {
    skipMode = 0;
    host.StopSoundSlot(kVoiceSlot, false);
  } else {
    readSkipState &= static_cast<BYTE>(~kReadSkipOn);
  }
}

BYTE CScenarioInterpreter::GetSoundSlotState(int slot) const {
  return slot >= 0 && slot < kSoundSlotCount ? soundSlotStates[slot] : 0;
}

void CScenarioInterpreter::SetSoundSlotState(int slot, BYTE state) {
  if (slot >= 0 && slot < kSoundSlotCount) soundSlotStates[slot] = state;
}

void CScenarioInterpreter::SetVariable(LONG i, LONG value) {
  // The table is gone after a failed construction.
  if (variables) variables->Set(i, value);
}
