// What the panels show of a save slot: its time, and the two halves of its
// save-info text (the title and the message excerpt).
#include <cstring>

#include "save/SaveRecord.h"
#include "save/SystemSaveFile.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/ScriptState.h"
#include "ui/panel/UiPanel.h"

namespace {

constexpr int kCurrentGame = -1;

bool HoldsGame(int slot) { return slot == kCurrentGame || SlotHasData(slot); }

// The half starting at `offset` of the slot's save-info text; the bytes come
// from the save file, so the copy stops at 79 bytes whether or not a zero
// ends them.
bool CopySaveInfoHalf(int slot, std::size_t offset, char* text) {
  CScriptState* interpreter = PanelHost().GetInterpreter();
  if (!text || !interpreter || !HoldsGame(slot)) return false;
  BYTE info[kSaveInfoSize] = {};
  if (!interpreter->GetSlotInfo(slot, info)) return false;
  const char* half = reinterpret_cast<const char*>(info + offset);
  const std::size_t length = strnlen(half, CUiPanel::kSlotTextSize - 1);
  std::memcpy(text, half, length);
  text[length] = '\0';
  return true;
}

}  // namespace

bool CUiPanel::GetSlotTime(int slot, SYSTEMTIME* time) {
  CScriptState* interpreter = PanelHost().GetInterpreter();
  if (!time || !interpreter || !HoldsGame(slot)) return false;
  return interpreter->GetSlotTime(slot, time);
}

bool CUiPanel::GetSlotTitle(int slot, char* text) { return CopySaveInfoHalf(slot, 0, text); }

bool CUiPanel::GetSlotExcerpt(int slot, char* text) { return CopySaveInfoHalf(slot, kSaveInfoHalf, text); }
