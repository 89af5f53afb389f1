// A message window's messages: beginning and ending its use, starting the
// bytes of a message, aborting, and the per-frame update.
#include "ui/message/MessageWindow.h"

#include <algorithm>
#include <cstring>

#include "ui/message/MessageWindowHost.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/ScriptState.h"

namespace {

// Carries a window's use from opening to hiding. BeginMessage opens it and sets the message flag,
// StartMessageText hands bytes to the text engine, and Update advances them each frame according
// to displayState. EndMessage clears the flag and hides the window only if no choice still needs
// it.
constexpr BYTE kMessageFlag = 1;
constexpr BYTE kChoiceFlag = 2;

}  // namespace

// A textSpeed of 100 gives 25 ms per glyph; below 4 the division gives 0, which MayTypeMore takes
// as no limit.
CMessageWindow::CMessageWindow() { msPerGlyph = MessageHost().Switches().textSpeed / 4; }

CMessageWindow::~CMessageWindow() {
  // Emptied list by list, because destroying a long chain of owning pointers would recurse once
  // per node.
  for (int list = 0; list < kVoiceListCount; ++list) FreeVoicePrefixes(list);
}

CScriptState* CMessageWindow::Interpreter() const { return PanelHost().GetInterpreter(); }

void CMessageWindow::SetDefaultTextRect(int left, int top, int right, int bottom) {
  // Has no effect once SetTextRect has been called, whichever order the callers run in.
  if (!textRectSet) textRect = RECT{left, top, right, bottom};
}

void CMessageWindow::SetTextRect(int left, int top, int right, int bottom) {
  textRect = RECT{left, top, right, bottom};
  textRectSet = 1;
  ResetTextArea();
  indentX = textArea.left;
}

// The text area is the text rectangle clipped to the window.
void CMessageWindow::ResetTextArea() {
  // Clipping can leave an area with no width or height; StartMessageText checks for that and
  // computes it again.
  textArea = RECT{std::max<LONG>(textRect.left, 0), std::max<LONG>(textRect.top, 0), std::min<LONG>(textRect.right, size.cx),
                  std::min<LONG>(textRect.bottom, size.cy)};
}

// Message mode with the cursor at the top-left of a fresh text area.
void CMessageWindow::EnterMessageMode() {
  modeFlags |= kMessageFlag;
  messageMode = 1;
  ResetTextArea();
  cursor = POINT{textArea.left, textArea.top};
  indentX = textArea.left;
  face = -1;
}

bool CMessageWindow::BeginMessage() {
  // An open window keeps its cursor and text, so the next message continues on the same page.
  if (loaded && shown) return true;
  EnterMessageMode();
  Open();
  StOpening();
  ClearTextSurface();
  Show();
  return true;
}

void CMessageWindow::EndMessage() {
  if (modeFlags == 0) {
    messageMode = 0;
    return;
  }
  // Flags 3 become 2: the window stays up in choice mode with messageMode 2. Flags 1 become 0 and
  // the use ends.
  modeFlags &= static_cast<BYTE>(~kMessageFlag);
  if (modeFlags & kChoiceFlag) {
    messageMode = 2;
    RedrawChoices();
    return;
  }
  EndUse();
}

void CMessageWindow::EndUse() {
  messageMode = 0;
  ResetChoiceState();
  Hide();
  if (active) StClosed();
  ClearTextSurface();
  Invalidate();
  // Undoes any move made during use, so the next opening starts from home.
  MoveTo(home.x, home.y);
  face = -1;
}

void CMessageWindow::StartMessageText(const BYTE* bytes, int length) {
  readPointer = bytes;
  // Null bytes count as an empty message, which the first TypeText ends at once.
  remaining = bytes ? length : 0;
  // With no countdown left, the first glyph is typed on the next update without a wait.
  countdown = 0;
  paced = 1;
  readerState = 0;
  displayState = kTyping;
  clickWaitEnabled = 1;
  shownCount = 0;
  lastPiece = LastPiece::Code;
  // The cursor is reset only when the area is empty; otherwise text goes on where the last message
  // stopped.
  if (textArea.right <= textArea.left || textArea.bottom <= textArea.top) {
    ResetTextArea();
    cursor = POINT{textArea.left, textArea.top};
    indentX = textArea.left;
  }
  currentText[0] = '\0';
}

void CMessageWindow::AbortText() {
  if (displayState == kIdle) return;
  // Going idle here bypasses EndOfMessage, so neither CompleteInstruction nor the save-info text
  // is reached.
  displayState = kIdle;
  paced = 1;
  MessageHost().ClearOverrideCursor();
}

void CMessageWindow::Update() {
  CMessageWindowHost& host = MessageHost();
  if (host.IsAnyScreenActive()) return;
  // A sliding window neither types nor handles the cursor until the slide is over.
  if (sliding) {
    StepSlide();
    return;
  }
  if (IsShownAndVisible()) {
    const POINT pt = ToWindow(host.CursorPosition());
    CUiPanel::Update(host.GameTime(), &pt);
  }
  // No typing while the player has put the window away.
  if (shown && !visible) return;
  // A window that is not shown still types, but its dirty region is not repainted.
  const bool repaint = IsShownAndVisible();
  dirtyEmpty = true;
  switch (displayState) {
    case kTyping: TypeText(); break;
    case kPageWait: PageEndWait(); break;
    case kBlockTyping: UpdateBlock(); break;
    default: break;
  }
  if (repaint && !dirtyEmpty) InvalidateRelative(dirty);
}

bool CMessageWindow::RequestOpenLog(bool atFirstPage) {
  if (!OpenLog(atFirstPage)) return false;
  // The log mouse handler takes desktop coordinates, so the client position is converted; this
  // call gives it the position without waiting for the mouse to move.
  OnLogMouseMove(MessageHost().ClientToScreenPoint(MessageHost().CursorPosition()));
  return true;
}
