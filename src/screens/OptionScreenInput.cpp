// The options screen's mouse and keys: sliders pressed and dragged, the
// slider keys, Tab and Shift+Tab, OK that commits on the release, and the
// items' commands.
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WindowMessages.h"
#include "screens/OptionScreen.h"
#include "screens/ScreenHost.h"
#include "screens/SystemScreenManager.h"

namespace {

constexpr int kDecideSlot = 2;
constexpr int kCancelSlot = 3;
constexpr int kMaxTabMoves = 63;
constexpr UINT kHelpCommand = 32776;
constexpr BYTE kVoiceOnBit = 0x02;
// "タイトルに戻ります" (back to the title), handed to the confirmation.
constexpr const char* kReturnToTitleText =
    "\x83^\x83" "C\x83g\x83\x8B\x82\xC9\x96\xDF\x82\xE8\x82\xDC\x82\xB7";

}  // namespace

int COptionScreen::MapItem(int item) {
  if (okPressed) return item == kOk ? item : kNoItem;
  switch (item) {
    case kFullScreen:
    case kWindow:
      return !displaySwitchPossible || (working.fullScreen != 0) == (item == kFullScreen) ? kNoItem : item;
    case kEffect100:
    case kEffect50:
    case kEffect0: return IsEffectChoice(item) ? kNoItem : item;
    case kSkipAll: return working.skipKind == 0 ? kNoItem : item;
    case kSkipRead: return working.skipKind == 1 ? kNoItem : item;
    case kSeTest:
    case kSeSlider: return !seAvailable || working.seMuted ? kNoItem : item;
    case kMusicSlider: return !musicAvailable || working.musicMuted ? kNoItem : item;
    case kMusicSwitch: return musicAvailable ? item : kNoItem;
    case kSeSwitch: return seAvailable ? item : kNoItem;
    case kVoiceSwitch: return voiceAvailable ? item : kNoItem;
    default: break;
  }
  if (item == kVoiceTest || item == kVoiceSlider || (item >= kFirstCharacter && item <= kLastCharacter))
    return !voiceAvailable || working.voiceMuted ? kNoItem : item;
  return item;
}

void COptionScreen::PlayScreenSound(int index, const char* name) {
  PlayPanelSound(index, name, true, working.seVolume);
}

// A press on a slider sets its value from the point and starts the drag; the
// base then runs the slider's command.
void COptionScreen::OnLButtonDown(UINT flags, const POINT* pt) {
  if (!AcceptsInput() || rightHeld || keyLatch || !pt) return;
  const int item = HitTest(pt);
  if (IsSlider(item)) {
    SetSliderFromX(item, pt->x);
    DrawSlider(0, item, kPressed);
    draggedSlider = item;
    leftHeld = 1;
  }
  CUiPanel::OnLButtonDown(flags, pt);
}

void COptionScreen::OnMouseMove(UINT flags, const POINT* pt) {
  if (AcceptsInput() && !rightHeld && leftHeld && draggedSlider != kNoSlider && pt) {
    SetSliderFromX(draggedSlider, pt->x);
    ApplySliderVolume(draggedSlider);
    DrawSlider(0, draggedSlider, kPressed);
    Present();
    return;
  }
  draggedSlider = kNoSlider;
  CUiPanel::OnMouseMove(flags, pt);
}

void COptionScreen::OnLButtonUp(UINT flags, const POINT* pt) {
  if (okPressed) {
    if (active && (state == kStateRunning || state == kStateClosing)) CommitAndClose();
    return;
  }
  draggedSlider = kNoSlider;
  CUiPanel::OnLButtonUp(flags, pt);
}

void COptionScreen::OnEnterUp(UINT vk, UINT repeat, UINT flags) {
  if (okPressed) {
    if (AcceptsInput() && !leftHeld) CommitAndClose();
    return;
  }
  CUiPanel::OnEnterUp(vk, repeat, flags);
}

void COptionScreen::CommitAndClose() {
  state = kStateClosed;
  PlayScreenSound(kDecideSlot, kDecideSound);
  CommitSettings();
}

