// Every mouse cursor the game can show, by a small signed cursor id, and the
// choice of the one shown: the scenario's default, an override that a click
// wait, a voice or a movie puts up for a while, and cursors forced for a
// moment (the message log, the message windows).
//
// Cursor id n uses slot (n + 14) modulo 46: ids -14 to -1 are the system
// cursors, 0 to 31 the cursor files a scenario loads from the DATA archive
// set; ids of 32 and up wrap onto the system slots, and ids below -14 have no
// slot, so every operation given one does nothing.
#pragma once

#include <array>

#include "platform/api/WinTypes.h"

class CArchiveSet;

class CCursorManager {
 public:
  static constexpr int kSlotCount = 46;
  static constexpr int kFirstId = -14;
  static constexpr int kSystemSlots = 14;
  // The default until a scenario picks one, and again after a file replaces
  // the default's slot: id -13, the up arrow.
  static constexpr int kInitialDefaultSlot = 1;

  // dataArchive: the set cursor files are read from (may be null: no files).
  explicit CCursorManager(CArchiveSet* dataArchive);
  CCursorManager(const CCursorManager&) = delete;
  CCursorManager& operator=(const CCursorManager&) = delete;
  virtual ~CCursorManager();

  // The set a scenario put in the DATA set's place.
  void SetDataArchive(CArchiveSet* dataArchive) { dataArchive_ = dataArchive; }

  // The slot of an id, or -1 for an id below -14.
  static int SlotOf(int id);

  // Reads the entry from the DATA set (a missing one shows the set's "Fail to
  // open" box) into the id's slot. False, with the slot unchanged, when the
  // id has no slot, the entry is missing or unreadable, or it holds no cursor.
  bool LoadCursorFile(int id, const char* entryName);
  void SetDefault(int id);
  void SetOverride(int id);
  void ClearOverride();
  void ForceCursor(int id);
  // Shows the override, else the default, even when it is shown already.
  void Restore();
  // Shows the slot unless it is the one shown.
  void Apply(int slot);

  bool HasCursor(int id) const;

  std::array<HCURSOR, kSlotCount> handles{};
  int defaultSlot = kInitialDefaultSlot;
  int overrideSlot = -1;
  int currentSlot = -1;

 private:
  // The slot of an id whose slot holds a cursor, or -1.
  int LoadedSlot(int id) const;
  void Show(int slot);

  CArchiveSet* dataArchive_;
};
