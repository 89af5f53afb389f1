/*
 * Keeps a table of cursor handles and decides which one reaches SetCursor. An id is turned into a
 * slot first, and an id whose slot is empty changes nothing. SetDefault, SetOverride and
 * ForceCursor lead to Show, which records currentSlot; Restore goes back from a forced cursor to
 * the override or the default.
 */
#include "window/CursorManager.h"

#include <new>
#include <vector>

#include "archive/ArchiveSet.h"
#include "platform/api/Cursor.h"

namespace {

// Slots 0 to 13, for ids -14 to -1.
const char* const kSystemCursorNames[CCursorManager::kSystemSlots] = {
    IDC_WAIT,     IDC_UPARROW, IDC_SIZEWE, IDC_SIZENWSE, IDC_SIZENS,  IDC_SIZENESW, IDC_SIZEALL,
    IDC_SIZEALL,  IDC_NO,      IDC_ARROW,  IDC_IBEAM,    IDC_CROSS,   IDC_ARROW,    IDC_APPSTARTING,
};

// The whole entry, or nothing when it is missing or cannot be read whole.
bool ReadEntry(CArchiveSet& set, const char* name, std::vector<BYTE>& bytes) {
  if (!set.Find(name, false)) return false;
  const LONG length = set.GetLength();
  bool read = false;
  if (length >= 0) {
    // A failed allocation is caught here so that CloseItem below still runs for the entry that was
    // found.
    try {
      bytes.resize(static_cast<std::size_t>(length));
      read = set.Read(bytes.data(), static_cast<UINT>(length)) == static_cast<UINT>(length);
    } catch (const std::bad_alloc&) {
      read = false;
    }
  }
  set.CloseItem();
  return read;
}

}  // namespace

CCursorManager::CCursorManager(CArchiveSet* dataArchive) : dataArchive_(dataArchive) {
  for (int slot = 0; slot < kSystemSlots; ++slot) handles[slot] = LoadCursorA(nullptr, kSystemCursorNames[slot]);
}

CCursorManager::~CCursorManager() {
  // System cursors are shared; DestroyCursor leaves them.
  for (HCURSOR& handle : handles) {
    if (handle) DestroyCursor(handle);
    handle = nullptr;
  }
}

// Id 40 gives 54 % 46 = 8, so a file loaded under it replaces the IDC_NO cursor.
int CCursorManager::SlotOf(int id) { return id < kFirstId ? -1 : (id - kFirstId) % kSlotCount; }

int CCursorManager::LoadedSlot(int id) const {
  const int slot = SlotOf(id);
  return slot >= 0 && handles[slot] ? slot : -1;
}

bool CCursorManager::HasCursor(int id) const { return LoadedSlot(id) >= 0; }

bool CCursorManager::LoadCursorFile(int id, const char* entryName) {
  const int slot = SlotOf(id);
  if (slot < 0 || !dataArchive_ || !entryName) return false;
  std::vector<BYTE> bytes;
  if (!ReadEntry(*dataArchive_, entryName, bytes)) return false;
  HCURSOR cursor = LoadCursorFromMemory(bytes);
  if (!cursor) return false;
  // The old cursor is destroyed only once its replacement exists. The default and override are
  // then taken off this slot, because they were chosen for the old picture.
  if (handles[slot]) DestroyCursor(handles[slot]);
  if (defaultSlot == slot) defaultSlot = kInitialDefaultSlot;
  if (overrideSlot == slot) overrideSlot = -1;
  // The next show of this slot must reach SetCursor.
  if (currentSlot == slot) currentSlot = -1;
  handles[slot] = cursor;
  return true;
}

void CCursorManager::SetDefault(int id) {
  const int slot = LoadedSlot(id);
  if (slot < 0) return;
  // A new default also ends the override; an id without a cursor has returned above and leaves
  // both alone.
  overrideSlot = -1;
  defaultSlot = slot;
  Apply(slot);
}

void CCursorManager::SetOverride(int id) {
  const int slot = LoadedSlot(id);
  if (slot < 0) return;
  overrideSlot = slot;
  Apply(slot);
}

void CCursorManager::ClearOverride() {
  const int old = overrideSlot;
  overrideSlot = -1;
  // A forced cursor on screen stays until the next restore.
  if (old == currentSlot) Restore();
}

void CCursorManager::ForceCursor(int id) {
  const int slot = LoadedSlot(id);
  // Neither the default nor the override changes, so Restore can undo the forced cursor.
  if (slot >= 0) Show(slot);
}

void CCursorManager::Restore() { Show(overrideSlot != -1 ? overrideSlot : defaultSlot); }

void CCursorManager::Apply(int slot) {
  if (slot != currentSlot) Show(slot);
}

void CCursorManager::Show(int slot) {
  if (slot < 0 || slot >= kSlotCount || !handles[slot]) return;
  SetCursor(handles[slot]);
  currentSlot = slot;
}
