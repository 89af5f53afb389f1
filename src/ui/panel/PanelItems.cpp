// Navigation records, string slots, the main window's right-click flag and
// the composition of an item's looks from parts sheets.
#include <algorithm>
#include <cstring>

#include "graphics/Surface.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

namespace {

// Fills the tables a panel is described with and turns part numbers into ready pictures.
// SetStateParts or SetStatePartsXY first names the sheet part and background of an item's looks;
// ComposeItemStates then draws them into a composition slot and leaves blit records that copy them
// back out. Composed items share layoutX-free rows through layoutY and layoutWidth, so the order
// of the calls decides where each row lies.
void SetStatePart(PanelStatePart& part, int backgroundSlot, int sheetSlot, int partNumber) {
  part = PanelStatePart{backgroundSlot, sheetSlot, partNumber, 1};
}

}  // namespace

bool CUiPanel::SetNavigation(int item, int up, int down, int left, int right, int altUp, int altDown, int altLeft,
                             int altRight) {
  if (item < 0 || item >= kItemCount) return false;
  PanelNavigation& record = navigation[item];
  const int neighbours[4] = {up, down, left, right};
  const int alternates[4] = {altUp, altDown, altLeft, altRight};
  for (int i = 0; i < 4; ++i) {
    // Records hold bytes, so a value of -1 is stored as 255.
    record.neighbour[i] = static_cast<BYTE>(neighbours[i]);
    record.alternate[i] = static_cast<BYTE>(alternates[i]);
  }
  record.defined = 1;
  return true;
}

void CUiPanel::SetString(int slot, const char* text) {
  if (!text || slot < 0 || slot >= kStringSlotCount) return;
  const std::size_t size = std::strlen(text) + 1;
  // The copy is complete before the old string is freed, so text may point into the slot's own
  // string.
  auto copy = std::make_unique<char[]>(size);
  std::memcpy(copy.get(), text, size);
  strings[slot] = std::move(copy);
}

const char* CUiPanel::GetString(int slot) const {
  // Null for a bad or unset slot. The pointer is good until the slot is set again.
  return slot >= 0 && slot < kStringSlotCount ? strings[slot].get() : nullptr;
}

void CUiPanel::SetMainWindowFlag(BYTE flag) { PanelHost().SetRightClickFlag(flag); }

void CUiPanel::SetStateParts(PanelItemRecord* record, int backgroundSlot, int sheetSlot, int normal, int hover,
                             int pressed, int disabled) {
  if (!record) return;
  const int parts[PanelItemRecord::kLookCount] = {normal, hover, pressed, disabled};
  for (int look = 0; look < PanelItemRecord::kLookCount; ++look) {
    // A part of -1 leaves that look as it was.
    if (parts[look] != -1) SetStatePart(record->parts[look], backgroundSlot, sheetSlot, parts[look]);
  }
}

void CUiPanel::SetStatePartsXY(PanelItemRecord* record, int background0, int sheet0, int part0, int background1,
                               int sheet1, int part1, int background2, int sheet2, int part2, int background3,
                               int sheet3, int part3) {
  if (!record) return;
  // There is no skipping of -1 here: all four looks become defined, and ComposeItemStates fails on
  // a part its sheet does not have.
  SetStatePart(record->parts[0], background0, sheet0, part0);
  SetStatePart(record->parts[1], background1, sheet1, part1);
  SetStatePart(record->parts[2], background2, sheet2, part2);
  SetStatePart(record->parts[3], background3, sheet3, part3);
}

// The looks go side by side on one row of the composition slot, starting at
// the layout cursor; the next item's row starts below the tallest look.
bool CUiPanel::ComposeItemStates(int compositionSlot, PanelItemRecord* record) {
  if (!record) return false;
  int x = 0;
  const int y = layoutY;
  int rowHeight = 0;
  for (int look = 0; look < PanelItemRecord::kLookCount; ++look) {
    const PanelStatePart& state = record->parts[look];
    // An undefined look takes no room in the row and keeps its old blit record.
    if (!state.defined) continue;
    PanelBlitRecord part;
    if (!GetPartRecord(&part, state.sheetSlot, state.part)) return false;
    // The background is taken from where the part will finally stand, and the part is laid over
    // it. The finished look can then be drawn with a plain copy, mode 0.
    if (state.backgroundSlot != -1 &&
        !Blit(0, state.backgroundSlot, part.dstX, part.dstY, part.width, part.height, compositionSlot, x, y))
      return false;
    if (!Blit(1, state.sheetSlot, part.srcX, part.srcY, part.width, part.height, compositionSlot, x, y)) return false;
    MakeBlitRecord(&record->looks[look], 0, compositionSlot, x, y, part.width, part.height, part.dstX, part.dstY);
    // Looks 40, 40 and 30 wide start at 0, 40 and 80 and need a layoutWidth of at least 110.
    x += part.width;
    rowHeight = std::max(rowHeight, part.height);
  }
  layoutWidth = std::max(layoutWidth, x);
  // Reached only on success, so after a failure the next item reuses this row.
  layoutY += rowHeight;
  return true;
}
