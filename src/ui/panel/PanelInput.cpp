// How mouse and key messages reach a panel's items: the hit test through the
// mask and the item rectangles, keyboard navigation over the records, and the
// base handlers with their hover, focus and key items.
#include "platform/api/VirtualKeys.h"
#include "ui/panel/UiPanel.h"

namespace {

// Turns mouse points and virtual keys into item numbers, redraws the items whose look changes and
// runs OnCommand on a press. The mouse side works from HitTest and moves hoverItem; the arrow keys
// walk the navigation records and move focusItem; Enter holds its item in keyItem until it is
// released. The two highlights hand over to each other, so arrows go on from the hovered item and
// a real mouse move drops the focus. keyLatch keeps mouse presses out while a key is down, and
// kNoItem stands for no item throughout.
constexpr int kMaxAlternateMoves = 63;

// The index of a navigation direction, -1 for a key that is no arrow.
int DirectionOf(UINT vk) {
  switch (vk) {
    case VK_UP: return 0;
    case VK_DOWN: return 1;
    case VK_LEFT: return 2;
    case VK_RIGHT: return 3;
    default: return -1;
  }
}

// All four edges are excluded: a rectangle from 10 to 20 accepts 11 to 19.
bool StrictlyInside(const RECT& r, const POINT& pt) {
  return r.left < pt.x && pt.x < r.right && r.top < pt.y && pt.y < r.bottom;
}

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Items pass through here before use, and a result of kNoItem means the item cannot be used now.
// This version accepts every item as it is.
int CUiPanel::MapItem(int item) { return item; }

int CUiPanel::HitTest(const POINT* pt) {
  if (!pt) return MapItem(kNoItem);
  // The mask is asked first, and the bounds check keeps the index inside it. A mask byte of
  // kNoItem is no final answer: the rectangles are still tried.
  if (hitMask && pt->x >= 0 && pt->x < kScreenWidth && pt->y >= 0 && pt->y < kScreenHeight) {
    const BYTE id = hitMask[pt->y * kScreenWidth + pt->x];
    if (id != kNoItem) return MapItem(id);
  }
  int found = kNoItem;
  // The loop runs to the end, so where enabled rectangles overlap the highest item number wins.
  for (int i = 0; i < kItemCount; ++i) {
    if (itemRects[i].enabled && StrictlyInside(itemRects[i].rect, *pt)) found = i;
  }
  return MapItem(found);
}

// Ids from a hit mask reach 254, but only 0 to 63 have a navigation record:
// a walk that needs a missing record ends where it started.
int CUiPanel::WalkToUsableItem(int start, int direction) {
  // With nothing highlighted the walk begins at the default item instead of a neighbour.
  int candidate = defaultItem;
  if (start != kNoItem) {
    if (start < 0 || start >= kItemCount) return start;
    candidate = navigation[start].neighbour[direction];
  }
  // A refused candidate passes the walk on to its own alternate. From item 2, a neighbour 3 that
  // maps to kNoItem and has alternate 5 leads to 5. Alternates may form a ring, so the walk also
  // stops back at the start or after 63 moves.
  for (int moves = 0; MapItem(candidate) == kNoItem;) {
    if (candidate < 0 || candidate >= kItemCount) return start;
    candidate = navigation[candidate].alternate[direction];
    if (candidate == start || ++moves >= kMaxAlternateMoves) break;
  }
  return candidate;
}

void CUiPanel::KeyNavigate(UINT vk) {
  const int direction = DirectionOf(vk);
  if (direction < 0) return;
  if (focusItem != kNoItem) DrawNormal(focusItem, 0);
  // The hovered item becomes the starting point, even when another item had the focus.
  if (hoverItem != kNoItem) {
    DrawNormal(hoverItem, 0);
    focusItem = hoverItem;
    hoverItem = kNoItem;
  }
  const int start = focusItem;
  // The walk can give up on an item that is still unusable, so its result is mapped once more.
  const int item = MapItem(WalkToUsableItem(start, direction));
  // The second argument is 1 only when the highlight really moved to another item.
  if (item != kNoItem) DrawHover(item, item != start ? 1 : 0);
  Present();
  focusItem = item;
  hoverItem = kNoItem;
}

bool CUiPanel::AcceptsInput() const {
  return active && (state == kStateRunning || state == kStateClosing);
}

bool CUiPanel::ClearHighlights() {
  bool drawn = false;
  if (focusItem != kNoItem) {
    DrawNormal(focusItem, 0);
    drawn = true;
  }
  // An item that is both focused and hovered is drawn once. The result tells the caller whether
  // there is anything to present.
  if (hoverItem != kNoItem && hoverItem != focusItem) {
    DrawNormal(hoverItem, 0);
    drawn = true;
  }
  focusItem = hoverItem = kNoItem;
  return drawn;
}

void CUiPanel::OnMouseMove(UINT, const POINT* pt) {
  if (!AcceptsInput() || rightHeld || !pt) return;
  const int item = HitTest(pt);
  // A move message at the last known position is dropped, so it cannot take the highlight away
  // from the keyboard.
  if (SamePoint(*pt, lastCursor)) return;
  bool drawn = false;
  if (focusItem != kNoItem) {
    // After a click, focus and hover are the same item. While the pointer stays on it only the
    // focus is forgotten and nothing is redrawn.
    if (focusItem != hoverItem) {
      DrawNormal(focusItem, 0);
      drawn = true;
    } else if (item != hoverItem) {
      DrawNormal(focusItem, 0);
      hoverItem = kNoItem;
      drawn = true;
    }
    focusItem = kNoItem;
  }
  if (item != kNoItem && item != hoverItem) {
    if (hoverItem != kNoItem) DrawNormal(hoverItem, 0);
    DrawHover(item, 1);
    hoverItem = item;
    drawn = true;
  } else if (item == kNoItem && hoverItem != kNoItem) {
    DrawNormal(hoverItem, 0);
    hoverItem = kNoItem;
    drawn = true;
  }
  if (drawn) Present();
}

// The command runs on the press, not on the release.
void CUiPanel::OnLButtonDown(UINT, const POINT* pt) {
  if (!AcceptsInput() || rightHeld || keyLatch) return;
  const int item = HitTest(pt);
  const bool cleared = ClearHighlights();
  if (item == kNoItem) {
    if (cleared) Present();
    return;
  }
  DrawPressed(item, 1);
  Present();
  // The items are set before the command runs, so OnCommand already sees the pressed item as
  // current. The second Present shows what the command drew.
  lastActivatedItem = hoverItem = focusItem = item;
  OnCommand(item);
  Present();
}

void CUiPanel::OnLButtonUp(UINT, const POINT* pt) {
  if (!AcceptsInput() || rightHeld || keyLatch) return;
  const int item = HitTest(pt);
  if (item != kNoItem) {
    if (hoverItem != kNoItem) DrawNormal(hoverItem, 0);
    DrawHover(item, 0);
    hoverItem = item;
    Present();
  } else if (hoverItem != kNoItem) {
    DrawNormal(hoverItem, 0);
    hoverItem = kNoItem;
    Present();
  }
}

void CUiPanel::OnRButtonDown(UINT, const POINT*) {
  if (!AcceptsInput() || leftHeld || keyLatch) return;
  ClearHighlights();
  Present();
}

void CUiPanel::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (!AcceptsInput() || leftHeld || rightHeld) return;
  // Enter does not repeat while the latch is set; the other keys, arrows included, do.
  if (vk == VK_RETURN && keyLatch) return;
  DispatchKeyDown(vk, repeat, flags);
  keyLatch = 1;
}

