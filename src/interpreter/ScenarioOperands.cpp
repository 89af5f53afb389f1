// Operand readers. Every read goes through ByteAt, so a malformed
// instruction reads zeros past the end of the buffer instead of memory
// outside it.
#include <cstring>

#include "interpreter/ScenarioInterpreter.h"

namespace {
constexpr BYTE kCarriageReturn = 13;

bool EndsLine(BYTE b) { return b == 0 || b == kCarriageReturn; }

BYTE ByteAt(const CScenarioImage& scenario, DWORD offset) {
  return offset < scenario.BufferSize() ? scenario.Code()[offset] : 0;
}
}  // namespace

BYTE CScenarioInterpreter::ReadByte() { return ByteAt(scenario, pc++); }

WORD CScenarioInterpreter::ReadWord() {
  const WORD low = ReadByte();
  return static_cast<WORD>(low | (ReadByte() << 8));
}

DWORD CScenarioInterpreter::ReadDword() {
  const DWORD low = ReadWord();
  return low | (static_cast<DWORD>(ReadWord()) << 16);
}

LONG CScenarioInterpreter::ReadValue() {
  const DWORD raw = ReadDword();
  return variables ? variables->Evaluate(raw) : 0;
}

void CScenarioInterpreter::ReadNameOfLength(char* buffer, std::size_t maxChars) {
  // Stops after a NUL, which it consumes, or after maxChars bytes, leaving
  // the next byte to the next operand.
  std::size_t count = 0;
  while (count < maxChars) {
    const BYTE b = ReadByte();
    buffer[count] = static_cast<char>(b);
    if (b == 0) return;
    ++count;
  }
  buffer[count] = 0;
}

void CScenarioInterpreter::ReadName(char* buffer) { ReadNameOfLength(buffer, kNameOperandSize - 1); }

void CScenarioInterpreter::ReadLongName(char* buffer) { ReadNameOfLength(buffer, kLongNameOperandSize - 1); }

std::string CScenarioInterpreter::ReadLine(LONG limit) {
  if (limit < 1) return {};
  std::string line;
  while (line.size() < static_cast<std::size_t>(limit)) {
    const BYTE b = ByteAt(scenario, pc + static_cast<DWORD>(line.size()));
    if (EndsLine(b)) break;
    line.push_back(static_cast<char>(b));
  }
  // Past the line and one terminating byte, also for an empty line.
  pc += static_cast<DWORD>(line.size()) + 1;
  return line;
}

bool CScenarioInterpreter::ReadString(char* buffer, LONG size) {
  if (!buffer) return false;
  if (size < 1) {
    ++pc;
    return true;
  }
  for (LONG i = 0; i < size; ++i) {
    const BYTE b = ReadByte();
    if (EndsLine(b)) {
      buffer[i] = 0;
      return true;
    }
    buffer[i] = static_cast<char>(b);
  }
  // A full buffer: the byte after it is skipped and the line still ends here.
  ++pc;
  buffer[size] = 0;
  return true;
}

DWORD CScenarioInterpreter::PeekStringLength() const {
  DWORD n = 0;
  while (!EndsLine(ByteAt(scenario, pc + n))) ++n;
  return n;
}

const BYTE* CScenarioInterpreter::CurrentBytes() const {
  return pc < scenario.BufferSize() ? scenario.Code() + pc : nullptr;
}
