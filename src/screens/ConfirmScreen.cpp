/*
 * Runs a modal question or a timed notice on top of a saved copy of the screen. Opening loads the
 * pictures for the current mode and remembers the callback; the opening state then composes the
 * picture and shows it in one go. A button, a key or the notice's timer leads to OnCommand, which
 * records the answer and sets the closed state. StClosed puts the saved view back before it
 * reports the answer, so the callback finds this screen finished.
 */
#include "screens/ConfirmScreen.h"

#include <cstring>

#include "platform/api/Clock.h"
#include "screens/ScreenHost.h"
#include "screens/SystemScreenManager.h"
#include "ui/panel/PanelHost.h"

namespace {

struct ModePictures {
  const char* picture;
  const char* buttons;  // null: the notice, which has no buttons
  const char* mask;
};

constexpr ModePictures kModes[CConfirmScreen::kModeCount] = {
    {"end_k.px3", "kakunin.px1", "kak_mask.PXD"},
    {"end_k.px3", "kakunin.px1", "kak_mask.PXD"},
    {"tit_k.px3", "kakunin.px1", "kak_mask.PXD"},
    {"q_save.px3", nullptr, nullptr},
    {"q_load.px3", "kakunin.px1", "kak_mask.PXD"},
};

constexpr int kSnapshotSlot = 0;
constexpr int kPictureSlot = 1;
constexpr int kButtonSlot = 2;
constexpr int kComposeSlot = 5;
constexpr int kGameViewSlot = 6;
constexpr int kLooksSlot = 9;
constexpr int kLooksWidth = 480;
constexpr int kLooksHeight = 80;
constexpr int kLookNormal = 0;
constexpr int kLookHover = 1;
constexpr int kLookPressed = 2;

}  // namespace

bool CConfirmScreen::OpenWithCallback(const char* question, ConfirmCallback answerCallback, void* answerContext) {
  // The mode has to be set before this call, as it selects the row of kModes. A failure here only
  // returns false; the callback is not told.
  if (mode < 0 || mode >= kModeCount || !CUiPanel::Open() || !LoadModePictures()) {
    Reset();
    return false;
  }
  text[0] = '\0';
  // A question of 255 characters or more is left out rather than cut, so the text stays empty.
  if (question && std::strlen(question) < kTextSize - 1) std::strcpy(text, question);
  // Only the notice closes on this; every opening sets it again, so a time
  // left from an earlier notice can never answer a later question.
  noticeDue = timeGetTime() + kNoticeMs;
  callback = answerCallback;
  context = answerContext;
  return true;
}

bool CConfirmScreen::LoadModePictures() {
  const ModePictures& pictures = kModes[mode];
  if (!BindLayer(kSnapshotSlot, kKindSnapshot) || !LoadLayer(kPictureSlot, pictures.picture)) return false;
  if (pictures.buttons && !LoadLayer(kButtonSlot, pictures.buttons)) return false;
  if (!CreateLayer(kGameViewSlot, kScreenWidth, kScreenHeight) ||
      !CreateLayer(kComposeSlot, kScreenWidth, kScreenHeight) || !CreateLayer(kLooksSlot, kLooksWidth, kLooksHeight))
    return false;
  // The notice has no mask and its items are not set up, which is why drawing and input check
  // IsNotice first.
  if (!pictures.mask) {
    ClearHitMask();
    return true;
  }
  if (!LoadHitMask(pictures.mask)) return false;
  SetUpItems();
  return true;
}

// Every arrow key leads from one button to the other.
void CConfirmScreen::SetUpItems() {
  SetNavigation(kYes, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo);
  SetNavigation(kNo, kYes, kYes, kYes, kYes, kYes, kYes, kYes, kYes);
  SetDefaultItem(kYes);
  items[kYes] = PanelItemRecord{};
  items[kNo] = PanelItemRecord{};
  SetStateParts(&items[kYes], kPictureSlot, kButtonSlot, 1, 2, 3, -1);
  SetStateParts(&items[kNo], kPictureSlot, kButtonSlot, 4, 5, 6, -1);
}

void CConfirmScreen::StOpening() {
  if (!ComposeOpeningPicture()) {
    // Popped at the next tick; the opener still hears "no".
    const ConfirmCallback answerCallback = callback;
    Reset();
    if (answerCallback) answerCallback(0, context);
    return;
  }
  CUiPanel::StOpening();
  focusItem = kYes;
  state = kStateRunning;
}