// Esc and the right button cancel, unless OK has been chosen.
void COptionScreen::OnRButtonDown(UINT flags, const POINT* pt) {
  if (!AcceptsInput() || leftHeld || keyLatch || MapItem(kCancel) == kNoItem) return;
  CUiPanel::OnRButtonDown(flags, pt);
  DrawPressed(kCancel, 1);
  OnCommand(kCancel);
  lastActivatedItem = kCancel;
  Present();
}

void COptionScreen::OnEscDown(UINT vk, UINT repeat, UINT flags) {
  if (MapItem(kCancel) == kNoItem) return;
  keyItem = kCancel;
  CUiPanel::OnEscDown(vk, repeat, flags);
}

// The focus slider moved (a step of +-1 the small one, +-2 the large one) or
// set, heard at once and drawn lit.
void COptionScreen::ChangeFocusSlider(int step, int value) {
  if (value >= 0) {
    SetSliderValue(focusItem, value);
  } else {
    StepSlider(focusItem, step);
  }
  ApplySliderVolume(focusItem);
  DrawSlider(0, focusItem, kHover);
  Present();
}

// Left and Right move the focus slider by its small step, then the base
// navigation runs (a slider's own neighbour to both sides).
void COptionScreen::OnLeftDown(UINT vk, UINT repeat, UINT flags) {
  if (IsSlider(focusItem)) ChangeFocusSlider(-1, -1);
  CUiPanel::OnLeftDown(vk, repeat, flags);
}

void COptionScreen::OnRightDown(UINT vk, UINT repeat, UINT flags) {
  if (IsSlider(focusItem)) ChangeFocusSlider(1, -1);
  CUiPanel::OnRightDown(vk, repeat, flags);
}

// PageUp lowers, PageDown raises by the large step; Home and End go to the
// ends. Each takes the hover item as the focus when there is none, and none
// of them moves the focus.
void COptionScreen::KeyOnSlider(int step, int value) {
  if (focusItem == kNoItem) {
    focusItem = hoverItem;
    hoverItem = kNoItem;
  }
  if (IsSlider(focusItem)) ChangeFocusSlider(step, value);
}

void COptionScreen::OnPageUpDown(UINT, UINT, UINT) { KeyOnSlider(-2, -1); }

void COptionScreen::OnPageDownDown(UINT, UINT, UINT) { KeyOnSlider(2, -1); }

void COptionScreen::OnHomeDown(UINT, UINT, UINT) { KeyOnSlider(0, 0); }

void COptionScreen::OnEndDown(UINT, UINT, UINT) { KeyOnSlider(0, kMaxSliderValue); }

// The Tab column (or Shift+Tab's) from the focus item, past every item that
// cannot be used now, at most 63 steps and never past the start.
int COptionScreen::TabWalk(bool backwards) {
  const BYTE* column = backwards ? tabPrevious : tabNext;
  const int start = focusItem;
  int candidate = defaultItem;
  if (start != kNoItem) {
    if (start < 0 || start >= kItemCount) return start;
    candidate = column[start];
  }
  for (int moves = 0; MapItem(candidate) == kNoItem;) {
    if (candidate < 0 || candidate >= kItemCount) return start;
    candidate = column[candidate];
    if (candidate == start || ++moves >= kMaxTabMoves) break;
  }
  return candidate;
}

void COptionScreen::OnTabDown(UINT, UINT, UINT) {
  const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (focusItem != kNoItem) DrawNormal(focusItem, 0);
  if (hoverItem != kNoItem) {
    DrawNormal(hoverItem, 0);
    focusItem = hoverItem;
  }
  const int start = focusItem;
  const int item = MapItem(TabWalk(backwards));
  if (item != kNoItem) DrawHover(item, item != start ? 1 : 0);
  Present();
  focusItem = item;
  hoverItem = kNoItem;
}

// A category switched: the switch in its new record, what it governs usable
// again or disabled.
void COptionScreen::RedrawCategory(int sw, bool muted, std::initializer_list<int> dependants) {
  DrawItem(sw == kVoiceSwitch && muted ? kNormal : kPressed, sw, 0);
  for (int item : dependants) DrawPlain(0, muted ? kDisabled : kNormal, item);
}

