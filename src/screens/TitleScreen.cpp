/*
 * Shows the title picture with its ring of buttons and reports the choice in a script variable.
 * OpenTitle prepares the records, StOpening fades the picture in, and StRunning works on the
 * highlights. OnCommand either closes with a result or opens the load or option screen and sets
 * the closing state; here that state means waiting for the child. StClosing then decides between
 * ending the title and running again, and StClosed puts the game view back and stores the result.
 */
#include "screens/TitleScreen.h"

#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/WindowMessages.h"
#include "screens/ScreenHost.h"
#include "screens/SystemScreenManager.h"
#include "ui/panel/PanelHost.h"

namespace {

constexpr int kSnapshotSlot = 0;
constexpr int kPictureSlot = 1;
constexpr int kSheetSlot = 2;
constexpr int kComposeSlot = 5;
constexpr int kGameLayerSlot = 7;
constexpr int kLooksSlot = 9;
constexpr const char* kOpeningPictures[] = {"tit_b1.px0", "tit_b2.px0", "tit_b3.px0"};
constexpr const char* kTitlePicture = "tit_b3.px0";
constexpr int kFadeInMs = 600;
constexpr int kButtonsMs = 400;
constexpr BYTE kHighlightOff = 255;
constexpr int kFocusSoundSlot = 1;

}  // namespace

CTitleScreen::CTitleScreen() { mode = kCrossfadeMode; }

bool CTitleScreen::OpenTitle(int variable) {
  if (!CUiPanel::Open() || !BindLayer(kSnapshotSlot, kKindSnapshot) || !LoadHitMask("tit_s.PXD")) {
    Reset();
    return false;
  }
  for (int i = 0; i < kButtons; ++i) {
    // Adding kButtons keeps the remainder from going negative, so the first button leads back to
    // the last one.
    const int before = (i + kButtons - 1) % kButtons;
    const int after = (i + 1) % kButtons;
    SetNavigation(i, before, after, before, after, before, after, before, after);
    items[i] = PanelItemRecord{};
    // Three consecutive parts for each button: button 1 uses 4, 5 and 6. The -1 stands where the
    // menu passes its disabled look, which these buttons lack.
    SetStateParts(&items[i], kPictureSlot, kSheetSlot, 3 * i + 1, 3 * i + 2, 3 * i + 3, -1);
  }
  SetDefaultItem(kStart);
  resultVariable = variable;
  return true;
}

void CTitleScreen::StOpening() {
  if (mode == kCrossfadeMode) {
    RunOpeningCrossfade();
  } else if (LoadLayer(kPictureSlot, kTitlePicture)) {
    TransitionScreen(kPictureSlot, kFadeInMs);
  }
  if (!ShowTitlePicture()) {
    Reset();
    return;
  }
  TakeOverMainWindow();
  CUiPanel::StOpening();
  state = kStateRunning;
}

// Each picture takes 600 ms at effect speed 0 and 1 ms at 100.
void CTitleScreen::RunOpeningCrossfade() {
  CSurface* pictures[3] = {};
  int durations[3] = {};
  for (int i = 0; i < 3; ++i) {
    // A missing picture skips the whole crossfade but not the title, as ShowTitlePicture loads
    // what it needs itself.
    if (!LoadLayer(kPictureSlot + i, kOpeningPictures[i])) return;
    pictures[i] = GetLayer(kPictureSlot + i);
    // Speed 50 gives 600 * 50 / 100 + 1 = 301 ms; the added 1 keeps the duration above zero at
    // speed 100.
    durations[i] = kFadeInMs * (100 - EffectSpeed()) / 100 + 1;
  }
  ScreenHost().CrossfadeSequence(pictures, durations, 3);
}