void CUiPanel::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  // Held mouse buttons are not checked here, so a key that went down earlier still gets its
  // release.
  if (!AcceptsInput()) return;
  DispatchKeyUp(vk, repeat, flags);
  keyLatch = 0;
}

void CUiPanel::DispatchKeyDown(UINT vk, UINT repeat, UINT flags) {
  switch (vk) {
    case VK_TAB: OnTabDown(vk, repeat, flags); break;
    case VK_RETURN: OnEnterDown(vk, repeat, flags); break;
    case VK_CONTROL: OnCtrlDown(vk, repeat, flags); break;
    case VK_ESCAPE: OnEscDown(vk, repeat, flags); break;
    case VK_PRIOR: OnPageUpDown(vk, repeat, flags); break;
    case VK_NEXT: OnPageDownDown(vk, repeat, flags); break;
    case VK_END: OnEndDown(vk, repeat, flags); break;
    case VK_HOME: OnHomeDown(vk, repeat, flags); break;
    case VK_LEFT: OnLeftDown(vk, repeat, flags); break;
    case VK_UP: OnUpDown(vk, repeat, flags); break;
    case VK_RIGHT: OnRightDown(vk, repeat, flags); break;
    case VK_DOWN: OnDownDown(vk, repeat, flags); break;
    default: break;  // F4 and every other key only set the latch
  }
}

