/*
 * Keeps the table of regions and turns mouse, key and joystick input into a region number for the
 * scenario. A waiting selection goes from BeginRegionSelect through TrackMouseHighlight to
 * FinishRegionSelect; its marks are drawn by inversion, so a drawn mark has to be inverted exactly
 * once more to vanish. PollRegionSelect instead writes one result and one code per call. The arrow
 * keys move regionHighlight, which a poll reports and FinishRegionSelect falls back on for a point
 * outside the client area. Both ways set regionCount, which limits the hit test.
 */
#include "window/ClickRegions.h"

#include <algorithm>

#include "graphics/Surface.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "save/FlagTable.h"
#include "save/VariableTable.h"

namespace {

constexpr WORD kJoystickButton1 = 1 << 4;
constexpr WORD kJoystickButton2 = 1 << 5;
constexpr LONG kOutsideWindow = -2;
constexpr LONG kChosen = 2;
constexpr LONG kCancelled = -1;

// The right and bottom edges are outside: a rectangle from 0 to 10 holds 9 but not 10, so
// adjoining regions share no pixel.
bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Two spans overlap when their lengths add up to more than their union.
bool SpansOverlap(LONG a0, LONG a1, LONG b0, LONG b1) {
  // Spans 0-10 and 5-20 have lengths 10 + 15 = 25 against a union of 20, so they overlap. 0-10 and
  // 10-20 give 20 against 20: touching is not overlapping. The sums are 64-bit because two LONG
  // lengths may not fit in a LONG.
  const long long lengths = static_cast<long long>(a1) - a0 + (static_cast<long long>(b1) - b0);
  return lengths > static_cast<long long>(std::max(a1, b1)) - std::min(a0, b0);
}

// The top bit tells that the key is down at this moment; the other bits are masked out.
bool IsPhysicallyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Any key but the three named ones counts as Right, so the caller has to check for an arrow key
// first.
BYTE LinkFor(const RegionNavigation& nav, int vk, bool second) {
  switch (vk) {
    case VK_UP: return second ? nav.up2 : nav.up;
    case VK_DOWN: return second ? nav.down2 : nav.down;
    case VK_LEFT: return second ? nav.left2 : nav.left;
    default: return second ? nav.right2 : nav.right;
  }
}

bool IsArrowKey(int vk) { return vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT; }

// The best region of one kind in the nearest-region search: the value it is
// judged by and whether a later candidate beats it.
struct Best {
  int region = -1;
  LONG value = 0;
  void Offer(int n, LONG v, bool better) {
    // The first candidate is taken whatever the comparison said, because value holds no real edge
    // until then.
    if (region < 0 || better) {
      region = n;
      value = v;
    }
  }
};

}  // namespace

int CClickRegions::ClampedCount(int count) { return std::clamp(count, 0, kRegionCount); }

void CClickRegions::SetRegion(BYTE n, const RECT& rect, BYTE conditionKind, WORD conditionIndex, BYTE red, BYTE green,
                              BYTE blue) {
  ClickRegion& r = regions[n % kRegionCount];
  r.rect = rect;
  r.conditionKind = conditionKind;
  r.conditionIndex = conditionIndex;
  r.red = red;
  r.green = green;
  r.blue = blue;
}

void CClickRegions::SetRegionLinks(BYTE n, const std::array<LONG, 8>& links) {
  // The remainder keeps its sign: 70 becomes 6, while -1 stays -1 and is stored as 255, which
  // IsRegionNumber rejects.
  auto link = [&links](int i) { return static_cast<BYTE>(links[i] % kRegionCount); };
  RegionNavigation& nav = regionNav[n % kRegionCount];
  // The order must match the fields of RegionNavigation; the closing 1 sets valid.
  nav = {link(0), link(1), link(2), link(3), link(4), link(5), link(6), link(7), 1};
}

