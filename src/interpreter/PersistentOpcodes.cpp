// Flags and variables kept in the system save file across games: the shared
// flag block and the persistent flag and variable areas. Every write stays
// inside the run it belongs to; a write that would reach another record or
// area, or lie before the data, is refused.
#include <algorithm>
#include <vector>

#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"
#include "save/LittleEndian.h"
#include "save/SaveRecord.h"
#include "save/SystemSaveFile.h"

namespace {

constexpr int kFlagArea = CSystemSaveFile::kPersistentFlagEntry;
constexpr int kVariableArea = CSystemSaveFile::kPersistentVariableEntry;
constexpr std::size_t kCountSize = 4;
constexpr BYTE kFlagKind = 0;
constexpr BYTE kVariableKind = 1;

std::vector<BYTE> NewFlagArea(WORD count) {
  std::vector<BYTE> area;
  AppendU32(area, count);
  const std::size_t packed = (count + 7u) / 8 + 4;
  area.resize(kCountSize + (packed + 3) / 4 * 4, 0);
  return area;
}

std::vector<BYTE> NewVariableArea(WORD count) {
  std::vector<BYTE> area;
  AppendU32(area, count);
  area.resize(kCountSize + 4u * count, 0);
  return area;
}

// The block of opcode 56 without an entry of its own goes behind the room of
// 60 save records of the current size.
ULONGLONG SharedFlagBlockOffset(const CFlagTable& flags, const CVariableTable& variables) {
  const DWORD entry = g_systemSaveFile.GetEntry(kFlagArea);
  if (entry != 0) return entry;
  const std::size_t recordSize = SaveRecordSize(flags.GetByteCount(), static_cast<std::size_t>(variables.GetCount()));
  return g_systemSaveFile.GetDataStart() + static_cast<ULONGLONG>(CSystemSaveFile::kSlotCount) * recordSize;
}

bool WriteSharedFlagBlock(const CFlagTable& flags, const CVariableTable& variables, WORD first, WORD last) {
  const DWORD entry = g_systemSaveFile.GetEntry(kFlagArea);
  // Opcode 72 makes its two areas together: with the variable area present,
  // entry 60 holds the persistent flag area, which a block would overwrite.
  if (entry != 0 && g_systemSaveFile.GetEntry(kVariableArea) != 0) return false;
  const std::vector<BYTE> block = flags.SaveRange(first, last);
  const ULONGLONG offset = SharedFlagBlockOffset(flags, variables);
  if (!g_systemSaveFile.RunFitsAt(kFlagArea, offset, block.size())) return false;
  if (entry == 0 && !g_systemSaveFile.SetEntry(kFlagArea, static_cast<DWORD>(offset))) return false;
  if (g_systemSaveFile.WriteAt(offset, block)) return true;
  if (entry == 0) g_systemSaveFile.SetEntry(kFlagArea, 0);
  return false;
}

}  // namespace

int CScenarioInterpreter::OpSaveSharedFlags(DWORD) {
  const WORD first = ReadWord();
  const WORD last = ReadWord();
  if (flags && variables && !WriteSharedFlagBlock(*flags, *variables, first, last))
    ShowScriptError(g_languageTable.flagsNotSaved, MB_OK);
  CompleteInstruction();
  return 1;
}

