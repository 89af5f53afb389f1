#include "screens/LoadScreen.h"

#include "interpreter/ScenarioInterpreter.h"
#include "screens/SystemScreenManager.h"
#include "ui/panel/PanelHost.h"

namespace {

constexpr CSlotListScreen::Layout kLoadLayout{"LOAD_b.px1", "LOAD_k.px3", nullptr, 60, 6, 1400};
constexpr int kDetailSlot = 8;
constexpr int kGameLayerSlot = 7;

}  // namespace

CLoadScreen::CLoadScreen() : CSlotListScreen(kLoadLayout) {}

// What cannot be loaded of the pictures does not stop the opening.
bool CLoadScreen::Open() {
  const bool opened = CUiPanel::Open();
  ReadSlots();
  SetupLayers();
  if (!opened) {
    viewMode = kViewClosed;
    Reset();
  }
  loadDone = 0;
  return opened;
}

void CLoadScreen::OnCommand(int item) {
  if (item >= 0 && item < kRowCount) {
    selectedSlot = page * kRowCount + item;
    PlayDecideSound();
    OpenDetail(kDetailSlot, thumbnails[selectedSlot], selectedSlot);
  } else if (item >= kFirstTab && item < kBack) {
    ShowPage(item - kFirstTab);
  } else if (item == kQuickTab) {
    ShowPage(5);
  } else if (item == kBack) {
    PlayCancelSound();
    state = kStateClosed;
  } else if (item == kDetailAction) {
    PlayDecideSound();
    LoadSelectedSlot();
  } else if (item == kDetailBack) {
    PlayCancelSound();
    BackToList();
  }
}

// A record that cannot be read has said so; the screen stays open on it.
bool CLoadScreen::LoadSelectedSlot() {
  CScriptState* interpreter = PanelHost().GetInterpreter();
  if (!interpreter || !interpreter->LoadGameAndRefresh(selectedSlot)) return false;
  if (CSystemScreenManager* manager = Manager()) manager->NotifyGameLoaded();
  loadDone = 1;
  state = kStateClosed;
  return true;
}

// After a load the loaded game's view is shown at once, and the cursor and
// the right button are the loaded game's business.
void CLoadScreen::StClosed() {
  AllowWindowToggle();
  if (loadDone) {
    CopyScreen(kGameLayerSlot, 0);
    Present();
  } else {
    CloseWithTransition();
    RestoreMainWindow();
  }
  CUiPanel::StClosed();
}