// Without its table a condition does not hold. regionCount plays no part here; IsRegionEnabled
// adds that limit.
bool CClickRegions::RegionConditionHolds(int n) const {
  if (!IsRegionNumber(n)) return false;
  const ClickRegion& r = regions[n];
  if (r.conditionKind == 0) {
    const CFlagTable* flags = host_.RegionFlags();
    return flags && flags->Test(r.conditionIndex);
  }
  const CVariableTable* variables = host_.RegionVariables();
  return variables && variables->Get(r.conditionIndex) != 0;
}

bool CClickRegions::IsRegionEnabled(int n) const { return n >= 0 && n < regionCount && RegionConditionHolds(n); }

// A region is hit inside its rectangle or wherever the mask byte equals its number, so a byte of 5
// hits region 5 even outside its rectangle. Where enabled regions overlap, the lowest number wins.
// HitMaskAt gives -1 without a mask, which matches no region.
int CClickRegions::RegionHitTest(int x, int y) const {
  const int maskValue = HitMaskAt(x, y);
  for (int n = 0; n < regionCount; ++n) {
    if (!RegionConditionHolds(n)) continue;
    if (Contains(regions[n].rect, x, y) || n == maskValue) return n;
  }
  return -1;
}

void CClickRegions::DrawRegionHighlight(int n) {
  if (!IsRegionNumber(n)) return;
  const ClickRegion& r = regions[n];
  host_.InvertOnDisplayedLayer(r.rect, r.red, r.green, r.blue);
}

void CClickRegions::SetMarked(int n, bool marked) {
  // A mark that already has the wanted state must not be drawn again: a second inversion would
  // wipe the highlight off the screen while the flag still said it was there.
  if (!IsRegionNumber(n) || (regions[n].highlighted != 0) == marked) return;
  regions[n].highlighted = marked ? 1 : 0;
  if (regionMode != kNoSelection) DrawRegionHighlight(n);
}

int CClickRegions::LastMarkedRegion() const {
  for (int n = regionCount - 1; n >= 0; --n) {
    if (regions[n].highlighted) return n;
  }
  return -1;
}

void CClickRegions::BeginRegionSelect(int resultVar, int extraVar, int count, bool cancellable) {
  regionResultVar = resultVar;
  regionExtraVar = extraVar;
  regionCount = ClampedCount(count);
  // The mode has to be set before the SetMarked call below, which draws only while a selection
  // waits.
  regionMode = cancellable ? kWaitingCancellable : kWaiting;
  // Nothing is drawn yet: the marks of an earlier selection were undrawn when it ended.
  for (int n = 0; n < regionCount; ++n) regions[n].highlighted = 0;
  const POINT cursor = host_.CursorClientPosition();
  SetMarked(RegionHitTest(cursor.x, cursor.y), true);
}

void CClickRegions::FinishRegionSelect(int x, int y, LONG extra) {
  if (CVariableTable* variables = host_.RegionVariables()) {
    // A release by Enter, or outside the client area, picks the region the
    // keys highlighted: its point says nothing.
    const bool pointless = !InClient(POINT{x, y});
    // With region 3 highlighted and enabled, the point (-1, -1) gives 3, while (100, 100) gives
    // the region lying there, or -1 for none.
    const int chosen = pointless && IsRegionEnabled(regionHighlight) ? regionHighlight : RegionHitTest(x, y);
    variables->Set(regionResultVar, chosen);
    variables->Set(regionExtraVar, extra);
  }
  // One more inversion of each marked region restores the picture. The highlighted flags stay set;
  // BeginRegionSelect clears them without drawing.
  for (int n = 0; n < regionCount; ++n) {
    if (regions[n].highlighted) DrawRegionHighlight(n);
  }
  // The mode is cleared before the host is called, so that a selection begun from within that call
  // would not be ended by this line.
  regionMode = kNoSelection;
  host_.CompleteRegionInstruction();
}

// Either number may be -1, which SetMarked ignores, so entering, leaving and crossing regions need
// no cases of their own.
void CClickRegions::TrackMouseHighlight(int x, int y) {
  const int previous = LastMarkedRegion();
  const int under = RegionHitTest(x, y);
  if (previous == under) return;
  SetMarked(previous, false);
  SetMarked(under, true);
}