// Without a stored block the flags are cleared; flags beyond the stored
// count are cleared too.
int CScenarioInterpreter::OpLoadSharedFlags(DWORD) {
  const WORD first = ReadWord();
  const WORD last = ReadWord();
  std::vector<BYTE> block;
  const DWORD entry = g_systemSaveFile.GetEntry(kFlagArea);
  if (entry != 0) {
    const long long wanted = kCountSize + (std::max(last - first + 1, 0) + 7) / 8;
    block.resize(static_cast<std::size_t>(std::min<ULONGLONG>(wanted, g_systemSaveFile.ReadableAt(kFlagArea))));
    if (!g_systemSaveFile.ReadAt(entry, block)) block.clear();
  }
  if (flags) flags->LoadRange(block, first, last);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpPersistentArea(DWORD) {
  const WORD flagCount = ReadWord();
  const WORD variableCount = ReadWord();
  CompleteInstruction();
  if (persistentFlagCount > 0 || persistentVariableCount > 0) return 1;
  const bool stored = g_systemSaveFile.GetEntry(kFlagArea) != 0 && g_systemSaveFile.GetEntry(kVariableArea) != 0;
  if (!(stored ? OpenPersistentAreas() : CreatePersistentAreas(flagCount, variableCount)))
    ShowScriptError(g_languageTable.saveAreaNotAllocated, MB_OK);
  return 1;
}

bool CScenarioInterpreter::OpenPersistentAreas() {
  const ULONGLONG length = g_systemSaveFile.GetLength();
  if (!g_systemSaveFile.IsOpen() || g_systemSaveFile.GetEntry(kFlagArea) > length ||
      g_systemSaveFile.GetEntry(kVariableArea) > length)
    return false;
  persistentFlagCount = ReadPersistentFlagCount() & 0xFFFF;
  persistentVariableCount = ReadPersistentVariableCount() & 0xFFFF;
  return true;
}

// Both areas at the end of the file, the flag area first.
bool CScenarioInterpreter::CreatePersistentAreas(WORD flagCount, WORD variableCount) {
  if (!g_systemSaveFile.AppendRun(kFlagArea, NewFlagArea(flagCount)) ||
      !g_systemSaveFile.AppendRun(kVariableArea, NewVariableArea(variableCount)))
    return false;
  persistentFlagCount = flagCount;
  persistentVariableCount = variableCount;
  return true;
}

int CScenarioInterpreter::OpPersistentSave(DWORD) {
  const LONG position = ReadValue();
  const LONG first = ReadValue();
  const LONG count = ReadValue();
  const BYTE kind = ReadByte();
  StorePersistentRange(position, first, count, kind);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpPersistentLoad(DWORD) {
  const LONG position = ReadValue();
  const LONG first = ReadValue();
  const LONG count = ReadValue();
  const BYTE kind = ReadByte();
  LoadPersistentRange(position, first, count, kind);
  CompleteInstruction();
  return 1;
}

void CScenarioInterpreter::StorePersistentRange(LONG position, LONG first, LONG count, BYTE kind) {
  TransferPersistentRange(position, first, count, kind, true);
}

void CScenarioInterpreter::LoadPersistentRange(LONG position, LONG first, LONG count, BYTE kind) {
  TransferPersistentRange(position, first, count, kind, false);
}

void CScenarioInterpreter::TransferPersistentRange(LONG position, LONG first, LONG count, BYTE kind, bool store) {
  const char* failure = store ? g_languageTable.persistentDataNotSaved : g_languageTable.persistentDataNotLoaded;
  if (kind != kFlagKind && kind != kVariableKind) {
    ShowScriptError(failure, MB_OK);
    return;
  }
  PersistentArea area;
  if (!ReadPersistentArea(position, count, kind, area)) return;
  const long long last = static_cast<long long>(first) + count - 1;
  const auto flagLast = static_cast<DWORD>(last);
  const auto variableLast = static_cast<LONG>(std::min<long long>(last, 0x7FFFFFFF));
  if (!store) {
    if (kind == kFlagKind)
      flags->ReadRange(area.bytes, static_cast<DWORD>(first), flagLast, position);
    else
      variables->ReadRange(area.bytes, first, variableLast, position);
    return;
  }
  // Only the bytes the range changed go back, so neighbouring bits keep their values.
  const ByteRange touched = kind == kFlagKind
                                ? flags->WriteRange(area.bytes, static_cast<DWORD>(first), flagLast, position)
                                : variables->WriteRange(area.bytes, first, variableLast, position);
  if (touched.empty()) return;
  const std::span<const BYTE> changed = std::span<const BYTE>(area.bytes).subspan(touched.offset, touched.length);
  if (!g_systemSaveFile.WriteAt(area.offset + touched.offset, changed)) ShowScriptError(failure, MB_OK);
}

// The head of the kind's area up to the last byte the range may touch, cut
// at the next run and the end of the file. Nothing when the area is missing,
// the position lies outside it (also below 0) or nothing is to be moved;
// `count` is cut so that the range stays inside the area.
bool CScenarioInterpreter::ReadPersistentArea(LONG position, LONG& count, BYTE kind, PersistentArea& area) const {
  const int entry = kind == kFlagKind ? kFlagArea : kVariableArea;
  const LONG areaCount = static_cast<LONG>(kind == kFlagKind ? persistentFlagCount : persistentVariableCount);
  area.offset = g_systemSaveFile.GetEntry(entry);
  if (!flags || !variables || area.offset == 0 || position < 0 || count <= 0 || position >= areaCount) return false;
  count = std::min(count, areaCount - position);
  const long long end = static_cast<long long>(position) + count;
  const ULONGLONG wanted = kCountSize + static_cast<ULONGLONG>(kind == kFlagKind ? (end + 7) / 8 : end * 4);
  area.bytes.resize(static_cast<std::size_t>(std::min(wanted, g_systemSaveFile.ReadableAt(entry))));
  return area.bytes.size() >= kCountSize && g_systemSaveFile.ReadAt(area.offset, area.bytes);
}
