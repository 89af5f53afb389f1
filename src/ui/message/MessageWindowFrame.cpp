/*
 * Runs the buttons and the click indicator of a message window by copying image parts onto the
 * frame layer. Open binds the layers and builds the button records, StOpening draws the buttons in
 * their first state, and StRunning then keeps lights and indicator in step with the interpreter.
 * Normal, hover and pressed drawing all meet in DrawButton, which adds a button offset to a look
 * index to find the record. Coordinates stay relative to the window until Present shifts them by
 * panelOffset, so the offset has to follow the window's position. Button presses end as calls to
 * MessageHost().
 */
#include "ui/message/MessageWindowFrame.h"

#include <cstring>

#include "graphics/Surface.h"
#include "save/SystemSaveFile.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/ScriptState.h"

namespace {

// The pending opcode of a click wait.
constexpr LONG kClickWaitPending = -10;
// Parts 1 to 5 of the indicator sheet are the animation; part 6 is shown while nothing waits for a
// click.
constexpr int kIndicatorRestPart = 6;
constexpr int kIndicatorFrames = 5;
constexpr DWORD kIndicatorPeriod = 200;
constexpr DWORD kIndicatorSkipPeriod = 100;
// Record offsets of the buttons within a look.
constexpr int kMenuRecord = 6;
constexpr int kSkipRecord = 2;
constexpr int kAutoRecord = 3;

void CopyName(char* to, const char* from) {
  // strncpy writes no terminator when the source fills the count, so the last byte is set by hand.
  // Names beyond 259 characters are cut.
  std::strncpy(to, from ? from : "", CMessageWindowFrame::kNameSize - 1);
  to[CMessageWindowFrame::kNameSize - 1] = '\0';
}

CScriptState* Interpreter() { return PanelHost().GetInterpreter(); }

}  // namespace

CMessageWindowFrame::CMessageWindowFrame() {
  // Start of each look's block of seven records, in the order normal, hover, pressed and a fourth.
  // The highest record in use is 21 + 6 = 27, the last of the 28.
  lookIndices[0] = 0;
  lookIndices[1] = 7;
  lookIndices[2] = 14;
  lookIndices[3] = 21;
}

void CMessageWindowFrame::SetImages(const char* frameName, CSurface* frame, int width, int height, CSurface* second,
                                    const char* maskName, CSurface* third) {
  CopyName(frameImageName, frameName);
  frameSurface = frame;
  frameWidth = width;
  frameHeight = height;
  secondSurface = second;
  CopyName(frameMaskName, maskName);
  thirdSurface = third;
}

// The names are only stored here; Open loads the pictures, so a change shows from the next Open.
void CMessageWindowFrame::SetButtonImages(const char* autoName, const char* skipName) {
  if (autoName) CopyName(autoImageName, autoName);
  if (skipName) CopyName(skipImageName, skipName);
}

void CMessageWindowFrame::SetPanelOffset(int x, int y) { panelOffset = POINT{x, y}; }

void CMessageWindowFrame::RebindFrame() {
  if (active) BindLayer(kFrameSlot, kKindMessageFrame);
}

bool CMessageWindowFrame::Open() {
  lastPendingOpcode = 0;
  indicatorFrame = 1;
  // Zero lets the first indicator frame be drawn without waiting for a period to pass.
  indicatorNextTime = 0;
  if (active) BlitPart(kFrameSlot, 0, kButtonSheetSlot, 1);
  CUiPanel::Open();
  bool ok = BindLayer(kFrameSlot, kKindMessageFrame);
  // The button sheet and its hit mask come as a pair: without a second picture or a mask name
  // neither is set up. From here on the first failure skips the remaining steps and resets the
  // panel.
  if (ok && secondSurface && frameMaskName[0] != '\0') {
    AttachLayer(kButtonSheetSlot, secondSurface);
    ok = LoadHitMask(frameMaskName);
  }
  if (ok && thirdSurface) AttachLayer(kIndicatorSlot, thirdSurface);
  if (ok && skipImageName[0] != '\0') ok = LoadLayer(kSkipImageSlot, skipImageName);
  if (ok && autoImageName[0] != '\0') ok = LoadLayer(kAutoImageSlot, autoImageName);
  if (ok) ok = BuildButtonRecords();
  if (!ok) Reset();
  return ok;
}