void CClickRegions::PollRegionSelect(int resultVar, int extraVar, int count, bool cancellable, bool releaseMode) {
  // Returning here leaves the variables, the Escape flag and the key-state map as they are.
  if (host_.IsSystemScreenOpen()) return;
  const POINT cursor = host_.CursorClientPosition();
  const bool outside = !InClient(cursor);
  LONG result = kOutsideWindow;
  // The result stays -2 when the cursor is outside and either no region is highlighted or the left
  // button is pressed. Otherwise it is the highlighted region, or -1 when that one is not enabled.
  // The count must be stored first, since IsRegionEnabled checks against it.
  if (!(outside && !IsRegionNumber(regionHighlight)) && !(outside && host_.KeyPressedBit(VK_LBUTTON))) {
    regionCount = ClampedCount(count);
    result = IsRegionEnabled(regionHighlight) ? regionHighlight : -1;
  }
  CVariableTable* variables = host_.RegionVariables();
  if (variables) variables->Set(resultVar, result);
  const LONG code = PollCode(cancellable, releaseMode);
  if (variables) variables->Set(extraVar, code);
  // PollCode reads both the Escape flag and the key-state map, so they are cleared only after it;
  // the next poll then sees only what was recorded since.
  escReleased = 0;
  host_.ClearKeyStateMap();
}

// Each later rule overrides the earlier ones.
LONG CClickRegions::PollCode(bool cancellable, bool releaseMode) {
  // 0 means that nothing was pressed. Enter and Escape held together give 2, then -1, and so
  // cancel; Escape with a left click gives -1, then 2, and so chooses.
  LONG code = 0;
  if (releaseMode) {
    if (cancellable && escReleased) code = kCancelled;
    if (host_.KeyReleasedBit(VK_RETURN)) code = kChosen;
    if (host_.KeyReleasedBit(VK_LBUTTON)) code = kChosen;
    return code;
  }
  if (cancellable && host_.KeyPressedBit(VK_RBUTTON)) code = kCancelled;
  const WORD joystick = host_.ReadJoystick();
  if (joystick & kJoystickButton1) code = kChosen;
  if (joystick & kJoystickButton2) code = kCancelled;
  if (IsPhysicallyDown(VK_RETURN)) code = kChosen;
  if (IsPhysicallyDown(VK_ESCAPE)) code = kCancelled;
  if (IsPhysicallyDown(VK_RBUTTON)) code = kCancelled;
  if (host_.KeyPressedBit(VK_LBUTTON)) code = kChosen;
  return code;
}

void CClickRegions::ResetRegionSelection(int defaultRegion) {
  // -1 keeps the default; any other number outside the table means none.
  if (defaultRegion != -1) regionDefault = IsRegionNumber(defaultRegion) ? defaultRegion : -1;
  regionHighlight = -1;
  escReleased = 0;
}

// The scenario's links come first, then the nearest region on screen, then the default; the number
// found is at last moved on to a region whose condition holds.
void CClickRegions::MoveHighlightByKey(int vk) {
  if (!IsArrowKey(vk)) return;
  // The first arrow key starts from the region under the cursor, later ones from where the keys
  // left the highlight.
  if (!keyboardHighlight) {
    const POINT cursor = host_.CursorClientPosition();
    regionHighlight = RegionHitTest(cursor.x, cursor.y);
    keyboardHighlight = 1;
  }
  const int start = regionHighlight;
  int candidate = start;
  if (!NavigateRegion(candidate, vk)) candidate = FindNearestRegion(start, vk);
  // With no region highlighted, start is -1 and FindNearestRegion hands it back, so this is where
  // the default comes in.
  if (candidate < 0) candidate = regionDefault;
  const int result = SearchEnabledFrom(candidate, vk);
  // The marks move from the region highlighted before the key, drawn as the
  // mouse draws them while a selection waits.
  if (result != start) {
    SetMarked(start, false);
    SetMarked(result, true);
  }
  regionHighlight = result;
}