bool CTitleScreen::ShowTitlePicture() {
  if (!LoadLayer(kPictureSlot, kTitlePicture) || !LoadLayer(kSheetSlot, "tit_p.px1")) return false;
  BindLayer(kGameLayerSlot, kKindFirstLayer);
  if (!CreateLayer(kLooksSlot, 336, 280) || !CreateLayer(kComposeSlot, kScreenWidth, kScreenHeight)) return false;
  for (PanelItemRecord& item : items) {
    if (!ComposeItemStates(kLooksSlot, &item)) return false;
  }
  // Picture and buttons are put together in a separate layer first, so the buttons fade in with
  // one transition instead of appearing one by one.
  if (!CopyScreen(kPictureSlot, kComposeSlot)) return false;
  for (PanelItemRecord& item : items) BlitRecord(kComposeSlot, &item.looks[0]);
  return TransitionScreen(kComposeSlot, kButtonsMs);
}

// The highlight levels fade into the composition layer, which is no longer
// shown; the blend itself draws nothing.
void CTitleScreen::StRunning() {
  for (int i = 0; i < kButtons; ++i) {
    if (highlight[i] == 0) continue;
    const PanelBlitRecord& normal = items[i].looks[0];
    BlitBlend(2, normal.srcSlot, normal.srcX, normal.srcY, normal.width, normal.height, kComposeSlot, normal.dstX,
              normal.dstY, highlight[i]);
    // One level for each call, so a highlight set to 255 reaches 0 after 255 running steps.
    --highlight[i];
  }
}

void CTitleScreen::OnCommand(int item) {
  if (item < 0 || item >= kButtons) return;
  PlayDecideSound();
  CSystemScreenManager* manager = Manager();
  switch (item) {
    case kStart:
      result = 0;
      state = kStateClosed;
      break;
    case kLoad:
      if (manager) manager->OpenLoad();
      state = kStateClosing;
      break;
    case kSecondStart:
      result = 2;
      state = kStateClosed;
      break;
    case kOptions:
      if (manager) manager->OpenOptions();
      state = kStateClosing;
      break;
    default:
      ScreenHost().PostToMainWindow(WM_CLOSE, 0, 0);
      // If the window stays open after the close request, StClosing brings the title back to
      // running.
      state = kStateClosing;
      break;
  }
}

void CTitleScreen::StClosing() {
  const CSystemScreenManager* manager = Manager();
  // Both flags are still set here, because the manager clears them only once its stack is empty
  // and the title is still on it.
  if (manager && (manager->IsLoadDone() || manager->IsReturnedToTitle())) {
    state = kStateClosed;
    return;
  }
  // Must be set before ResumeAfterChild, since DrawButton ignores calls in any other state and no
  // look would be redrawn.
  state = kStateRunning;
  keyItem = kNoItem;
  ResumeAfterChild();
}

void CTitleScreen::StClosed() {
  AllowWindowToggle();
  // Overwrites the title in the snapshot with the game layer, so that Present shows the game
  // again.
  CopyScreen(kGameLayerSlot, kSnapshotSlot);
  Present();
  if (CScriptState* interpreter = PanelHost().GetInterpreter()) interpreter->SetVariable(resultVariable, result);
  CUiPanel::StClosed();
}

void CTitleScreen::DrawButton(int look, int item, int playSound) {
  if (state != kStateRunning || item < 0 || item >= kButtons || look < 0 || look > 2) return;
  BlitRecord(kSnapshotSlot, &items[item].looks[look]);
  // Going back to the normal look starts the fade at full level; hovering or pressing cancels it.
  highlight[item] = look == 0 ? kHighlightOff : 0;
  if (look == 1 && playSound) PlayPanelSound(kFocusSoundSlot, kFocusSound, true, -1);
}

void CTitleScreen::DrawNormal(int item, int) { DrawButton(0, item, 0); }

void CTitleScreen::DrawHover(int item, int playSound) { DrawButton(1, item, playSound); }

void CTitleScreen::DrawPressed(int item, int) { DrawButton(2, item, 0); }
