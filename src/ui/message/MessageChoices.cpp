// Choices: up to 32 items and 32 captions drawn into the text surface, the
// result modes, the shuffle and the nearest item for the arrow keys.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "graphics/Surface.h"
#include "platform/api/KeyState.h"
#include "platform/api/Random.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WindowMessages.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/ScriptState.h"

namespace {

constexpr BYTE kMessageFlag = 1;
constexpr BYTE kChoiceFlag = 2;
// Means that nothing is chosen yet. It differs from -1, which ChoiceResult stores for a cancelled
// choice.
constexpr int kNoChoice = -2;

// Right and bottom edges are outside, so items that touch never share a pixel.
bool Inside(const RECT& rect, POINT pt) {
  return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

}  // namespace

void CMessageWindow::ResetChoiceState() {
  itemCount = 0;
  waitMode = 0;
  chosen = kNoChoice;
  pressed = -1;
  captured = 0;
}

void CMessageWindow::BeginChoice(int count, int flags) {
  messageMode = 2;
  // The flag is added to any message flag already set, which lets EndChoice tell whether a message
  // is still in use beneath the choice.
  modeFlags |= kChoiceFlag;
  // The count is a script byte; the tables hold 32 items.
  itemCount = std::clamp(count, 0, kChoiceCount);
  // The bits are independent: flags 6 draws the items with centred text and without bars.
  drawItems = flags & 2 ? 1 : 0;
  centreText = flags & 4 ? 1 : 0;
  barFill = flags & 8 ? 1 : 0;
  SelectFace(0, false);
  ClearTextSurface();
  DrawChoices();
  waitMode = 0;
  chosen = kNoChoice;
  captured = 0;
  RedrawChoices();
  Show();
}

void CMessageWindow::EndChoice() {
  if (messageMode == 0) {
    modeFlags = 0;
    return;
  }
  modeFlags &= static_cast<BYTE>(~kChoiceFlag);
  // Without a message beneath, the window's use ends; otherwise it stays up, emptied and back in
  // message mode.
  if (!(modeFlags & kMessageFlag)) {
    EndUse();
    return;
  }
  itemCount = 0;
  messageMode = 1;
  ClearTextSurface();
  Invalidate();
}

void CMessageWindow::RedrawChoices() {
  DrawChoices();
  InvalidateRelative(textRect);
}

// The position is relative to textRect. This does not change itemCount, so an item at or above the
// count given to BeginChoice is neither drawn nor hit.
void CMessageWindow::AddChoice(int item, const char* text, int x, int y, int width, int height) {
  if (item < 0 || item >= kChoiceCount) return;
  ChoiceItem& choice = choices[item];
  choice.used = 1;
  choice.text = text ? text : "";
  const LONG left = textRect.left + x;
  const LONG top = textRect.top + y;
  choice.rect = RECT{left, top, left + width, top + height};
}

void CMessageWindow::ClearChoices() {
  // Only the mark is cleared; text and rectangle stay until AddChoice overwrites them.
  for (ChoiceItem& choice : choices) choice.used = 0;
  for (ChoiceCaption& caption : captions) caption = ChoiceCaption{};
  captionCount = 0;
}

void CMessageWindow::AddCaption(const char* text, int x, int y, int width, int height, COLORREF colour,
                                COLORREF shadow) {
  if (captionCount >= kCaptionCount) return;
  captions[captionCount++] = ChoiceCaption{text ? text : "", RECT{x, y, x + width, y + height}, colour, shadow};
}

void CMessageWindow::SetChoiceColors(const COLORREF colours[6]) { std::copy(colours, colours + 6, choiceColours); }

POINT CMessageWindow::ChoiceTextPosition(const RECT& rect, const std::string& text) const {
  if (!centreText) return POINT{rect.left, rect.top};
  const int length = static_cast<int>(text.size());
  // Each byte counts as half a cell: 6 bytes at fontSize 20 are 60 wide, so between 100 and 300
  // the text starts at (300 - 60 + 100) / 2 = 170.
  return POINT{(rect.right - length * fontSize / 2 + rect.left) / 2, (rect.bottom - fontSize + rect.top) / 2};
}

// The bar runs 15 pixels in from each side, a multiple of 20 pixels high,
// centred on the item.
RECT CMessageWindow::ChoiceFillRect(const RECT& rect) const {
  if (!barFill) return rect;
  // Rounds up to a multiple of 20: fontSize 20 gives 20 and 24 gives 40. An item from 100 to 130
  // then gets a bar from 95 to 135.
  const int height = (fontSize + 19) / 20 * 20;
  const int top = (rect.top + rect.bottom) / 2 - height / 2;
  return RECT{15, top, size.cx - 15, top + height};
}

void CMessageWindow::DrawChoiceItem(int item, bool hover) {
  if (!frameImage || !textSurface || item < 0 || item >= kChoiceCount || !choices[item].used) return;
  const ChoiceItem& choice = choices[item];
  // The six colours are two sets of three, plain and hovered, each holding text, shadow and fill.
  const COLORREF* look = choiceColours + (hover ? 3 : 0);
  RECT fill = ChoiceFillRect(choice.rect);
  textSurface->FillRect(fill, look[2]);
  const POINT at = ChoiceTextPosition(choice.rect, choice.text);
  textSurface->DrawTextAA(at.x, at.y, look[0], look[1], font, fontSize, choice.text.c_str(), shadowMode != 0);
}

void CMessageWindow::DrawCaption(const ChoiceCaption& caption) {
  if (!textSurface) return;
  const POINT at = ChoiceTextPosition(caption.rect, caption.text);
  textSurface->DrawTextAA(at.x, at.y, caption.colour, caption.shadow, font, fontSize, caption.text.c_str(),
                          shadowMode != 0);
}

void CMessageWindow::DrawChoices() {
  ClearText();
  if (drawItems) {
    for (int i = 0; i < itemCount; ++i) DrawChoiceItem(i, false);
    for (int i = 0; i < captionCount; ++i) DrawCaption(captions[i]);
  }
  // The items were just drawn in their plain look, so the flags must agree, or SetChoiceHover
  // would take a needed redraw for no change.
  for (int i = 0; i < itemCount; ++i) choices[i].hover = 0;
}

void CMessageWindow::SetChoiceHover(int item, bool hover) {
  // An unchanged state returns early, so repeated calls for the same item cost no drawing.
  if (item < 0 || item >= kChoiceCount || (choices[item].hover != 0) == hover) return;
  choices[item].hover = hover ? 1 : 0;
  DrawChoiceItem(item, hover);
  InvalidateRelative(ChoiceFillRect(choices[item].rect));
}

// A miss returns itemCount and not -1. Where items overlap the lowest index wins, and the item's
// own rectangle is tested, not its bar.
int CMessageWindow::ChoiceHitTest(POINT windowPoint) const {
  for (int i = 0; i < itemCount; ++i)
    if (choices[i].used && Inside(choices[i].rect, windowPoint)) return i;
  return itemCount;
}

// Every item moves to another item's place: only the rectangles travel.
void CMessageWindow::ShuffleChoices() {
  int listed[kChoiceCount];
  int n = 0;
  for (int i = 0; i < kChoiceCount; ++i)
    if (choices[i].used) listed[n++] = i;
  for (int k = n - 1; k >= 1; --k) {
    // The index stays below k, so no swap is with itself and the swaps form a single cycle. With
    // three items, k = 2 picks 0 or 1 and k = 1 picks 0. A lone item stays put. Item numbers do
    // not change, so results still name the original item.
    const int j = NextRandom() % k;
    std::swap(choices[listed[k]].rect, choices[listed[j]].rect);
  }
}

void CMessageWindow::StoreChoice(int variable, LONG value) {
  if (CScriptState* interpreter = Interpreter()) interpreter->SetVariable(variable, value);
}

void CMessageWindow::ChoiceResult(int variable, int mode) {
  CMessageWindowHost& host = MessageHost();
  // Only the low two bits count. Modes 0 and 1 start a wait and remember the variable, 2 drops the
  // wait, and 3 stores the present state at once.
  switch (mode & 3) {
    case 0:
      waitMode = 1;
      resultVariable = variable;
      // Feeds in the cursor's present position as a move, so a resting mouse is taken into account
      // without being moved.
      OnMouseMove(0, host.ClientToScreenPoint(host.CursorPosition()));
      break;
    case 1:
      waitMode = 2;
      chosen = kNoChoice;
      resultVariable = variable;
      break;
    case 2:
      waitMode = 0;
      chosen = kNoChoice;
      pressed = -1;
      if (host.HasMouseCapture()) host.ReleaseMouse();
      break;
    default: {
      // The choice is not cleared by reading it, so asking again stores the same item.
      if (chosen >= 0 && chosen < itemCount) {
        StoreChoice(variable, chosen);
        break;
      }
      const POINT client = host.CursorPosition();
      const bool cancelled = IsWaitingForChoice() && Inside(WindowRect(), client) &&
                             (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
      // Stores -1 only while a choice is awaited and the right button is down over the window,
      // otherwise -2.
      StoreChoice(variable, cancelled ? -1 : kNoChoice);
      break;
    }
  }
}

// Items compared by the top-left corners of their rectangles; a later equal
// candidate wins.
int CMessageWindow::FindNearestChoice(int current, UINT key) const {
  // Skips the current item and unused ones, as well as any index past itemCount.
  auto usable = [&](int i) { return i != current && i < itemCount && choices[i].used; };
  if (current == -1) {
    auto pick = [&](bool positive) {
      int best = -1;
      LONG bestTop = positive ? 600 : LONG_MIN;
      LONG bestLeft = 800;
      for (int i = 0; i < kChoiceCount; ++i) {
        if (!usable(i)) continue;
        const LONG top = choices[i].rect.top;
        const LONG left = std::labs(choices[i].rect.left);
        const bool better = positive ? (top > 0 && top <= bestTop) : (top < 0 && top >= bestTop);
        // A candidate must be no worse in both top and left, so the result depends on index order:
        // after an item at left 50, top 100, one at left 200, top 40 is refused. Items with top 0
        // fit neither pass.
        if (better && left <= bestLeft) {
          best = i;
          bestTop = top;
          bestLeft = left;
        }
      }
      return best;
    };
    const int found = pick(true);
    return found != -1 ? found : pick(false);
  }
  // An invalid current item gives 0 without a check that item 0 is in use.
  if (current < 0 || current >= kChoiceCount || current >= itemCount || !choices[current].used) return 0;
  const LONG cx = choices[current].rect.left;
  const LONG cy = choices[current].rect.top;
  const bool vertical = key == VK_UP || key == VK_DOWN;
  auto search = [&](bool wrap) {
    // The bounds start at the far edge in the key's direction, within 800 by 600, and close in on
    // the current item with each hit.
    LONG bestLeft = key == VK_LEFT ? 0 : 800;
    LONG bestTop = key == VK_UP ? 0 : 600;
    int best = -1;
    for (int i = 0; i < kChoiceCount; ++i) {
      if (!usable(i)) continue;
      const LONG left = choices[i].rect.left;
      const LONG top = choices[i].rect.top;
      bool ok = false;
      switch (key) {
        case VK_UP: ok = (wrap ? top > cy : top < cy) && top >= bestTop; break;
        case VK_DOWN: ok = (wrap ? top < cy : top > cy) && top <= bestTop; break;
        case VK_LEFT: ok = (wrap ? left > cx : left < cx) && left >= bestLeft; break;
        case VK_RIGHT: ok = (wrap ? left < cx : left > cx) && left <= bestLeft; break;
        default: return -1;
      }
      // A candidate must also be no further off across the direction than the best so far. Going
      // up from left 100, top 200, an item at 100, 50 found first keeps out a later one at 300,
      // 150; in the other order the second item is the one kept.
      if (ok && vertical) ok = std::labs(cx - left) <= std::labs(cx - bestLeft);
      if (ok && !vertical) ok = std::labs(cy - top) <= std::labs(cy - bestTop);
      if (!ok) continue;
      best = i;
      bestLeft = left;
      bestTop = top;
    }
    return best;
  };
  const int first = search(false);
  if (first != -1) return first;
  // With nothing ahead, the search takes the far end of the other side: down from top 200, with
  // items at 40 and 120 in the same column, lands on 40. If that fails too, or for a key that is
  // no arrow, the current item stays.
  const int wrapped = search(true);
  return wrapped != -1 ? wrapped : current;
}