bool CConfirmScreen::ComposeOpeningPicture() {
  if (!IsNotice() && (!ComposeItemStates(kLooksSlot, &items[kYes]) || !ComposeItemStates(kLooksSlot, &items[kNo])))
    return false;
  // One copy is drawn on, the other stays untouched so that StClosed can put the view back.
  if (!CopyScreen(kSnapshotSlot, kComposeSlot) || !CopyScreen(kSnapshotSlot, kGameViewSlot)) return false;
  if (!BlitPart(kComposeSlot, 1, kPictureSlot, 1)) return false;
  // Yes is drawn in its hover look because StOpening gives it the focus right afterwards.
  if (!IsNotice() && (!BlitRecord(kComposeSlot, &items[kYes].looks[kLookHover]) ||
                      !BlitRecord(kComposeSlot, &items[kNo].looks[kLookNormal])))
    return false;
  // Slot 0 receives the finished picture only now, so a failed step above leaves the screen as it
  // was.
  if (!CopyScreen(kComposeSlot, kSnapshotSlot)) return false;
  Present();
  TakeOverMainWindow(true);
  return true;
}

void CConfirmScreen::StRunning() {
  // The signed difference survives the clock's wrap: with the due time 0x100 and the clock at
  // 0xFFFFFF00 it is -512, so the notice waits on.
  if (IsNotice() && static_cast<LONG>(timeGetTime() - noticeDue) >= 0) AutoAnswer();
}

void CConfirmScreen::AutoAnswer() {
  OnCommand(kYes);
  lastActivatedItem = kYes;
}

void CConfirmScreen::WaitQuitSound() {
  if (PanelHost().GetSoundManager()) Sleep(kQuitSoundMs);
}

void CConfirmScreen::StClosed() {
  const bool yes = answer == 1;
  // The pause comes before the callback, which gives the decide sound up to 300 ms to be heard. It
  // blocks the thread.
  if (yes && mode == kQuit) WaitQuitSound();
  if (yes && mode == kQuickLoad) ScreenHost().DisableQuickKeys();
  // The view must be back in slot 0 before Present, or the question would stay visible.
  CopyScreen(kGameViewSlot, kSnapshotSlot);
  Present();
  AllowWindowToggle();
  RestoreMainWindow();
  CUiPanel::StClosed();
  if (yes) {
    // A yes resets the title screen in each mode, the notice's automatic yes included.
    if (CSystemScreenManager* manager = Manager()) manager->ResetScreen(CSystemScreenManager::kTitle);
  }
  // The callback may open this screen again, which replaces both.
  const ConfirmCallback answerCallback = callback;
  void* const answerContext = context;
  if (answerCallback) answerCallback(answer, answerContext);
}

void CConfirmScreen::OnLButtonDown(UINT flags, const POINT* pt) {
  if (!IsNotice()) CUiPanel::OnLButtonDown(flags, pt);
}

void CConfirmScreen::OnRButtonDown(UINT flags, const POINT* pt) {
  // A right click means no, but it is ignored while the left button is held or a key is latched,
  // so two inputs cannot both answer.
  if (IsNotice() || !AcceptsInput() || leftHeld || keyLatch) return;
  CUiPanel::OnRButtonDown(flags, pt);
  DrawPressed(kNo, 1);
  OnCommand(kNo);
  lastActivatedItem = kNo;
  Present();
}

void CConfirmScreen::OnEscDown(UINT vk, UINT repeat, UINT flags) {
  if (IsNotice()) return;
  // The key item is set first so that the base handler already finds No there.
  keyItem = kNo;
  CUiPanel::OnEscDown(vk, repeat, flags);
}

void CConfirmScreen::OnEnterDown(UINT vk, UINT repeat, UINT flags) {
  if (!IsNotice()) CUiPanel::OnEnterDown(vk, repeat, flags);
}

void CConfirmScreen::OnCommand(int item) {
  if (item == kYes) {
    answer = 1;
    PlayDecideSound();
  } else if (item == kNo) {
    answer = 0;
    PlayCancelSound();
  } else {
    return;
  }
  // Closing is only requested here; StClosed reads the answer later. Items other than the two
  // buttons return above and leave the screen open.
  state = kStateClosed;
}

void CConfirmScreen::DrawItem(int look, int item, int playSound) {
  // The look is used as an array index, so it is checked before the blit.
  if (IsNotice() || look < kLookNormal || look > 3 || (item != kYes && item != kNo)) return;
  BlitRecord(kSnapshotSlot, &items[item].looks[look]);
  if (look == kLookHover && playSound) PlayFocusSound();
}

void CConfirmScreen::DrawNormal(int item, int) { DrawItem(kLookNormal, item, 0); }

void CConfirmScreen::DrawHover(int item, int playSound) { DrawItem(kLookHover, item, playSound); }

void CConfirmScreen::DrawPressed(int item, int) { DrawItem(kLookPressed, item, 0); }