void CUiPanel::DispatchKeyUp(UINT vk, UINT repeat, UINT flags) {
  switch (vk) {
    case VK_TAB: OnTabUp(vk, repeat, flags); break;
    case VK_RETURN: OnEnterUp(vk, repeat, flags); break;
    case VK_CONTROL: OnCtrlUp(vk, repeat, flags); break;
    case VK_ESCAPE: OnEscUp(vk, repeat, flags); break;
    case VK_PRIOR: OnPageUpUp(vk, repeat, flags); break;
    case VK_NEXT: OnPageDownUp(vk, repeat, flags); break;
    case VK_END: OnEndUp(vk, repeat, flags); break;
    case VK_HOME: OnHomeUp(vk, repeat, flags); break;
    case VK_LEFT: OnLeftUp(vk, repeat, flags); break;
    case VK_UP: OnUpUp(vk, repeat, flags); break;
    case VK_RIGHT: OnRightUp(vk, repeat, flags); break;
    case VK_DOWN: OnDownUp(vk, repeat, flags); break;
    case VK_F4: OnF4Up(vk, repeat, flags); break;
    default: break;
  }
}

void CUiPanel::OnEscDown(UINT, UINT, UINT) {
  ClearHighlights();
  // keyItem is set here only while Enter is held. Otherwise Esc just clears the highlights.
  if (keyItem != kNoItem) {
    DrawPressed(keyItem, 1);
    OnCommand(keyItem);
    lastActivatedItem = keyItem;
  }
  Present();
  keyLatch = 1;
}

void CUiPanel::OnEscUp(UINT, UINT, UINT) {
  keyItem = kNoItem;
  Present();
  keyLatch = 0;
}

void CUiPanel::OnUpDown(UINT vk, UINT, UINT) {
  // Arrows are ignored while Enter holds an item, so the highlight cannot leave it before the
  // release.
  if (keyItem == kNoItem) KeyNavigate(vk);
}

void CUiPanel::OnDownDown(UINT vk, UINT, UINT) {
  if (keyItem == kNoItem) KeyNavigate(vk);
}

void CUiPanel::OnLeftDown(UINT vk, UINT, UINT) {
  if (keyItem == kNoItem) KeyNavigate(vk);
}

void CUiPanel::OnRightDown(UINT vk, UINT, UINT) {
  if (keyItem == kNoItem) KeyNavigate(vk);
}

void CUiPanel::OnEnterDown(UINT, UINT, UINT) {
  // The keyboard focus goes before the hovered item.
  keyItem = MapItem(focusItem != kNoItem ? focusItem : hoverItem);
  if (keyItem == kNoItem) return;
  DrawPressed(keyItem, 1);
  OnCommand(keyItem);
  // Set after the command, unlike on a mouse press: during OnCommand it still names the item
  // activated before.
  lastActivatedItem = keyItem;
  Present();
}

void CUiPanel::OnEnterUp(UINT, UINT, UINT) {
  // Once the panel has left the running state, the items are forgotten without drawing.
  if (state != kStateRunning) {
    keyItem = focusItem = kNoItem;
    return;
  }
  if (keyItem == kNoItem) return;
  // The command may have made its own item unusable, in which case it goes back to the normal
  // look.
  if (MapItem(keyItem) != kNoItem) {
    DrawHover(keyItem, 0);
  } else {
    DrawNormal(keyItem, 0);
  }
  Present();
  // The focus stays on the activated item, so the next arrow starts from there.
  focusItem = keyItem;
  keyItem = kNoItem;
}
