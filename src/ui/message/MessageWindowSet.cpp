/*
 * Owns the eight message windows and passes text, choice, input, paint and update calls on to
 * them. A call with a window number resolves it through Window() and is dropped when that gives
 * null. Calls without a number loop over the slots or go to window 0; choice keys go to the window
 * whose choice began last. CreateWindows() has to fill the slots first, and until then the calls
 * fall through to their do-nothing results. Whether the log is open is asked of window 0 and
 * decides how every window is drawn.
 */
#include "ui/message/MessageWindowSet.h"

#include <new>

#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"

namespace {

constexpr int kDefaultRectOffset = 16;

}  // namespace

CMessageWindowSet::CMessageWindowSet() = default;

CMessageWindowSet::~CMessageWindowSet() { DeleteWindows(); }

// Nulling each slot keeps a later call from deleting the same window twice, since both
// CreateWindows() and the destructor come through here. Pointers handed out by Window() are dead
// afterwards.
void CMessageWindowSet::DeleteWindows() {
  for (CMessageWindow*& window : windows) {
    delete window;
    window = nullptr;
  }
}

bool CMessageWindowSet::CreateWindows() {
  // A second call starts over with fresh windows, so what the old ones held is lost.
  DeleteWindows();
  for (CMessageWindow*& window : windows) {
    window = new (std::nothrow) CMessageWindow;
    // Windows made before the failure stay in their slots and the rest stay null. The set can
    // still be used and destroyed, because the slots are tested for null before use.
    if (!window) return false;
  }
  return true;
}

// The range test comes before the array access, so -1 and 8 give null just as an empty slot does.
// The set keeps ownership.
CMessageWindow* CMessageWindowSet::Window(int n) const { return n >= 0 && n < kWindowCount ? windows[n] : nullptr; }

bool CMessageWindowSet::LoadImages(int n, const char* frame, const char* mask, const char* second, const char* third,
                                   const char* autoButton, const char* skipButton) {
  CMessageWindow* window = Window(n);
  if (!window) return false;
  // The result is kept rather than returned at once, because the other windows have to rebind to
  // window 0's frame even when this load failed.
  const bool loaded = window->LoadFrameImages(frame, mask, second, third);
  // The other windows' panels draw onto window 0's frame, which is new now.
  if (n == 0)
    for (int other = 1; other < kWindowCount; ++other)
      if (windows[other]) windows[other]->RebindFrame();
  // After a failed load the buttons and default rectangles stay as they were; the size is read
  // only from a frame that loaded.
  if (!loaded) return false;
  window->SetButtonImages(autoButton, skipButton);
  const SIZE size = window->GetSize();
  // Both rectangles keep the frame's size and start at 16, 16: a 600 x 150 frame gives 16, 16,
  // 616, 166.
  const int right = size.cx + kDefaultRectOffset;
  const int bottom = size.cy + kDefaultRectOffset;
  window->SetDefaultTextRect(kDefaultRectOffset, kDefaultRectOffset, right, bottom);
  window->SetDefaultLogRect(kDefaultRectOffset, kDefaultRectOffset, right, bottom);
  return true;
}

void CMessageWindowSet::DrawAll(CSurface* target, POINT dst, RECT clip) {
  // Asked once before the loop, so in one paint the windows all draw the log or all draw their
  // normal content. Slot order is also paint order.
  const bool logOpen = IsLogOpen();
  for (CMessageWindow* window : windows) {
    if (!window) continue;
    if (logOpen) {
      window->DrawLog(target, dst, clip);
    } else {
      window->Composite(target, dst, clip);
    }
  }
}

void CMessageWindowSet::UpdateAll() {
  for (CMessageWindow* window : windows)
    if (window) window->Update();
}

// The loop does not stop at a window that is hit: each one gets the same point and has to decide
// for itself whether it is meant. Button up and mouse move work the same way.
void CMessageWindowSet::OnLButtonDown(UINT flags, int x, int y) {
  for (CMessageWindow* window : windows)
    if (window) window->OnLButtonDown(flags, POINT{x, y});
}

void CMessageWindowSet::OnLButtonUp(UINT flags, int x, int y) {
  for (CMessageWindow* window : windows)
    if (window) window->OnLButtonUp(flags, POINT{x, y});
}

void CMessageWindowSet::OnMouseMove(UINT flags, int x, int y) {
  for (CMessageWindow* window : windows)
    if (window) window->OnMouseMove(flags, POINT{x, y});
}

void CMessageWindowSet::ActivateAll(POINT pt) {
  for (CMessageWindow* window : windows) {
    if (!window) continue;
    // Activate() gets the point relative to the window's own corner, unlike the mouse handlers
    // above: a cursor at 300, 420 over a window at 20, 400 becomes 280, 20.
    const POINT at{pt.x - window->GetPosition().x, pt.y - window->GetPosition().y};
    window->Activate(&at);
  }
}

