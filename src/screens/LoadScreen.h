// The load screen: the 60 save slots in six pages of ten (the last page the
// quick saves). A used row opens its detail panel; its load button restores
// the game, tells every screen and closes the screen at once.
#pragma once

#include "screens/SlotListScreen.h"

class CLoadScreen : public CSlotListScreen {
 public:
  CLoadScreen();

  bool Open() override;
  void StClosed() override;
  void OnCommand(int item) override;

  bool LoadSelectedSlot();
  bool IsLoadDone() const { return loadDone != 0; }
  void ClearLoadDone() { loadDone = 0; }

 protected:
  bool RowsNeedRecords() const override { return true; }

 private:
  BYTE loadDone = 0;
};
