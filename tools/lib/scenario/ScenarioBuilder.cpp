/*
 * Collects instructions and labels and turns them into a scenario file. Operands gather in a
 * buffer between Begin and End, because the length in front of them must be known first. Labels
 * are numbered at first mention and get their offsets when defined, and Build refuses to go on
 * while one has none. The file is then laid out as header, label table and code, transformed by
 * mode and, if asked, enciphered.
 */
#include "lib/scenario/ScenarioBuilder.h"

#include "interpreter/ScenarioDecipher.h"
#include "lib/LittleEndian.h"

namespace {
// The low 30 bits hold the number, and the top two say whether it is a variable index and whether
// it is random.
constexpr DWORD kValueBits = 0x3FFFFFFF;
constexpr DWORD kValueRandomBit = 0x40000000;
constexpr DWORD kValueVariableBit = 0x80000000;

BYTE ApplyBodyTransform(ScenarioMode mode, BYTE key, BYTE b) {
  switch (mode) {
    case kScenarioModeComplement:
      return ApplyComplement(b);
    case kScenarioModeRotation:
      return ApplyRotation(b);
    case kScenarioModeXor:
      return ApplyXor(b, key);
    case kScenarioModeDebug:
      break;
  }
  return b;
}
}  // namespace

// Masking cuts a negative number to 30 bits of two's complement, so -1 becomes 0x3FFFFFFF and
// can't set the marks. A random value below variable 3 is 0xC0000003.
DWORD ValueNumber(LONG number) { return static_cast<DWORD>(number) & kValueBits; }
DWORD ValueVariable(LONG index) { return ValueNumber(index) | kValueVariableBit; }
DWORD ValueRandom(LONG bound) { return ValueNumber(bound) | kValueRandomBit; }
DWORD ValueRandomOfVariable(LONG index) { return ValueVariable(index) | kValueRandomBit; }

std::vector<BYTE> CScenarioBuilder::WriteFile(std::span<const DWORD> labels, std::span<const BYTE> code,
                                              const ScenarioFileOptions& options) {
  std::vector<BYTE> file;
  const DWORD codeStart = kScenarioHeaderSize + static_cast<DWORD>(labels.size()) * kScenarioLabelSize;
  little_endian::Put32(file, codeStart);
  // The mode is stored high byte first, unlike the 32-bit values around it.
  file.push_back(static_cast<BYTE>(options.mode >> 8));
  file.push_back(static_cast<BYTE>(options.mode & 0xFF));
  file.push_back(options.key);
  file.push_back(0);
  for (DWORD offset : labels) little_endian::Put32(file, offset);
  file.insert(file.end(), code.begin(), code.end());
  // The label table and the code are transformed, but not the header, which holds the mode and
  // key.
  for (std::size_t i = kScenarioHeaderSize; i < file.size(); ++i)
    file[i] = ApplyBodyTransform(options.mode, options.key, file[i]);
  // This layer goes on last and covers the header too. It depends on each byte's position, and the
  // end marker is added after it unenciphered.
  if (options.encipher) {
    const CScenarioDecipher::Key key = CScenarioDecipher::BuildKey();
    for (std::size_t i = 0; i < file.size(); ++i)
      file[i] = EncipherScenarioByte(file[i], key[i % kScenarioKeySize], static_cast<DWORD>(i));
    const auto marker = CScenarioDecipher::EndMarker();
    file.insert(file.end(), marker.begin(), marker.end());
  }
  return file;
}

// A name gets the next free number whether it is used or defined first, so a forward reference can
// be written at once.
WORD CScenarioBuilder::LabelIndex(std::string_view name) {
  auto found = labels.find(name);
  if (found != labels.end()) return found->second.index;
  const WORD index = static_cast<WORD>(labelOrder.size());
  labels.emplace(std::string(name), LabelInfo{index, std::nullopt});
  labelOrder.emplace_back(name);
  return index;
}

bool CScenarioBuilder::DefineLabel(std::string_view name) {
  LabelIndex(name);
  LabelInfo& info = labels.find(name)->second;
  // A second definition fails and leaves the first offset in force.
  if (info.offset) return false;
  info.offset = CodeSize();
  return true;
}

void CScenarioBuilder::Begin(BYTE op) {
  opcode = op;
  operands.clear();
}

void CScenarioBuilder::Byte(BYTE value) { operands.push_back(value); }

void CScenarioBuilder::Word(WORD value) { little_endian::Put16(operands, value); }

void CScenarioBuilder::Dword(DWORD value) { little_endian::Put32(operands, value); }

void CScenarioBuilder::Bytes(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<BYTE>(c));
}

void CScenarioBuilder::Text(std::string_view text) {
  Bytes(text);
  Byte(0);
}

// The stored length counts the opcode and the length field itself. With 125 operand bytes it is
// 127 and fits one byte. With 126 it would be 128, so the long form is used: 129, written as 0x80
// 0x81, where the top bit marks two bytes. Failure adds nothing to the code.
bool CScenarioBuilder::End() {
  const DWORD shortLength = 2 + static_cast<DWORD>(operands.size());
  if (shortLength < 0x80) {
    code.push_back(opcode);
    code.push_back(static_cast<BYTE>(shortLength));
  } else {
    const DWORD longLength = shortLength + 1;
    if (longLength > kMaxInstructionLength) return false;
    code.push_back(opcode);
    code.push_back(static_cast<BYTE>(0x80 | (longLength >> 8)));
    code.push_back(static_cast<BYTE>(longLength & 0xFF));
  }
  code.insert(code.end(), operands.begin(), operands.end());
  return true;
}

// Goes straight into the code without opcode or length, so bytes added between Begin and End come
// before that instruction.
void CScenarioBuilder::Raw(std::span<const BYTE> bytes) { code.insert(code.end(), bytes.begin(), bytes.end()); }

std::vector<std::string> CScenarioBuilder::UndefinedLabels() const {
  std::vector<std::string> missing;
  for (const std::string& name : labelOrder)
    if (!labels.find(name)->second.offset) missing.push_back(name);
  return missing;
}

std::optional<std::vector<BYTE>> CScenarioBuilder::Build(const ScenarioFileOptions& options) const {
  if (!UndefinedLabels().empty()) return std::nullopt;
  std::vector<DWORD> table;
  // The table follows the label numbers, so an index written in an operand finds its offset. The
  // check above guarantees that each label has one.
  for (const std::string& name : labelOrder) table.push_back(*labels.find(name)->second.offset);
  return WriteFile(table, code, options);
}
