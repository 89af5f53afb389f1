// Writes scenario files: instructions with their length header, labels, the
// whole-body transform and the optional cipher. The assembler, the tests and
// the demo all build their scenarios through it.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/ScenarioFormat.h"
#include "platform/api/WinTypes.h"

struct ScenarioFileOptions {
  ScenarioMode mode = kScenarioModeComplement;
  BYTE key = 0;  // the XOR transform's key byte
  bool encipher = false;
};

// Value operands: a signed 30-bit number, a variable, or a random number
// below a bound (itself a number or a variable).
DWORD ValueNumber(LONG number);
DWORD ValueVariable(LONG index);
DWORD ValueRandom(LONG bound);
DWORD ValueRandomOfVariable(LONG index);
constexpr LONG kValueMin = -(1 << 29);
constexpr LONG kValueMax = (1 << 29) - 1;

class CScenarioBuilder {
 public:
  // The longest instruction the two-byte length can describe.
  static constexpr DWORD kMaxInstructionLength = 0x7FFF;

  // A file from a finished label table (code offsets) and code.
  static std::vector<BYTE> WriteFile(std::span<const DWORD> labels, std::span<const BYTE> code,
                                     const ScenarioFileOptions& options);

  // Labels get their index at first mention, definition or reference.
  WORD LabelIndex(std::string_view name);
  // False when the label was defined before.
  bool DefineLabel(std::string_view name);

  // One instruction: Begin, operands, End. End picks the one- or two-byte
  // length and fails when the instruction is too long.
  void Begin(BYTE opcode);
  void Byte(BYTE value);
  void Word(WORD value);
  void Dword(DWORD value);
  void Label(std::string_view name) { Word(LabelIndex(name)); }
  void Bytes(std::string_view bytes);
  void Text(std::string_view text);  // the bytes and a terminating NUL
  bool End();

  // Bytes outside any instruction (fixtures of malformed code).
  void Raw(std::span<const BYTE> bytes);

  // The names referenced but never defined; Build fails while there are any.
  std::vector<std::string> UndefinedLabels() const;
  std::optional<std::vector<BYTE>> Build(const ScenarioFileOptions& options = {}) const;
  DWORD CodeSize() const { return static_cast<DWORD>(code.size()); }

 private:
  struct LabelInfo {
    WORD index = 0;
    std::optional<DWORD> offset;
  };
  std::vector<BYTE> code;
  std::vector<BYTE> operands;
  BYTE opcode = 0;
  std::map<std::string, LabelInfo, std::less<>> labels;
  std::vector<std::string> labelOrder;
};
