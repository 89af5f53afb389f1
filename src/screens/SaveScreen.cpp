/*
 * Opens the save list, turns activated items into commands and writes the chosen slot. A row leads
 * to the overwrite panel or the empty-slot panel, whose action button saves and then returns to
 * the list. Before that return the changed rows are repainted in the stored list picture, because
 * BackToList shows that picture instead of composing the list anew.
 */
#include "screens/SaveScreen.h"

#include "interpreter/ScenarioInterpreter.h"
#include "screens/ScreenHost.h"
#include "ui/panel/PanelHost.h"

namespace {

constexpr CSlotListScreen::Layout kSaveLayout{"save_b.px1", "save_k.px3", "uwa_k.px3", 50, 5, 1442};
constexpr int kColumnSlot = 4;
constexpr int kGameLayerSlot = 7;
constexpr int kDetailSlot = 8;
constexpr int kOverwriteSlot = 9;
constexpr int kListSlot = 10;

}  // namespace

CSaveScreen::CSaveScreen() : CSlotListScreen(kSaveLayout) {}

bool CSaveScreen::Open() {
  bool result = CUiPanel::Open();
  if (result) {
    ReadSlots();
    result = LoadListMask();
  }
  SetupLayers();
  // ReadSlots may already have set the list view, so a failed opening sets it back to closed,
  // where MapItem yields no item.
  if (!result) {
    viewMode = kViewClosed;
    Reset();
  }
  return result;
}

void CSaveScreen::ComposeExtras() {
  StretchBlit(kGameLayerSlot, 0, 0, kScreenWidth, kScreenHeight, kColumnSlot, 0, layoutY, 110, 82);
  MakeBlitRecord(&currentGameThumbnail, 0, kColumnSlot, 0, layoutY, 110, 82, 223, 203);
}

void CSaveScreen::OnCommand(int item) {
  if (item >= 0 && item < kRowCount) {
    PlayDecideSound();
    // Row 3 on page 2 is slot 23.
    selectedSlot = page * kRowCount + item;
    if (slotPresent[selectedSlot]) {
      OpenDetail(kOverwriteSlot, thumbnails[selectedSlot], selectedSlot);
    } else {
      OpenDetail(kDetailSlot, currentGameThumbnail, -1);
    }
  } else if (item >= kFirstTab && item < kBack) {
    ShowPage(item - kFirstTab);
  } else if (item == kBack) {
    PlayCancelSound();
    state = kStateClosed;
  } else if (item == kDetailAction) {
    if (SaveSelectedSlot()) {
      PlayDecideSound();
    } else {
      PlayCancelSound();
    }
    BackToList();
  } else if (item == kDetailBack) {
    PlayCancelSound();
    BackToList();
  }
}

// A save that failed has said so and changes nothing on the list.
bool CSaveScreen::SaveSelectedSlot() {
  CScriptState* interpreter = PanelHost().GetInterpreter();
  if (!interpreter || !interpreter->SaveGame(selectedSlot)) return false;
  ScreenHost().RefreshThumbnail(selectedSlot);
  // The former newest slot is remembered so that its row can lose the marker. DrawSlotRow compares
  // with newestSlot, which must therefore change before either row is redrawn.
  const int oldNewest = newestSlot;
  slotPresent[selectedSlot] = 1;
  newestSlot = selectedSlot;
  if (oldNewest >= 0 && oldNewest / kRowCount == page) RefreshRow(oldNewest);
  RefreshRow(selectedSlot);
  Present();
  return true;
}

void CSaveScreen::RefreshRow(int slot) {
  DrawSlotRow(slot);
  BlitRecord(kListSlot, &LookRecord(kNormal, slot % kRowCount));
}

void CSaveScreen::OnRButtonDown(UINT flags, const POINT* pt) {
  CSlotListScreen::OnRButtonDown(flags, pt);
  Present();
}

void CSaveScreen::StClosed() {
  AllowWindowToggle();
  RestoreMainWindow();
  CloseWithTransition();
  CUiPanel::StClosed();
}