// The first region from the candidate on, downwards for Left and Up and
// upwards for Right and Down, whose condition holds; the candidate when none does.
int CClickRegions::SearchEnabledFrom(int candidate, int vk) const {
  const bool downwards = vk == VK_LEFT || vk == VK_UP;
  int n = candidate;
  // The numbers wrap over the whole table, whatever regionCount is: Right from 62 tries 62, 63, 0,
  // 1, and Up from 1 tries 1, 0, 63. A candidate of -1 steps to 0 or to 63.
  for (int tries = 0; tries < kRegionCount; ++tries) {
    if (RegionConditionHolds(n)) return n;
    if (downwards) {
      --n;
      if (n < 0) n = kRegionCount - 1;
    } else {
      n = (n + 1) % kRegionCount;
    }
  }
  return candidate;
}

// False means that the region has no links to follow and the caller should search by position.
// True with region unchanged means that the links led to no other enabled region, and the position
// search is then skipped.
bool CClickRegions::NavigateRegion(int& region, int vk) const {
  if (!IsRegionNumber(region) || !regionNav[region].valid || !IsArrowKey(vk)) return false;
  int candidate = LinkFor(regionNav[region], vk, false);
  // The start uses its first link; each disabled region on the way is passed through its second
  // one. If Down leads from 3 to a disabled 5 whose down2 is 8, region 8 is tried next. The walk
  // ends at a missing link or back at the start, and the step limit ends a ring of disabled
  // regions that never returns there.
  for (int steps = 0; steps < kRegionCount && IsRegionNumber(candidate) && candidate != region; ++steps) {
    if (RegionConditionHolds(candidate)) {
      region = candidate;
      break;
    }
    candidate = LinkFor(regionNav[candidate], vk, true);
  }
  return true;
}

// Regions are compared by their top edges for Up and Down and by their left edges for Left and
// Right, and must overlap the start on the other axis. With the start at top 100 and others at 50,
// 200 and 300, Down picks 200; if only 50 were there, Down would wrap round to it.
int CClickRegions::FindNearestRegion(int start, int vk) const {
  if (!RegionConditionHolds(start)) return start;
  const RECT& s = regions[start].rect;
  Best primary;
  Best fallback;
  // Downwards with strict comparisons: of equal candidates the later number wins.
  for (int n = regionCount - 1; n >= 0; --n) {
    if (n == start || !RegionConditionHolds(n)) continue;
    const RECT& r = regions[n].rect;
    const bool vertical = vk == VK_UP || vk == VK_DOWN;
    const bool overlap = vertical ? SpansOverlap(r.left, r.right, s.left, s.right)
                                  : SpansOverlap(r.top, r.bottom, s.top, s.bottom);
    if (!overlap) continue;
    const LONG edge = vertical ? r.top : r.left;
    const LONG from = vertical ? s.top : s.left;
    if (vk == VK_UP || vk == VK_LEFT) {
      // The nearest edge before the start's; else the farthest after it.
      if (edge < from) primary.Offer(n, edge, edge > primary.value);
      if (edge > from) fallback.Offer(n, edge, edge > fallback.value);
    } else if (vk == VK_DOWN || vk == VK_RIGHT) {
      // The nearest edge after the start's, within the screen; else the farthest before it.
      const LONG bound = vk == VK_DOWN ? kMaskHeight : kMaskWidth;
      // Until there is a first candidate the screen size is the limit, so a region starting at 600
      // or lower down is not chosen by Down.
      if (edge > from && edge < (primary.region < 0 ? bound : primary.value)) primary.Offer(n, edge, true);
      if (edge < from) fallback.Offer(n, edge, edge < fallback.value);
    }
  }
  if (primary.region >= 0) return primary.region;
  return fallback.region >= 0 ? fallback.region : start;
}

void CClickRegions::EnsureHitMask() {
  // make_unique zeroes the new bytes. A mask that exists is kept, so later builds write over it
  // until FreeHitMask.
  if (!windowHitMask) windowHitMask = std::make_unique<BYTE[]>(static_cast<std::size_t>(kMaskWidth) * kMaskHeight);
}

