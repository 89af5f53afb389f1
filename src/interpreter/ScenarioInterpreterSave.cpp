// The interpreter's side of the system save file: saving and loading games,
// the slot queries, the save-info text, the persistent counts and the
// message flags.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/LanguageTable.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"
#include "save/OptionValues.h"
#include "save/SystemSaveFile.h"

namespace {

constexpr int kCurrentSlot = -1;
// Leaves the last byte of each half free for the terminating zero.
constexpr std::size_t kSaveInfoChars = kSaveInfoHalf - 1;

// Zeroes the whole half before copying, so a shorter text leaves nothing of the previous one
// behind and a longer one is cut with a zero still after it. A null text just clears the half. The
// other half is not touched.
void CopyHalf(SaveInfoText& info, std::size_t half, const char* text) {
  std::fill_n(info.begin() + half, kSaveInfoHalf, BYTE{0});
  if (!text) return;
  const std::size_t length = strnlen(text, kSaveInfoChars);
  std::copy_n(text, length, info.begin() + half);
}

}  // namespace

bool CScenarioInterpreter::SaveGame(int slot, int thumbnailLayer) {
  // The table pointers are tested here because both are dereferenced for BuildSaveRecord below.
  if (slot < 0 || slot >= CSystemSaveFile::kSlotCount || !flags || !variables) return false;
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::vector<BYTE> thumbnail;
  MakeThumbnailDib(thumbnail, thumbnailLayer, host.GetLayerManager());
  if (!g_systemSaveFile.WriteSaveRecord(slot, BuildSaveRecord(now, thumbnail, saveInfo, *flags, *variables))) {
    ShowScriptError(g_languageTable.saveFailed, MB_ICONSTOP);
    return false;
  }
  return true;
}

// TRUE says nothing about success: it is also returned after a failed load, which LoadGameRecord
// has already reported in a message box.
BOOL CScenarioInterpreter::LoadGame(int slot) {
  LoadGameRecord(slot);
  return TRUE;
}

bool CScenarioInterpreter::LoadGameRecord(int slot) {
  if (!g_systemSaveFile.SlotHasData(slot)) {
    ShowScriptError(g_languageTable.noSaveRecord, MB_ICONSTOP);
    return false;
  }
  // The whole record is read before anything is applied, and only a record
  // as long as the current tables need is applied.
  std::vector<BYTE> record;
  // The chain stops at its first failure: the tables must exist before their sizes can be asked
  // for, and saveInfo and the tables are handed to ApplySaveRecord only once the read has
  // succeeded.
  const bool read = flags && variables &&
                    g_systemSaveFile.ReadSaveRecord(slot, SaveRecordSize(flags->GetByteCount(), variables->GetCount()),
                                                    record) &&
                    ApplySaveRecord(record, saveInfo, *flags, *variables);
  // The option page entries override the loaded variables, also after a failed read.
  ApplyOptionValues();
  if (!read) {
    ShowScriptError(g_languageTable.loadFailed, MB_ICONSTOP);
    return false;
  }
  LoadScenario("LOAD");
  return true;
}

// Messages, choices and the click wait are ended only after a successful load.
bool CScenarioInterpreter::LoadGameAndRefresh(int slot) {
  if (!LoadGameRecord(slot)) return false;
  host.EndMessagesAndChoices();
  EndClickWait();
  return true;
}

// The buffer must have room for a whole SaveInfoText. A slot is read into a local copy first, so a
// failed read leaves the buffer as it was. Slot -1 gives the text of the running game.
bool CScenarioInterpreter::GetSlotInfo(int slot, BYTE* buffer) const {
  if (!buffer) return false;
  SaveInfoText info = saveInfo;
  if (slot != kCurrentSlot && !g_systemSaveFile.ReadSlotInfo(slot, info)) return false;
  std::copy(info.begin(), info.end(), buffer);
  return true;
}

// Slot -1 yields the present local time instead of a stored one.
bool CScenarioInterpreter::GetSlotTime(int slot, SYSTEMTIME* time) const {
  if (!time) return false;
  if (slot != kCurrentSlot) return g_systemSaveFile.ReadSlotTime(slot, *time);
  GetLocalTime(time);
  return true;
}

// Expects kSaveInfoSize bytes and takes them as they are, without adding the terminating zeros
// that CopyHalf leaves. Null keeps the current text.
void CScenarioInterpreter::SetSaveInfo(const BYTE* info) {
  if (info) std::copy_n(info, kSaveInfoSize, saveInfo.begin());
}

void CScenarioInterpreter::GetSaveInfo(BYTE* info) const {
  if (info) std::copy(saveInfo.begin(), saveInfo.end(), info);
}

void CScenarioInterpreter::SetSaveInfoTitle(const char* text) { CopyHalf(saveInfo, 0, text); }

void CScenarioInterpreter::SetSaveInfoText(const char* text) { CopyHalf(saveInfo, kSaveInfoHalf, text); }

DWORD CScenarioInterpreter::ReadPersistentFlagCount() const {
  return g_systemSaveFile.ReadAreaCount(CSystemSaveFile::kPersistentFlagEntry);
}

DWORD CScenarioInterpreter::ReadPersistentVariableCount() const {
  return g_systemSaveFile.ReadAreaCount(CSystemSaveFile::kPersistentVariableEntry);
}

bool CScenarioInterpreter::SaveMessageFlags() {
  if (!messageFlagsEnabled || !messageFlags) return false;
  return g_systemSaveFile.WriteMessageFlags(*messageFlags);
}

// Unlike saving, this does not look at messageFlagsEnabled, and the result is TRUE even without a
// flag table.
BOOL CScenarioInterpreter::LoadMessageFlags() {
  if (messageFlags) g_systemSaveFile.ReadMessageFlags(*messageFlags);
  return TRUE;
}