void COptionScreen::OnCommand(int item) {
  CScreenHost& host = ScreenHost();
  switch (item) {
    case kHelp:
      PlayScreenSound(kDecideSlot, kDecideSound);
      host.PostToMainWindow(WM_COMMAND, kHelpCommand, 0);
      return;
    case kReturnToTitle: {
      CSystemScreenManager* manager = Manager();
      if (!manager) return;
      manager->SetScreenMode(CSystemScreenManager::kConfirm, 2);
      if (manager->OpenConfirm(kReturnToTitleText, ReturnToTitleCallback, this)) {
        state = kStateClosing;
        PlayScreenSound(kDecideSlot, kDecideSound);
      }
      return;
    }
    case kQuit:
      host.PostToMainWindow(WM_CLOSE, 0, 0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      state = kStateClosing;
      return;
    case kOk: okPressed = 1; return;
    case kCancel:
      RestoreSettings();
      state = kStateClosed;
      PlayScreenSound(kCancelSlot, kCancelSound);
      return;
    case kFullScreen:
    case kWindow:
      PlayScreenSound(kDecideSlot, kDecideSound);
      working.fullScreen = item == kFullScreen ? 1 : 0;
      DrawItem(kPressed, item, 0);
      DrawItem(kNormal, item == kFullScreen ? kWindow : kFullScreen, 0);
      return;
    case kEffect100:
    case kEffect50:
    case kEffect0:
      working.effectSpeed = item == kEffect100 ? 100 : item == kEffect50 ? 50 : 0;
      for (int radio : {kEffect100, kEffect50, kEffect0}) DrawItem(radio == item ? kPressed : kNormal, radio, 0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      return;
    case kSkipAll:
    case kSkipRead:
      working.skipKind = item == kSkipAll ? 0 : 1;
      DrawItem(kPressed, item, 0);
      DrawItem(kNormal, item == kSkipAll ? kSkipRead : kSkipAll, 0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      return;
    case kSeTest: TestSe("SETEST", false, working.seVolume); return;
    case kVoiceTest: TestVoice("VTEST", false, working.voiceVolume); return;
    case kScriptOption:
      working.scriptOption ^= 1;
      DrawItem(kPressed, item, 0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      return;
    case kMusicSwitch:
      working.musicMuted ^= 1;
      SetMusicMute(working.musicMuted);
      PlayScreenSound(kDecideSlot, kDecideSound);
      RedrawCategory(kMusicSwitch, working.musicMuted, {kMusicSlider});
      return;
    case kSeSwitch:
      // The decide sound is heard on either side of the mute.
      working.seMuted ^= 1;
      if (!working.seMuted) SetSeMute(0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      if (working.seMuted) SetSeMute(1);
      RedrawCategory(kSeSwitch, working.seMuted, {kSeSlider, kSeTest});
      return;
    case kVoiceSwitch:
      working.voiceMuted ^= 1;
      SetVoiceMute(working.voiceMuted);
      PlayScreenSound(kDecideSlot, kDecideSound);
      RedrawCategory(kVoiceSwitch, working.voiceMuted, {kVoiceSlider, kVoiceTest, 18, 19, 20});
      return;
    case kAutoSlider:
    case kTextSlider:
      PlayScreenSound(kDecideSlot, kDecideSound);
      DrawItem(kPressed, item, 0);
      return;
    case kMusicSlider:
    case kSeSlider:
    case kVoiceSlider:
      ApplySliderVolume(item);
      DrawItem(kPressed, item, 0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      return;
    case kQuickKeys:
      working.quickKeysWithoutConfirm ^= 1;
      DrawItem(kPressed, item, 0);
      PlayScreenSound(kDecideSlot, kDecideSound);
      return;
    default: break;
  }
  if (item >= kFirstCharacter && item <= kLastCharacter) {
    working.voiceSwitches[item - kFirstCharacter] ^= kVoiceOnBit;
    DrawItem(kPressed, item, 0);
    PlayScreenSound(kDecideSlot, kDecideSound);
  }
}

int COptionScreen::ReturnToTitleCallback(int answer, void* screen) {
  if (screen) static_cast<COptionScreen*>(screen)->OnReturnToTitleAnswer(answer);
  return 1;
}

// A no changes nothing: the screen is back to running once the question is gone.
void COptionScreen::OnReturnToTitleAnswer(int answer) {
  if (answer != 1) return;
  RestoreSettings();
  ScreenHost().ReturnToTitle();
  returnedToTitle = 1;
  state = kStateClosed;
}