bool CMessageWindowFrame::BuildButtonRecords() {
  for (int g = 0; g < 4; ++g) {
    const int look = lookIndices[g];
    // Look g takes part g + 1 of each sheet. For g = 2 the look index is 14, so part 3 fills menu
    // record 20, skip record 16 and auto record 17.
    if (!MakePartRecord(&buttonRecords[look + kMenuRecord], 0, kButtonSheetSlot, g + 1) ||
        !MakePartRecord(&buttonRecords[look + kSkipRecord], 0, kSkipImageSlot, g + 1) ||
        !MakePartRecord(&buttonRecords[look + kAutoRecord], 0, kAutoImageSlot, g + 1))
      return false;
  }
  return true;
}

bool CMessageWindowFrame::IsSkippingForKind() const {
  const CScriptState* interpreter = Interpreter();
  if (!interpreter) return false;
  // Read-skip needs state 3 here, while IsSkipLitByKind needs only bit 1: state 2 lights the
  // button without counting as skipping.
  return skipKind == 0 ? interpreter->IsSkipping(true) : interpreter->GetReadState() == 3;
}

bool CMessageWindowFrame::IsSkipLitByKind() const {
  const CScriptState* interpreter = Interpreter();
  if (!interpreter) return false;
  return skipKind == 0 ? interpreter->IsSkipping(true) : (interpreter->GetReadState() & 2) != 0;
}

void CMessageWindowFrame::StOpening() {
  // Read once per opening, and before the light is worked out, because IsSkipLitByKind and
  // SkipCommand depend on it.
  skipKind = g_systemSaveFile.GetSetting(CSystemSaveFile::skipKind);
  skipLit = IsSkipLitByKind() ? 1 : 0;
  DrawNormal(kSkipButton, 0);
  const CScriptState* interpreter = Interpreter();
  autoLit = interpreter && interpreter->IsAutoMode() ? 1 : 0;
  DrawNormal(kAutoButton, 0);
  DrawNormal(kMenuButton, 0);
  CUiPanel::StOpening();
  state = kStateRunning;
}

// A button whose light changed is drawn lit, or in the look the cursor gives it.
void CMessageWindowFrame::UpdateButtonLight(int item, bool lit, BYTE& remembered) {
  if ((remembered != 0) == lit) return;
  // remembered refers to skipLit or autoLit, which DrawButton reads, so it has to change before
  // the button is drawn.
  remembered = lit ? 1 : 0;
  // Hover is restored only when the light goes out, since a lit button looks the same under the
  // cursor. The zero flag keeps the focus sound silent.
  if (!lit && HitTest(&lastCursor) == item) {
    DrawHover(item, 0);
  } else {
    DrawNormal(item, 0);
  }
}

void CMessageWindowFrame::AnimateIndicator() {
  // The step past frame 5 leaves 6 behind, and the next call turns it back to 1.
  if (indicatorFrame < 1 || indicatorFrame > kIndicatorFrames) indicatorFrame = 1;
  if (now <= indicatorNextTime) return;
  BlitPart(kFrameSlot, 0, kIndicatorSlot, indicatorFrame);
  ++indicatorFrame;
  // A frame drawn at 1000 is followed by the next once now exceeds 1200, or 1100 while the skip
  // button is lit.
  indicatorNextTime = now + (skipLit ? kIndicatorSkipPeriod : kIndicatorPeriod);
}

void CMessageWindowFrame::StRunning() {
  const CScriptState* interpreter = Interpreter();
  const bool heldSkip = interpreter && (interpreter->IsCtrlSkipping() || interpreter->IsShiftMode());
  UpdateButtonLight(kSkipButton, heldSkip || IsSkipLitByKind(), skipLit);
  UpdateButtonLight(kAutoButton, interpreter && interpreter->IsAutoMode(), autoLit);
  const LONG pending = interpreter ? interpreter->GetPendingOpcode() : 0;
  lastPendingOpcode = pending;
  // skipLit was brought up to date above, so the indicator runs during skipping even when no click
  // is awaited.
  if (pending == kClickWaitPending || skipLit) {
    AnimateIndicator();
  } else {
    BlitPart(kFrameSlot, 0, kIndicatorSlot, kIndicatorRestPart);
  }
  if (!rightHeld && (lastCursor.x != lastFrameCursor.x || lastCursor.y != lastFrameCursor.y)) {
    const POINT cursor = lastCursor;
    OnMouseMove(0, &cursor);
  }
  lastFrameCursor = lastCursor;
  // Presented last, so that the lights, indicator and hover changes of this pass share one
  // repaint.
  if (dirty) Present();
}

