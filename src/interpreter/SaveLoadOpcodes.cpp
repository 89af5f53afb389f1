// The script's own saving and loading of games in the slots of the system
// save file.
#include "interpreter/ScenarioInterpreter.h"
#include "interpreter/SystemSaveFile.h"

namespace {
enum SaveLoadOperation : BYTE { kSave = 1, kLoad = 2 };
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
    default: break;
  }
  CompleteInstruction();
  return 1;
}
