// Read blocks and message flags: what the player has read, for skipping
// text already seen.
#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"

namespace {
constexpr BYTE kReadBefore = 1;
constexpr BYTE kReadSkipOn = 2;
}  // namespace

// A block opened while another is open is ignored: the first id stays.
int CScenarioInterpreter::OpReadBegin(DWORD) {
  const DWORD id = ReadDword();
  if (readMarks && !insideReadBlock) {
    const bool read = readMarks->Get(id);
    insideReadBlock = 1;
    readBlockId = id;
    SetMessageRead(read);
    if (read) SetSkipMode(0);
  }
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpReadEnd(DWORD) {
  if (insideReadBlock) {
    insideReadBlock = 0;
    if (readMarks) readMarks->Set(readBlockId, true);
  }
  CompleteInstruction();
  return 1;
}

// Sizes the message flags and loads them from the save file; from then on
// they are saved at shut-down.
int CScenarioInterpreter::OpMessageFlags(DWORD) {
  const DWORD count = ReadDword() + 1;
  if (!messageFlags || !messageFlags->Resize(count)) {
    HaltWith(g_languageTable.messageFlagsNotAllocated);
  } else {
    LoadMessageFlags();
    messageFlagsEnabled = 1;
  }
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpGetMessageFlag(DWORD) {
  const WORD index = ReadWord();
  const LONG flag = ReadValue();
  BYTE state = messageFlags && messageFlags->Test(static_cast<DWORD>(flag)) ? kReadBefore : 0;
  if (GetReadState() & kReadSkipOn) state |= kReadSkipOn;
  SetReadState(state);
  SetVariable(index, state);
  CompleteInstruction();
  return 1;
}