int CClickRegions::HitMaskAt(int x, int y) const {
  if (!windowHitMask || !InClient(POINT{x, y})) return -1;
  // Rows are 800 bytes apart, so the point (10, 2) reads byte 1610.
  return windowHitMask[static_cast<std::size_t>(y) * kMaskWidth + static_cast<std::size_t>(x)];
}

bool CClickRegions::BuildHitMaskFromImage(const char* name, int x, int y) {
  // These checks come before EnsureHitMask, so a failed build leaves the mask as it was.
  if (x >= kMaskWidth || y >= kMaskHeight) return false;
  std::unique_ptr<CSurface> picture = host_.LoadHitMaskPicture(name);
  if (!picture || picture->BitsPerPixel() != 8 || !picture->Pixels()) return false;
  EnsureHitMask();
  const SIZE size = picture->GetSize();
  // At x = 700 a picture 200 wide is cut to 100 columns; at x = -50 the column loop starts at 50,
  // which lands on mask column 0.
  const int columns = std::min(kMaskWidth - x, static_cast<int>(size.cx));
  // Parts of the picture left of or above the mask are cut off.
  for (int row = std::max(0, -y); row < size.cy && y + row < kMaskHeight; ++row) {
    const BYTE* source = picture->Pixels() + static_cast<std::size_t>(row) * static_cast<std::size_t>(picture->Stride());
    BYTE* target = &windowHitMask[static_cast<std::size_t>(y + row) * kMaskWidth];
    for (int column = std::max(0, -x); column < columns; ++column) target[x + column] = source[column];
  }
  return true;
}

void CClickRegions::BuildHitMaskFromLayer(int layer, int x, int y, int w, int h, int firstColumn, int firstRow,
                                          int value, bool skipUnset) {
  // Layer 130 addresses layer 2; the remainder of a negative number is negative or 0.
  const int n = layer % 128;
  if (n < 0) return;  // a negative number addresses no layer
  const CSurface* surface = host_.LayerSurface(n);
  if (!surface) return;
  EnsureHitMask();
  const SIZE size = surface->GetSize();
  const int depth = surface->BitsPerPixel();
  const BYTE* pixels = surface->Pixels();
  const std::size_t stride = static_cast<std::size_t>(std::max(surface->Stride(), 0));
  // The ends are computed in 64 bits so that y + h cannot overflow. With y = 500 and h = 200 the
  // end is 600, not 700.
  const long long rowEnd = std::min<long long>(static_cast<long long>(y) + h, kMaskHeight);
  const long long columnEnd = std::min<long long>(static_cast<long long>(x) + w, kMaskWidth);
  // The layer's row is offset by the first row, its column is the mask's
  // column; both are clipped to the mask and to the layer.
  for (long long r = std::max(firstRow, 0); r < rowEnd; ++r) {
    const long long layerRow = r - firstRow;
    if (layerRow >= size.cy) break;
    for (long long c = std::max(firstColumn, 0); c < columnEnd && c < size.cx; ++c) {
      BYTE& out = windowHitMask[static_cast<std::size_t>(r) * kMaskWidth + static_cast<std::size_t>(c)];
      const BYTE* at = pixels ? pixels + static_cast<std::size_t>(layerRow) * stride : nullptr;
      bool set = false;
      if (at && depth == 8) {
        set = at[c] != 0;
      } else if (at && depth == 32) {
        const BYTE* p = at + static_cast<std::size_t>(c) * 4;
        // A 32-bit pixel counts as set when any of its four bytes is nonzero.
        set = (p[0] | p[1] | p[2] | p[3]) != 0;
      } else {
        out = 0;
        continue;
      }
      if (set) {
        out = static_cast<BYTE>(value);
      } else if (!skipUnset) {
        // With skipUnset the byte keeps what an earlier build stored, so several layers can be
        // combined in one mask.
        out = 0;
      }
    }
  }
}