void CMessageWindowSet::AbortAll() {
  for (CMessageWindow* window : windows)
    if (window) window->AbortText();
}

bool CMessageWindowSet::IsWaitingForClick() const {
  for (const CMessageWindow* window : windows)
    if (window && window->GetDisplayState() == CMessageWindow::kPageWait) return true;
  return false;
}

bool CMessageWindowSet::IsAnySliding() const {
  for (const CMessageWindow* window : windows)
    if (window && window->IsSliding()) return true;
  return false;
}

int CMessageWindowSet::GetWindowState(int n) const {
  const CMessageWindow* window = Window(n);
  // IsShown() is tested first, so a window that is not shown reports 0 whatever IsVisible() says.
  if (!window || !window->IsShown()) return 0;
  return window->IsVisible() ? 1 : 2;
}

int CMessageWindowSet::GetWindowsState() const {
  bool putAway = false;
  for (int n = 0; n < kWindowCount; ++n) {
    const int state = GetWindowState(n);
    // A visible window settles the answer, but a put-away one is only noted, since a later window
    // may still be visible: states 0, 2, 1 give 1, while 0, 2, 0 give 2.
    if (state == 1) return 1;
    if (state == 2) putAway = true;
  }
  return putAway ? 2 : 0;
}

int CMessageWindowSet::GetShownCharCount() const { return windows[0] ? windows[0]->GetShownCount() : 0; }

void CMessageWindowSet::SetShownCharCount(int count) {
  if (windows[0]) windows[0]->SetShownCount(count);
}

void CMessageWindowSet::MoveWindow(int n, int x, int y) {
  if (CMessageWindow* window = Window(n)) window->MoveTo(x, y);
}

void CMessageWindowSet::SetStringSlot(int n, int slot, const char* text) {
  if (CMessageWindow* window = Window(n)) window->SetStringSlot(slot, text);
}

void CMessageWindowSet::SetTextSpeed(int n, int ms) {
  if (CMessageWindow* window = Window(n)) window->SetTextSpeed(ms);
}

void CMessageWindowSet::SetFontSize(int n, int size) {
  if (CMessageWindow* window = Window(n)) window->SetFontSize(size);
}

void CMessageWindowSet::SetFontStyle(int n, int style) {
  if (CMessageWindow* window = Window(n)) window->SetFontStyle(style);
}

void CMessageWindowSet::SetFontAttribute(int n, int which, int value, int rebuild) {
  if (CMessageWindow* window = Window(n)) window->SetFontAttribute(which, value, rebuild);
}

void CMessageWindowSet::SetTextColor(int n, int index, COLORREF colour) {
  if (CMessageWindow* window = Window(n)) window->SetTextColor(index, colour);
}

bool CMessageWindowSet::BeginMessage(int n) {
  CMessageWindow* window = Window(n);
  return window && window->BeginMessage();
}

void CMessageWindowSet::EndMessage(int n) {
  if (CMessageWindow* window = Window(n)) window->EndMessage();
}

void CMessageWindowSet::StartMessageText(int n, const BYTE* bytes, int length) {
  if (CMessageWindow* window = Window(n)) window->StartMessageText(bytes, length);
}

void CMessageWindowSet::BeginChoice(int n, int count, int flags) {
  CMessageWindow* window = Window(n);
  if (!window) return;
  // Choice keys carry no window number, so their target is noted here. Window() has already
  // limited n to 0 to 7, so the cast to a byte loses nothing; a bad number returns earlier and
  // leaves the old target in place.
  choiceKeyWindow = static_cast<BYTE>(n);
  window->BeginChoice(count, flags);
}

void CMessageWindowSet::EndChoice(int n) {
  if (CMessageWindow* window = Window(n)) window->EndChoice();
}

void CMessageWindowSet::AddChoice(int n, int item, const char* text, int x, int y, int width, int height) {
  if (CMessageWindow* window = Window(n)) window->AddChoice(item, text, x, y, width, height);
}

void CMessageWindowSet::ClearChoices(int n) {
  if (CMessageWindow* window = Window(n)) window->ClearChoices();
}

void CMessageWindowSet::ShuffleChoices(int n) {
  if (CMessageWindow* window = Window(n)) window->ShuffleChoices();
}

void CMessageWindowSet::AddCaption(int n, const char* text, int x, int y, int width, int height, COLORREF colour,
                                   COLORREF shadow) {
  if (CMessageWindow* window = Window(n)) window->AddCaption(text, x, y, width, height, colour, shadow);
}

void CMessageWindowSet::ChoiceResult(int n, int variable, int mode) {
  if (CMessageWindow* window = Window(n)) window->ChoiceResult(variable, mode);
}

void CMessageWindowSet::SetChoiceColors(int n, const COLORREF colours[6]) {
  if (CMessageWindow* window = Window(n)) window->SetChoiceColors(colours);
}