void CMessageWindowFrame::StClosed() {
  BlitPart(kFrameSlot, 0, kButtonSheetSlot, 1);
  CUiPanel::StClosed();
}

bool CMessageWindowFrame::Present() {
  if (!dirty) return false;
  // A dirty area of (10, 20)-(50, 40) in a window at (0, 400) is repainted as (10, 420)-(50, 440).
  const RECT shifted{dirtyRect.left + panelOffset.x, dirtyRect.top + panelOffset.y, dirtyRect.right + panelOffset.x,
                     dirtyRect.bottom + panelOffset.y};
  PanelHost().RedrawNow(shifted);
  ClearDirtyRect();
  return true;
}

int CMessageWindowFrame::MapItem(int item) {
  return item == kMenuButton || item == kSkipButton || item == kAutoButton ? item : kNoItem;
}

void CMessageWindowFrame::OnLButtonDown(UINT flags, const POINT* pt) {
  if (!active || (state != kStateRunning && state != kStateClosing) || rightHeld || keyLatch) return;
  // Only a press beside the buttons ends skipping. On the skip button the same command would
  // otherwise come from here and from OnCommand.
  if (MessageHost().Switches().clickEndsSkip && HitTest(pt) == kNoItem && IsSkippingForKind())
    MessageHost().SendCommand(SkipCommand());
  CUiPanel::OnLButtonDown(flags, pt);
}

void CMessageWindowFrame::OnRButtonDown(UINT, const POINT*) {}

void CMessageWindowFrame::OnKeyDown(UINT, UINT, UINT) {}

void CMessageWindowFrame::OnCommand(int item) {
  switch (item) {
    case kMenuButton:
      PlaySystemSe(decideSoundName, true, -1);
      DrawNormal(kMenuButton, 0);
      MessageHost().OpenMenu();
      break;
    case kSkipButton:
      PlaySystemSe(decideSoundName, true, -1);
      MessageHost().SendCommand(SkipCommand());
      break;
    case kAutoButton:
      PlaySystemSe(decideSoundName, true, -1);
      MessageHost().SendCommand(kAutoCommand);
      break;
    default: break;
  }
}

void CMessageWindowFrame::DrawNormal(int item, int flag) { DrawButton(item, lookIndices[0], flag); }

void CMessageWindowFrame::DrawHover(int item, int playSound) { DrawButton(item, lookIndices[1], playSound); }

void CMessageWindowFrame::DrawPressed(int item, int flag) { DrawButton(item, lookIndices[2], flag); }

void CMessageWindowFrame::DrawButton(int item, int look, int flag) {
  const char* sound = nullptr;
  if (look == lookIndices[1]) sound = focusSoundName;
  if (look == lookIndices[2] && lookIndices[2] == 0) return;
  const bool normalOrHover = look == lookIndices[0] || look == lookIndices[1];
  int record = -1;
  switch (item) {
    case kMenuButton: record = kMenuRecord + look; break;
    // A lit button uses the pressed look for normal and hover: hover gives 2 + 14 = 16 instead of
    // 2 + 7 = 9. The sound was chosen from the requested look, so a lit button still plays the
    // focus sound.
    case kSkipButton: record = kSkipRecord + (skipLit && normalOrHover ? lookIndices[2] : look); break;
    case kAutoButton: record = kAutoRecord + (autoLit && normalOrHover ? lookIndices[2] : look); break;
    default: return;
  }
  // Guards the array should the look indices ever be changed from their defaults.
  if (record < 0 || record >= kButtonRecordCount) return;
  BlitRecord(kFrameSlot, &buttonRecords[record]);
  if (flag && sound) PlaySystemSe(sound, true, -1);
}
