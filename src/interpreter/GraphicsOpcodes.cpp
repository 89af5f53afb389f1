// The opcodes that build the picture through the layer manager: layers,
// pictures, copies, blends, filled boxes and save-slot thumbnails; and the
// main window's right-click and quick-key switches.
#include <string>

#include "data/LanguageTable.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"
#include "save/SystemSaveFile.h"

namespace {

// The rectangle and destination that every TRANS type reads first.
struct TransferOperands {
  LONG source, x, y, width, height, sixth, dx, dy;
};

}  // namespace

int CScenarioInterpreter::Completed() {
  CompleteInstruction();
  return 1;
}

// Takes the effect speed off the duration as a percentage: at speed 25, 1000 becomes 750, and at
// speed 100 it becomes 0. With zeroWhileSkipping set, skipping returns 0 before the setting is
// looked at.
LONG CScenarioInterpreter::ScaleEffectDuration(LONG duration, bool zeroWhileSkipping) const {
  if (zeroWhileSkipping && IsSkipping(true)) return 0;
  const LONG speed = g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed);
  // The product can leave 32 bits for a long duration.
  return static_cast<LONG>((100 - static_cast<long long>(speed)) * duration / 100);
}

int CScenarioInterpreter::OpCreateLayer(DWORD) {
  const LONG n = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  // Only a result of 0 from an existing layer manager counts as failure. Halt does not leave the
  // method, so the instruction is completed in that case too.
  if (layers != nullptr && layers->CreateLayer(n, width, height) == 0) {
    ShowScriptError(g_languageTable.screenSetupFailed, MB_OK);
    Halt();
  }
  return Completed();
}

int CScenarioInterpreter::OpShowLayer(DWORD) {
  const LONG n = ReadValue();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  if (CLayerManager* layers = host.GetLayerManager()) layers->ShowLayer(n, x, y);
  return Completed();
}

int CScenarioInterpreter::OpHideView(DWORD) {
  if (CLayerManager* layers = host.GetLayerManager()) layers->HideView();
  return Completed();
}

int CScenarioInterpreter::OpFillLayer(DWORD) {
  const LONG n = ReadValue();
  const COLORREF c = ReadColour();
  if (CLayerManager* layers = host.GetLayerManager()) layers->ClearLayer(n, GetRValue(c), GetGValue(c), GetBValue(c));
  return Completed();
}

int CScenarioInterpreter::OpLoadPicture(DWORD) {
  const LONG n = ReadValue();
  char name[kLongNameOperandSize];
  ReadLongName(name);
  CLayerManager* layers = host.GetLayerManager();
  if (layers != nullptr && !layers->LoadLayerImage(n, name)) {
    std::string text = g_languageTable.imageLoadFailed ? g_languageTable.imageLoadFailed : "";
    // The name is put in by hand at the first %s, so percent signs in a file name stay plain text.
    // Unlike a failed OpCreateLayer, a missing picture is reported without halting the scenario.
    if (const std::size_t slot = text.find("%s"); slot != std::string::npos) text.replace(slot, 2, name);
    ShowScriptError(text.c_str(), MB_OK);
  }
  return Completed();
}