// Before any choice has begun the target is window 0. EndChoice() does not reset it, so keys keep
// going to that window after its choice has ended.
void CMessageWindowSet::OnChoiceKey(UINT vk) {
  if (CMessageWindow* window = Window(choiceKeyWindow)) window->OnChoiceKey(vk);
}

void CMessageWindowSet::OnChoiceEnter(UINT vk) {
  if (CMessageWindow* window = Window(choiceKeyWindow)) window->OnChoiceEnter(vk);
}

void CMessageWindowSet::SetTextRect(int n, int left, int top, int right, int bottom) {
  if (CMessageWindow* window = Window(n)) window->SetTextRect(left, top, right, bottom);
}

void CMessageWindowSet::SetFaceOffset(int n, int x, int y) {
  if (CMessageWindow* window = Window(n)) window->SetFaceOffset(x, y);
}

void CMessageWindowSet::SetBlockLine(int n, const BYTE* bytes, int length, int line) {
  if (CMessageWindow* window = Window(n)) window->SetBlockLine(bytes, length, line);
}

void CMessageWindowSet::StartBlock(int n, const BYTE* bytes, int length) {
  if (CMessageWindow* window = Window(n)) window->StartBlock(bytes, length);
}

void CMessageWindowSet::AddVoicePrefix(int list, const char* prefix) {
  if (windows[0]) windows[0]->AddVoicePrefix(list, prefix);
}

void CMessageWindowSet::SetDefaultVoiceCharacter(int character) {
  if (windows[0]) windows[0]->SetDefaultVoiceCharacter(character);
}

void CMessageWindowSet::SlideShowHide(int n, int hide) {
  if (CMessageWindow* window = Window(n)) window->SlideShowHide(hide);
}

void CMessageWindowSet::OpenAnimated(int n, DWORD durationMs) {
  if (CMessageWindow* window = Window(n)) window->OpenAnimated(durationMs);
}

void CMessageWindowSet::CloseAnimated(int n, DWORD durationMs) {
  if (CMessageWindow* window = Window(n)) window->CloseAnimated(durationMs);
}

CSurface* CMessageWindowSet::GetFrameImage(int n) const {
  const CMessageWindow* window = Window(n);
  return window ? window->GetFrameImage() : nullptr;
}

bool CMessageWindowSet::OpenLog(bool atFirstPage) { return windows[0] && windows[0]->RequestOpenLog(atFirstPage); }

bool CMessageWindowSet::IsLogOpen() const { return windows[0] && windows[0]->IsLogOpen(); }

bool CMessageWindowSet::LogHasContent() const { return windows[0] && windows[0]->HasContent(); }

void CMessageWindowSet::ClearLog() {
  if (windows[0]) windows[0]->ClearLog();
}

void CMessageWindowSet::SetLogColors(COLORREF colour, COLORREF shadow) {
  if (windows[0]) windows[0]->SetLogColors(colour, shadow);
}

void CMessageWindowSet::SetPageLabel(COLORREF colour, COLORREF shadow, int size, bool halfWidth, int x, int y) {
  if (windows[0]) windows[0]->SetPageLabel(colour, shadow, size, halfWidth, x, y);
}

// This log setting is held per window, as DrawAll() has every window draw its part of the log.
void CMessageWindowSet::SetLogRect(int n, int left, int top, int right, int bottom) {
  if (CMessageWindow* window = Window(n)) window->SetLogRect(left, top, right, bottom);
}

// The second gap is accepted and has no effect.
void CMessageWindowSet::SetLogLineGap(int gap, int) {
  if (windows[0]) windows[0]->SetLogLineGap(gap);
}

void CMessageWindowSet::SetLogOption(BYTE) {}

void CMessageWindowSet::OnLogKey(UINT vk) {
  if (windows[0]) windows[0]->OnLogKey(vk);
}

void CMessageWindowSet::OnLogLButtonDown(int x, int y) {
  if (windows[0]) windows[0]->OnLogLButtonDown(POINT{x, y});
}

// Windows can send the second press of a quick pair as a double click in place of a button down.
// Treating it as a press keeps fast clicking from losing every other click.
void CMessageWindowSet::OnLogLButtonDblClk(int x, int y) { OnLogLButtonDown(x, y); }

void CMessageWindowSet::OnLogLButtonUp(int x, int y) {
  if (windows[0]) windows[0]->OnLogLButtonUp(POINT{x, y});
}

void CMessageWindowSet::OnLogRButtonDown(int x, int y) {
  if (windows[0]) windows[0]->OnLogRButtonDown(POINT{x, y});
}

void CMessageWindowSet::OnLogMouseMove(int x, int y) {
  if (windows[0]) windows[0]->OnLogMouseMove(POINT{x, y});
}

void CMessageWindowSet::OnLogMouseWheel(int delta) {
  if (windows[0]) windows[0]->OnLogMouseWheel(delta);
}

int CMessageWindowSet::LogHitTest(int x, int y) const { return windows[0] ? windows[0]->LogHitTest(POINT{x, y}) : 0; }
