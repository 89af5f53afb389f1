// The script's own saving and loading of games in the slots of the system
// save file, the slot data it copies into flags and variables, and the
// layout, modes and strings it gives the slot texts and the system screens.
#include <cstring>
#include <vector>

#include "graphics/LayerManager.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "save/LittleEndian.h"
#include "save/SystemSaveFile.h"

namespace {

enum SaveLoadOperation : BYTE {
  kSave = 1,
  kLoad = 2,
  kSlotData = 3,
  kSlotTime = 4,
  kSlotInfo = 5,
  kTextLayout = 6,
  kScreenMode = 7,
  kScreenStrings = 8,
};
enum SlotDataKind : BYTE { kSavedFlags = 0, kSavedVariables = 1, kSlotUse = 2, kNewestSave = 3 };
enum CopyTarget : LONG { kToFlags = 0, kToVariables = 1 };

constexpr LONG kCurrentSlot = -1;
// SAVELOAD 7 numbers screens from 1 and modes from -5.
constexpr LONG kScreenModeBase = 5;

bool Within(long long i, long long size) { return i >= 0 && i < size; }

}  // namespace

// Saving shows its own box when it fails; a load shows the boxes of
// LoadGame and, when it read its record, runs the scenario "LOAD".
int CScenarioInterpreter::OpSaveLoad(DWORD) {
  switch (ReadByte()) {
    case kSave: {
      const LONG slot = ReadValue();
      const LONG layer = ReadValue();
      if (slot >= 0 && slot < CSystemSaveFile::kSlotCount) SaveGame(slot, layer);
      break;
    }
    case kLoad: LoadGame(ReadValue()); break;
    case kSlotData: CopySlotData(); break;
    case kSlotTime: StoreSlotTime(); break;
    case kSlotInfo: DrawSlotInfo(); break;
    case kTextLayout: SetSlotTextLayout(); break;
    case kScreenMode: {
      const LONG screen = ReadValue();
      const LONG mode = ReadValue();
      host.SetScreenMode(screen - 1, mode + kScreenModeBase);
      break;
    }
    case kScreenStrings: SetScreenStrings(); break;
    default: break;
  }
  return Completed();
}

void CScenarioInterpreter::CopySlotData() {
  switch (ReadByte()) {
    case kSavedFlags: {
      const LONG first = ReadValue(), slot = ReadValue(), source = ReadValue(), count = ReadValue();
      CopySavedFlags(first, slot, source, count, ReadValue());
      break;
    }
    case kSavedVariables: {
      const LONG first = ReadValue(), slot = ReadValue(), source = ReadValue();
      CopySavedVariables(first, slot, source, ReadValue());
      break;
    }
    case kSlotUse: {
      const LONG first = ReadValue(), firstSlot = ReadValue(), count = ReadValue();
      StoreSlotUse(first, firstSlot, count, ReadValue());
      break;
    }
    case kNewestSave: StoreNewestSave(ReadValue()); break;
    default: break;
  }
}

// The stored flags are read with the current flag count; a record written
// before the table grew, and so too short for it, gives nothing.
void CScenarioInterpreter::CopySavedFlags(LONG first, LONG slot, LONG source, LONG count, LONG target) {
  if (!flags || !variables) return;
  const DWORD flagCount = flags->GetFlagCount();
  std::vector<BYTE> record;
  if (!g_systemSaveFile.ReadSaveRecord(slot, kRecordFlagsOffset + flags->GetByteCount(), record)) return;
  const BYTE* stored = record.data() + kRecordFlagsOffset;
  for (LONG k = 0; k < count; ++k) {
    const long long s = static_cast<long long>(source) + k;
    const long long d = static_cast<long long>(first) + k;
    if (!Within(s, flagCount)) return;
    const bool on = (stored[s / 8] >> (s % 8)) & 1;
    if (target == kToFlags && Within(d, flagCount)) {
      flags->Apply(static_cast<DWORD>(d), on ? 1 : 0);
    } else if (target == kToVariables && Within(d, variables->GetCount())) {
      variables->Set(static_cast<LONG>(d), on ? 1 : 0);
    } else {
      return;
    }
  }
}

void CScenarioInterpreter::CopySavedVariables(LONG first, LONG slot, LONG source, LONG count) {
  if (!flags || !variables) return;
  const LONG variableCount = variables->GetCount();
  std::vector<BYTE> record;
  if (!g_systemSaveFile.ReadSaveRecord(slot, SaveRecordSize(flags->GetByteCount(), variableCount) - kSaveRecordTrailerSize,
                                       record))
    return;
  const std::size_t stored = kRecordFlagsOffset + flags->GetByteCount();
  for (LONG k = 0; k < count; ++k) {
    const long long s = static_cast<long long>(source) + k;
    const long long d = static_cast<long long>(first) + k;
    if (!Within(s, variableCount) || !Within(d, variableCount)) return;
    variables->Set(static_cast<LONG>(d), static_cast<LONG>(ReadU32(record, stored + 4 * static_cast<std::size_t>(s))));
  }
}

void CScenarioInterpreter::StoreSlotUse(LONG first, LONG firstSlot, LONG count, LONG target) {
  if (!flags || !variables) return;
  for (LONG k = 0; k < count; ++k) {
    const long long slot = static_cast<long long>(firstSlot) + k;
    const long long d = static_cast<long long>(first) + k;
    if (slot >= CSystemSaveFile::kSlotCount) return;
    const bool used = slot >= 0 && g_systemSaveFile.SlotHasData(static_cast<int>(slot));
    if (target != kToFlags) {
      if (!Within(d, variables->GetCount())) return;
      variables->Set(static_cast<LONG>(d), used ? 1 : 0);
    } else {
      if (!Within(d, flags->GetFlagCount())) return;
      flags->Apply(static_cast<DWORD>(d), used ? 1 : 0);
    }
  }
}

void CScenarioInterpreter::StoreNewestSave(LONG variable) { SetVariable(variable, g_systemSaveFile.FindNewestSave()); }

// Slot -1 is the time now; a slot without a readable record sets nothing.
void CScenarioInterpreter::StoreSlotTime() {
  LONG operands[7];
  for (LONG& operand : operands) operand = ReadValue();
  SYSTEMTIME time;
  if (!GetSlotTime(operands[0], &time)) return;
  const WORD fields[] = {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
  for (int i = 0; i < 6; ++i) SetVariable(operands[i + 1], fields[i]);
}

// The slot's save-info text drawn as wrapped lines in the layout of
// sub-operation 6; nothing for a slot without a readable record.
void CScenarioInterpreter::DrawSlotInfo() {
  const LONG layer = ReadValue();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG slot = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  char text[kSaveInfoSize + 1] = {};
  if (!layers || !GetSlotInfo(slot, reinterpret_cast<BYTE*>(text))) return;
  layers->DrawWrappedText(layer, x, y, text);
}

void CScenarioInterpreter::SetSlotTextLayout() {
  LONG operands[5];
  for (LONG& operand : operands) operand = ReadValue();
  if (CLayerManager* layers = host.GetLayerManager())
    layers->SetTextLayout(operands[0], operands[1], operands[2], operands[3], operands[4] != 0 ? 1 : 0);
}

// Each string is read into a buffer of its own length.
void CScenarioInterpreter::SetScreenStrings() {
  const LONG screen = ReadValue();
  const WORD count = ReadWord();
  for (WORD i = 0; i < count; ++i) {
    const DWORD length = PeekStringLength();
    std::vector<char> text(length + 1);
    ReadString(text.data(), static_cast<LONG>(length));
    host.SetScreenString(screen, i, text.data());
  }
}