int CScenarioInterpreter::OpTransfer(DWORD) {
  const BYTE type = ReadByte();
  TransferOperands t{};
  // The order of this list is the operand order in the code, and the sixth value comes before dx
  // and dy. Reordering the list would shift every later operand.
  for (LONG* value : {&t.source, &t.x, &t.y, &t.width, &t.height, &t.sixth, &t.dx, &t.dy}) *value = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  if (layers == nullptr) return Completed();
  using Copy = void (CLayerManager::*)(int, int, int, int, int, int, int, int);
  using Blend = void (CLayerManager::*)(int, int, int, int, int, int, int, int, int);
  Copy copy = nullptr;
  // Types 22 and 23 lie inside the transition range tested further down, but they get a copy
  // function here and so never reach it.
  if (type == 0 || type == 22 || type == 23 || type >= 30) {
    copy = &CLayerManager::CopyLayerRect;
  } else if (type == 1) {
    copy = &CLayerManager::TransCopyLayerRect;
  } else if (type == 20 || type == 21) {
    const bool keyed = type == 21;
    const LONG level = ReadValue();
    // A level of 255 or more is opaque and goes through the plain or keyed copy below. Levels 1 to
    // 254 blend right here, and 0 or less draws nothing. Type 21 with level 128 calls
    // BlendLayerTransparent; with 255 it calls TransCopyLayerRect. After a blend copy stays null,
    // and the transition branch excludes 20 and 21, so nothing is drawn twice.
    if (level >= 255) {
      copy = keyed ? &CLayerManager::TransCopyLayerRect : &CLayerManager::CopyLayerRect;
    } else if (level > 0) {
      const Blend blend = keyed ? &CLayerManager::BlendLayerTransparent : &CLayerManager::BlendLayer;
      (layers->*blend)(t.source, t.x, t.y, t.width, t.height, t.sixth, t.dx, t.dy, level);
    }
  }
  if (copy != nullptr) {
    (layers->*copy)(t.source, t.x, t.y, t.width, t.height, t.sixth, t.dx, t.dy);
  } else if (type >= 2 && type <= 29 && type != 20 && type != 21) {
    // The screen transitions: type - 2 is the transition's number, the sixth
    // value its duration; it runs to its end before the instruction completes.
    LONG extras[4] = {};
    // The extras follow the eight common values, so they can be read only now. Types 15 to 18 have
    // two and 28 and 29 have four; the rest stay zero. Type 15, for example, runs transition 13
    // with two extras.
    ReadTransitionExtras(type, extras);
    // Here dx and dy go before the sixth value, unlike in the copy and blend calls above.
    layers->Transition(t.source, t.x, t.y, t.width, t.height, t.dx, t.dy, t.sixth, extras[0], extras[1], extras[2],
                       extras[3], type - 2);
  }
  return Completed();
}

int CScenarioInterpreter::OpBox(DWORD) {
  const LONG n = ReadValue();
  const COLORREF c = ReadColour();
  const BYTE mode = ReadByte();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  if (CLayerManager* layers = host.GetLayerManager())
    layers->FillLayerRect(n, GetRValue(c), GetGValue(c), GetBValue(c), x, y, width, height, mode);
  return Completed();
}

int CScenarioInterpreter::OpCopyRect(DWORD) {
  const BYTE mode = ReadByte();
  LONG v[10];
  for (LONG& value : v) value = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  // Both rectangles arrive as position and size and are passed on as edges: x 10 with width 100
  // gives a right edge of 110. A mode above 1 has its operands read but draws nothing.
  if (layers != nullptr && mode <= 1)
    layers->StretchLayerRect(mode, v[0], v[1], v[2], v[1] + v[3], v[2] + v[4], v[5], v[6], v[7], v[6] + v[8],
                             v[7] + v[9]);
  return Completed();
}

int CScenarioInterpreter::OpFreeLayer(DWORD) {
  const LONG n = ReadValue();
  if (CLayerManager* layers = host.GetLayerManager()) layers->FreeLayer(n);
  return Completed();
}

int CScenarioInterpreter::OpSlotPicture(DWORD) {
  const LONG slot = ReadValue();
  const LONG n = ReadValue();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  // The range test must stand before SlotHasData, so that a slot number from the script is never
  // looked up outside 0 to kSlotCount - 1.
  if (layers != nullptr && slot >= 0 && slot < CSystemSaveFile::kSlotCount && g_systemSaveFile.SlotHasData(slot))
    layers->DrawSaveThumbnail(slot, n, x, y);
  return Completed();
}

int CScenarioInterpreter::OpRightClickSwitch(DWORD) {
  host.SetRightClickSwitch(ReadByte() != 0);
  return Completed();
}

int CScenarioInterpreter::OpQuickKeySwitch(DWORD) {
  host.SetQuickKeySwitch(ReadByte());
  return Completed();
}
