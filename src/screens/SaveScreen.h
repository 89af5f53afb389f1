// The save screen: the save slots 0 to 49 in five pages of ten. A row opens
// the panel that saves into an empty slot or overwrites a used one; saving
// writes the record, refreshes the slot's thumbnail and row and returns to
// the list, which stays open until the player leaves it.
#pragma once

#include "screens/SlotListScreen.h"

class CSaveScreen : public CSlotListScreen {
 public:
  CSaveScreen();

  bool Open() override;
  void StClosed() override;
  void OnCommand(int item) override;
  void OnRButtonDown(UINT flags, const POINT* pt) override;

  bool SaveSelectedSlot();

 protected:
  bool RowsNeedRecords() const override { return false; }
  // The game view scaled to a thumbnail, for saving into an empty slot.
  void ComposeExtras() override;

 private:
  // The row redrawn in the column and copied into the list picture.
  void RefreshRow(int slot);

  PanelBlitRecord currentGameThumbnail{};
};
